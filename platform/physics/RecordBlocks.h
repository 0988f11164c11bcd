#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace citybus {

/// Records in blocks of a fixed count: indexed nearly as cheaply as a vector, never moved as more
/// join (a record stays put while callbacks add others), and with no spare room doubled.
template <class T, std::size_t kBlock = 64> class RecordBlocks {
public:
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t index) { return m_blocks[index / kBlock][index % kBlock]; }
    const T& operator[](std::size_t index) const { return m_blocks[index / kBlock][index % kBlock]; }
    /// A fresh record at the end.
    T& emplace_back() {
        if (m_size % kBlock == 0) m_blocks.push_back(std::make_unique<T[]>(kBlock));
        return (*this)[m_size++];
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace citybus
