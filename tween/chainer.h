// The tween chainer: a registry of tweens played by id, in chunks that each run one completion callback
// when all their tweens have finished, either all at once or one chunk after another.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tween/itween.h"

namespace platform {
class Node;
}

namespace Orvane::Tween {

enum class TweenerType { Simultaneous = 0, StepByStep = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(TweenerType) {
  return {"Simultaneous", "StepByStep"};
}

// Tweens played together with one completion callback. The chunk does not own its tweens; tweens freed
// meanwhile count as finished, and tweens that no shared pointer owns are left out.
class TweenChunk {
 public:
  TweenChunk(const std::vector<ITween*>& tweens, OnCompleteCallback callback);

  void Start();
  // Steps every tween; when none is running any more, runs the callback and returns false.
  bool UpdateChunk(float dt);
  void FastForward();
  void Stop();
  // Stops and drops the tweens with this id.
  void Stop(const std::string& tweenId);
  // The live tweens, in set order.
  std::vector<ITween*> Tweens() const;
  bool Contains(const ITween* tween) const;

 private:
  friend class TweenPlayer;
  std::vector<TweenHandle> m_tweens;
  OnCompleteCallback m_callback;
  uint64_t m_visited = 0;  // update pass of the player that last stepped this chunk
};

class TweenPlayer {
 public:
  explicit TweenPlayer(TweenerType type) : m_type(type) {}

  // Starts the chunk at once, then queues it.
  void Add(std::shared_ptr<TweenChunk> chunk);
  // True while any chunk remains.
  bool UpdateContainer(float dt);
  void FastForward();
  void Stop();
  void Remove(const std::string& tweenId);
  void Clear() { m_chunks.clear(); }
  size_t Count() const { return m_chunks.size(); }
  TweenerType Type() const { return m_type; }
  bool Holds(const ITween* tween) const;

 private:
  TweenerType m_type;
  std::vector<std::shared_ptr<TweenChunk>> m_chunks;
  uint64_t m_pass = 0;
};

class CTweenChainer {
 public:
  CTweenChainer() : CTweenChainer(TweenerType::Simultaneous) {}
  explicit CTweenChainer(TweenerType type) : m_tweener(type) {}

  // Sets the tween up and registers it (once). Tween components and tweens owned by a shared pointer are
  // dropped once freed; any other tween is refused with a warning.
  CTweenChainer& Add(ITween* tween);
  CTweenChainer& Add(const std::vector<ITween*>& tweens);
  // Every tween component on each node (not its children).
  CTweenChainer& Add(const std::vector<platform::Node*>& nodes);
  // The node's tween components, and with includeChildren those of every descendant, inactive ones too.
  CTweenChainer& Add(platform::Node* node, bool includeChildren);

  // Plays exactly these tweens, registered or not, as one chunk.
  void PlayOnly(const std::vector<ITween*>& tweens, OnCompleteCallback callback);
  // Plays the registered tweens with these ids that are not already playing; false (callback never run)
  // when there is none.
  bool PlayExistingTween(const std::vector<std::string>& tweenIds, OnCompleteCallback callback);
  void PlayExistingAll(OnCompleteCallback callback);
  bool Update(float dt) { return m_tweener.UpdateContainer(dt); }
  void FastForward() { m_tweener.FastForward(); }
  void Stop() { m_tweener.Stop(); }
  void Clear() { m_tweener.Clear(); }
  bool IsTweenPlaying(const std::string& id) const;
  bool IsTweensPlaying(const std::vector<std::string>& ids) const;
  void StopTween(const std::string& id) { m_tweener.Remove(id); }
  ITween* GetExistingTween(const std::string& id) const;
  std::vector<ITween*> GetExistingTweens(const std::string& id) const;
  bool IsPlaying() const { return m_tweener.Count() > 0; }

  // Live registered tweens in registration order.
  std::vector<ITween*> Tweens() const;
  TweenPlayer& Player() { return m_tweener; }

 private:
  TweenPlayer m_tweener;
  std::vector<TweenHandle> m_tweens;
};

}  // namespace Orvane::Tween
