/*
 * Turns fields stored on components into running tweens. The typed components show their fields to
 * a visitor and build an inner tween from them in Setup. The sprite animation acts as its own
 * target: the tween it drives hands back the index of the clip to show. The chainer component
 * gathers the tweens of its subtree on Start, which also sets them up, then steps them on Update.
 * Setup has to come before Play, because without an inner tween the playback calls do nothing.
 */
#include "tween/components.h"

#include "platform/node.h"
#include "util/image_ext.h"

namespace Orvane::Tween {

// --- typed tween components -----------------------------------------------------------------------------

void TweenMove::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  // The quoted names are what the visitor sees, so changing one matters even if the member keeps
  // its name.
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_moveData", m_moveData);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenMove::Setup() {
  // A second Setup destroys the previous inner tween, along with any progress it held.
  m_tween = std::make_unique<CTweenMove>(m_tweenData.m_id, m_type, TweenObject(), m_moveData, m_loopData);
}

void TweenFade::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_fadeData", m_fadeData);
  platform::Visit(v, "m_loopData", m_loopData);
  platform::Visit(v, "m_shouldFlipOnStart", m_shouldFlipOnStart);
}

void TweenFade::Setup() {
  m_tween = std::make_unique<CTweenFade>(m_tweenData.m_id, m_type, TweenObject(), m_fadeData, m_loopData,
                                         m_shouldFlipOnStart);
}

void TweenScale::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_scaleData", m_scaleData);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenScale::Setup() {
  m_tween = std::make_unique<CTweenScale>(m_tweenData.m_id, m_type, TweenObject(), m_scaleData, m_loopData);
}

void TweenRotation::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_rotationData", m_rotationData);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenRotation::Setup() {
  m_tween = std::make_unique<CTweenRotation>(m_tweenData.m_id, m_type, TweenObject(), m_rotationData, m_loopData);
}

void TweenColor::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_colorData", m_colorData);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenColor::Setup() {
  m_tween = std::make_unique<CTweenColor>(m_tweenData.m_id, m_type, TweenObject(), m_colorData, m_loopData);
}

void TweenNumber::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_type", m_type);
  // A single record, where the other typed components hold a list.
  platform::Visit(v, "m_numData", m_numData);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenNumber::Setup() {
  m_tween = std::make_unique<CTweenNumber>(m_tweenData.m_id, m_type, TweenObject(), m_numData, m_loopData);
}

// --- sprite animation -----------------------------------------------------------------------------------

void SpriteAnimData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_sprite", m_sprite);
  platform::Visit(v, "m_duration", m_duration);
  platform::Visit(v, "m_maxSize", m_maxSize);
}

void TweenSpriteAnim::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenData", m_tweenData);
  platform::Visit(v, "m_clips", m_clips);
  platform::Visit(v, "m_clipPositions", m_clipPositions);
  platform::Visit(v, "m_loopData", m_loopData);
}

void TweenSpriteAnim::Setup() {
  platform::Node* node = m_tweenData.GetTweenObject(GetNode());
  // With no node or no image on it the reference stays empty, HasTarget is false and SetTargetData
  // does nothing.
  m_image = platform::Ref<platform::Image>::FromRaw(node ? node->GetComponent<platform::Image>() : nullptr);
  // The tween calls back into this component, which also owns it, so the two share a lifetime.
  m_tween = std::make_unique<CTween<TweenAnimData>>(this, m_tweenData.m_id);
}

void TweenSpriteAnim::Play() {
  if (!m_tween) return;
  // Segments are built anew from m_clips at each Play, so edits to the clips take effect at the
  // next one. Segment i stands for clip i: durations 0.1 and 0.3 give segments 0 and 1. The 0 to 1
  // value itself is not used for display; only the index is.
  std::vector<TweenLerpData> segments;
  segments.reserve(m_clips.size());
  for (const SpriteAnimData& clip : m_clips)
    segments.emplace_back(std::vector<float>{0.0f}, std::vector<float>{1.0f},
                          TweenData(TweenType::To, Easing::Linear, TimeData(clip.m_duration, 0.0f)));
  m_tween->Play(std::move(segments), m_loopData);
}

void TweenSpriteAnim::Stop() {
  if (m_tween) m_tween->Stop();
}

void TweenSpriteAnim::FastForward() {
  if (m_tween) m_tween->FastForward();
}

bool TweenSpriteAnim::UpdateTween(float dt) { return m_tween && m_tween->UpdateTween(dt); }

void TweenSpriteAnim::Replay() {
  Stop();
  Play();
}

TweenAnimData& TweenSpriteAnim::GetTargetData(TweenAnimData& data) {
  // One value, to match the one-element start and end lists built in Play.
  data.TargetData.assign(1, 0.0f);
  return data;
}

void TweenSpriteAnim::SetTargetData(const TweenAnimData& data) {
  platform::Image* img = m_image.get();
  // m_clips is public and may shrink after Play while the old segments still run. With three clips
  // cut to two, index 2 is ignored instead of reading past the end.
  if (!img || data.CurIdx < 0 || static_cast<size_t>(data.CurIdx) >= m_clips.size()) return;
  const size_t idx = static_cast<size_t>(data.CurIdx);
  const SpriteAnimData& clip = m_clips[idx];
  // The sprite goes first because the size limit works from the native size of the sprite being
  // shown.
  img->SetSprite(clip.m_sprite);
  if (clip.m_maxSize > 0.0f) ImageExtensions::SetMaxSize(*img, clip.m_maxSize);
  // A clip without a position leaves the image where it is: with two positions, the third clip
  // appears where the second one was.
  if (idx < m_clipPositions.size()) ImageExtensions::SetPos(*img, m_clipPositions[idx]);
}

// --- chainer component ----------------------------------------------------------------------------------

void TweenChainer::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_tweenerType", m_tweenerType);
  platform::Visit(v, "m_playOnCreate", m_playOnCreate);
}

void TweenChainer::Start() {
  // The type is fixed here; changing m_tweenerType later does not affect this chainer.
  m_tweener = std::make_unique<CTweenChainer>(m_tweenerType);
  // Must come before Replay, which finds tweens by id among the registered ones only.
  m_tweener->Add(GetNode(), true);
  Replay();
}

void TweenChainer::Update(float dt) {
  if (m_tweener) m_tweener->Update(dt);
}

void TweenChainer::Play(const std::string& tweenId) {
  // An unknown id does nothing, and a tween that is already playing is not restarted.
  if (m_tweener) m_tweener->PlayExistingTween({tweenId}, nullptr);
}

void TweenChainer::Stop() {
  // Empties the player but not the registry, so ids can still be played afterwards.
  if (m_tweener) m_tweener->Stop();
}

void TweenChainer::FastForward() {
  if (m_tweener) m_tweener->FastForward();
}

void TweenChainer::Replay() {
  if (!m_tweener) return;
  // Running tweens are brought to their end first, because PlayExistingTween passes over those
  // still playing.
  m_tweener->FastForward();
  m_tweener->PlayExistingTween(m_playOnCreate, nullptr);
}

}  // namespace Orvane::Tween
