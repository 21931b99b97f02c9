// Helpers of the cross-promotion cache: the clock, safe cache names, reading the downloaded list within its
// limits, and loading a cached picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/cross_promo_data.h"
#include "platform/assets.h"

namespace CrossPromo {

struct CrossPromoLimits {
  static constexpr size_t kMaxListBytes = 256 * 1024;
  static constexpr size_t kMaxIcons = 32;  // per list; further entries are ignored
  static constexpr size_t kMaxImageBytes = 2 * 1024 * 1024;
  static constexpr int kMaxImageSide = 1024;  // decoded pixels
  static constexpr int kMaxJsonDepth = 16;
  static constexpr float kRequestSeconds = 30.0f;  // a request still open after this counts as failed
};

class CrossPromoUtils {
 public:
  static constexpr const char* kFolder = "crosspromo";

  // Whole UTC seconds since 1970, in 64 bits.
  static int64_t GetCurrentSecond();
  // The cache name of an image link: the last segment of its path (query and fragment dropped) when it is a
  // plain file name, otherwise a hash of the whole link. Never empty, never a path.
  static std::string GetFileName(const std::string& filePath);
  // "crosspromo/" + name, the name as given by GetFileName.
  static std::string CachePath(const std::string& fileName);
  // The cached picture, or none when it is missing or not a complete PNG of allowed size (then it is deleted,
  // so that the next download fetches it again).
  static platform::SpriteRef LoadTexture(const std::string& fileName);
  // Whether bytes are a whole PNG: signature, chunks with good checksums, a header within the size limit, and
  // the end chunk. Width and height come back through the pointers.
  static bool IsCompletePng(const std::vector<uint8_t>& bytes, int* width = nullptr, int* height = nullptr);
  // Whether a link may be downloaded: https, or plain http to this machine only.
  static bool IsDownloadable(std::string_view url);
  // Parses a downloaded list: too large, too deep or not an object gives none; missing or null lists become
  // empty, null texts "", entries without a picture are dropped and each list is cut to kMaxIcons.
  static std::optional<CrossPromoPersisterData> ParseList(std::string_view json, std::string* error = nullptr,
                                                         size_t maxIcons = CrossPromoLimits::kMaxIcons);
};

}  // namespace CrossPromo
