// State-keeping components that turn events into pictures, numbers and steps: a picture looked up in a
// two-level table (with a flip-book of the current collection), a sequence of steps, a counter, random
// numbers and a puzzle that waits for all its conditions. The picture strips are in selection.h.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/behaviours/pictures.h"
#include "pretend/behaviours/puzzle_condition.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/object.h"
#include "tween/target.h"
#include "tween/tween.h"
#include "util/records.h"

namespace Orvane::Pretend {

// One collection of the picture table: its key and its pictures by value id, in order.
struct ArrayImageData {
  std::string m_id;
  std::vector<SpriteData> m_valueData;
  void VisitFields(platform::FieldVisitor& v);
};

class PtdArrayable : public PtdComponentActive,
                     public IUpdateableComponent,
                     public Tween::ITweenTarget<Tween::TweenAnimData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;
  void Reinit() override;
  void OnLoaded() override;

  // Shows the picture of the current key and value when the table has it.
  void Render(bool isInit);
  const std::string& Key() const { return m_key; }
  void SetKey(std::string key) { m_key = std::move(key); }
  const std::string& Value() const { return m_value; }
  void SetValue(std::string value) { m_value = std::move(value); }
  bool IsAnimating() const { return m_animTween != nullptr; }

  Tween::TweenAnimData& GetTargetData(Tween::TweenAnimData& data) override;
  // Shows picture data.CurIdx of the current collection.
  void SetTargetData(const Tween::TweenAnimData& data) override;
  bool HasTarget() const override { return m_target.get() != nullptr; }

  std::vector<ArrayableEv> m_keyEvs;
  std::vector<ArrayableEv> m_valueEvs;
  std::vector<SelectArrayEv> m_selectKeyEvs;
  std::vector<ArrayableAnimEv> m_animEvs;
  platform::Ref<platform::Image> m_target;
  std::vector<ArrayImageData> m_keyData;
  float m_maxSize = 0.0f;  // > 0: a new picture is limited to this larger side
  std::string m_defaultKeyId;
  std::string m_defaultValueId;
  float m_onAppearAlpha = 1.0f;  // alpha whenever the picture changes

 private:
  void SaveString(std::string_view key, const std::string& value);

  std::map<std::string, std::map<std::string, platform::SpriteRef>> m_collections;
  platform::Vec2 m_originScale{1.0f, 1.0f};
  float m_originAlpha = 1.0f;
  const std::vector<SpriteData>* m_curValueData = nullptr;
  std::unique_ptr<Tween::CTween<Tween::TweenAnimData>> m_animTween;
  std::string m_key;
  std::string m_value;
};

// Shows one step object at a time; steps forwards and backwards on events with a start tween on the step
// that comes in and a done tween on the one that leaves.
class PtdSequential : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  void SetNextStep();
  void SetPrevStep();
  void PlaySequence();
  bool IsPlaying() const;
  int CurrentIndex() const { return m_curSeqIdx; }

  std::vector<platform::Ref<PtdObject>> m_sequences;
  std::string m_startTweenId;
  std::string m_doneTweenId;
  std::vector<SequentialEv> m_nextEvs;
  std::vector<SequentialEv> m_prevEvs;
  bool m_hasLastEv = false;
  BaseSenderEv m_onLastEv;

 private:
  static bool PlaysBoth(const PtdObject* step, const std::string& a, const std::string& b);

  platform::Ref<PtdObject> m_cur;
  platform::Ref<PtdObject> m_prev;
  int m_curSeqIdx = 0;
};

// An integer changed by events, with events at the maximum, at zero and on every count.
class PtdCounter : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  int Current() const { return m_cur; }

  std::vector<CounterDeltaEv> m_deltaEvs;
  bool m_hasCountEv = false;
  BaseSenderEv m_onCountedEv;  // sent with the count appended to its event id
  std::vector<CounterMaxEv> m_maxEvs;
  bool m_hasMaxEv = false;
  int m_maxCounter = 0;
  BaseSenderEv m_onExceedMaxEv;
  bool m_hasReachZeroEv = false;
  BaseSenderEv m_onReachZeroEv;

 private:
  int m_cur = 0;
};

// Sends events whose id ends in a random number.
class PtdRandomNumber : public PtdComponentActive {
 public:
  struct RandomNumberSenderEv : BaseSenderEv {
    using BaseSenderEv::BaseSenderEv;
    int m_minNumber = 0;
    int m_maxNumber = 0;  // included
    void VisitFields(platform::FieldVisitor& v);
  };
  struct RandomNumberEvent : BaseReceiverEv {
    RandomNumberSenderEv m_onRandomNumberEv;
    void VisitFields(platform::FieldVisitor& v);
  };

  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void OnStartGame() override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Uniform in [min, max], from a fresh generator; max below min gives min with one warning.
  int GetRandom(int min, int max);

  std::vector<RandomNumberEvent> m_randomNumberEvs;
  bool m_randomOnStart = false;
  int m_minNumber = 0;
  int m_maxNumber = 0;  // included

 private:
  bool m_warnedRange = false;
};

// Sends one event when all its conditions hold in the same frame.
class PtdPuzzleable : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  void UpdateComponent(float dt) override;
  bool IsSolved() const { return m_hasSolved; }

  std::vector<platform::Ref<IPuzzleSolveCondition>> m_puzzleables;
  PuzzleableEv m_onSolvedEv;

 private:
  bool m_hasSolved = false;
  bool m_warnedMissing = false;
};

}  // namespace Orvane::Pretend
