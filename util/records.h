// Small value records used across the game: a bounded counter, a random range, duration and delay ranges,
// a grid cell, and sprite and image descriptions.
#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace Orvane {

// A counter with a ceiling; Add stops only when the count equals the ceiling.
class CapacityData {
 public:
  CapacityData() = default;
  explicit CapacityData(int max) : m_max(max) {}
  CapacityData(int max, int cur) : m_max(max), m_cur(cur), m_initCur(cur) {}
  // Copies the ceiling; the other's current count becomes both the count and the reset value. (A plain
  // copy keeps all three values.)
  static CapacityData From(const CapacityData& other) { return CapacityData(other.m_max, other.m_cur); }

  int Max() const { return m_max; }
  void SetMax(int max) { m_max = max; }
  int Cur() const { return m_cur; }
  void SetCur(int cur) { m_cur = cur; }
  int InitCur() const { return m_initCur; }

  bool IsAny() const { return m_cur > 0; }
  bool IsFull() const { return m_cur == m_max; }
  bool Add();
  bool Remove();
  void Reset() { m_cur = m_initCur; }

  void VisitFields(platform::FieldVisitor& v);

 private:
  int m_max = 0;
  int m_cur = 0;
  int m_initCur = 0;
};

// A range of floats; normalised to 0 ... 1000 with min <= max on first use.
struct RangeData {
  float m_min = 0.0f;
  float m_max = 0.0f;
  bool m_hasClamped = false;

  RangeData() = default;
  explicit RangeData(float def) : m_min(def), m_max(def) {}
  RangeData(float min, float max) : m_min(min), m_max(max) {}

  // A uniform value in [min, max), or max when the bounds are approximately equal.
  float GetRand();
  void Clamp();

  void VisitFields(platform::FieldVisitor& v);
};

struct TimeData {
  RangeData m_duration;
  RangeData m_delay;

  TimeData() = default;
  explicit TimeData(float duration) : m_duration(duration), m_delay(0.0f) {}
  TimeData(float duration, float delay) : m_duration(duration), m_delay(delay) {}
  explicit TimeData(RangeData duration) : m_duration(duration), m_delay(0.0f) {}
  TimeData(RangeData duration, RangeData delay) : m_duration(duration), m_delay(delay) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct GridData {
  int m_row = 0;
  int m_col = 0;

  GridData() = default;
  GridData(int r, int c) : m_row(r), m_col(c) {}
  // Index 0 is the row, any other index the column.
  int& operator[](int i) { return i == 0 ? m_row : m_col; }
  int operator[](int i) const { return i == 0 ? m_row : m_col; }
  bool IsEqual(const GridData& other) const { return m_row == other.m_row && m_col == other.m_col; }

  void VisitFields(platform::FieldVisitor& v);
};

struct SpriteData {
  std::string m_id;
  platform::SpriteRef m_sprite;

  SpriteData() = default;
  SpriteData(std::string id, platform::SpriteRef sprite) : m_id(std::move(id)), m_sprite(std::move(sprite)) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct ImageData {
  std::string m_spriteName;
  platform::Vec2 m_pos;   // anchored position
  platform::Vec2 m_size;
  float m_rotation = 0.0f;  // degrees

  ImageData() = default;
  ImageData(std::string spriteName, platform::Vec2 pos, platform::Vec2 size, float rot)
      : m_spriteName(std::move(spriteName)), m_pos(pos), m_size(size), m_rotation(rot) {}
  // The other's placement under a new sprite name.
  ImageData(std::string spriteName, const ImageData& other)
      : m_spriteName(std::move(spriteName)), m_pos(other.m_pos), m_size(other.m_size), m_rotation(other.m_rotation) {}

  void VisitFields(platform::FieldVisitor& v);
};

}  // namespace Orvane
