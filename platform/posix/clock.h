// The system's UTC clock.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform::posix {

class SystemClock : public IClock {
 public:
  int64_t UtcSeconds() const override;
};

}  // namespace platform::posix
