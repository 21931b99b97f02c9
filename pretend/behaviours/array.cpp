/*
 * Turns events into visible or countable results: a picture chosen by key and value, a run of
 * steps shown one after another, a running count, a random number, and a puzzle that reports when
 * its conditions are met. Where a component here takes events, it first hands them to the base
 * class, then ignores its own lists while inactive, and otherwise acts on the first list with a
 * match and returns true. Results go out as broadcast events, often with a number appended to the
 * event id. The picture table also writes its choices to the owner's save data and reads them back
 * after a load. The puzzle takes no events here but polls its conditions on each update.
 */
#include "pretend/behaviours/array.h"

#include "platform/node.h"
#include "tween/chainer.h"
#include "util/image_ext.h"
#include "util/math_ext.h"

namespace Orvane::Pretend {

using platform::Node;

namespace {

// A component without a node gives an empty path, so a warning text can still be built.
std::string NodePath(const platform::Component& c) {
  const Node* node = c.GetNode();
  return node ? node->Path() : std::string();
}

// Tests in list order, so the earlier element wins when several match. The pointer refers into the
// list itself and is good only while that list is not changed; null means no match.
template <class R>
const R* FirstMatch(const std::vector<R>& list, const BaseSenderEv& ev, EventScope scope) {
  for (const R& r : list)
    if (r.Matches(ev, scope, false)) return &r;
  return nullptr;
}

}  // namespace

// --- picture table -----------------------------------------------------------------------------------------

void ArrayImageData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_id", m_id);
  platform::Visit(v, "m_valueData", m_valueData);
}

void PtdArrayable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_keyEvs", m_keyEvs);
  platform::Visit(v, "m_valueEvs", m_valueEvs);
  platform::Visit(v, "m_selectKeyEvs", m_selectKeyEvs);
  platform::Visit(v, "m_animEvs", m_animEvs);
  platform::Visit(v, "m_target", m_target, platform::Required);
  platform::Visit(v, "m_keyData", m_keyData);
  platform::Visit(v, "m_maxSize", m_maxSize);
  platform::Visit(v, "m_defaultKeyId", m_defaultKeyId);
  platform::Visit(v, "m_defaultValueId", m_defaultValueId);
  platform::Visit(v, "m_onAppearAlpha", m_onAppearAlpha, platform::Range{0, 1});
}

// Compares each id with those before it, and the break limits it to one report per repeat: an id
// used three times gives two problems. Value ids need to be unique only within their own key.
void PtdArrayable::Validate(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < m_keyData.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (m_keyData[j].m_id == m_keyData[i].m_id) {
        problems.push_back("m_keyData: key \"" + m_keyData[i].m_id + "\" is used twice");
        break;
      }
    const auto& values = m_keyData[i].m_valueData;
    for (size_t a = 0; a < values.size(); ++a)
      for (size_t b = 0; b < a; ++b)
        if (values[a].m_id == values[b].m_id) {
          problems.push_back("m_keyData: value \"" + values[a].m_id + "\" of key \"" + m_keyData[i].m_id + "\" is used twice");
          break;
        }
  }
}

// Builds the two-level lookup, key to value to sprite, that Render searches. Key and value go back
// to their defaults first, so a repeated call starts from the content again.
void PtdArrayable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_key = m_defaultKeyId;
  m_value = m_defaultValueId;
  m_collections.clear();
  for (const ArrayImageData& data : m_keyData) {
    if (m_collections.count(data.m_id)) {
      WarnContent("picture table " + NodePath(*this) + ": key \"" + data.m_id + "\" is used twice; the first is kept");
      // Keeping the first element matches the linear search in Render, which also stops at the
      // first, so the lookup and m_curValueData describe the same element.
      continue;
    }
    auto& values = m_collections[data.m_id];
    for (const SpriteData& s : data.m_valueData) {
      if (values.count(s.m_id)) {
        WarnContent("picture table " + NodePath(*this) + ": value \"" + s.m_id + "\" of key \"" + data.m_id +
                    "\" is used twice; the first is kept");
        continue;
      }
      values.emplace(s.m_id, s.m_sprite);
    }
  }
  // Alpha and scale must be captured before any non-initial Render changes them, because Reinit
  // puts these values back.
  if (platform::Image* img = m_target.get()) {
    m_originAlpha = img->Alpha();
    if (Node* n = img->GetNode()) m_originScale = n->LocalScale();
  }
  Render(true);
}

