/*
 * Handles the back key for the country picker and the store, and resets the picker to its
 * continents whenever it appears.
 */
#include "menu/BackKeyNavigation.h"

#include "menu/StoreManager.h"
#include "platform/Application.h"
#include "platform/Transform.h"
#include "play/LevelSelection.h"

namespace citybus {

void BackKeyNavigation::RemapReferences(const ReferenceMap& map) {
    pickerPanel.Remap(map);
    continents.Remap(map);
    countries.Remap(map);
    picker.Remap(map);
    storePanel.Remap(map);
    store.Remap(map);
}

void BackKeyNavigation::ShowContinents() {
    if (countries) countries->SetActive(false);
    if (continents) continents->SetActive(true);
    if (picker) picker->Selector();
}

void BackKeyNavigation::Update() {
    const bool pickerShown = pickerPanel && pickerPanel->IsActiveInHierarchy();
    // Every visit to the picker starts at the continents, the last one marked.
    if (pickerShown && !m_pickerWasShown) ShowContinents();
    // Remembered before the early return below, so an opening is noticed on frames without a key
    // press.
    m_pickerWasShown = pickerShown;
    if (!GetApp().GetInput().GetBackKeyDown()) return;
    if (pickerShown) {
        if (countries && countries->IsActiveSelf())
            ShowContinents();
        else if (picker)
            picker->onClickBack();
        return;
    }
    // The message state comes from the previous LateUpdate. The press that makes MenuManager close
    // the message therefore does not also leave the store, whichever component updates first.
    if (storePanel && storePanel->IsActiveInHierarchy() && store && !m_dialogueWasOpen) store->BackToMenu();
}

void BackKeyNavigation::LateUpdate() {
    const Transform* dialogue = store ? store->_DialoguePanel.Get() : nullptr;
    m_dialogueWasOpen = dialogue && dialogue->GetGameObject().IsActiveSelf();
}

} // namespace citybus
