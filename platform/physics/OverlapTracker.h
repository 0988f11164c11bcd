#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace citybus {

/// Turns the touching pairs of consecutive physics steps into events: enter = now − before,
/// exit = before − now, stay = both. A pair's end is reported only once its enter reached the
/// receivers, so nobody hears an exit without the enter before it.
class OverlapTracker {
public:
    /// A collider as the world registered it: its slot, the slot's generation and a serial that
    /// grows with every registration, so older colliders sort first.
    struct ColliderKey {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        std::uint32_t serial = 0;
    };

    /// One touching pair in this step; `first` is the older collider.
    struct Contact {
        std::uint64_t key = 0; ///< first serial in the high half, second in the low
        ColliderKey first;
        ColliderKey second;
        bool trigger = false;
        std::uint32_t pointsBegin = 0; ///< the caller's contact points of this pair
        std::uint32_t pointsEnd = 0;
    };

    enum class EventKind : std::uint8_t { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

    struct Event {
        EventKind kind = EventKind::TriggerStay;
        std::uint64_t key = 0;
        ColliderKey first;
        ColliderKey second;
        std::uint32_t contact = 0; ///< index into this step's contacts, for collision enters
    };

    static std::uint64_t KeyOf(std::uint32_t olderSerial, std::uint32_t youngerSerial) {
        return (static_cast<std::uint64_t>(olderSerial) << 32) | youngerSerial;
    }

    /// `current` is sorted by key, one entry per pair. Appends the events: exits, enters, stays,
    /// then collision enters, each in key order.
    void Update(std::span<const Contact> current, std::vector<Event>& events);
    /// The pair's enter was delivered; its end will be reported.
    void Announce(std::uint64_t key);
    /// Ends every pair of a collider that left the world; appends the other side of each
    /// announced trigger pair, which is owed an exit.
    void Forget(std::uint32_t serial, std::vector<ColliderKey>& owedExit);
    std::size_t PairCount() const { return m_pairs.size(); }

private:
    struct Pair {
        std::uint64_t key = 0;
        ColliderKey first;
        ColliderKey second;
        bool trigger = false;
        bool announced = false;
    };

    std::vector<Pair> m_pairs; ///< sorted by key
    std::vector<Pair> m_next;
    std::vector<Event> m_exits;
    std::vector<Event> m_enters;
    std::vector<Event> m_stays;
    std::vector<Event> m_collisions;
};

} // namespace citybus
