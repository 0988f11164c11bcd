#pragma once

#include <string>

namespace citybus {

/// At least two digits, zero-padded: 5 → "05", 125 → "125".
std::string FormatTwoDigits(int value);
/// A 32-bit float in general format with up to seven significant digits: 10000 → "10000", 1E+07.
std::string FormatGeneral(float value);
/// "True" / "False", as the log lines write booleans.
std::string FormatBool(bool value);

} // namespace citybus
