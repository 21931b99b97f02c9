/*
 * Whole seconds since the Unix epoch from the wall clock, which can be set back.
 */
#include "platform/posix/clock.h"

#include <chrono>

namespace platform::posix {

int64_t SystemClock::UtcSeconds() const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace platform::posix
