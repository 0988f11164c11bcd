#pragma once

#include "platform/Ref.h"
#include "platform/widgets/Text.h"

namespace citybus {

/// One row of the route board.
struct RoutesSelection {
    Ref<Text> currentStation;
    Ref<Text> nextStation;
    Ref<Text> distance;
    Ref<Text> time;
};

} // namespace citybus
