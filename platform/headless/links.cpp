#include "platform/headless/links.h"

#include "platform/runtime.h"

namespace platform::headless {

namespace {
// A refused link may carry line breaks or other control bytes; they must not forge log lines.
std::string Printable(const std::string& url) {
  std::string out = url;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}
}  // namespace

bool LoggingLinkOpener::Open(const std::string& url) {
  Log* log = m_log;
  if (!log && Runtime::Current()) log = &Runtime::Current()->GetLog();
  if (!IsOpenableLink(url)) {
    if (log) log->Warning("refused link: " + Printable(url));
    return false;
  }
  m_opened.push_back(url);
  if (log) log->Info("open link: " + url);
  return true;
}

}  // namespace platform::headless
