#include "platform/log.h"

namespace platform {

void Log::Write(LogLevel level, std::string text) {
  m_lines.push_back(LogLine{level, std::move(text)});
  if (m_sinks.empty()) return;
  // A sink may write to the log itself, which can move the stored lines.
  const LogLine line = m_lines.back();
  for (size_t i = 0; i < m_sinks.size(); ++i) {
    const Sink sink = m_sinks[i];
    sink(line);
  }
}

bool Log::Contains(std::string_view text) const {
  for (const LogLine& line : m_lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t Log::Count(std::string_view text) const {
  size_t n = 0;
  for (const LogLine& line : m_lines) {
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace platform
