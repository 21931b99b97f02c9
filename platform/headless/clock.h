// A settable UTC clock for tests and repeatable runs.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform::headless {

class FixedClock : public IClock {
 public:
  explicit FixedClock(int64_t seconds = 0) : m_seconds(seconds) {}
  int64_t UtcSeconds() const override { return m_seconds; }
  void Set(int64_t seconds) { m_seconds = seconds; }
  void Advance(int64_t seconds) { m_seconds += seconds; }

 private:
  int64_t m_seconds;
};

}  // namespace platform::headless
