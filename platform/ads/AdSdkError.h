#pragma once

#include <stdexcept>

namespace citybus {

/// A failure reported by an ad SDK operation; the message says which one and why.
class AdSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace citybus
