#include "platform/PreferenceStore.h"

#include "platform/Logger.h"

namespace citybus {

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int32_t PreferenceStore::GetInt(std::string_view key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second.value;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), Slot{value, false}).first;
    } else {
        // Flags like HitTrigger are rewritten every step with the same value: no write needed.
        if (it->second.value == value) return;
        it->second.value = value;
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        m_dirty.push_back(&*it);
    }
}

void PreferenceStore::Flush() {
    if (m_dirty.empty()) return;
    if (m_backend) {
        std::vector<PreferenceBackend::Entry> changes;
        if (m_writeFailing) {
            // The storage may come back as another file (a restored backup): send all that is held.
            changes.reserve(m_values.size());
            for (const auto& [key, slot] : m_values)
                changes.emplace_back(key, slot.value);
        } else {
            changes.reserve(m_dirty.size());
            for (const auto* entry : m_dirty)
                changes.emplace_back(entry->first, entry->second.value);
        }
        if (!m_backend->Write(changes)) {
            // Once per failing spell, not every frame.
            if (!m_writeFailing)
                m_log->Error("preferences: cannot write " + m_backend->Describe() + ": " +
                             m_backend->LastError() + "; progress is not being saved");
            m_writeFailing = true;
            return;
        }
        if (m_writeFailing) m_log->Info("preferences: saving to " + m_backend->Describe() + " again");
        m_writeFailing = false;
    }
    for (auto* entry : m_dirty)
        entry->second.dirty = false;
    m_dirty.clear();
}

void PreferenceStore::Attach(std::unique_ptr<PreferenceBackend> backend, Logger& log) {
    m_backend = std::move(backend);
    m_log = &log;
    m_writeFailing = false;
    if (!m_backend) return;
    for (auto& [key, value] : m_backend->LoadAll()) {
        auto [it, inserted] = m_values.try_emplace(std::move(key), Slot{value, false});
        if (!inserted && !it->second.dirty) it->second.value = value;
    }
    // Said at once, not at the first change: a player should know before playing.
    if (!m_backend->IsWritable()) {
        m_log->Error("preferences: cannot write " + m_backend->Describe() + ": " + m_backend->LastError() +
                     "; progress is not being saved");
        m_writeFailing = true;
    }
}

bool PreferenceStore::IsPersistent() const { return m_backend && !m_writeFailing && m_backend->IsWritable(); }

} // namespace citybus
