/*
 * Checks a link, then records and logs it in place of opening it; false means it was refused and
 * not recorded.
 */
#include "platform/headless/links.h"

#include "platform/runtime.h"

namespace platform::headless {

bool LoggingLinkOpener::Open(const std::string& url) {
  Log* log = m_log;
  if (!log && Runtime::Current()) log = &Runtime::Current()->GetLog();
  if (!IsOpenableLink(url)) {
    if (log) log->Warning("refused link: " + PrintableForLog(url));
    return false;
  }
  m_opened.push_back(url);
  if (log) log->Info("open link: " + PrintableForLog(url));
  return true;
}

}  // namespace platform::headless
