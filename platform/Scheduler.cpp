/*
 * Keeps delayed calls and coroutine routines in two lists, each entry tagged with its owning
 * component, and advances both when RunDue is given the time and frame. The owner is held twice: a
 * Ref that RunDue checks before it runs anything, and a raw key that is only compared, never
 * followed. Entries are shared pointers, so RunDue can walk a copy of a list while the code it
 * runs adds to or removes from the member list.
 */
#include "platform/Scheduler.h"

#include "platform/Component.h"

#include <algorithm>

namespace citybus {

void Scheduler::Invoke(Component& owner, const Invokable& operation, double due) {
    // Only queues: a call that is already due still waits for a RunDue. The operation is kept by
    // address, so it must outlive the call.
    m_calls.push_back(
        std::make_shared<Call>(Call{Ref<Component>(&owner), &owner, &operation, due, m_nextSequence++}));
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto& call : m_calls)
        if (call->ownerKey == &owner && call->operation->name == name) call->cancelled = true;
    std::erase_if(m_calls, [](const auto& call) { return call->cancelled; });
}

void Scheduler::CancelAll(const Component& owner) {
    for (auto& call : m_calls)
        if (call->ownerKey == &owner) call->cancelled = true;
    std::erase_if(m_calls, [](const auto& call) { return call->cancelled; });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const auto& call) {
        return call->ownerKey == &owner && !call->cancelled && call->operation->name == name;
    });
}

void Scheduler::Resume(RoutineEntry& entry, double now, std::int64_t frame) {
    auto& promise = entry.routine.GetHandle().promise();
    promise.now = now;
    promise.frame = frame;
    // While this is set, Stop leaves the coroutine alone, because destroying a coroutine that is
    // not suspended is undefined behaviour.
    entry.running = true;
    entry.routine.GetHandle().resume();
    entry.running = false;
}

void Scheduler::StartRoutine(Component& owner, Routine routine, std::string name, double now,
                             std::int64_t frame) {
    if (!routine.Valid()) return;
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = Ref<Component>(&owner);
    entry->ownerKey = &owner;
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    // Listed before the first run, so that a stop issued from inside the routine's own body finds
    // the entry.
    m_routines.push_back(entry);
    // Runs at once up to its first wait, like a plain call would.
    Resume(*entry, now, frame);
    if (entry->stopped || entry->routine.Done()) {
        entry->routine.Reset();
        std::erase(m_routines, entry);
    }
}

void Scheduler::Stop(RoutineEntry& entry) {
    entry.stopped = true;
    if (!entry.running) entry.routine.Reset(); // a routine stopping itself is freed once it suspends
}

void Scheduler::StopRoutine(const Component& owner, std::string_view name) {
    for (auto& entry : m_routines)
        if (entry->ownerKey == &owner && entry->name == name) Stop(*entry);
    // A running entry stays listed; whoever resumed it, StartRoutine or RunDue, frees it
    // afterwards.
    std::erase_if(m_routines, [](const auto& entry) { return entry->stopped && !entry->running; });
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& entry : m_routines)
        if (entry->ownerKey == &owner) Stop(*entry);
    std::erase_if(m_routines, [](const auto& entry) { return entry->stopped && !entry->running; });
}

void Scheduler::Forget(const Component& owner) {
    CancelAll(owner);
    StopRoutines(owner);
}

void Scheduler::RunDue(double now, std::int64_t frame) {
    // Delayed calls: only those present when the pass began, earliest first, ties in issue order.
    std::vector<std::shared_ptr<Call>> due;
    for (const auto& call : m_calls)
        if (!call->cancelled && call->due <= now) due.push_back(call);
    // For example, calls due at 2.0 (sequence 7), 1.5 (sequence 9) and 2.0 (sequence 3) run as 9,
    // 3, 7.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    // Removed before the first one runs, so a callback that queues its own operation again adds a
    // fresh call that this line cannot erase.
    std::erase_if(m_calls, [now](const auto& call) { return call->cancelled || call->due <= now; });
    for (const auto& call : due) {
        if (call->cancelled) continue;
        call->cancelled = true; // no longer pending for IsInvoking
        if (Component* owner = call->owner.Get()) call->operation->call(*owner, {});
    }

    // A copy, because a resumed routine may start or stop others and so change m_routines during
    // the loop.
    const std::vector<std::shared_ptr<RoutineEntry>> routines = m_routines;
    for (const auto& entry : routines) {
        if (entry->stopped) continue;
        if (!entry->owner) {
            Stop(*entry);
            continue;
        }
        const RoutineWait& wait = entry->routine.GetHandle().promise().wait;
        // A routine suspended in frame 12 resumes in frame 13 at the earliest, even if its seconds
        // have already passed.
        if (frame <= wait.suspendedFrame) continue;
        if (wait.kind == RoutineWait::Kind::Seconds && now < wait.until) continue;
        Resume(*entry, now, frame);
        // A finished routine is freed through Stop; one that was stopped while it ran is freed
        // here, now that it is suspended.
        if (entry->routine.Valid() && entry->routine.Done())
            Stop(*entry);
        else if (entry->stopped)
            entry->routine.Reset();
    }
    std::erase_if(m_routines, [](const auto& entry) { return entry->stopped && !entry->running; });
}

void Scheduler::Clear() {
    m_calls.clear();
    for (auto& entry : m_routines)
        entry->routine.Reset();
    m_routines.clear();
}

} // namespace citybus
