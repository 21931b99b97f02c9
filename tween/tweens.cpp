/*
 * Turns the typed tween records into numeric segments and starts them. The constructors store the
 * records in m_data and pass id, target type, node and, where given, the loop settings to
 * CTweenBase. Play reads the present value from m_tween, chains the records from there and hands
 * the segments to m_tween.Play together with m_loop. The number tween differs, as its record holds
 * both ends and no present value is read. Play leaves m_data unchanged, so a later Play builds its
 * segments again from the value found at that time.
 */
#include "tween/tweens.h"

#include "platform/node.h"

namespace Orvane::Tween {

namespace {

// Supplies the id for constructors that take none. Tweens built that way on the same node share
// one id, and a null node gives an empty one.
std::string NameOf(platform::Node* node) { return node ? node->Name() : std::string(); }

// The component order must match that of m_tween.Values(), because BuildSegments adds and pairs
// the numbers by index.
std::vector<float> Floats(platform::Vec2 v) { return {v.x, v.y}; }
std::vector<float> Floats(float v) { return {v}; }
std::vector<float> Floats(platform::Color c) { return {c.r, c.g, c.b, c.a}; }

// Chains the records: each segment starts where the one before ends; By adds to that start.
template <class Record, class ValueOf>
std::vector<TweenLerpData> BuildSegments(std::vector<float> start, const std::vector<Record>& records,
                                         ValueOf valueOf) {
  // Example with a start of {10, 20}: a By record of {5, 0} gives a segment from {10, 20} to {15,
  // 20}, and a To record of {0, 0} after it runs from {15, 20} to {0, 0}. An empty record list
  // gives no segments.
  std::vector<TweenLerpData> segments;
  segments.reserve(records.size());
  for (const Record& r : records) {
    std::vector<float> end = Floats(valueOf(r));
    // The loop stops at the shorter of the two lists, so a start with fewer numbers is never read
    // past its end; a component without a start value keeps the record's own number.
    if (r.m_tween.m_tweenType == TweenType::By)
      for (size_t i = 0; i < end.size() && i < start.size(); ++i) end[i] += start[i];
    segments.emplace_back(start, end, r.m_tween);
    // The move has to come after emplace_back, which still needs both ends. From here on, start is
    // the end of this segment, which is what a following By record counts from.
    start = std::move(end);
  }
  return segments;
}

}  // namespace

// --- move -----------------------------------------------------------------------------------------------

CTweenMove::CTweenMove(std::string id, platform::Node* node, platform::Vec2 pos, float duration, Easing ease,
                       TargetType type)
    : CTweenBase(std::move(id), type, node), m_data{MoveData(pos, duration, 0.0f, TweenType::To, ease)} {}
// The zero delay is wrapped in RangeData so that duration and delay are both ranges, as MoveData's
// range constructor takes them.
CTweenMove::CTweenMove(platform::Node* node, platform::Vec2 pos, RangeData duration, Easing ease, TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{MoveData(pos, duration, RangeData(0.0f), TweenType::To, ease)} {}
CTweenMove::CTweenMove(platform::Node* node, platform::Vec2 pos, float duration, Easing ease, TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{MoveData(pos, duration, 0.0f, TweenType::To, ease)} {}
CTweenMove::CTweenMove(platform::Node* node, platform::Vec2 pos, RangeData duration, Easing ease, TargetType type,
                       RangeData delay)
    : CTweenBase(NameOf(node), type, node), m_data{MoveData(pos, duration, delay, TweenType::To, ease)} {}
// The list is kept in the order given, which is the order in which Play chains the segments.
CTweenMove::CTweenMove(platform::Node* node, std::vector<MoveData> moves, TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data(std::move(moves)) {}
CTweenMove::CTweenMove(TargetType type, platform::Node* node, MoveData move)
    : CTweenBase(NameOf(node), type, node), m_data{move} {}
CTweenMove::CTweenMove(std::string id, TargetType type, platform::Node* node, std::vector<MoveData> moves)
    : CTweenBase(std::move(id), type, node), m_data(std::move(moves)) {}
// The loop settings go to the base class rather than into the records, so they apply to the whole
// chain and not to a single segment.
CTweenMove::CTweenMove(std::string id, TargetType type, platform::Node* node, std::vector<MoveData> moves,
                       LoopData loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(moves)) {}

// By offsets count from the position at the time of the call. With x at 100 and a single By record
// of 50, the first Play ends at 150, and a second one started there ends at 200.
void CTweenMove::Play() {
  m_tween.Play(BuildSegments(m_tween.Values(), m_data, [](const MoveData& d) { return d.m_pos; }), m_loop);
}

// --- fade -----------------------------------------------------------------------------------------------

CTweenFade::CTweenFade(platform::Node* node, float alpha, float duration, TargetType type, bool shouldFlipOnStart)
    : CTweenBase(NameOf(node), type, node), m_data{FadeData(alpha, duration)}, m_shouldFlipOnStart(shouldFlipOnStart) {}
// m_shouldFlipOnStart keeps its default of false here, so the fade starts from the alpha the
// target has when Play is called.
CTweenFade::CTweenFade(platform::Node* node, float alpha, float duration, float delay, Easing ease, TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{FadeData(alpha, duration, delay, TweenType::To, ease)} {}
CTweenFade::CTweenFade(platform::Node* node, float alpha, float duration, LoopData loop, float delay, Easing ease,
                       TargetType type)
    : CTweenBase(NameOf(node), type, node, loop), m_data{FadeData(alpha, duration, delay, TweenType::To, ease)} {}
CTweenFade::CTweenFade(TargetType type, platform::Node* node, FadeData fade)
    : CTweenBase(NameOf(node), type, node), m_data{fade} {}
CTweenFade::CTweenFade(std::string id, TargetType type, platform::Node* node, std::vector<FadeData> fades,
                       bool shouldFlipOnStart)
    : CTweenBase(std::move(id), type, node), m_data(std::move(fades)), m_shouldFlipOnStart(shouldFlipOnStart) {}
CTweenFade::CTweenFade(TargetType type, platform::Node* node, std::vector<FadeData> fades, bool shouldFlipOnStart)
    : CTweenBase(NameOf(node), type, node), m_data(std::move(fades)), m_shouldFlipOnStart(shouldFlipOnStart) {}
// The one fade constructor that takes both loop settings and the flip flag.
CTweenFade::CTweenFade(std::string id, TargetType type, platform::Node* node, std::vector<FadeData> fades,
                       LoopData loop, bool shouldFlipOnStart)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(fades)), m_shouldFlipOnStart(shouldFlipOnStart) {}

void CTweenFade::Play() {
  // The jump must come before Values() is read below, so that the first segment starts from the
  // new alpha. With a last alpha of 0 the target is set to 1 and a single To record fades from 1
  // to 0; with a last alpha of 1 it fades from 0 to 1. The empty check guards back(), which may
  // not be called on an empty vector.
  if (m_shouldFlipOnStart && !m_data.empty()) m_tween.SetValues({m_data.back().m_alpha < 1.0f ? 1.0f : 0.0f});
  m_tween.Play(BuildSegments(m_tween.Values(), m_data, [](const FadeData& d) { return d.m_alpha; }), m_loop);
}

// --- scale ----------------------------------------------------------------------------------------------

CTweenScale::CTweenScale(std::string id, platform::Node* node, platform::Vec2 scale, float duration, float delay,
                         Easing ease, TargetType type)
    : CTweenBase(std::move(id), type, node), m_data{ScaleData(scale, duration, delay, TweenType::To, ease)} {}
CTweenScale::CTweenScale(platform::Node* node, platform::Vec2 scale, float duration, float delay, Easing ease,
                         TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{ScaleData(scale, duration, delay, TweenType::To, ease)} {}
CTweenScale::CTweenScale(platform::Node* node, platform::Vec2 scale, float duration, LoopData loop, float delay,
                         Easing ease, TargetType type)
    : CTweenBase(NameOf(node), type, node, loop), m_data{ScaleData(scale, duration, delay, TweenType::To, ease)} {}
// A single record becomes a list of one, so Play needs no separate path for it.
CTweenScale::CTweenScale(TargetType type, platform::Node* node, ScaleData scale)
    : CTweenBase(NameOf(node), type, node), m_data{scale} {}
CTweenScale::CTweenScale(std::string id, TargetType type, platform::Node* node, std::vector<ScaleData> scales)
    : CTweenBase(std::move(id), type, node), m_data(std::move(scales)) {}
CTweenScale::CTweenScale(std::string id, TargetType type, platform::Node* node, std::vector<ScaleData> scales,
                         LoopData loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(scales)) {}

// By adds to the scale and does not multiply it: from {1, 1}, a By record of {0.5, 0.5} ends at
// {1.5, 1.5}.
void CTweenScale::Play() {
  m_tween.Play(BuildSegments(m_tween.Values(), m_data, [](const ScaleData& d) { return d.m_scale; }), m_loop);
}

// --- rotation -------------------------------------------------------------------------------------------

CTweenRotation::CTweenRotation(TargetType type, platform::Node* node, RotationData rotation)
    : CTweenBase(NameOf(node), type, node), m_data{rotation} {}
CTweenRotation::CTweenRotation(platform::Node* node, float rotation, float duration, Easing ease, TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{RotationData(rotation, duration, 0.0f, TweenType::To, ease)} {}
CTweenRotation::CTweenRotation(std::string id, TargetType type, platform::Node* node, RotationData rotation)
    : CTweenBase(std::move(id), type, node), m_data{rotation} {}
CTweenRotation::CTweenRotation(std::string id, TargetType type, platform::Node* node,
                               std::vector<RotationData> rotations)
    : CTweenBase(std::move(id), type, node), m_data(std::move(rotations)) {}
CTweenRotation::CTweenRotation(std::string id, TargetType type, platform::Node* node,
                               std::vector<RotationData> rotations, LoopData loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(rotations)) {}

// Does its own chaining instead of calling BuildSegments, because the value a segment starts from
// can differ from the value that By counts from.
void CTweenRotation::Play() {
  const std::vector<float> present = m_tween.Values();
  // When no present value can be read, the chain starts at 0 degrees.
  float start = present.empty() ? 0.0f : present[0];
  std::vector<TweenLerpData> segments;
  segments.reserve(m_data.size());
  for (const RotationData& r : m_data) {
    // By counts from the start as read; only the interpolation start is taken into (-180, 180].
    const float end = r.m_tween.m_tweenType == TweenType::By ? start + r.m_rotation : r.m_rotation;
    // 350 and -10 degrees are the same direction, so the shift is not visible on screen. For a To
    // record of 10 with a start of 350, the segment runs from -10 to 10, a turn of 20 degrees
    // instead of 340 back the other way.
    const float from = start > 180.0f ? start - 360.0f : start;
    segments.emplace_back(std::vector<float>{from}, std::vector<float>{end}, r.m_tween);
    // Keeps the end as computed, not shifted, for the next record. After a To record of 270, a To
    // record of 0 gets 270 as its start, which becomes -90, and so turns 90 degrees.
    start = end;
  }
  m_tween.Play(std::move(segments), m_loop);
}

// --- colour ---------------------------------------------------------------------------------------------

CTweenColor::CTweenColor(platform::Node* node, platform::Color color, float duration, float delay, Easing ease,
                         TargetType type)
    : CTweenBase(NameOf(node), type, node), m_data{ColorData(color, duration, delay, TweenType::To, ease)} {}
CTweenColor::CTweenColor(std::string id, TargetType type, platform::Node* node, std::vector<ColorData> colors)
    : CTweenBase(std::move(id), type, node), m_data(std::move(colors)) {}
CTweenColor::CTweenColor(std::string id, TargetType type, platform::Node* node, std::vector<ColorData> colors,
                         LoopData loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(std::move(colors)) {}

// By adds to all four channels, alpha included. A By record with alpha 0 therefore leaves the
// present alpha as it is, while a To record with alpha 0 ends at alpha 0.
void CTweenColor::Play() {
  m_tween.Play(BuildSegments(m_tween.Values(), m_data, [](const ColorData& d) { return d.m_color; }), m_loop);
}

// --- number ---------------------------------------------------------------------------------------------

CTweenNumber::CTweenNumber(std::string id, TargetType type, platform::Node* node, NumberData number)
    : CTweenBase(std::move(id), type, node), m_data(number) {}
CTweenNumber::CTweenNumber(std::string id, TargetType type, platform::Node* node, NumberData number, LoopData loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(number) {}

// The start is m_from on every call, so playing again counts from the beginning and not from the
// number now shown. The type is fixed to To because m_to is already the final number.
void CTweenNumber::Play() {
  m_tween.Play(TweenLerpData({m_data.m_from}, {m_data.m_to},
                             TweenData(TweenType::To, m_data.m_easeType, m_data.m_timeData)),
               m_loop);
}

}  // namespace Orvane::Tween
