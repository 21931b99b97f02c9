/*
 * Runs coroutines as tasks that keep a root frame, which owns the routine, and a leaf, the
 * innermost frame to resume. Awaiting a routine moves the leaf down to the child, and its end
 * moves it back to the parent, while BeginWait records on the task what the leaf waits for. Two
 * phases per frame resume the tasks whose wait is over. Finished or ownerless tasks are only
 * marked done, and RemoveDone then destroys their frames.
 */
#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/component.h"
#include "platform/node.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
  std::fputs("fatal: exception escaped a routine\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    o.m_handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

// The child inherits the parent's task, so a wait begun at any depth lands on the same
// RoutineTask. Returning the child's handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = m_handle.promise();
  child.continuation = parent;
  child.task = parent.promise().task;
  if (child.task) child.task->leaf = m_handle;
  return m_handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // With a continuation this is an awaited child, so control goes straight back to its parent.
  // Without one it is the root, and the noop handle returns control to whoever called resume().
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind, float seconds, std::function<bool()> condition) {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  t->leaf = h;
  t->wait = kind;
  t->waitFrame = t->scheduler ? t->scheduler->Frame() : 0;
  t->waitSeconds = seconds;
  t->elapsed = 0.0f;
  t->condition = std::move(condition);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return;
  auto task = std::make_unique<RoutineTask>();
  task->owner = Ref<Component>::FromRaw(owner);
  task->root = routine.Release();
  task->leaf = task->root;
  task->scheduler = this;
  task->waitFrame = m_frame;
  task->root.promise().task = task.get();
  RoutineTask* raw = task.get();
  m_tasks.push_back(std::move(task));
  Resume(*raw);
  if (raw->done) RemoveDone();
}

bool RoutineScheduler::OwnerAlive(const RoutineTask& t) const {
  Component* c = t.owner.get();
  if (!c) return false;
  Node* n = c->GetNode();
  return n && !n->IsDestroyedInHierarchy();
}

void RoutineScheduler::Resume(RoutineTask& t) {
  // Cleared before resuming, because the routine may begin its next wait inside resume() and
  // clearing afterwards would wipe that out.
  t.wait = WaitKind::None;
  t.condition = nullptr;
  t.leaf.resume();
}

void RoutineScheduler::ResumeTimed(float dt) {
  const uint64_t frame = m_frame;
  // Routines started during this loop run at once and are not resumed again in this phase.
  const size_t count = m_tasks.size();
  for (size_t i = 0; i < count && i < m_tasks.size(); ++i) {
    RoutineTask& t = *m_tasks[i];
    if (t.done) continue;
    if (!OwnerAlive(t)) {
      t.done = true;
      continue;
    }
    bool ready = false;
    switch (t.wait) {
      case WaitKind::NextFrame: ready = frame > t.waitFrame; break;
      case WaitKind::Seconds:
        // The frame in which the wait began adds no time. With dt 0.02, a wait of 0.05 begun in
        // frame 10 reaches 0.02, 0.04 and 0.06 in frames 11 to 13 and resumes in 13.
        if (frame > t.waitFrame) t.elapsed += static_cast<double>(dt);
        ready = frame > t.waitFrame && t.elapsed >= t.waitSeconds;
        break;
      case WaitKind::Condition: ready = !t.condition || t.condition(); break;
      default: break;
    }
    if (ready) Resume(t);
  }
  RemoveDone();
}

void RoutineScheduler::ResumeEndOfFrame() {
  m_inEndOfFrame = true;
  const size_t count = m_tasks.size();
  for (size_t i = 0; i < count && i < m_tasks.size(); ++i) {
    RoutineTask& t = *m_tasks[i];
    if (t.done || t.wait != WaitKind::EndOfFrame) continue;
    if (!OwnerAlive(t)) {
      t.done = true;
      continue;
    }
    Resume(t);
  }
  m_inEndOfFrame = false;
  RemoveDone();
}

void RoutineScheduler::Sweep() {
  for (auto& t : m_tasks)
    if (!t->done && !OwnerAlive(*t)) t->done = true;
  RemoveDone();
}

void RoutineScheduler::RemoveDone() {
  auto it = std::stable_partition(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return !t->done; });
  // Dead tasks leave m_tasks before their frames are destroyed, so destructors of a frame's locals
  // that call the scheduler find a consistent list.
  std::vector<std::unique_ptr<RoutineTask>> dead;
  dead.insert(dead.end(), std::make_move_iterator(it), std::make_move_iterator(m_tasks.end()));
  m_tasks.erase(it, m_tasks.end());
  for (auto& t : dead) t->root.destroy();
}

void RoutineScheduler::Clear() {
  for (auto& t : m_tasks) t->done = true;
  RemoveDone();
}

}  // namespace platform
