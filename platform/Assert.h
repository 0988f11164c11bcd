#pragma once

#include <string_view>

namespace citybus {

/// A broken invariant in our own code: prints the message with its place and aborts.
[[noreturn]] void AssertFailed(std::string_view message, const char* file, int line);

} // namespace citybus

#define CITYBUS_ASSERT(condition, message)                                                                   \
    do {                                                                                                     \
        if (!(condition)) ::citybus::AssertFailed((message), __FILE__, __LINE__);                            \
    } while (false)
