#pragma once

#include "platform/Invokable.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class Component;
class Logger;

/// Delayed calls by operation name and waiting routines. Rules: a call or routine added during
/// a pass runs on a later pass; calls due at the same time run in the order they were issued;
/// a destroyed component's calls and routines are dropped unrun.
class Scheduler {
public:
    void Invoke(Component& owner, const Invokable& operation, double due);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    void StartRoutine(Component& owner, Routine routine, std::string name, double now, std::int64_t frame);
    void StopRoutine(const Component& owner, std::string_view name);
    void StopRoutines(const Component& owner);
    /// Drops everything of a component that is going away.
    void Forget(const Component& owner);

    /// Runs the calls that are due, then resumes the routines whose wait is over.
    void RunDue(double now, std::int64_t frame);
    void Clear();

    std::size_t PendingCalls() const { return m_calls.size(); }
    std::size_t RunningRoutines() const { return m_routines.size(); }

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        const Invokable* operation;
        double due;
        std::uint64_t sequence;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        Routine routine;
        bool running = false;
        bool stopped = false;
    };
    void Stop(RoutineEntry& entry);
    static void Resume(RoutineEntry& entry, double now, std::int64_t frame);

    std::vector<std::shared_ptr<Call>> m_calls;
    std::vector<std::shared_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextSequence = 0;
};

} // namespace citybus