// Shows the picture for the current key and value. An unknown key changes nothing at all. A known
// key with an unknown value leaves the old picture up but still moves m_curValueData to the new
// key, so the next animation uses that key's pictures. The initial call sets only the sprite and
// leaves size and alpha as the content has them.
void PtdArrayable::Render(bool isInit) {
  auto collection = m_collections.find(m_key);
  if (collection == m_collections.end()) return;
  auto picture = collection->second.find(m_value);
  platform::Image* img = m_target.get();
  if (picture != collection->second.end() && img) {
    img->SetSprite(picture->second);
    if (!isInit) {
      // A limit of zero or below means the picture's size is left alone.
      if (m_maxSize > 0.0f) ImageExtensions::SetMaxSize(*img, m_maxSize);
      img->SetAlpha(m_onAppearAlpha);
    }
  }
  for (const ArrayImageData& data : m_keyData)
    if (data.m_id == m_key) {
      // Points into m_keyData, so that vector must not be changed while the pointer is in use.
      m_curValueData = &data.m_valueData;
      break;
    }
}

void PtdArrayable::SaveString(std::string_view key, const std::string& value) {
  if (PtdObject* owner = Owner()) owner->ObjectData().InsertPair(KVData(ComponentKey(std::string(key)), value));
}

// The lists are tried in a fixed order: key, value, key groups, animation. An event that matches
// both a key and a value element therefore changes only the key.
bool PtdArrayable::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (FirstMatch(m_keyEvs, ev, scope)) {
    // The event's own id is the new key, so senders must use ids that are spelled like the keys of
    // the table; the value branch below works the same way.
    m_key = ev.m_eventId;
    SaveString(SaveKeys::ArrayableKey, m_key);
    Render(false);
    return true;
  }
  if (FirstMatch(m_valueEvs, ev, scope)) {
    m_value = ev.m_eventId;
    SaveString(SaveKeys::ArrayableValue, m_value);
    Render(false);
    return true;
  }
  for (size_t i = 0; i < m_selectKeyEvs.size(); ++i) {
    SelectArrayEv& group = m_selectKeyEvs[i];
    if (!group.Matches(ev, scope, false)) continue;
    m_key = group.GetSelected();
    SaveString(SaveKeys::ArrayableKey, m_key);
    // The group is saved by its position in the list, next to the key, so that OnLoaded can hand
    // the key back to the same group. Reordering the groups in the content changes which one an
    // existing save refers to.
    SaveString(SaveKeys::ArrayableSelectKey, std::to_string(i));
    Render(false);
    return true;
  }
  // Without a key that was found in the table there are no pictures to run through.
  if (!m_curValueData) return activated;
  if (const ArrayableAnimEv* anim = FirstMatch(m_animEvs, ev, scope)) {
    // Makes one segment per picture of the current key. The 0 to 1 value only gives the segment
    // its length in time; SetTargetData reads the segment index and ignores the value.
    std::vector<Tween::TweenLerpData> segments;
    segments.reserve(m_curValueData->size());
    for (size_t i = 0; i < m_curValueData->size(); ++i)
      segments.emplace_back(std::vector<float>{0.0f}, std::vector<float>{1.0f},
                            Tween::TweenData(Tween::TweenType::To, Tween::Easing::Linear, TimeData(anim->m_duration, 0.0f)));
    const Node* node = GetNode();
    // Assigning here destroys an animation still under way, so a second event starts again from a
    // new tween. The tween gets this component as its target and calls back through GetTargetData
    // and SetTargetData.
    m_animTween = std::make_unique<Tween::CTween<Tween::TweenAnimData>>(this, node ? node->Name() : std::string());
    m_animTween->Play(std::move(segments), Tween::LoopData(0));
    if (!m_animTween->IsPlaying()) m_animTween.reset();
    return true;
  }
  return activated;
}

// The tween is released when it reports its end. The animation never touches m_value, so the last
// picture it set stays until the next Render.
void PtdArrayable::UpdateComponent(float dt) {
  if (m_animTween && !m_animTween->UpdateTween(dt)) m_animTween.reset();
}

