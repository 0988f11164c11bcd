#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace citybus {

/// What a suspended routine waits for; checked by the scheduler once per frame.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds };
    Kind kind = Kind::NextFrame;
    double until = 0.0;              ///< game-clock time (s) a seconds-wait ends at
    std::int64_t suspendedFrame = 0; ///< a routine never resumes in the frame it suspended in
};

/// A waiting routine: a C++20 coroutine owned by the scheduler once started.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        double now = 0.0; ///< set by the scheduler before every resume
        std::int64_t frame = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle GetHandle() const { return m_handle; }
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

/// `co_await WaitForSeconds(1.0f)`: resumes on the first frame at least that much scaled time later.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = {RoutineWait::Kind::Seconds, promise.now + static_cast<double>(seconds),
                        promise.frame};
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = {RoutineWait::Kind::NextFrame, 0.0, promise.frame};
    }
    void await_resume() const noexcept {}
};

} // namespace citybus
