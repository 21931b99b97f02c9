// Pictures downloaded from outside the game: the header is checked first, only the decoder of that
// format reads the body, and the decoded size must be the one the header promised. Shared by the
// desktop and browser downloaders.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/web.h"

namespace platform::sdl {

// Decodes a checked PNG or JPEG body with the decoder of its own format only; sets `error` otherwise.
std::shared_ptr<PixelImage> DecodeCheckedPicture(std::string_view body, const WebLimits& limits, std::string& error);

}  // namespace platform::sdl
