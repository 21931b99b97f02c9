// Web GET through libcurl's multi interface, advanced once per frame by Update() without blocking.
// Downloads are https only (plain http only to a loopback host), bounded in time and size, follow at most
// a few redirects, and each redirect must be an allowed link too.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web.h"

namespace platform::sdl {

struct WebLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;  // for the whole request, redirects included
  size_t maxTextBytes = 1u << 20;
  size_t maxImageBytes = 4u << 20;
  int maxRedirects = 3;
  int maxImageSide = 8192;  // decoded pictures wider or higher than this are refused
};

// Whether a link may be downloaded: https anywhere, or http to 127.0.0.0/8, localhost or [::1].
bool IsDownloadableLink(std::string_view url);

class SdlWeb : public IWeb {
 public:
  explicit SdlWeb(WebLimits limits = {});
  ~SdlWeb() override;
  SdlWeb(const SdlWeb&) = delete;
  SdlWeb& operator=(const SdlWeb&) = delete;

  RequestId GetText(const std::string& url) override;
  RequestId GetImage(const std::string& url) override;
  const WebResult* Result(RequestId id) const override;
  void Release(RequestId id) override;
  // Moves every transfer on as far as it can go without waiting, and completes finished requests.
  void Update() override;

  // Waits up to `ms` for network activity (for tools and tests that have no frame loop).
  void Wait(int ms);
  size_t InFlight() const;
  // Connections opened so far, over all requests.
  long ConnectionsMade() const { return m_connections; }

 private:
  struct Request {
    bool image = false;
    std::string url;
    CURL* easy = nullptr;
    int redirects = 0;
    long elapsedMs = 0;  // time spent on earlier redirect hops
    size_t cap = 0;
    bool tooLarge = false;
    std::string pendingError;  // completes the request at the next Update
    char errorText[CURL_ERROR_SIZE] = {};
    WebResult result;
  };
  RequestId Add(const std::string& url, bool image);
  bool Start(Request& r);
  void Finish(Request& r, CURLcode code);
  void Complete(Request& r, bool ok, std::string error);
  void DecodeImage(Request& r);
  void DropHandle(Request& r);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);

  WebLimits m_limits;
  CURLM* m_multi = nullptr;
  bool m_global = false;
  std::map<RequestId, std::unique_ptr<Request>> m_requests;
  RequestId m_next = 1;
  long m_connections = 0;
};

}  // namespace platform::sdl
