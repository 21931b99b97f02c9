#include "tween/chainer.h"

#include <algorithm>

#include "platform/node.h"
#include "util/string_ext.h"

namespace Orvane::Tween {

namespace {
void AddUnique(std::vector<ITween*>& set, ITween* t) {
  if (t && std::find(set.begin(), set.end(), t) == set.end()) set.push_back(t);
}
}  // namespace

// --- chunk -------------------------------------------------------------------------------------------------

TweenChunk::TweenChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback)
    : m_callback(std::move(callback)) {
  for (ITween* t : tweens) AddUnique(m_tweens, t);
}

void TweenChunk::Start() {
  for (size_t i = 0; i < m_tweens.size(); ++i) m_tweens[i]->Play();
}

bool TweenChunk::UpdateChunk(float dt) {
  bool running = false;
  // By index: a tween's own completion may stop tweens of this chunk.
  for (size_t i = 0; i < m_tweens.size(); ++i) running = m_tweens[i]->UpdateTween(dt) || running;
  if (running) return true;
  if (m_callback) {
    OnCompleteCallback cb = m_callback;
    cb();
  }
  return false;
}

void TweenChunk::FastForward() {
  for (size_t i = 0; i < m_tweens.size(); ++i) m_tweens[i]->FastForward();
}

void TweenChunk::Stop() {
  for (size_t i = 0; i < m_tweens.size(); ++i) m_tweens[i]->Stop();
}

void TweenChunk::Stop(const std::string& tweenId) {
  std::vector<ITween*> matching;
  for (ITween* t : m_tweens)
    if (StringExt::IsEqual(t->TweenId(), tweenId)) matching.push_back(t);
  std::erase_if(m_tweens, [&](ITween* t) { return std::find(matching.begin(), matching.end(), t) != matching.end(); });
  for (ITween* t : matching) t->Stop();
}

// --- player ------------------------------------------------------------------------------------------------

void TweenPlayer::Add(std::shared_ptr<TweenChunk> chunk) {
  if (!chunk) return;
  chunk->Start();
  m_chunks.push_back(std::move(chunk));
}

bool TweenPlayer::UpdateContainer(float dt) {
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
    chunk->Stop(tweenId);
  }
}

bool TweenPlayer::Holds(const ITween* tween) const {
  for (const auto& c : m_chunks)
    if (std::find(c->m_tweens.begin(), c->m_tweens.end(), tween) != c->m_tweens.end()) return true;
  return false;
}

// --- chainer -----------------------------------------------------------------------------------------------

CTweenChainer& CTweenChainer::Add(ITween* tween) {
  if (!tween) return *this;
  tween->Setup();
  AddUnique(m_tweens, tween);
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

void CTweenChainer::PlayOnly(const std::vector<ITween*>& tweens, OnCompleteCallback callback) {
  m_tweener.Add(std::make_shared<TweenChunk>(tweens, std::move(callback)));
}

bool CTweenChainer::PlayExistingTween(const std::vector<std::string>& tweenIds, OnCompleteCallback callback) {
  if (tweenIds.empty()) return false;
  std::vector<ITween*> set;
  for (const std::string& id : tweenIds)
    for (ITween* t : m_tweens)
      if (StringExt::IsEqual(t->TweenId(), id) && !t->IsPlaying()) AddUnique(set, t);
  if (set.empty()) return false;
  m_tweener.Add(std::make_shared<TweenChunk>(set, std::move(callback)));
  return true;
}

void CTweenChainer::PlayExistingAll(OnCompleteCallback callback) {
  m_tweener.Add(std::make_shared<TweenChunk>(m_tweens, std::move(callback)));
}

bool CTweenChainer::IsTweenPlaying(const std::string& id) const {
  for (ITween* t : m_tweens)
    if (StringExt::IsEqual(t->TweenId(), id) && t->IsPlaying()) return true;
  return false;
}

bool CTweenChainer::IsTweensPlaying(const std::vector<std::string>& ids) const {
  for (const std::string& id : ids)
    if (IsTweenPlaying(id)) return true;
  return false;
}

ITween* CTweenChainer::GetExistingTween(const std::string& id) const {
  for (ITween* t : m_tweens)
    if (StringExt::IsEqual(t->TweenId(), id)) return t;
  return nullptr;
}

std::vector<ITween*> CTweenChainer::GetExistingTweens(const std::string& id) const {
  std::vector<ITween*> out;
  for (ITween* t : m_tweens)
    if (StringExt::IsEqual(t->TweenId(), id)) out.push_back(t);
  return out;
}

}  // namespace Orvane::Tween
