/*
 * Reports a broken invariant and ends the process.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace citybus {

void AssertFailed(std::string_view message, const char* file, int line) {
    // The view need not be zero-terminated, so its length is passed too.
    std::fprintf(stderr, "citybus: internal error at %s:%d: %.*s\n", file, line,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace citybus
