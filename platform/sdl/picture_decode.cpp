/*
 * Turns a downloaded body into tightly packed RGBA pixels through a chain of checks, each of which
 * sets the error text and returns null. Every surface is freed as soon as the next stage has its
 * own copy, so nothing from SDL outlives the call.
 */
#include "platform/sdl/picture_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>

namespace platform::sdl {

std::shared_ptr<PixelImage> DecodeCheckedPicture(std::string_view body, const WebLimits& limits, std::string& error) {
  const std::optional<PictureHeader> header = CheckPictureHeader(body, limits, error);
  if (!header) return nullptr;
  // The stream reads body in place without copying it.
  SDL_RWops* rw = SDL_RWFromConstMem(body.data(), static_cast<int>(body.size()));
  if (!rw) {
    error = std::string("picture cannot be decoded: ") + SDL_GetError();
    return nullptr;
  }
  // Never the decoder that guesses the format: a body that only looks like a JPEG must not be read as
  // something else at another size.
  SDL_Surface* loaded = header->format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  // The format-specific loaders leave the stream open, so it is closed here whether or not
  // decoding worked.
  SDL_RWclose(rw);
  if (!loaded) {
    error = std::string("picture cannot be decoded: ") + IMG_GetError();
    return nullptr;
  }
  if (!DecodedSizeMatches(*header, loaded->w, loaded->h)) {
    error = "picture size differs from its header: " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  // RGBA32 means the bytes R, G, B, A in memory order on either endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("picture cannot be decoded: ") + SDL_GetError();
    return nullptr;
  }
  auto image = std::make_shared<PixelImage>();
  image->width = rgba->w;
  image->height = rgba->h;
  // SDL may pad its rows, so pitch can exceed this; a width of 3 gives 12 bytes a row in the
  // result.
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  image->rgba.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image->rgba.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace platform::sdl
