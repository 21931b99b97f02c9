/*
 * Keeps a registry of tweens and plays selections of them as chunks. A player starts each chunk
 * when it is added, steps it on update, and drops it once its tweens are done and its callback has
 * run. Tweens and callbacks may change these lists while they are being walked, so the loops that
 * run them go by index or take entries off first, and a chunk in use is held by a shared pointer.
 * Handles to freed tweens are skipped.
 */
#include "tween/chainer.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/node.h"
#include "tween/tween.h"
#include "util/string_ext.h"

namespace Orvane::Tween {

namespace {

// Live entries only: a freed tween's address may be reused by a new one.
bool AddUnique(std::vector<TweenHandle>& set, ITween* t) {
  if (!t) return false;
  std::erase_if(set, [](const TweenHandle& r) { return r.get() == nullptr; });
  for (const TweenHandle& r : set)
    if (r.get() == t) return true;
  TweenHandle handle(t);
  // An empty handle means no shared pointer owns the tween. Refusing it here gives the false
  // result that makes the chainer warn, while a duplicate returns true.
  if (!handle) return false;
  set.push_back(std::move(handle));
  return true;
}

std::vector<ITween*> Live(const std::vector<TweenHandle>& set) {
  std::vector<ITween*> out;
  out.reserve(set.size());
  for (const TweenHandle& r : set)
    if (ITween* t = r.get()) out.push_back(t);
  return out;
}

}  // namespace

// --- chunk -------------------------------------------------------------------------------------------------

TweenChunk::TweenChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback)
    : m_callback(std::move(callback)) {
  for (ITween* t : tweens) AddUnique(m_tweens, t);
}

std::vector<ITween*> TweenChunk::Tweens() const { return Live(m_tweens); }

bool TweenChunk::Contains(const ITween* tween) const {
  for (const TweenHandle& r : m_tweens)
    if (r.get() == tween) return true;
  return false;
}

void TweenChunk::Start() {
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (ITween* t = m_tweens[i].get()) t->Play();
}

bool TweenChunk::UpdateChunk(float dt) {
  // UpdateTween stands left of the || so that it runs for every live tween; the other way round,
  // the first running tween would keep the rest from being stepped. A chunk with no live tweens
  // counts as finished at its first step.
  bool running = false;
  // By index: a tween's own completion may stop tweens of this chunk.
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (ITween* t = m_tweens[i].get()) running = t->UpdateTween(dt) || running;
  if (running) return true;
  if (m_callback) {
    // The local copy keeps the callable alive while it runs, whatever the call does to the chunk.
    OnCompleteCallback cb = m_callback;
    cb();
  }
  return false;
}

// Does not run the chunk's callback; only UpdateChunk does.
void TweenChunk::FastForward() {
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (ITween* t = m_tweens[i].get()) t->FastForward();
}

void TweenChunk::Stop() {
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (ITween* t = m_tweens[i].get()) t->Stop();
}

void TweenChunk::Stop(const std::string& tweenId) {
  std::vector<ITween*> matching;
  for (const TweenHandle& r : m_tweens)
    if (ITween* t = r.get(); t && StringExt::IsEqual(t->TweenId(), tweenId)) matching.push_back(t);
  // Matching tweens leave the chunk before they are stopped, so code run by Stop no longer finds
  // them here.
  std::erase_if(m_tweens, [&](const TweenHandle& r) {
    ITween* t = r.get();
    return t && std::find(matching.begin(), matching.end(), t) != matching.end();
  });
  for (ITween* t : matching) t->Stop();
}

// --- player ------------------------------------------------------------------------------------------------

void TweenPlayer::Add(std::shared_ptr<TweenChunk> chunk) {
  if (!chunk) return;
  // This applies to StepByStep too: a waiting chunk has already been told to play, though it is
  // not stepped until the chunks ahead of it finish.
  chunk->Start();
  m_chunks.push_back(std::move(chunk));
}

bool TweenPlayer::UpdateContainer(float dt) {
  // New chunks carry mark 0 and the pass number is at least 1 here, so a chunk added by a callback
  // is still stepped in this pass. Example: A runs on, B finishes and its callback adds C; the
  // scan restarts, skips A by its mark and steps C.
  ++m_pass;
  size_t i = 0;
  while (i < m_chunks.size()) {
    std::shared_ptr<TweenChunk> chunk = m_chunks[i];
    if (chunk->m_visited == m_pass) {
      ++i;
      continue;
    }
    chunk->m_visited = m_pass;
    if (chunk->UpdateChunk(dt)) {
      // Only the first unfinished chunk advances. When a chunk finishes, the next one is stepped
      // in the same update with the full dt.
      if (m_type == TweenerType::StepByStep) break;
      ++i;
      continue;
    }
    // The callback may have stopped, cleared or refilled this player: drop the chunk by identity and go on
    // with the first chunk not stepped yet in this pass.
    auto it = std::find(m_chunks.begin(), m_chunks.end(), chunk);
    if (it != m_chunks.end()) m_chunks.erase(it);
    i = 0;
  }
  return !m_chunks.empty();
}

