/*
 * Reads the system clock as whole seconds since the Unix epoch, dropping the fraction.
 */
#include "platform/headless/clock.h"

#include <chrono>

namespace platform::headless {

int64_t SystemClock::UtcSeconds() const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace platform::headless
