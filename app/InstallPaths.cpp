/*
 * Finds the game's content by trying a list of directories in order. The executable's directory
 * feeds the list, and the first entry holding the catalogue wins.
 */
#include "app/InstallPaths.h"

#include <filesystem>
#include <system_error>

namespace citybus {

namespace fs = std::filesystem;

std::string ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> ContentCandidates(const std::string& executableDir) {
    std::vector<std::string> candidates;
    // Joined to an empty directory, these two would become paths relative to the working
    // directory.
    if (!executableDir.empty()) {
        candidates.push_back((fs::path(executableDir) / "content").lexically_normal().string());
        candidates.push_back(
            (fs::path(executableDir) / CITYBUS_RELATIVE_CONTENT_DIR).lexically_normal().string());
    }
    candidates.push_back(CITYBUS_INSTALLED_CONTENT_DIR);
    return candidates;
}

std::string ResolveContentDirectory(const std::string& fromFlag, const std::vector<std::string>& candidates,
                                    std::string& error) {
    // Returned unchecked: a wrong flag does not fall back to a candidate.
    if (!fromFlag.empty()) return fromFlag;
    std::error_code ec;
    // With an error code passed, an unreadable candidate counts as a miss instead of throwing.
    for (const std::string& dir : candidates)
        if (fs::is_regular_file(fs::path(dir) / "catalogue.json", ec)) return dir;
    error = "no game content found; looked in";
    for (const std::string& dir : candidates)
        error += " " + dir;
    error += " (use --content DIR)";
    return {};
}

} // namespace citybus
