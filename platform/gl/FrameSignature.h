#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace citybus {

/// Every value that decides a frame's picture, as bytes. Each frame's are written over the last
/// frame's and compared on the way, so only one copy is kept: it holds every drawn instance.
class FrameSignature {
public:
    /// Starts the next frame's signature over the last one.
    void Begin() {
        m_at = 0;
        m_changed = false;
    }
    void AppendBytes(const void* data, std::size_t size) {
        if (size == 0) return;
        if (m_at + size > m_bytes.size()) {
            m_bytes.resize(m_at + size);
            m_changed = true;
        }
        unsigned char* at = m_bytes.data() + m_at;
        if (m_changed || std::memcmp(at, data, size) != 0) {
            std::memcpy(at, data, size);
            m_changed = true;
        }
        m_at += size;
    }
    /// Plain values without padding only: padding bytes would make equal frames differ.
    template <class T> void Append(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AppendBytes(&value, sizeof(T));
    }
    void Append(const std::string& text) {
        Append(text.size());
        AppendBytes(text.data(), text.size());
    }
    /// Ends the signature begun last: whether it differs from the one before it.
    bool End() {
        if (m_at != m_bytes.size()) {
            m_bytes.resize(m_at);
            m_changed = true;
        }
        return m_changed;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_at = 0;
    bool m_changed = false;
};

} // namespace citybus