// One float, to match the one-element start and end vectors of the segments.
Tween::TweenAnimData& PtdArrayable::GetTargetData(Tween::TweenAnimData& data) {
  data.TargetData.assign(1, 0.0f);
  return data;
}

// The range check matters because a key event can switch m_curValueData during an animation: with
// a tween made for five pictures and a new key that has three, indices 3 and 4 are skipped.
void PtdArrayable::SetTargetData(const Tween::TweenAnimData& data) {
  platform::Image* img = m_target.get();
  if (!img || !m_curValueData || data.CurIdx < 0 || static_cast<size_t>(data.CurIdx) >= m_curValueData->size()) return;
  img->SetSprite((*m_curValueData)[static_cast<size_t>(data.CurIdx)].m_sprite);
}

// Undoes the alpha and scale changes of later renders. Key, value and sprite are not reset here.
void PtdArrayable::Reinit() {
  PtdComponentActive::Reinit();
  if (platform::Image* img = m_target.get()) {
    img->SetAlpha(m_originAlpha);
    if (Node* n = img->GetNode()) n->SetLocalScale(m_originScale);
  }
}

// The key is restored before the value, since a value is looked up under the current key, and
// before the group, which is given m_key as its selection. Entries absent from the save leave the
// current choice in place.
void PtdArrayable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  if (!owner) return;
  const SaveObjectData& data = owner->ObjectData();
  std::string text;
  if (data.TryGetString(ComponentKey(std::string(SaveKeys::ArrayableKey)), text)) {
    m_key = text;
    Render(false);
  }
  if (data.TryGetString(ComponentKey(std::string(SaveKeys::ArrayableValue)), text)) {
    m_value = text;
    Render(false);
  }
  int group = 0;
  // An old save may name a group that the content no longer has.
  if (data.TryGetInt(ComponentKey(std::string(SaveKeys::ArrayableSelectKey)), group) && group >= 0 &&
      group < static_cast<int>(m_selectKeyEvs.size()))
    m_selectKeyEvs[static_cast<size_t>(group)].SetSelected(m_key);
}

// --- sequence ----------------------------------------------------------------------------------------------

void PtdSequential::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_sequences", m_sequences, platform::Required);
  platform::Visit(v, "m_startTweenId", m_startTweenId);
  platform::Visit(v, "m_doneTweenId", m_doneTweenId);
  platform::Visit(v, "m_nextEvs", m_nextEvs);
  platform::Visit(v, "m_prevEvs", m_prevEvs);
  platform::Visit(v, "m_hasLastEv", m_hasLastEv);
  platform::Visit(v, "m_onLastEv", m_onLastEv);
}

// An empty sequence goes straight to the last event, if one is enabled.
void PtdSequential::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // All steps are hidden before PlaySequence shows the first one; empty elements are skipped.
  for (auto& step : m_sequences)
    if (PtdObject* s = step.get())
      if (Node* n = s->RootNode()) n->SetActive(false);
  m_cur.reset();
  m_prev.reset();
  m_curSeqIdx = 0;
  PlaySequence();
}

// Sends the current step out and brings in the one at m_curSeqIdx. With three steps, index 3 is
// the end: step 2 plays its done tween and the last event is sent, but m_cur still holds step 2.
// Going back to index 2 then makes step 2 both the outgoing and the incoming step, which is why
// m_prev is cleared in that case.
void PtdSequential::PlaySequence() {
  if (PtdObject* cur = m_cur.get()) {
    m_prev = m_cur;
    if (Tween::CTweenChainer* t = cur->Tweener()) t->PlayExistingTween({m_doneTweenId}, nullptr);
  }
  if (m_curSeqIdx >= 0 && m_curSeqIdx < static_cast<int>(m_sequences.size())) {
    PtdObject* step = m_sequences[static_cast<size_t>(m_curSeqIdx)].get();
    m_cur = platform::Ref<PtdObject>::FromRaw(step);
    // A step that comes back is no longer on its way out.
    if (m_prev == step) m_prev.reset();
    if (!step) return;
    if (Node* n = step->RootNode()) n->SetActive(true);
    if (Tween::CTweenChainer* t = step->Tweener()) t->PlayExistingTween({m_startTweenId}, nullptr);
  } else if (m_hasLastEv) {
    BroadcastEvent(m_onLastEv);
  }
}

