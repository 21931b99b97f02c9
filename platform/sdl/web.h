// Web GET through libcurl's multi interface, advanced once per frame by Update() without blocking. The
// library is loaded with the first request.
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

struct CurlLibrary;

class SdlWeb : public IWeb {
 public:
  explicit SdlWeb(WebLimits limits = {});
  ~SdlWeb() override;
  SdlWeb(const SdlWeb&) = delete;
  SdlWeb& operator=(const SdlWeb&) = delete;

  RequestId GetText(const std::string& url) override;
  RequestId GetImage(const std::string& url) override;
  const WebResult* Result(RequestId id) const override;
  const WebLimits& Limits() const override { return m_limits; }
  void Release(RequestId id) override;
  // Moves every transfer on as far as it can go without waiting, and completes finished requests.
  void Update() override;

  // Decodes a checked PNG or JPEG body with the decoder of its own format only; sets `error` otherwise.
  static std::shared_ptr<PixelImage> DecodePicture(std::string_view body, const WebLimits& limits, std::string& error);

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
  // Loads the library and makes the transfer pool on the first request; false when either is unavailable.
  bool Started();
  bool Start(Request& r);
  void Finish(Request& r, CURLcode code);
  void Complete(Request& r, bool ok, std::string error);
  void DecodeImage(Request& r);
  void DropHandle(Request& r);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);

  WebLimits m_limits;
  const CurlLibrary* m_curl = nullptr;
  CURLM* m_multi = nullptr;
  bool m_tried = false;
  std::map<RequestId, std::unique_ptr<Request>> m_requests;
  RequestId m_next = 1;
  long m_connections = 0;
};

}  // namespace platform::sdl
