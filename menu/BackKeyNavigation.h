#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace citybus {

class LevelSelection;
class StoreManager;

/// Escape (the back key) goes one screen back where the main menu's own rules leave it alone: from
/// a continent's countries to the continents, from the continents to the store, from the store to
/// the menu. Coming back to the continents shows the mark of the one picked before.
class BackKeyNavigation : public ComponentOf<BackKeyNavigation> {
    CITYBUS_COMPONENT(BackKeyNavigation)
public:
    // Scene contract.
    Ref<GameObject> pickerPanel; ///< the continent and country picker
    Ref<GameObject> continents;
    Ref<GameObject> countries;
    Ref<LevelSelection> picker;
    Ref<GameObject> storePanel;
    Ref<StoreManager> store;

    void RemapReferences(const ReferenceMap& map) override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowContinents();

    bool m_pickerWasShown = false;
    bool m_dialogueWasOpen = false; ///< the store's message was up last frame (the menu closes it)
};

} // namespace citybus
