#pragma once

#include "platform/PreferenceBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace citybus {

class Logger;

// The game's saved integers by exact text key. Reads come from memory; changes reach the
// backend in one transaction per Flush. Without a backend it is memory-only.
class PreferenceStore {
public:
    bool HasKey(std::string_view key) const;
    /// The stored value, 0 when the key is missing.
    int32_t GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);

    /// Writes the keys changed since the last successful flush. On failure they stay pending
    /// for the next flush and one line says progress is not being saved; the first write after
    /// such a spell sends every value held.
    void Flush();

    /// Loads every stored value (keys changed and not yet flushed keep their new value).
    void Attach(std::unique_ptr<PreferenceBackend> backend, Logger& log);
    /// True once a backend is attached (without one the store is memory-only by design).
    bool IsAttached() const { return m_backend != nullptr; }
    /// True while changes reach permanent storage: attached, writable, and the last write succeeded.
    bool IsPersistent() const;
    /// Where values are kept and, while they are not, why (for messages); empty without a backend.
    std::string Describe() const { return m_backend ? m_backend->Describe() : std::string(); }
    std::string LastError() const { return m_backend ? m_backend->LastError() : "no storage attached"; }
    /// Keys changed and not yet written.
    std::size_t PendingCount() const { return m_dirty.size(); }

private:
    struct Slot {
        int32_t value = 0;
        bool dirty = false;
    };

    // Lets find() take a string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    Map m_values;
    // Map nodes never move or go away, so these pointers stay valid.
    std::vector<Map::value_type*> m_dirty;
    std::unique_ptr<PreferenceBackend> m_backend;
    Logger* m_log = nullptr;
    bool m_writeFailing = false;
};

} // namespace citybus
