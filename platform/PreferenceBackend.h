#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace citybus {

// Permanent storage behind the PreferenceStore.
class PreferenceBackend {
public:
    using Entry = std::pair<std::string, int32_t>;

    virtual ~PreferenceBackend() = default;

    /// Every stored key with its value.
    virtual std::vector<Entry> LoadAll() = 0;
    /// Creates or overwrites all `changes` in one transaction; false (and nothing applied) on failure.
    virtual bool Write(const std::vector<Entry>& changes) = 0;
    /// Where the values live, for log lines (a file path).
    virtual std::string Describe() const = 0;
    /// Why the last Write failed, in words for the log.
    virtual std::string LastError() const = 0;
    /// False while writes cannot succeed (read-only or locked storage); LastError() says why.
    virtual bool IsWritable() const { return true; }
};

} // namespace citybus
