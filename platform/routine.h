// Timed routines: C++20 coroutines owned by a component. A routine can wait one frame, seconds of game
// time, the end of the frame (after drawing), a condition (such as a finished web request), or another
// routine. A routine ends when its owner's node is destroyed; it is never resumed after that.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/handle.h"

namespace platform {

class Node;
class Component;
struct RoutineTask;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    RoutineTask* task = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(m_handle); }
  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }

  // Awaiting a routine runs it as a sub-routine and continues when it ends.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle m_handle;
};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition };

// One running top-level routine and what it waits for.
struct RoutineTask {
  Ref<Component> owner;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;  // frame in which the wait began
  float waitSeconds = 0.0f;
  double elapsed = 0.0;
  std::function<bool()> condition;
  bool done = false;
  class RoutineScheduler* scheduler = nullptr;
};

// Resume order: tasks in start order. Owned by the runtime.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Runs the routine at once up to its first wait.
  void Start(Component* owner, Routine routine);
  // Called when a frame begins; waits begun in this frame count from it.
  void SetFrame(uint64_t frame) { m_frame = frame; }
  // Frame phase: resumes routines waiting for a frame, seconds or a condition.
  void ResumeTimed(float dt);
  // Frame phase after drawing: resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  // Ends every routine whose owner is gone or whose node is being destroyed.
  void Sweep();
  void Clear();
  size_t Count() const { return m_tasks.size(); }
  uint64_t Frame() const { return m_frame; }
  bool InEndOfFrame() const { return m_inEndOfFrame; }

 private:
  bool OwnerAlive(const RoutineTask& t) const;
  void Resume(RoutineTask& t);
  void RemoveDone();
  std::vector<std::unique_ptr<RoutineTask>> m_tasks;
  uint64_t m_frame = 0;
  bool m_inEndOfFrame = false;
};

namespace detail {
template <WaitKind K>
struct WaitAwaiter {
  float seconds = 0.0f;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
void BeginWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> condition);
template <WaitKind K>
void WaitAwaiter<K>::await_suspend(Routine::Handle h) noexcept {
  BeginWait(h, K, seconds, std::move(condition));
}
}  // namespace detail

// co_await NextFrame(): resume in the next frame, after that frame's updates.
inline detail::WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {}; }
// co_await WaitSeconds(s): resume in the first frame in which the game time since the wait is >= s.
inline detail::WaitAwaiter<WaitKind::Seconds> WaitSeconds(float s) { return {s, {}}; }
// co_await EndOfFrame(): resume after everything has been drawn in the current frame.
inline detail::WaitAwaiter<WaitKind::EndOfFrame> EndOfFrame() { return {}; }
// co_await WaitUntil(pred): resume in the first frame in which pred() is true (checked once a frame).
inline detail::WaitAwaiter<WaitKind::Condition> WaitUntil(std::function<bool()> pred) {
  return {0.0f, std::move(pred)};
}

}  // namespace platform
