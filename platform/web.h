// The web service: asynchronous GETs of text and pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets.h"

namespace platform {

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
};

}  // namespace platform
