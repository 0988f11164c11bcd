#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace citybus {

/// A fixed ring that one thread fills and one other thread drains, with no lock and no
/// allocation: the game thread posts voice changes, the audio callback applies them.
template <class T, std::size_t Capacity> class AudioCommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    /// Producer side; false when the ring is full (nothing is written).
    bool Push(const T& item) {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity) return false;
        m_items[tail & (Capacity - 1)] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    /// Consumer side; false when empty.
    bool Pop(T& item) {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire)) return false;
        item = m_items[head & (Capacity - 1)];
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> m_items{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

} // namespace citybus
