/*
 * Turns numbers and booleans into text, with snprintf for finite numbers and fixed words for the
 * rest.
 */
#include "platform/TextFormat.h"

#include <cmath>
#include <cstdio>

namespace citybus {

std::string FormatTwoDigits(int value) {
    char buffer[16];
    // The width counts a minus sign, so -5 gives "-5".
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Trailing zeros are dropped: 0.5 gives "0.5", while 12345678 gives "1.234568E+07".
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

} // namespace citybus
