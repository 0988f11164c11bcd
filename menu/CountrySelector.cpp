/*
 * Switches on the country group of a picked continent, and switches every group off when the panel
 * is disabled, so the next pick starts clean.
 */
#include "menu/CountrySelector.h"

#include "platform/Assert.h"

namespace citybus {

const InvokeTable& CountrySelector::Invokables() const {
    static const InvokeTable table{
        InvokableOf<CountrySelector>::Of("ActiveContinent", &CountrySelector::ActiveContinent)};
    return table;
}

void CountrySelector::OnDisable() {
    for (const Ref<GameObject>& group : Continents)
        group->SetActive(false);
}

void CountrySelector::ActiveContinent(int number) {
    // With four groups, 0 to 3 pass and 4 fails.
    CITYBUS_ASSERT(number >= 0 && static_cast<std::size_t>(number) < Continents.size(),
                   "CountrySelector: no country group for that continent number");
    Continents[static_cast<std::size_t>(number)]->SetActive(true);
}

} // namespace citybus
