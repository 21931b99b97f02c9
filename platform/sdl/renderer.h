// Draws the node trees through an SDL renderer: images as textured quads from their four transformed
// corners, text labels through SDL_ttf, alpha groups multiplied down the subtree and rectangle masks as
// clip rectangles. A frame is first listed (what shows on screen, cut to the screen and its masks), then
// the pictures it lacks are prepared at their drawn pixel size, then it is drawn: upright pictures are
// 1:1 copies, opaque ones and opaque fills skip blending. Textures are cached by picture file and size,
// by run-time sprite and by text content.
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
#include <unordered_set>
#include <vector>

#include "platform/math.h"
#include "platform/assets.h"
#include "platform/draw_kind.h"
#include "platform/renderer.h"
#include "platform/sdl/pictures.h"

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
  // Sizes of one picture kept at once, and their pixels; the least recently drawn goes first. Particles
  // draw one picture at many small sizes.
  static constexpr size_t kMaxSizesPerPicture = 96;
  static constexpr size_t kMaxPixelsPerPicture = 4u << 20;
  // Pictures drawn larger than this many pixels a side (or than twice the screen) are prepared smaller
  // and stretched.
  static constexpr int kMaxRasterSide = 4096;
  // Turned pictures of at most this many pixels are turned once per size and angle step on the software
  // renderer, within a budget of pixels for all of them.
  static constexpr int kSmallTurnedPixels = 64 * 64;
  static constexpr int kTurnedSizeStep = 2;
  static constexpr int kTurnedAngleStep = 3;
  static constexpr size_t kMaxTurnedPixels = 4u << 20;
  // Turned copies unused for this many frames are dropped.
  static constexpr uint64_t kTurnedIdleFrames = 600;

  struct Options {
    // The prepared pictures folder; empty keeps them in memory only.
    std::string cacheDir;
    // Threads that prepare pictures; -1: as many as the platform affords.
    int workers = -1;
    // Pictures of a new scene that are not on its first screen are prepared in the background.
    bool prepareAhead = false;
  };

  // Draws through `renderer`, which its owner keeps alive until Detach() or the destruction of this object.
  // `keepsFrame`: the target keeps its pixels after presenting (a software renderer on a surface), so the
  // last frame can be captured at any time.
  SdlRenderer(SDL_Renderer* renderer, bool keepsFrame) : SdlRenderer(renderer, keepsFrame, Options{}) {}
  SdlRenderer(SDL_Renderer* renderer, bool keepsFrame, Options options);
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
  // A frame was drawn since the last present.
  bool Unpresented() const { return m_drawn && !m_presented; }
  uint64_t Version() const override { return m_version; }
  void SetClearColor(Color c) {
    m_clear = c;
    ++m_version;
  }
  // Called from the destructor (the backend forgets its renderer).
  void SetOnDestroy(std::function<void()> f) { m_onDestroy = std::move(f); }

  // Cache sizes, for tests and benchmarks.
  size_t PictureTextureCount() const;
  size_t TextTextureCount() const { return m_textTextures.size(); }
  size_t TurnedCopyCount() const { return m_turned.size(); }
  // Pixel bytes of every texture held.
  size_t TextureBytes() const;
  uint64_t FramesDrawn() const { return m_frame; }
  // The sizes in pixels at which a picture file is prepared now.
  std::vector<std::pair<int, int>> PreparedSizes(const std::string& file) const;
  const PicturePreparer& Preparer() const { return *m_preparer; }
  // Waits for the pictures being prepared ahead (tests and benchmarks).
  void FinishPreparing();

  // One SDL call of a drawn frame, as the renderer issued it.
  struct Op {
    SDL_Texture* texture = nullptr;  // null: a fill
    SDL_Rect src{0, 0, 0, 0};        // w 0: the whole texture
    SDL_FRect dst{0, 0, 0, 0};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{0, 0, 0, 0};  // w 0: none
    bool geometry = false;      // sheared quad; not recorded in detail
  };
  // Records the SDL calls of the frames drawn from now on (benchmarks replay them as their floor).
  void RecordOps(bool on) { m_recording = on; }
  const std::vector<Op>& RecordedOps() const { return m_ops; }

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
  struct Raster {
    uint64_t id = 0;
    Texture texture;
    bool opaque = false;
    std::vector<uint8_t> tiles;  // RasterPixels::tiles
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    uint64_t lastUsed = 0;
  };
  // A picture file: its source and the sizes it is prepared at.
  struct Picture {
    std::shared_ptr<PictureSource> source;
    std::unordered_map<uint64_t, Raster> rasters;                 // by SizeKey
    std::unordered_map<uint64_t, PicturePreparer::JobRef> jobs;   // being prepared
    std::vector<uint64_t> askedBefore;  // sizes drawn in the previous drawn frame
    std::vector<uint64_t> askedNow;
    uint64_t askedFrame = 0;
    bool failed = false;
  };
  // Where a quad lands on screen.
  struct Placement {
    Vec2 ex, ey, centre;
    float lx = 0, ly = 0;
    bool rectangular = false, upright = false, mirrored = false, axisAligned = false;
    // Screen bounds in SDL pixels.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct TurnedKey {
    uint64_t raster;
    int width, height, angle;  // angle in steps, or in hundredths of a degree for still pictures
    bool mirrored;
    bool still = false;
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedHash {
    size_t operator()(const TurnedKey& k) const {
      return std::hash<uint64_t>()(k.raster * 1000003u ^ (static_cast<uint64_t>(k.width) << 40) ^
                                   (static_cast<uint64_t>(k.height) << 20) ^ static_cast<uint64_t>(k.angle) * 4 ^ (k.mirrored ? 1u : 0u) ^
                                   (k.still ? 2u : 0u));
    }
  };
  struct Turned {
    SDL_Texture* texture = nullptr;
    int side = 0;
    uint64_t lastUsed = 0;
  };
  enum class Kind : uint8_t { Fill, Picture, Texture };
  struct Command {
    Kind kind = Kind::Fill;
    bool snap = false;
    Clip clip;
    Affine2 world;
    Vec2 min, max;
    Color color;
    Picture* picture = nullptr;
    uint64_t size = 0;
    const Texture* texture = nullptr;
    Placement place;
  };

  void ListNode(const Node& node, const Affine2& parentWorld, const Vec2* parentSize, float alpha, const Clip& clip);
  void ListImage(const Image& image, const Node& node, const Affine2& world, Vec2 size, float alpha, const Clip& clip);
  void ListText(const TextLabel& label, const Node& node, const Affine2& world, Vec2 size, float alpha, const Clip& clip);
  // False when the quad cannot show (degenerate, or outside the screen and its clip).
  bool Place(const Affine2& world, Vec2 min, Vec2 max, const Clip& clip, Placement& out) const;
  // The pixel size a picture is prepared at for a placement, as a SizeKey.
  uint64_t RasterSize(const Placement& p) const;
  void PreparePictures();
  void PrepareAhead(const std::vector<Node*>& roots);
  // `markOnly`: only marks the sizes already made as wanted by this scene.
  void AheadNode(const Node& node, const Affine2& parentWorld, bool markOnly);
  void KeepOnlyThisScene(const std::vector<Node*>& roots);
  void TakeFinished(bool wait);
  void StoreRaster(Picture& picture, uint64_t size, RasterPixels& pixels);
  const Raster* ChooseRaster(Picture& picture, uint64_t size);
  // Whether another size of the picture can be made without dropping one drawn in this or the last frame.
  bool HasRoom(const Picture& picture, uint64_t size) const;
  void Execute(const Command& cmd);
  bool TurnedCopy(Raster& raster, const Placement& p, SDL_Color c);
  // A large turned picture that keeps its place and angle is turned once, to the same pixels.
  bool StillTurnedCopy(Raster& raster, const Placement& p, const SDL_FRect& dst, double angle, SDL_Color c);
  // Copies a turned picture to the screen and records the copy.
  void CopyTurned(Turned& t, const SDL_Rect& d, SDL_Color c);
  SDL_Texture* MakeTurned(Raster& raster, int side, const SDL_FRect& at, double angle, bool mirrored);
  void DropTurned();
  void CopyUpright(const Texture& t, const SDL_FRect& dst, const Clip& clip, bool exact);
  // A 1:1 copy of a tiled picture: clear tiles skipped, solid ones without blending.
  void CopyTiles(Raster& raster, int x, int y, SDL_Color c);
  void Fill(const Placement& p, Color color);
  void Geometry(const Affine2& world, Vec2 min, Vec2 max, Color color, SDL_Texture* texture);
  void SetBlend(Raster& r, bool blend);
  void ApplyClip(const Clip& clip);
  Clip ClipOf(const Node& node, const Affine2& world, Vec2 size) const;
  Clip ScreenClip() const { return Clip{true, 0, 0, m_width, m_height}; }
  Picture* PictureOf(const SpriteRef& sprite);
  const Texture* RuntimeSpriteTexture(const SpriteRef& sprite);
  void Record(const Op& op);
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
  Options m_options;
  bool m_software = false;
  int m_maxTexture = kMaxRasterSide;
  std::unique_ptr<PicturePreparer> m_preparer;
  std::unordered_map<std::string, Picture> m_pictures;  // by file
  std::vector<PicturePreparer::JobRef> m_inFlight;
  std::vector<PicturePreparer::JobRef> m_finishedJobs;
  std::vector<PicturePreparer::JobRef> m_batch;
  std::vector<Command> m_commands;
  DrawKinds m_kinds;
  std::vector<Node*> m_lastRoots;
  std::vector<std::pair<std::weak_ptr<Node>, bool>> m_lastRootRefs;  // and whether a pointer owned it
  uint64_t m_sceneFrame = 0;
  bool m_aheadDue = false;
  bool m_recording = false;
  uint64_t m_rasterIds = 0;
  std::unordered_map<TurnedKey, Turned, TurnedHash> m_turned;
  size_t m_turnedPixels = 0;
  std::vector<TurnedKey> m_stillSeen;  // large turned copies drawn directly in this frame
  std::vector<TurnedKey> m_stillLast;  // and in the previous one
  std::vector<Op> m_ops;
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
  uint64_t m_version = 0;
  std::function<void()> m_onDestroy;
};

}  // namespace platform::sdl
