// The core tween: a value buffer, a target that reads and writes one property, and a segment runner while
// playing. CTweenBase is what owners call; the typed kinds derive from it and build their segments at Play.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tween/itween.h"
#include "tween/lerper.h"
#include "tween/target.h"
#include "tween/tween_data.h"

namespace platform {
class Node;
}

namespace Orvane::Tween {

// Logs a tween warning once per flag.
void WarnTweenOnce(bool& warned, const std::string& text);

template <class T>
class CTween {
 public:
  // Target made by TweenTargetFactory<T> (none for a kind the target type does not support).
  CTween(TargetType type, platform::Node* node, std::string id);
  // Target supplied by the caller, which keeps it alive as long as this tween.
  CTween(ITweenTarget<T>* target, std::string id);
  CTween(const CTween&) = delete;
  CTween& operator=(const CTween&) = delete;

  // Restarts from scratch. Without segments or without a live target nothing starts (warned once).
  void Play(std::vector<TweenLerpData> segments, LoopData loop);
  void Play(TweenLerpData segment, LoopData loop);
  void Pause() { m_isPaused = true; }
  void Resume() { m_isPaused = false; }
  bool IsPaused() const { return m_isPaused; }
  // The property keeps its present value.
  void Stop() { m_lerper.reset(); }
  // Lands on the end of the last segment as presently oriented and stops; never a completion.
  void FastForward();
  // False once the tween is over (also when it never played, and when its target has been destroyed).
  bool UpdateTween(float dt);
  // Applies the buffer to the target.
  void SetValues();

  bool IsPlaying() const { return m_lerper.has_value(); }
  // The property's present values, read from the target.
  std::vector<float> Values();
  // Stores the values and applies them at once.
  void SetValues(std::vector<float> values);
  bool HasTarget() const { return m_target && m_target->HasTarget(); }
  const T& Buffer() const { return m_values; }
  const TweenLerper* Lerper() const { return m_lerper ? &*m_lerper : nullptr; }

  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }

 private:
  std::unique_ptr<ITweenTarget<T>> m_ownedTarget;
  ITweenTarget<T>* m_target = nullptr;
  T m_values;
  std::optional<TweenLerper> m_lerper;
  bool m_isPaused = false;
  bool m_warned = false;
  std::string m_id;
};

// Lets a chainer notice that a code-built tween held by a shared pointer has been freed.
class TweenLifetime : public platform::RefTarget {};

template <class T>
class CTweenBase : public ITween, public TweenLifetime {
 public:
  CTweenBase(std::string id, TargetType type, platform::Node* node, LoopData loop = LoopData(0))
      : m_tween(type, node, std::move(id)), m_loop(loop) {}

  const std::string& TweenId() const override { return m_tween.Id(); }
  bool IsPlaying() const override { return m_tween.IsPlaying(); }
  void Setup() override {}
  void Play() override {}
  void Stop() override { m_tween.Stop(); }
  void FastForward() override { m_tween.FastForward(); }
  // Every call on a tween that is not running runs the completion callback.
  bool UpdateTween(float dt) override {
    if (m_tween.UpdateTween(dt)) return true;
    if (m_callback) {
      OnCompleteCallback cb = m_callback;  // the callback may replace itself
      cb();
    }
    return false;
  }

  CTweenBase& SetLoop(LoopData loop) {
    m_loop = loop;
    return *this;
  }
  CTweenBase& SetLoop(int count, Loop loop) { return SetLoop(LoopData(count, loop)); }
  CTweenBase& SetCompleteCallback(OnCompleteCallback callback) {
    m_callback = std::move(callback);
    return *this;
  }
  // Plays at once.
  CTweenBase& Start() {
    Play();
    return *this;
  }

  CTween<T>& Core() { return m_tween; }
  const CTween<T>& Core() const { return m_tween; }
  const LoopData& GetLoop() const { return m_loop; }

 protected:
  CTween<T> m_tween;
  LoopData m_loop;
  OnCompleteCallback m_callback;
};

extern template class CTween<TweenMoveData>;
extern template class CTween<TweenScaleData>;
extern template class CTween<TweenRotationData>;
extern template class CTween<TweenFadeData>;
extern template class CTween<TweenColorData>;
extern template class CTween<TweenNumberData>;
extern template class CTween<TweenAnimData>;

}  // namespace Orvane::Tween
