// Loaded assets that component fields refer to: pictures (sprites), node templates and audio clips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

class Node;

// Decoded RGBA pixels (8 bits a channel, rows from the top), for pictures made at run time.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// A picture. `name` is the file name without extension; `path` is the resource path (empty for sprites
// made at run time, which carry their pixels instead).
struct Sprite {
  std::string name;
  std::string path;
  std::string file;  // absolute file on disk, empty for run-time sprites
  Vec2 size;         // native size in pixels
  Vec2 pivot{0.5f, 0.5f};
  std::shared_ptr<const PixelImage> pixels;
};
using SpriteRef = std::shared_ptr<const Sprite>;

// A node template loaded from a file. The prototype is shared and mutable for the whole run.
struct TemplateAsset {
  std::string path;
  std::shared_ptr<Node> root;
};
using TemplateRef = std::shared_ptr<TemplateAsset>;

struct AudioClip {
  std::string name;  // file name without extension
  std::string path;  // resource path
  std::string file;  // absolute file on disk
  float duration = 0.0f;  // seconds
};
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
