/*
 * Awake publishes this component in the application's slot, replacing any earlier one, and takes
 * its game manager from the object tagged "GameController", or null without one.
 */
#include "play/GameMangerExtra.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "play/GameManager.h"

namespace citybus {

GameMangerExtra* GameMangerExtra::instance(Application& app) { return app.Slot<Slot>().instance.Get(); }

void GameMangerExtra::Awake() {
    GetApp().Slot<Slot>().instance = this;
    GameObject* holder = GetScene().FindWithTag("GameController");
    GM = holder ? holder->GetComponent<GameManager>() : nullptr;
}

} // namespace citybus
