/*
 * Gives each request an id and an unfinished result, which the next Update turns into a failure.
 * The result stays readable until Release.
 */
#include "platform/headless/web.h"

namespace platform::headless {

IWeb::RequestId OfflineWeb::Add(const std::string& url) {
  const RequestId id = m_next++;
  m_results[id] = WebResult{};
  m_requested.push_back(url);
  // Judged now but reported by Update, so a refused link fails at the same moment as an offline
  // one.
  m_refused[id] = !IsDownloadableLink(url);
  return id;
}

IWeb::RequestId OfflineWeb::GetText(const std::string& url) { return Add(url); }

IWeb::RequestId OfflineWeb::GetImage(const std::string& url) { return Add(url); }

// The pointer holds until this id is released; adding other requests does not move map entries.
const WebResult* OfflineWeb::Result(RequestId id) const {
  auto it = m_results.find(id);
  return it == m_results.end() ? nullptr : &it->second;
}

void OfflineWeb::Release(RequestId id) {
  m_results.erase(id);
  m_refused.erase(id);
}

void OfflineWeb::Update() {
  for (auto& [id, r] : m_results) {
    if (r.done) continue;
    r.done = true;
    r.ok = false;
    r.status = 0;
    r.error = m_refused[id] ? std::string(kRefusedDownload) : "offline";
  }
}

}  // namespace platform::headless
