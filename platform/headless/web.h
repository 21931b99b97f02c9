// Web access of runs without a network: every request fails at the next Update, with "offline", or with
// the refusal every backend gives a link that may not be downloaded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/web.h"

namespace platform::headless {

class OfflineWeb : public IWeb {
 public:
  explicit OfflineWeb(WebLimits limits = {}) : m_limits(limits) {}
  RequestId GetText(const std::string& url) override;
  RequestId GetImage(const std::string& url) override;
  const WebResult* Result(RequestId id) const override;
  void Release(RequestId id) override;
  void Update() override;
  const WebLimits& Limits() const override { return m_limits; }

  // Every location asked for so far, in order.
  const std::vector<std::string>& Requested() const { return m_requested; }
  size_t OpenRequests() const { return m_results.size(); }

 private:
  RequestId Add(const std::string& url);
  WebLimits m_limits;
  std::map<RequestId, WebResult> m_results;
  std::map<RequestId, bool> m_refused;
  std::vector<std::string> m_requested;
  RequestId m_next = 1;
};

}  // namespace platform::headless
