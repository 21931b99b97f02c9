// A link opener that never leaves the program: accepted links are logged, others refused with a warning.
#pragma once

#include <string>
#include <vector>

#include "platform/links.h"
#include "platform/log.h"

namespace platform::headless {

class LoggingLinkOpener : public ILinkOpener {
 public:
  // Lines go to `log`, or to the live runtime's log when none is given.
  explicit LoggingLinkOpener(Log* log = nullptr) : m_log(log) {}
  bool Open(const std::string& url) override;
  // The accepted links, in order.
  const std::vector<std::string>& Opened() const { return m_opened; }

 private:
  Log* m_log;
  std::vector<std::string> m_opened;
};

}  // namespace platform::headless
