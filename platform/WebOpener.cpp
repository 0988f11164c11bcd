/*
 * Hands an https address to the system's opener in a separate process. Open checks the address,
 * builds the argument list and calls the launcher held in the application's slot, whose returned
 * text is empty on success. The default launcher does not wait for the opener; it remembers the
 * process id and collects finished children at the next launch.
 */
#include "platform/WebOpener.h"

#include "platform/Application.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace citybus {

namespace {

/// Owns spawn attributes for one launch.
class SpawnAttributes {
public:
    // Only attributes that were initialised may be set or destroyed, so the outcome is kept for
    // both.
    SpawnAttributes() { m_ok = posix_spawnattr_init(&m_attr) == 0; }
    ~SpawnAttributes() {
        if (m_ok) posix_spawnattr_destroy(&m_attr);
    }
    // A copy would destroy the same attributes twice.
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    /// The game blocks SIGINT and SIGTERM to poll them; the browser must not inherit that.
    bool UnblockSignals() {
        if (!m_ok) return false;
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        // The empty mask unblocks all signals, and the second set gives SIGINT and SIGTERM their
        // default action. Neither is applied unless its flag is set.
        return posix_spawnattr_setsigmask(&m_attr, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attr, &defaults) == 0 &&
               posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    const posix_spawnattr_t* Get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr{};
    bool m_ok = false;
};

bool IsHttps(std::string_view url) {
    return url.size() > WebOpener::kScheme.size() && url.starts_with(WebOpener::kScheme);
}

} // namespace

struct WebOpener::State {
    Launcher launcher = SpawnLauncher();
};

bool WebOpener::Open(Application& app, std::string_view url) {
    if (!IsHttps(url)) {
        app.GetLog().Warning("WebOpener: refused \"" + std::string(url) + "\": only " + std::string(kScheme) +
                             " addresses are opened");
        return false;
    }
    const std::vector<std::string> argv{std::string(kOpener), std::string(url)};
    // Success means only that the opener started; its exit status is not looked at.
    const std::string error = app.Slot<State>().launcher(argv);
    if (!error.empty()) {
        app.GetLog().Warning("WebOpener: could not open " + std::string(url) + ": " + error);
        return false;
    }
    app.GetLog().Info("WebOpener: opening " + std::string(url));
    return true;
}

void WebOpener::SetLauncher(Application& app, Launcher launcher) {
    app.Slot<State>().launcher = std::move(launcher);
}

WebOpener::Launcher WebOpener::SpawnLauncher() {
    // Children still running are left alone; the ones that ended are reaped so none stays a zombie.
    auto children = std::make_shared<std::vector<pid_t>>();
    // The list is captured by shared pointer, so copies of this std::function all track the same
    // children.
    return [children](const std::vector<std::string>& argv) -> std::string {
        // waitpid gives 0 for a child that is still running, which stays listed. An ended child
        // gives its pid and an error gives -1; both leave the list.
        std::erase_if(*children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
        if (argv.empty()) return "nothing to start";

        std::vector<char*> args;
        // The pointers refer to the strings in argv, which outlive the spawn call. The cast is
        // needed because posix_spawnp takes non-const pointers, though it does not modify the
        // text.
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);

        SpawnAttributes attributes;
        if (!attributes.UnblockSignals()) return "cannot prepare the spawn attributes";
        pid_t pid = 0;
        // The error number is returned rather than put in errno, so strerror gets rc.
        const int rc = posix_spawnp(&pid, args[0], nullptr, attributes.Get(), args.data(), environ);
        if (rc != 0) return argv[0] + ": " + std::strerror(rc);
        children->push_back(pid);
        return {};
    };
}

} // namespace citybus
