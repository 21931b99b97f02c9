// Draws the node trees through an SDL renderer: images as textured quads from their four transformed
// corners, text labels through SDL_ttf, alpha groups multiplied down the subtree and rectangle masks as
// clip rectangles. Textures are cached by picture file, by run-time sprite and by text content.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/assets.h"
#include "platform/renderer.h"

namespace platform {
class Node;
class Image;
class TextLabel;
}  // namespace platform

namespace platform::sdl {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class SdlRenderer : public IRenderer {
 public:
  // Text textures unused for this many frames are dropped.
  static constexpr uint64_t kTextIdleFrames = 120;
  // Glyphs are rendered at most this many pixels high; larger text is stretched.
  static constexpr int kMaxFontPixels = 512;

  // Draws through `renderer`, which its owner keeps alive until Detach() or the destruction of this object.
  // `keepsFrame`: the target keeps its pixels after presenting (a software renderer on a surface), so the
  // last frame can be captured at any time.
  SdlRenderer(SDL_Renderer* renderer, bool keepsFrame);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Draw(const std::vector<Node*>& roots) override;
  // The last drawn frame; only until it is presented, unless the target keeps its pixels.
  std::optional<RgbImage> Capture() override;
  bool CanDraw() const override { return m_renderer != nullptr; }

  // Releases every texture; each is made again from its picture, pixels or text when next drawn. Needed
  // after the render device lost its textures.
  void DropTextures();
  // The SDL renderer is going away: textures and fonts are released and drawing stops.
  void Detach();
  // Tells that the frame was handed to the screen (the back buffer is undefined from now on).
  void OnPresent() { m_presented = true; }
  void SetClearColor(Color c) { m_clear = c; }
  // Called from the destructor (the backend forgets its renderer).
  void SetOnDestroy(std::function<void()> f) { m_onDestroy = std::move(f); }

  // Cache sizes, for tests and benchmarks.
  size_t PictureTextureCount() const { return m_fileTextures.size() + m_spriteTextures.size(); }
  size_t TextTextureCount() const { return m_textTextures.size(); }
  uint64_t FramesDrawn() const { return m_frame; }

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  struct SpriteTexture {
    std::weak_ptr<const Sprite> sprite;
    Texture texture;
  };
  struct TextTexture {
    Texture texture;
    uint64_t lastUsed = 0;
  };
  // Screen-space clip in SDL pixels (y down), or none.
  struct Clip {
    bool active = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return active && (x1 <= x0 || y1 <= y0); }
    bool operator==(const Clip&) const = default;
  };

  void DrawNode(const Node& node, const Affine2& parentWorld, float alpha, const Clip& clip);
  void DrawImage(const Image& image, const Node& node, const Affine2& world, float alpha);
  void DrawText(const TextLabel& label, const Node& node, const Affine2& world, float alpha);
  // A quad over the local corners [min, max], mapped through `world`; plain colour without a texture.
  void DrawQuad(const Affine2& world, Vec2 min, Vec2 max, Color color, SDL_Texture* texture);
  void ApplyClip(const Clip& clip);
  Clip ClipOf(const Node& node, const Affine2& world) const;

  const Texture* PictureTexture(const SpriteRef& sprite);
  const Texture* TextTextureOf(const std::string& fontFile, int pixels, int wrap, int align, const std::string& text);
  TTF_Font* FontOf(const std::string& file);
  std::string FontFileOf(const TextLabel& label);
  Texture MakeTexture(SDL_Surface* surface);
  void ReleaseText();
  void SweepCaches();
  void WarnOnce(const std::string& key, const std::string& text);

  SDL_Renderer* m_renderer;
  bool m_keepsFrame;
  bool m_ttf = false;
  std::unordered_map<std::string, std::optional<Texture>> m_fileTextures;  // empty: the picture failed
  std::unordered_map<const Sprite*, SpriteTexture> m_spriteTextures;
  std::unordered_map<std::string, TextTexture> m_textTextures;
  std::unordered_map<std::string, TTF_Font*> m_fonts;  // null: the font failed
  std::unordered_map<std::string, std::string> m_fontFiles;
  std::set<std::string> m_warned;
  std::string m_keyBuffer;
  Clip m_appliedClip;
  Color m_clear{0, 0, 0, 1};
  uint64_t m_frame = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_drawn = false;
  bool m_presented = false;
  std::function<void()> m_onDestroy;
};

}  // namespace platform::sdl
