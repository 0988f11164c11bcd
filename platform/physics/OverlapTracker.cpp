/*
 * Walks the pairs remembered from the previous step and the current contacts together, both sorted
 * by key, and turns the differences into events. A pair starts out unannounced, and until Announce
 * marks it, Update repeats its enter in place of a stay and drops it without an exit. Forget
 * removes the pairs of a departing collider between updates.
 */
#include "platform/physics/OverlapTracker.h"

#include <algorithm>

namespace citybus {

void OverlapTracker::Update(std::span<const Contact> current, std::vector<Event>& events) {
    m_next.clear();
    m_exits.clear();
    m_enters.clear();
    m_stays.clear();
    m_collisions.clear();

    auto begin = [&](const Contact& contact, std::uint32_t index) {
        m_next.push_back({contact.key, contact.first, contact.second, contact.trigger, false});
        Event event{contact.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, contact.key,
                    contact.first, contact.second, index};
        (contact.trigger ? m_enters : m_collisions).push_back(event);
    };
    // Solid pairs end silently, since there is no event kind for the end of a collision.
    auto end = [&](const Pair& pair) {
        if (pair.trigger && pair.announced)
            m_exits.push_back({EventKind::TriggerExit, pair.key, pair.first, pair.second, 0});
    };

    std::size_t i = 0;
    std::size_t j = 0;
    // The smaller key advances alone. With remembered keys 3, 5 and current keys 5, 8, pair 3
    // ends, 5 continues and 8 begins. Unsorted input would make continuing pairs look ended and
    // begun again.
    while (i < m_pairs.size() || j < current.size()) {
        if (j == current.size() || (i < m_pairs.size() && m_pairs[i].key < current[j].key)) {
            end(m_pairs[i++]);
        } else if (i == m_pairs.size() || current[j].key < m_pairs[i].key) {
            begin(current[j], static_cast<std::uint32_t>(j));
            ++j;
        } else {
            const Pair& before = m_pairs[i++];
            const Contact& now = current[j];
            if (before.trigger != now.trigger || !before.announced) {
                // Became solid or a trigger (a new kind of meeting), or the enter never got out.
                end(before);
                begin(now, static_cast<std::uint32_t>(j));
            } else {
                // Carrying the old record over keeps its announced flag, which a fresh one would
                // lose.
                m_next.push_back(before);
                if (now.trigger)
                    m_stays.push_back({EventKind::TriggerStay, now.key, now.first, now.second, 0});
            }
            ++j;
        }
    }
    m_pairs.swap(m_next);
    events.insert(events.end(), m_exits.begin(), m_exits.end());
    events.insert(events.end(), m_enters.begin(), m_enters.end());
    events.insert(events.end(), m_stays.begin(), m_stays.end());
    events.insert(events.end(), m_collisions.begin(), m_collisions.end());
}

// A key that is no longer tracked is ignored, for instance when Forget removed the pair before its
// enter was announced.
void OverlapTracker::Announce(std::uint64_t key) {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const Pair& pair, std::uint64_t k) { return pair.key < k; });
    if (it != m_pairs.end() && it->key == key) it->announced = true;
}

void OverlapTracker::Forget(std::uint32_t serial, std::vector<ColliderKey>& owedExit) {
    // Erasing keeps the remaining order, which the merge in Update and the binary search in
    // Announce depend on.
    std::erase_if(m_pairs, [&](const Pair& pair) {
        const bool isFirst = pair.first.serial == serial;
        if (!isFirst && pair.second.serial != serial) return false;
        if (pair.trigger && pair.announced) owedExit.push_back(isFirst ? pair.second : pair.first);
        return true;
    });
}

} // namespace citybus
