#include "menu/BuyHint.h"

#include "menu/StoreManager.h"
#include "platform/TextFormat.h"
#include "platform/widgets/Text.h"

#include <cmath>

namespace citybus {

void BuyHint::Update() {
    if (!store || !label) return;
    std::string text;
    const auto index = static_cast<std::size_t>(store->Index);
    if (store->isBuy && index < store->StoreElements.size()) {
        const float missing = store->StoreElements[index]._Price - store->_TotalCash;
        if (missing > 0.0f) text = FormatGeneral(std::ceil(missing)) + " more cash needed";
    }
    // Only a change is written: the menu redraws only when something on it changed.
    if (label->text != text) label->text = std::move(text);
}

} // namespace citybus
