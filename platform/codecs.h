// Picture and text encodings used by screenshots and saved pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/renderer.h"

namespace platform {

// PNG encoding and decoding, and Base64.
std::vector<uint8_t> EncodePng(const RgbImage& image);
// RGBA, keeping the alpha channel.
std::vector<uint8_t> EncodePng(const PixelImage& image);
std::string Base64Encode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace platform
