/*
 * Finds the shared library holding the windowed half of the program at run time and resolves its
 * two entry points. The candidate paths are tried in order until one file both loads and exports
 * both symbols. A path with no regular file is passed over silently, while one that fails leaves
 * its reason in `error` and the search goes on.
 */
#include "app/WindowedModule.h"

#include "app/InstallPaths.h"

#include <dlfcn.h>
#include <filesystem>

namespace citybus {

std::vector<std::string> WindowedModuleCandidates(const std::string& executableDir) {
    std::vector<std::string> out;
    if (!executableDir.empty()) {
        const std::filesystem::path here(executableDir);
        out.push_back((here / CITYBUS_WINDOWED_MODULE).string());
        out.push_back(
            (here / CITYBUS_RELATIVE_MODULE_DIR / CITYBUS_WINDOWED_MODULE).lexically_normal().string());
    }
    out.push_back((std::filesystem::path(CITYBUS_INSTALLED_MODULE_DIR) / CITYBUS_WINDOWED_MODULE).string());
    return out;
}

std::optional<WindowedModule> LoadWindowedModule(std::string& error) {
    error.clear();
    for (const std::string& path : WindowedModuleCandidates(ExecutableDirectory())) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // An absolute path of our own: the loader's search path plays no part.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // dlerror may return null, and appending a null pointer to a string is undefined,
            // hence the fallback text.
            const char* why = dlerror();
            error = "cannot load " + path + ": " + (why ? why : "unknown error");
            continue;
        }
        WindowedModule entries;
        entries.run = reinterpret_cast<WindowedGameEntry>(dlsym(module, kWindowedGameEntry));
        entries.prepare = reinterpret_cast<WindowedPrepareEntry>(dlsym(module, kWindowedPrepareEntry));
        if (!entries.run || !entries.prepare) {
            error = path + " has no " + (entries.run ? kWindowedPrepareEntry : kWindowedGameEntry);
            continue;
        }
        return entries;
    }
    // Reached with `error` still empty when no candidate was a regular file.
    if (error.empty()) error = "the windowed part of the game (" CITYBUS_WINDOWED_MODULE ") is not installed";
    return std::nullopt;
}

} // namespace citybus
