// The browser gallery: a screenshot is offered as a PNG download.
#pragma once

#include <string>

#include "platform/gallery.h"
#include "platform/log.h"

namespace platform::web {

class DownloadGallery : public IGalleryBridge {
 public:
  // Lines go to `log`, or to the live runtime's log.
  explicit DownloadGallery(Log* log = nullptr) : m_log(log) {}
  void SaveScreenshot(const std::string& base64Png, const std::string& fileName) override;

 private:
  Log* m_log;
};

}  // namespace platform::web
