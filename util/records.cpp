/*
 * Implements the counter and random range, and hands each record's fields to a visitor under fixed
 * name strings. GetRand clamps its range before drawing.
 */
#include "util/records.h"

#include <algorithm>

#include "platform/random.h"
#include "util/math_ext.h"

namespace Orvane {

bool CapacityData::Add() {
  if (m_cur == m_max) return false;
  ++m_cur;
  return true;
}

bool CapacityData::Remove() {
  // From 0, a is -1: the count stays 0 and the result is false. From 1, the count becomes 0 and
  // the result is true.
  const int a = m_cur - 1;
  m_cur = std::max(a, 0);
  return a >= 0;
}

void CapacityData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_max", m_max);
  platform::Visit(v, "m_cur", m_cur);
  platform::Visit(v, "m_initCur", m_initCur);
}

void RangeData::Clamp() {
  // Bounds changed after the first call are not clamped again while this flag is set.
  if (m_hasClamped) return;
  m_min = MathExtensions::Clamp(m_min, 0.0f, 1000.0f);
  // Needs m_min already clamped, as it is the lower limit here: bounds 5 and 2 become 5 and 5.
  m_max = MathExtensions::Clamp(m_max, m_min, 1000.0f);
  m_hasClamped = true;
}

float RangeData::GetRand() {
  Clamp();
  if (platform::Approximately(m_min, m_max)) return m_max;
  platform::RandomGenerator random = MathExtensions::GetRandom();
  const double r = random.NextDouble();
  // With bounds 2 and 6, r = 0.25 gives 3.
  return m_min + static_cast<float>(static_cast<double>(m_max - m_min) * r);
}

void RangeData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_min", m_min);
  platform::Visit(v, "m_max", m_max);
}

void TimeData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_duration", m_duration);
  platform::Visit(v, "m_delay", m_delay);
}

void GridData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_row", m_row);
  platform::Visit(v, "m_col", m_col);
}

void SpriteData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_id", m_id);
  platform::Visit(v, "m_sprite", m_sprite);
}

void ImageData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_spriteName", m_spriteName);
  platform::Visit(v, "m_pos", m_pos);
  platform::Visit(v, "m_size", m_size);
  platform::Visit(v, "m_rotation", m_rotation);
}

}  // namespace Orvane