void TweenPlayer::FastForward() {
  // Each chunk leaves the list before its tweens are touched, so chunks added meanwhile are
  // handled by the same loop. Chunk callbacks are not run.
  while (!m_chunks.empty()) {
    std::shared_ptr<TweenChunk> chunk = m_chunks.front();
    m_chunks.erase(m_chunks.begin());
    chunk->FastForward();
  }
}

void TweenPlayer::Stop() {
  while (!m_chunks.empty()) {
    std::shared_ptr<TweenChunk> chunk = m_chunks.front();
    m_chunks.erase(m_chunks.begin());
    chunk->Stop();
  }
}

void TweenPlayer::Remove(const std::string& tweenId) {
  for (size_t i = 0; i < m_chunks.size(); ++i) {
    std::shared_ptr<TweenChunk> chunk = m_chunks[i];
    // A chunk emptied this way stays in the list, and its callback runs the next time it is
    // stepped.
    chunk->Stop(tweenId);
  }
}

bool TweenPlayer::Holds(const ITween* tween) const {
  for (const auto& c : m_chunks)
    if (c->Contains(tween)) return true;
  return false;
}

// --- chainer -----------------------------------------------------------------------------------------------

CTweenChainer& CTweenChainer::Add(ITween* tween) {
  if (!tween) return *this;
  // Setup runs on every Add, even for a tween already registered; for the typed components that
  // replaces the inner tween.
  tween->Setup();
  if (!AddUnique(m_tweens, tween)) {
    bool warned = false;
    WarnTweenOnce(warned, "a tween that no shared pointer owns cannot be kept by a chainer: " + tween->TweenId());
  }
  return *this;
}

CTweenChainer& CTweenChainer::Add(const std::vector<ITween*>& tweens) {
  for (ITween* t : tweens) Add(t);
  return *this;
}

CTweenChainer& CTweenChainer::Add(const std::vector<platform::Node*>& nodes) {
  for (platform::Node* n : nodes) Add(n, false);
  return *this;
}

CTweenChainer& CTweenChainer::Add(platform::Node* node, bool includeChildren) {
  if (!node) return *this;
  if (includeChildren)
    Add(node->GetComponentsInChildren<ITween>(true));
  else
    Add(node->GetComponents<ITween>());
  return *this;
}

std::vector<ITween*> CTweenChainer::Tweens() const { return Live(m_tweens); }

void CTweenChainer::PlayOnly(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
  m_tweener.Add(std::make_shared<TweenChunk>(tweens, std::move(callback)));
}

bool CTweenChainer::PlayExistingTween(const std::vector<std::string>& tweenIds, OnCompleteCallback callback) {
  if (tweenIds.empty()) return false;
  std::vector<ITween*> set;
  // The set follows the order of the ids, then registration order. The find keeps a repeated id
  // from adding a tween twice, since nothing starts before the chunk is added.
  for (const std::string& id : tweenIds)
    for (ITween* t : Live(m_tweens))
      if (StringExt::IsEqual(t->TweenId(), id) && !t->IsPlaying() &&
          std::find(set.begin(), set.end(), t) == set.end())
        set.push_back(t);
  if (set.empty()) return false;
  m_tweener.Add(std::make_shared<TweenChunk>(set, std::move(callback)));
  return true;
}

void CTweenChainer::PlayExistingAll(OnCompleteCallback callback) {
  // Tweens already playing are included, unlike in PlayExistingTween. An empty registry still
  // queues a chunk, so the callback runs when that chunk is stepped.
  m_tweener.Add(std::make_shared<TweenChunk>(Live(m_tweens), std::move(callback)));
}

bool CTweenChainer::IsTweenPlaying(const std::string& id) const {
  for (const TweenHandle& r : m_tweens)
    if (ITween* t = r.get(); t && StringExt::IsEqual(t->TweenId(), id) && t->IsPlaying()) return true;
  return false;
}

bool CTweenChainer::IsTweensPlaying(const std::vector<std::string>& ids) const {
  for (const std::string& id : ids)
    if (IsTweenPlaying(id)) return true;
  return false;
}

ITween* CTweenChainer::GetExistingTween(const std::string& id) const {
  // When several tweens share an id, the one registered first is returned.
  for (const TweenHandle& r : m_tweens)
    if (ITween* t = r.get(); t && StringExt::IsEqual(t->TweenId(), id)) return t;
  return nullptr;
}

std::vector<ITween*> CTweenChainer::GetExistingTweens(const std::string& id) const {
  std::vector<ITween*> out;
  for (const TweenHandle& r : m_tweens)
    if (ITween* t = r.get(); t && StringExt::IsEqual(t->TweenId(), id)) out.push_back(t);
  return out;
}

}  // namespace Orvane::Tween
