// The program log: every line is kept and passed to the sinks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Information, warning and error lines. Every line is kept (tests and scripts read them back) and passed
// to the sinks.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);
  void AddSink(Sink sink) { m_sinks.push_back(std::move(sink)); }
  const std::vector<LogLine>& Lines() const { return m_lines; }
  // Whether some line so far contains `text`.
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<LogLine> m_lines;
  std::vector<Sink> m_sinks;
};

}  // namespace platform
