// The web service: asynchronous GETs of text and pictures, with the limits every backend applies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets.h"

namespace platform {

// Bounds on what a download may cost. Every backend applies them; the cross-promotion lists read
// `maxListEntries` to cap the icons they fetch.
struct WebLimits {
  long connectTimeoutMs = 15000;
  long totalTimeoutMs = 30000;  // for the whole request, redirects included
  size_t maxTextBytes = 256u << 10;
  size_t maxImageBytes = 2u << 20;
  int maxRedirects = 3;
  int maxImageSide = 1024;  // decoded pictures wider or higher than this are refused
  size_t maxListEntries = 32;
};

// Whether a link may be downloaded: https to any host, plain http only to 127.0.0.0/8, localhost or
// [::1] (tests and a local demo server). Control bytes and spaces anywhere refuse the link.
bool IsDownloadableLink(std::string_view url);
// Whether the host names this machine.
bool IsLoopbackHost(std::string_view host);

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Reads the format and the pixel size of a downloaded PNG or JPEG body before anything is decoded, and
// checks them against the limits. Sets `error` and returns nothing for anything else.
std::optional<PictureHeader> CheckPictureHeader(std::string_view body, const WebLimits& limits, std::string& error);
// Whether a decoded picture keeps to what its checked header promised.
bool DecodedSizeMatches(const PictureHeader& header, int width, int height);

struct WebResult {
  bool done = false;
  bool ok = false;
  int status = 0;
  std::string error;  // network or HTTP error text when !ok
  std::string body;   // text, or the raw bytes of an image
  std::shared_ptr<PixelImage> image;  // decoded picture for image requests
};

// Asynchronous GET, polled once per frame; completion is seen on the main thread.
class IWeb {
 public:
  virtual ~IWeb() = default;
  using RequestId = uint32_t;
  virtual RequestId GetText(const std::string& url) = 0;
  virtual RequestId GetImage(const std::string& url) = 0;
  // The result so far; `done` turns true once.
  virtual const WebResult* Result(RequestId id) const = 0;
  virtual void Release(RequestId id) = 0;
  virtual void Update() = 0;
  virtual const WebLimits& Limits() const = 0;
};

// The error text of a link refused by IsDownloadableLink.
inline constexpr std::string_view kRefusedDownload = "refused: only https links may be downloaded";

}  // namespace platform
