#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "play/LevelSelection.h"

#include <vector>

namespace citybus {

/// Shows the country group of the picked continent on the country panel.
class CountrySelector : public ComponentOf<CountrySelector>, public LevelSelection::ContinentGroups {
    CITYBUS_COMPONENT(CountrySelector)
public:
    // Scene contract: the country group of continent number n at n (entry 0 only for continent 0).
    std::vector<Ref<GameObject>> Continents;

    const InvokeTable& Invokables() const override;
    /// The panel opens next time with no group shown.
    void OnDisable() override;

    /// Shows the group at `number`; the others keep their state.
    void ActiveContinent(int number) override;
};

} // namespace citybus
