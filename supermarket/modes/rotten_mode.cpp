/*
 * Runs a queue of shelf segments, of which the front one is in play. Set-up prepares every segment
 * and shows the first; after that the segments report back through OnSegmentDone when their last
 * rotten item is binned. That call either starts a glide of the wall, which UpdateComponent
 * advances frame by frame, or loads the closing scene when the queue has run out. The hand hint is
 * placed only while the wall is at rest, because it takes its start and end from world positions
 * at that moment.
 */
#include "supermarket/modes/rotten_mode.h"

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "supermarket/system/constants.h"
#include "tween/chainer.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

void QGRRottenMode::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_bgGroup", m_bgGroup, platform::Required);
  platform::Visit(v, "m_trashArea", m_trashArea, platform::Required);
  platform::Visit(v, "m_segments", m_segments, platform::Required);
  platform::Visit(v, "m_handPointer", m_handPointer);
  platform::Visit(v, "m_toSceneOnDone", m_toSceneOnDone);
  platform::Visit(v, "m_segmentMovementRatio", m_segmentMovementRatio);
}

void QGRRottenMode::Validate(std::vector<std::string>& problems) const {
  // OnSegmentDone hands this name to LoadScene unchecked, so an empty one is reported here.
  if (m_toSceneOnDone.empty()) problems.push_back("m_toSceneOnDone is empty");
}

void QGRRottenMode::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                  Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_sfxManager = Orvane::Pretend::FindSfxManager(sceneStarter);
  QGRHandPointer* hand = m_handPointer.get();
  if (hand) hand->InitHandPointer();

  m_queueSegments.clear();
  m_lerperBg.reset();
  for (const auto& ref : m_segments) {
    QGRRottenSegment* segment = ref.get();
    if (!segment) continue;
    segment->InitRottenSegment(m_sfxManager.get(), this, m_trashArea.get(), hand);
    // The queue is still empty only for the first live segment, so that one is shown and the later
    // ones wait hidden, already initialised.
    if (platform::Node* node = segment->GetNode()) node->SetActive(m_queueSegments.empty());
    m_queueSegments.emplace_back(segment);
  }

  if (platform::Node* wall = m_bgGroup.get()) {
    const platform::Node* own = GetNode();
    const platform::Node* root = own ? own->Root() : wall->Root();
    // Half the surplus width: a wall of 3000 on a root of 1000 gives 1000, so the wall starts at x
    // = 1000 plus the offset and later glides to -1000 at a ratio of 1.
    m_moveLimitX = (RectNodeExtensions::Width(*wall) - RectNodeExtensions::Width(*root)) * 0.5f;
    RectNodeExtensions::SetX(*wall, m_moveLimitX + Constants::BgOffsetX);
    if (platform::Runtime* rt = platform::Runtime::Current()) {
      const platform::Screen& screen = rt->GetScreen();
      // A 2400 x 1080 screen has a ratio of 2.22 and gets the wall at 0.9 of its height; 1920 x
      // 1080 has 1.78 and keeps it.
      if (screen.height > 0 && static_cast<float>(screen.width) / static_cast<float>(screen.height) > 2.0f)
        wall->SetLocalScale({1.0f, 0.9f});
    }
  }
  // After the wall is placed, so that the hand starts on the item where the child sees it.
  if (QGRRottenSegment* first = CurrentSegment()) first->MovePointer();

  PlaySfx(Constants::SfxVoiceRotten, m_delayVoice);
}

void QGRRottenMode::UpdateComponent(float dt) {
  // Cleared segments are updated too, since the item trashed last is still gliding and shrinking
  // after its segment has left the queue.
  for (const auto& ref : m_segments)
    if (QGRRottenSegment* segment = ref.get()) segment->UpdateRottenSegment(dt);
  if (m_lerperBg) {
    platform::Vec2 cur;
    if (m_lerperBg->IsLerping(dt, cur)) {
      if (platform::Node* wall = m_bgGroup.get()) wall->SetAnchoredPosition(cur);
    } else {
      m_lerperBg.reset();
      // The hand was hidden when the last drag began and returns only now, when the items of the
      // new segment have stopped moving.
      if (QGRRottenSegment* segment = CurrentSegment()) segment->MovePointer();
    }
  }
  if (QGRHandPointer* hand = m_handPointer.get()) hand->UpdateHandPointer(dt);
}

void QGRRottenMode::OnSegmentDone() {
  if (m_queueSegments.empty()) return;
  m_queueSegments.pop_front();
  QGRRottenSegment* next = CurrentSegment();
  if (!next) {
    m_queueSegments.clear();
    // Nothing is left to glide to, so neither the wall nor the done sound is started on this path.
    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(m_toSceneOnDone);
    return;
  }
  if (platform::Node* node = next->GetNode()) node->SetActive(true);
  if (platform::Node* wall = m_bgGroup.get())
    m_lerperBg.emplace(wall->AnchoredPosition(), platform::Vec2{-(m_moveLimitX * m_segmentMovementRatio), 0.0f},
                       m_durationMoveBg);
  if (Orvane::Tween::CTweenChainer* tweener = Tweener()) tweener->PlayExistingTween({m_tweenNext}, {});
  PlaySfx(Constants::SfxDone, 0.0f);
}

QGRRottenSegment* QGRRottenMode::CurrentSegment() const {
  for (const auto& ref : m_queueSegments)
    if (QGRRottenSegment* segment = ref.get()) return segment;
  return nullptr;
}

Orvane::Tween::CTweenChainer* QGRRottenMode::Tweener() const {
  Orvane::Pretend::PtdObject* owner = Owner();
  return owner ? owner->Tweener() : nullptr;
}

void QGRRottenMode::PlaySfx(const std::string& name, float delay) {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name, 1, delay);
}

}  // namespace Quillberry::Supermarket
