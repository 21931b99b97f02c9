// The decoder of downloaded pictures: whatever the body, a decoded picture is the checked format at the
// size its header promised and within the limits, with exactly its pixels.
#include "fuzz/fuzz_support.h"
#include "platform/web.h"
#if defined(SMK_HAVE_SDL)
#include "platform/sdl/web.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(SMK_HAVE_SDL)
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  platform::WebLimits limits;
  limits.maxImageSide = 256;  // small, so that the fuzzer reaches the edge often
  std::string error;
  const auto image = platform::sdl::SdlWeb::DecodePicture(body, limits, error);
  std::string headerError;
  const auto header = platform::CheckPictureHeader(body, limits, headerError);
  if (!image) {
    if (error.empty()) fuzz::Broken("a refused picture without a reason");
    return 0;
  }
  if (!header) fuzz::Broken("a picture decoded although its header is refused: " + headerError);
  if (image->width <= 0 || image->height <= 0 || image->width > limits.maxImageSide || image->height > limits.maxImageSide)
    fuzz::Broken("a decoded picture outside the limits: " + std::to_string(image->width) + "x" + std::to_string(image->height));
  if (!platform::DecodedSizeMatches(*header, image->width, image->height))
    fuzz::Broken("a decoded picture of another size than its header's");
  if (image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4u)
    fuzz::Broken("a decoded picture whose pixels do not fill its size");
#else
  (void)data;
  (void)size;
#endif
  return 0;
}
