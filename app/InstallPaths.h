#pragma once

#include <string>
#include <vector>

namespace citybus {

/// The directory holding the running executable (from /proc/self/exe); empty when unknown.
std::string ExecutableDirectory();

/// Where the game looks for its content, in order: beside the executable (a copied game and the
/// build tree), the install's data directory relative to the executable (a relocated install),
/// then the data directory the install was configured with.
std::vector<std::string> ContentCandidates(const std::string& executableDir);

/// The content directory to load: the flag's when given, else the first candidate holding the
/// catalogue. Empty, with `error` naming every place looked in, when none does.
std::string ResolveContentDirectory(const std::string& fromFlag, const std::vector<std::string>& candidates,
                                    std::string& error);

} // namespace citybus