// A missing step or tweener counts as not playing, and so does a step with just one of the two
// tweens running.
bool PtdSequential::PlaysBoth(const PtdObject* step, const std::string& a, const std::string& b) {
  const Tween::CTweenChainer* t = step ? step->Tweener() : nullptr;
  return t && t->IsTweenPlaying(a) && t->IsTweenPlaying(b);
}

bool PtdSequential::IsPlaying() const {
  return PlaysBoth(m_cur.get(), m_startTweenId, m_doneTweenId) || PlaysBoth(m_prev.get(), m_startTweenId, m_doneTweenId);
}

// The index may go one past the last step, which is the end position. With three steps it runs
// from 0 to 3, and further calls at 3 do nothing, so the last event is not repeated.
void PtdSequential::SetNextStep() {
  if (IsPlaying() || m_curSeqIdx >= static_cast<int>(m_sequences.size())) return;
  ++m_curSeqIdx;
  PlaySequence();
}

// From the end position this returns to the last step; at the first step it does nothing.
void PtdSequential::SetPrevStep() {
  if (IsPlaying() || m_curSeqIdx <= 0) return;
  --m_curSeqIdx;
  PlaySequence();
}

bool PtdSequential::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (FirstMatch(m_nextEvs, ev, scope)) {
    SetNextStep();
    return true;
  }
  if (FirstMatch(m_prevEvs, ev, scope)) {
    SetPrevStep();
    return true;
  }
  return activated;
}

// Hides the outgoing step once its tweener is idle, or at once if it has none. m_prev stays set
// afterwards, so the node is switched off again on each update; a step that is shown again must
// therefore be removed from m_prev first.
void PtdSequential::UpdateComponent(float dt) {
  (void)dt;
  PtdObject* prev = m_prev.get();
  if (!prev) return;
  const Tween::CTweenChainer* t = prev->Tweener();
  if (t && t->IsPlaying()) return;
  if (Node* n = prev->RootNode()) n->SetActive(false);
}

// --- counter -----------------------------------------------------------------------------------------------

void PtdCounter::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_deltaEvs", m_deltaEvs);
  platform::Visit(v, "m_hasCountEv", m_hasCountEv);
  platform::Visit(v, "m_onCountedEv", m_onCountedEv);
  platform::Visit(v, "m_maxEvs", m_maxEvs);
  platform::Visit(v, "m_hasMaxEv", m_hasMaxEv);
  platform::Visit(v, "m_maxCounter", m_maxCounter);
  platform::Visit(v, "m_onExceedMaxEv", m_onExceedMaxEv);
  platform::Visit(v, "m_hasReachZeroEv", m_hasReachZeroEv);
  platform::Visit(v, "m_onReachZeroEv", m_onReachZeroEv);
}

// A delta element is tried before a maximum element, so an event matching both changes only the
// count. With a count of 2, a delta of 1 and a maximum of 3, the count becomes 3, the exceed event
// is sent, and the counted event's id ends in "3".
bool PtdCounter::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (const CounterDeltaEv* d = FirstMatch(m_deltaEvs, ev, scope)) {
    if (d->m_resetFirst) m_cur = 0;
    // Wraps instead of overflowing on content that counts forever.
    m_cur = static_cast<int>(static_cast<unsigned>(m_cur) + static_cast<unsigned>(d->m_delta));
    // The copy keeps the checks and the number sent below consistent even if a listener changes
    // m_cur during a broadcast.
    const int count = m_cur;
    // Reaching the maximum is enough, and the event is repeated for each delta that leaves the
    // count there or above, because the count is not reset here.
    if (m_hasMaxEv && count >= m_maxCounter) BroadcastEvent(m_onExceedMaxEv);
    if (m_hasReachZeroEv && count == 0) BroadcastEvent(m_onReachZeroEv);
    if (m_hasCountEv) BroadcastEvent(BaseSenderEv(m_onCountedEv.m_senderId, m_onCountedEv.m_eventId + std::to_string(count)));
    return true;
  }
  if (const CounterMaxEv* m = FirstMatch(m_maxEvs, ev, scope)) {
    // The new maximum is not compared with the count now; it first counts at the next delta event.
    m_maxCounter = m->m_max;
    return true;
  }
  return activated;
}

