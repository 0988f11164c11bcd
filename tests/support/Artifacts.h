#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace citybus::test {

/// Where a test leaves pictures for people to look at: the build's artifacts/, or the folder in
/// CITYBUS_ARTIFACT_DIR, so two runs of one test binary (offscreen and under Xvfb) never write
/// the same files at once. The folder exists on return.
inline std::string ArtifactPath(const std::string& name) {
    const char* own = std::getenv("CITYBUS_ARTIFACT_DIR");
    const std::filesystem::path dir = own && *own ? own : CITYBUS_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace citybus::test
