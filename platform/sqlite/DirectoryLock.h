#pragma once

#include <string>

namespace citybus {

// An exclusive flock on a file, held until destruction (the OS drops it if the process dies).
class DirectoryLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    /// Creates `path` if needed and locks it without waiting; Error() says why on Failed.
    Result Acquire(const std::string& path);
    bool IsHeld() const { return m_fd >= 0; }
    const std::string& Error() const { return m_error; }

private:
    void Release();

    int m_fd = -1;
    std::string m_error;
};

} // namespace citybus
