// Downloads through the browser's fetch with the desktop's rules: https only (plain http only to this
// machine), every redirect allowed too, a time limit for the whole request and a size cap on every body.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/web.h"

namespace platform::web {

class BrowserWeb : public IWeb {
 public:
  explicit BrowserWeb(WebLimits limits = {});
  ~BrowserWeb() override;
  BrowserWeb(const BrowserWeb&) = delete;
  BrowserWeb& operator=(const BrowserWeb&) = delete;

  RequestId GetText(const std::string& url) override;
  RequestId GetImage(const std::string& url) override;
  const WebResult* Result(RequestId id) const override;
  void Release(RequestId id) override;
  // Completes the requests whose answers came in since the last frame (pictures are decoded here).
  void Update() override;
  const WebLimits& Limits() const override { return m_limits; }

  // Called from the page when a fetch ends; `error` empty on success.
  void Arrived(RequestId id, int status, std::string body, std::string error);

 private:
  struct Request {
    bool image = false;
    bool arrived = false;
    std::string error;
    WebResult result;
  };
  RequestId Add(const std::string& url, bool image);

  WebLimits m_limits;
  std::map<RequestId, std::unique_ptr<Request>> m_requests;
  RequestId m_next = 1;
};

}  // namespace platform::web
