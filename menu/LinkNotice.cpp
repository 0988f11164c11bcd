/*
 * Opens web pages and, when that fails, shows the address in a panel that a countdown closes.
 */
#include "menu/LinkNotice.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/WebOpener.h"
#include "platform/widgets/Text.h"

#include <string>

namespace citybus {

void LinkNotice::RemapReferences(const ReferenceMap& map) {
    panel.Remap(map);
    label.Remap(map);
}

void LinkNotice::Show(std::string_view url) {
    if (label) label->text = "Could not open the page. Visit " + std::string(url);
    if (panel) panel->SetActive(true);
    // A further failure while the notice is up restarts the full time.
    m_left = kSeconds;
}

void LinkNotice::Update() {
    // Zero means no countdown is running, so the panel is left alone.
    if (m_left <= 0.0f) return;
    // Real time: the quit dialog stops the game clock.
    m_left -= GetApp().GetTime().GetUnscaledDeltaTime();
    if (m_left <= 0.0f && panel) panel->SetActive(false);
}

void LinkNotice::OpenOrShow(Component& from, std::string_view url) {
    if (WebOpener::Open(from.GetApp(), url)) return;
    // In a scene without a notice, the failure shows nothing.
    if (LinkNotice* notice = from.GetScene().FindObjectOfType<LinkNotice>()) notice->Show(url);
}

} // namespace citybus
