// The wall clock service.
#pragma once

#include <cstdint>

namespace platform {

class IClock {
 public:
  virtual ~IClock() = default;
  // Whole UTC seconds since 1970.
  virtual int64_t UtcSeconds() const = 0;
};

}  // namespace platform
