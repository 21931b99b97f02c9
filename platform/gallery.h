// The device gallery service.
#pragma once

#include <string>

namespace platform {

// The device gallery plugin's "SaveScreenshot" call, fire and forget.
class IGalleryBridge {
 public:
  virtual ~IGalleryBridge() = default;
  virtual void SaveScreenshot(const std::string& base64Png, const std::string& fileName) = 0;
};

}  // namespace platform
