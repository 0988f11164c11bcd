#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace citybus {

/// Every value that decides a frame's picture, as bytes, so two frames compare with one memcmp.
class FrameSignature {
public:
    void Clear() { m_bytes.clear(); }
    void AppendBytes(const void* data, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + size);
        std::memcpy(m_bytes.data() + at, data, size);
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
    bool operator==(const FrameSignature& other) const { return m_bytes == other.m_bytes; }
    void Swap(FrameSignature& other) { m_bytes.swap(other.m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace citybus