// --- random numbers ----------------------------------------------------------------------------------------

void PtdRandomNumber::RandomNumberSenderEv::VisitFields(platform::FieldVisitor& v) {
  BaseSenderEv::VisitFields(v);
  platform::Visit(v, "m_minNumber", m_minNumber);
  platform::Visit(v, "m_maxNumber", m_maxNumber);
}

void PtdRandomNumber::RandomNumberEvent::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_onRandomNumberEv", m_onRandomNumberEv);
}

void PtdRandomNumber::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_randomNumberEvs", m_randomNumberEvs);
  platform::Visit(v, "m_randomOnStart", m_randomOnStart);
  platform::Visit(v, "m_minNumber", m_minNumber);
  platform::Visit(v, "m_maxNumber", m_maxNumber);
}

// Equal bounds are accepted. The component's own range and the range of each event element are
// separate and are checked separately.
void PtdRandomNumber::Validate(std::vector<std::string>& problems) const {
  if (m_minNumber > m_maxNumber)
    problems.push_back("m_minNumber: " + std::to_string(m_minNumber) + " is above m_maxNumber " + std::to_string(m_maxNumber));
  for (size_t i = 0; i < m_randomNumberEvs.size(); ++i) {
    const RandomNumberSenderEv& s = m_randomNumberEvs[i].m_onRandomNumberEv;
    if (s.m_minNumber > s.m_maxNumber)
      problems.push_back("m_randomNumberEvs: element " + std::to_string(i) + " has m_minNumber " + std::to_string(s.m_minNumber) +
                         " above m_maxNumber " + std::to_string(s.m_maxNumber));
  }
}

int PtdRandomNumber::GetRandom(int min, int max) {
  platform::RandomGenerator random = MathExtensions::GetRandom();
  return MathExtensions::RandRangeInclusive(random, min, max, &m_warnedRange, "random number " + NodePath(*this));
}

// The node's name is the sender and the number is part of the id, so a draw of 3 is heard as
// "ev_startrandom3".
void PtdRandomNumber::OnStartGame() {
  if (!m_randomOnStart || !IsActive()) return;
  const Node* node = GetNode();
  const int n = GetRandom(m_minNumber, m_maxNumber);
  BroadcastEvent(BaseSenderEv(node ? node->Name() : std::string(), "ev_startrandom" + std::to_string(n)));
}

bool PtdRandomNumber::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const RandomNumberEvent* r = FirstMatch(m_randomNumberEvs, ev, scope);
  if (!r) return activated;
  // The range comes from the matched element, not from the component's own bounds. An id of "roll"
  // and a draw of 4 send "roll4".
  const RandomNumberSenderEv& s = r->m_onRandomNumberEv;
  const int n = GetRandom(s.m_minNumber, s.m_maxNumber);
  BroadcastEvent(BaseSenderEv(s.m_senderId, s.m_eventId + std::to_string(n)));
  return true;
}

// --- puzzle ------------------------------------------------------------------------------------------------

void PtdPuzzleable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_puzzleables", m_puzzleables);
  platform::Visit(v, "m_onSolvedEv", m_onSolvedEv);
}

// Clearing the flag lets the puzzle be solved, and its event sent, once more.
void PtdPuzzleable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_hasSolved = false;
}

// Checks the conditions in order and stops at the first unsolved one, so a missing element is
// noticed only when those before it are solved. An empty list counts as solved on the first
// update.
void PtdPuzzleable::UpdateComponent(float dt) {
  (void)dt;
  if (m_hasSolved) return;
  for (const auto& condition : m_puzzleables) {
    const IPuzzleSolveCondition* c = condition.get();
    if (!c) {
      // Never solved rather than a false success.
      if (!m_warnedMissing) {
        WarnContent("puzzle " + NodePath(*this) + " has an element that is not a puzzle condition; it never solves");
        m_warnedMissing = true;
      }
      return;
    }
    if (!c->HasSolved()) return;
  }
  // Set before the broadcast, so the event goes out once and the conditions are not asked again
  // until InitComponent clears the flag.
  m_hasSolved = true;
  BroadcastEvent(m_onSolvedEv);
}

}  // namespace Orvane::Pretend
