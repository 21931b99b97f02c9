/*
 * Draws node trees with SDL in two passes. Draw first walks the roots and turns images and texts
 * into a flat list of placed commands, then has the picture files those commands name made into
 * textures at their drawn size, and last executes the list in tree order. Worker jobs yield only
 * pixels; textures are created, used and destroyed by this class's own calls. The texture caches
 * share one frame counter: a use stamps an entry with the current frame, and the scene change and
 * the periodic sweep destroy what lacks a recent stamp. Node space has y up and SDL has y down, so
 * positions are flipped with the output height read at the start of a frame.
 */
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "platform/sdl/log.h"

namespace platform::sdl {

namespace {

// The negated test sends NaN to 0 along with negative values. Rounding is to nearest, so 0.5 gives
// 127.5 and then 128. The listing code also uses this as its visibility test: an alpha that rounds
// to 0 here draws nothing.
Uint8 ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Command colours already contain the alpha of the groups above them, so Execute, Fill and
// Geometry pass 1 here; passing the group alpha again would fade twice.
SDL_Color ToSdl(Color c, float alpha) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)}; }

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace


namespace {

// Width sits in the high 32 bits and height in the low 32, so 64 x 32 is 0x0000004000000020. Both
// go through uint32_t first, since a negative height widened directly would spread its sign over
// the width bits. KeyWidth and KeyHeight undo it.
uint64_t SizeKey(int w, int h) { return (static_cast<uint64_t>(static_cast<uint32_t>(w)) << 32) | static_cast<uint32_t>(h); }
int KeyWidth(uint64_t key) { return static_cast<int>(key >> 32); }
int KeyHeight(uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

// SDL's software renderer places and sizes copies by truncating their float rectangles.
int Trunc(float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool keepsFrame, Options options)
    : m_renderer(renderer), m_keepsFrame(keepsFrame), m_options(std::move(options)) {
  m_ttf = TTF_Init() == 0;
  if (!m_ttf) WriteLog(nullptr, LogLevel::Warning, std::string("text drawing unavailable: ") + TTF_GetError());
  SDL_RendererInfo info{};
  if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
    m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The side limit is the smaller of our own maximum and what the renderer reports. A reported 0
    // means the renderer names no limit, so it is not allowed to pull the cap to 0.
    m_maxTexture = kMaxRasterSide;
    if (info.max_texture_width > 0) m_maxTexture = std::min(m_maxTexture, info.max_texture_width);
    if (info.max_texture_height > 0) m_maxTexture = std::min(m_maxTexture, info.max_texture_height);
  }
  MapLargeBuffersApart();
  // The decoders start here, on this thread, before workers use them.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // Only a negative count asks for the platform's default. Zero is a real setting: no threads are
  // started and jobs run on whichever thread waits for them.
  const int workers = m_options.workers < 0 ? PicturePreparer::DefaultWorkers() : m_options.workers;
  m_preparer = std::make_unique<PicturePreparer>(m_options.cacheDir, workers);
}

// The order matters. The callback runs while the textures and the renderer pointer are still
// there, Detach needs the preparer to wait for running jobs, and it closes the fonts, which has to
// happen before TTF_Quit.
SdlRenderer::~SdlRenderer() {
  if (m_onDestroy) m_onDestroy();
  Detach();
  m_preparer.reset();
  if (m_ttf) TTF_Quit();
}

size_t SdlRenderer::PictureTextureCount() const {
  size_t n = m_spriteTextures.size();
  for (const auto& [file, p] : m_pictures) n += p.rasters.size();
  return n;
}

// Sorted by width and then height, so the answer does not depend on the order of the raster map.
std::vector<std::pair<int, int>> SdlRenderer::PreparedSizes(const std::string& file) const {
  std::vector<std::pair<int, int>> out;
  auto it = m_pictures.find(file);
  if (it == m_pictures.end()) return out;
  for (const auto& [key, r] : it->second.rasters) out.emplace_back(KeyWidth(key), KeyHeight(key));
  std::sort(out.begin(), out.end());
  return out;
}

// Only textures go: the picture entries, their jobs and their failed marks stay, so the next Draw
// makes again what it needs while a file that could not be loaded is not tried again. The version
// moves because the same scene now has to be drawn afresh.
void SdlRenderer::DropTextures() {
  ++m_version;
  DropTurned();
  for (auto& [file, p] : m_pictures) {
    for (auto& [key, r] : p.rasters)
      if (r.texture.texture) SDL_DestroyTexture(r.texture.texture);
    p.rasters.clear();
  }
  for (auto& [sprite, t] : m_spriteTextures)
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  m_spriteTextures.clear();
  ReleaseText();
}

// Fonts stay open, so a text is only laid out again when it is next listed. Commands of the last
// frame may still point at these entries, which is why they must not be executed after this; Draw
// clears the list before it builds a new one.
void SdlRenderer::ReleaseText() {
  for (auto& [key, t] : m_textTextures)
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  m_textTextures.clear();
}

// Must run while the SDL renderer still exists, since its textures are destroyed here. Cancelling
// before waiting leaves only the jobs that are already running to wait for. Calling it twice is
// harmless: the second call finds empty containers, and with a null renderer Draw, StoreRaster and
// Capture do nothing.
void SdlRenderer::Detach() {
  DropTextures();
  if (m_preparer) {
    m_preparer->CancelQueued();
    m_preparer->Wait(m_inFlight);
  }
  m_inFlight.clear();
  m_pictures.clear();
  for (auto& [file, font] : m_fonts)
    if (font) TTF_CloseFont(font);
  m_fonts.clear();
  m_renderer = nullptr;
}

// The key decides what counts as the same warning, not the text, so a fault met in every frame is
// logged once for that key.
void SdlRenderer::WarnOnce(const std::string& key, const std::string& text) {
  if (m_warned.insert(key).second) WriteLog(nullptr, LogLevel::Warning, text);
}

void SdlRenderer::Draw(const std::vector<Node*>& roots) {
  if (!m_renderer) return;
  ++m_frame;
  if (SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height) != 0) return;
  // Roots are also held weakly, so that a new scene's root at a freed root's address is a new scene too.
  bool newScene = roots != m_lastRoots;
  // Reached only when the root pointers equal those of the last frame. An expired reference then
  // means that the old root died and another node took its address.
  for (size_t i = 0; !newScene && i < m_lastRootRefs.size(); ++i)
    newScene = m_lastRootRefs[i].second && m_lastRootRefs[i].first.expired();
  if (newScene) {
    // A new scene: what was being prepared ahead for the old one is not needed any more.
    m_lastRoots = roots;
    m_lastRootRefs.clear();
    for (Node* root : roots) {
      std::weak_ptr<Node> ref = root ? root->weak_from_this() : std::weak_ptr<Node>();
      // A root that no shared_ptr owns gives a weak reference that is expired from the start.
      // Without this flag the test above would take it for a dead root and see a new scene in
      // every frame.
      const bool owned = !ref.expired();
      m_lastRootRefs.emplace_back(std::move(ref), owned);
    }
    // SweepCaches measures from this frame: a raster whose last use is older belongs to an earlier
    // scene.
    m_sceneFrame = m_frame;
    m_aheadDue = m_options.prepareAhead;
    m_preparer->CancelQueued();
  }
  // After the swap m_stillLast holds the turned pictures noted in the frame before and m_stillSeen
  // is free for this one. StillTurnedCopy compares the two to tell a resting picture from a
  // spinning one.
  m_stillLast.swap(m_stillSeen);
  m_stillSeen.clear();
  m_commands.clear();
  for (Node* root : roots)
    if (root) ListNode(*root, Affine2{}, nullptr, 1.0f, ScreenClip());
  // Has to follow the listing, which stamps the texts in use and names the picture sizes of this
  // frame, because whatever lacks this frame's stamp is destroyed. It has to precede
  // PreparePictures, so that the old textures are gone before new ones are made.
  if (newScene) KeepOnlyThisScene(roots);
  PreparePictures();

  if (m_recording) m_ops.clear();
  // The clip is reset directly rather than through ApplyClip, which skips the call when its
  // remembered clip already matches. Code outside may have changed SDL's clip between frames, so
  // the memory is set again from a known state.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  m_appliedClip = ScreenClip();
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, ToByte(m_clear.r), ToByte(m_clear.g), ToByte(m_clear.b), 255);
  SDL_RenderClear(m_renderer);
  for (const Command& cmd : m_commands) Execute(cmd);
  // Leaves SDL unclipped, so that whatever is drawn on top after this call is not cut to the last
  // mask.
  ApplyClip(ScreenClip());
  m_drawn = true;
  m_presented = false;
  // Runs once for a scene and after its first frame is drawn, so the jobs for pictures not yet
  // shown never delay the ones on screen.
  if (m_aheadDue) {
    m_aheadDue = false;
    PrepareAhead(roots);
  }
  SweepCaches();
}

void SdlRenderer::ListNode(const Node& node, const Affine2& parentWorld, const Vec2* parentSize, float alpha,
                           const Clip& clip) {
  if (!node.ActiveSelf() || node.IsDestroyPending()) return;
  bool masked = false;
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    const DrawKind kind = m_kinds.Of(*c);
    if (kind == DrawKind::AlphaGroup) {
      // NaN is turned into 0 by hand because std::clamp would let it through, and it would then
      // spread to everything below.
      const float a = static_cast<const AlphaGroup&>(*c).Alpha();
      alpha *= std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
    } else if (kind == DrawKind::Mask) {
      masked = true;
    }
  }
  // Nothing below a fully transparent group can show.
  if (ToByte(alpha) == 0) return;
  // Sizes go down the walk: a node's own Size() would climb to its root.
  const Vec2 size = parentSize ? node.SizeWithin(*parentSize) : node.Size();
  const Affine2 world = parentWorld * (parentSize ? node.LocalTransformWithin(*parentSize) : node.LocalTransform());
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    const DrawKind kind = m_kinds.Of(*c);
    if (kind == DrawKind::Image) {
      ListImage(static_cast<const Image&>(*c), node, world, size, alpha, clip);
    } else if (kind == DrawKind::Text) {
      ListText(static_cast<const TextLabel&>(*c), node, world, size, alpha, clip);
    }
  }
  if (node.ChildCount() == 0) return;
  // A mask narrows only what is below its node; the node's own image and text were listed above
  // with the clip it was given. Nested masks intersect: 0 to 100 inside 50 to 150 leaves 50 to
  // 100.
  Clip inner = clip;
  if (masked) {
    const Clip own = ClipOf(node, world, size);
    inner.x0 = std::max(inner.x0, own.x0);
    inner.y0 = std::max(inner.y0, own.y0);
    inner.x1 = std::min(inner.x1, own.x1);
    inner.y1 = std::min(inner.y1, own.y1);
  }
  // A mask wholly off screen hides its whole subtree (and SDL would read an empty clip as none).
  if (inner.Empty()) return;
  for (const auto& child : node.Children()) ListNode(*child, world, &size, alpha, inner);
}

// The clip is the upright box around the four transformed corners, so a turned mask cuts to its
// bounding box and not to its slanted edges. The y axis flips here, which makes the upper world
// edge the smaller screen value: on a screen 720 high, world y 100 to 300 becomes rows 420 to 620.
SdlRenderer::Clip SdlRenderer::ClipOf(const Node& node, const Affine2& world, Vec2 size) const {
  const Vec2 min = -Vec2::Scale(node.Pivot(), size);
  const Vec2 max = min + size;
  const Vec2 corners[4] = {world.Apply(min), world.Apply({max.x, min.y}), world.Apply(max), world.Apply({min.x, max.y})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Clamping first keeps the rounded value within int, and leaves room for ApplyClip to subtract
  // one edge from another without overflow.
  auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e7f, 1e7f))); };
  Clip c;
  c.active = true;
  c.x0 = px(x0);
  c.x1 = px(x1);
  c.y0 = px(static_cast<float>(m_height) - y1);
  c.y1 = px(static_cast<float>(m_height) - y0);
  return c;
}

// Skipping equal clips is only right while m_appliedClip matches what SDL has, so every clip
// change must go through here or set that member too. A clip as large as the screen is passed as
// none.
void SdlRenderer::ApplyClip(const Clip& clip) {
  if (clip == m_appliedClip) return;
  m_appliedClip = clip;
  if (!clip.active || clip == ScreenClip()) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(m_renderer, &r);
}

// Works out where a local rectangle lands on screen and which drawing paths suit it. ex and ey are
// its edges in world space with y up, while centre and the bounds are in screen space with y down.
// False means there is nothing to draw, and p may then be only partly filled.
bool SdlRenderer::Place(const Affine2& world, Vec2 min, Vec2 max, const Clip& clip, Placement& p) const {
  p.ex = world.ApplyVector({max.x - min.x, 0});
  p.ey = world.ApplyVector({0, max.y - min.y});
  p.lx = p.ex.Length();
  p.ly = p.ey.Length();
  // Written as negated comparisons so that NaN fails along with zero. Past this line the lengths
  // are positive and finite, so the divisions by them further on are sound.
  if (!(p.lx > 0.0f) || !(p.ly > 0.0f) || !std::isfinite(p.lx) || !std::isfinite(p.ly)) return false;
  const Vec2 c = world.Apply((min + max) * 0.5f);
  if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
  p.centre = {c.x, static_cast<float>(m_height) - c.y};
  // Rectangles that stay rectangles (rotation, scale, mirroring; no shear) take SDL's copy and fill paths:
  // they sample every texel on every renderer, which the software geometry path does not.
  p.rectangular = std::fabs(p.ex.x * p.ey.x + p.ex.y * p.ey.y) <= 1e-4f * p.lx * p.ly;
  // The tolerance grows with the length: a picture 1000 pixels wide may rise by 0.01 pixel from
  // end to end and still count as upright. axisAligned below also accepts quarter and half turns,
  // which are enough for a plain fill.
  p.upright = p.rectangular && std::fabs(p.ex.y) <= 1e-5f * p.lx && p.ex.x > 0.0f;
  // Local +y against the counter-clockwise normal of local +x means a mirrored picture.
  p.mirrored = p.ex.x * p.ey.y - p.ex.y * p.ey.x < 0.0f;
  p.axisAligned = p.rectangular && (std::fabs(p.ex.y) <= 1e-5f * p.lx || std::fabs(p.ex.x) <= 1e-5f * p.lx);
  // Half the size of the upright box around the turned rectangle. With ex = (60, 80) and ey =
  // (-40, 30), a picture of 100 x 50, this gives hw = 50 and hh = 55.
  const float hw = (std::fabs(p.ex.x) + std::fabs(p.ey.x)) * 0.5f;
  const float hh = (std::fabs(p.ex.y) + std::fabs(p.ey.y)) * 0.5f;
  p.x0 = p.centre.x - hw;
  p.x1 = p.centre.x + hw;
  p.y0 = p.centre.y - hh;
  p.y1 = p.centre.y + hh;
  // Wholly outside the screen or its mask: nothing to draw.
  return p.x1 > static_cast<float>(clip.x0) && p.x0 < static_cast<float>(clip.x1) && p.y1 > static_cast<float>(clip.y0) &&
         p.y0 < static_cast<float>(clip.y1);
}

// Both limits shrink the sides by one factor, so the proportions hold. With a side limit of 4096,
// 8192 x 1024 becomes 4096 x 512. On a 1920 x 1080 screen the area limit is 4147200 pixels, so
// 4096 x 4096 becomes 2036 x 2036. The 1 << 20 term keeps the limit from getting too small in a
// little window.
uint64_t SdlRenderer::RasterSize(const Placement& p) const {
  float w = p.lx, h = p.ly;
  const float cap = static_cast<float>(m_maxTexture);
  if (w > cap || h > cap) {
    const float k = std::min(cap / w, cap / h);
    w *= k;
    h *= k;
  }
  // A picture far larger than the screen shows only in part: it is prepared smaller and stretched.
  const float maxArea = std::max(2.0f * static_cast<float>(m_width) * static_cast<float>(m_height), float(1 << 20));
  if (w * h > maxArea) {
    const float k = std::sqrt(maxArea / (w * h));
    w *= k;
    h *= k;
  }
  // Truncated and not rounded, because Execute truncates the drawn size in the same way to decide
  // whether it can copy 1:1. Rounding 100.7 up to 101 here would make that picture be stretched in
  // every frame. At least 1 pixel a side, since no texture can have an empty side.
  return SizeKey(std::max(1, Trunc(w)), std::max(1, Trunc(h)));
}

// Turns an image into one command, or into none when it is invisible, has no size, cannot be made
// or lies outside the clip. The command borrows pointers to cache entries, so it is valid for this
// frame only.
void SdlRenderer::ListImage(const Image& image, const Node& node, const Affine2& world, Vec2 size, float alpha,
                            const Clip& clip) {
  Color color = image.GetColor();
  color.a *= alpha;
  if (ToByte(color.a) == 0) return;
  if (!(std::fabs(size.x) > 0.0f) || !(std::fabs(size.y) > 0.0f)) return;
  Command cmd;
  cmd.min = -Vec2::Scale(node.Pivot(), size);
  cmd.max = cmd.min + size;
  cmd.color = color;
  cmd.clip = clip;
  cmd.world = world;
  const SpriteRef& sprite = image.GetSprite();
  if (sprite) {
    float aspect = 0.0f;
    if (sprite->pixels) {
      cmd.kind = Kind::Texture;
      cmd.texture = RuntimeSpriteTexture(sprite);
      // A picture that cannot be made is left out (the warning was logged once).
      if (!cmd.texture) return;
      aspect = static_cast<float>(cmd.texture->width) / static_cast<float>(cmd.texture->height);
    } else {
      cmd.kind = Kind::Picture;
      cmd.picture = PictureOf(sprite);
      if (!cmd.picture || cmd.picture->failed) return;
      if (sprite->size.x > 0.0f && sprite->size.y > 0.0f) aspect = sprite->size.x / sprite->size.y;
    }
    if (image.PreserveAspect() && aspect > 0.0f && std::isfinite(aspect)) {
      const Vec2 pivot = node.Pivot();
      // The fitted rectangle stays put at the pivot. A node of 200 x 100 with pivot 0.5 spans -100
      // to 100; for a square picture w is 100, min.x moves by (200 - 100) * 0.5 to -50 and max.x
      // becomes 50. With pivot 0 the picture would stay at the left edge.
      if (size.x / size.y > aspect) {
        const float w = size.y * aspect;
        cmd.min.x += (size.x - w) * pivot.x;
        cmd.max.x = cmd.min.x + w;
      } else {
        const float h = size.x / aspect;
        cmd.min.y += (size.y - h) * pivot.y;
        cmd.max.y = cmd.min.y + h;
      }
    }
  }
  if (!Place(world, cmd.min, cmd.max, clip, cmd.place)) return;
  // Needs the placement, so it comes after Place. Only picture files are made to measure; sprites
  // that carry their own pixels and texts already have a texture of fixed size.
  if (cmd.kind == Kind::Picture) cmd.size = RasterSize(cmd.place);
  m_commands.push_back(cmd);
}

void SdlRenderer::ListText(const TextLabel& label, const Node& node, const Affine2& world, Vec2 size, float alpha,
                           const Clip& clip) {
  if (label.Text().empty() || !m_ttf) return;
  Color color = label.GetColor();
  color.a *= alpha;
  if (ToByte(color.a) == 0) return;
  const float fontSize = label.FontSize();
  // Glyphs are rendered at the size they take on screen: font size 24 under a vertical scale of
  // 1.5 is laid out at 36 pixels. Text that would be less than a pixel high is left out.
  const float scale = std::fabs(world.ScaleFactors().y);
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize * scale)) return;
  const float wanted = fontSize * scale;
  if (wanted < 1.0f) return;
  // Above the maximum the glyphs are laid out smaller than wanted. As k is taken from the capped
  // value, dividing the texture size by k still gives the full local size, and the text is
  // stretched to it.
  const int pixels = std::min(static_cast<int>(std::lround(wanted)), kMaxFontPixels);
  // Texture pixels per local unit.
  const float k = static_cast<float>(pixels) / fontSize;
  // The wrap width is in texture pixels: with k = 1.5 a label 200 wide wraps at 300. A label
  // without width passes 0, with which SDL_ttf breaks only at line breaks in the text.
  const int wrap = size.x > 0.0f ? std::max(1, static_cast<int>(std::lround(std::min(size.x * k, 1e6f)))) : 0;
  const int align = static_cast<int>(label.Alignment());
  // Alignment counts through a grid of three rows by three columns: 5 gives column 2, right, and
  // row 1, middle. Row 0 is the top, which is rmax.y here because local y points up.
  const int horizontal = align % 3;
  const int vertical = align / 3;
  const Vec2 rmin = -Vec2::Scale(node.Pivot(), size);
  const Vec2 rmax = rmin + size;
  // Text wholly outside the screen is not even laid out.
  Placement box;
  // The rectangle is widened by its own size on each side before the test, since text may run past
  // its label: 200 x 50 is tested as 600 x 150. A label without a size cannot be judged until the
  // text is laid out, and is tested by the second Place below.
  if (size.x > 0.0f && size.y > 0.0f && !Place(world, rmin - size, rmax + size, clip, box)) return;
  const Texture* t = TextTextureOf(FontFileOf(label), pixels, wrap, horizontal, label.Text());
  if (!t) return;
  const float w = static_cast<float>(t->width) / k;
  const float h = static_cast<float>(t->height) / k;
  const float x0 = horizontal == 0 ? rmin.x : horizontal == 1 ? rmin.x + (size.x - w) * 0.5f : rmax.x - w;
  const float y0 = vertical == 0 ? rmax.y - h : vertical == 1 ? rmin.y + (size.y - h) * 0.5f : rmin.y;
  Command cmd;
  cmd.kind = Kind::Texture;
  cmd.snap = true;
  cmd.min = {x0, y0};
  cmd.max = {x0 + w, y0 + h};
  cmd.color = color;
  cmd.clip = clip;
  cmd.world = world;
  // Borrowed from the text cache. The lookup stamped the entry with this frame, so the scene
  // change spares it, and the idle sweep runs only after the commands are executed.
  cmd.texture = t;
  if (!Place(world, cmd.min, cmd.max, clip, cmd.place)) return;
  m_commands.push_back(cmd);
}

// Entries go by file, so sprites that share a file also share its source, sizes and jobs. Creating
// one is cheap: the file itself is read by the first job that needs it.
SdlRenderer::Picture* SdlRenderer::PictureOf(const SpriteRef& sprite) {
  if (sprite->file.empty()) {
    WarnOnce("sprite:" + sprite->name, "cannot draw picture \"" + sprite->name + "\": it has no file");
    return nullptr;
  }
  auto it = m_pictures.find(sprite->file);
  if (it != m_pictures.end()) return &it->second;
  Picture& p = m_pictures[sprite->file];
  p.source = std::make_shared<PictureSource>(sprite->file);
  return &p;
}

void SdlRenderer::PreparePictures() {
  m_batch.clear();
  for (const Command& cmd : m_commands) {
    if (cmd.kind != Kind::Picture) continue;
    Picture& p = *cmd.picture;
    // The first command of a picture in a frame rotates its lists, so askedBefore holds the sizes
    // of the last frame that drew it. A picture growing through 100, 101 and 102 pixels never
    // finds its size there; once it rests at 102 for a second frame, that size is made.
    if (p.askedFrame != m_frame) {
      p.askedBefore.swap(p.askedNow);
      p.askedNow.clear();
      p.askedFrame = m_frame;
    }
    if (std::find(p.askedNow.begin(), p.askedNow.end(), cmd.size) == p.askedNow.end()) p.askedNow.push_back(cmd.size);
    if (p.failed || p.rasters.count(cmd.size)) continue;
    // A size is made at once when the picture has none yet or keeps being drawn at it; a size that changes
    // every frame (a picture growing or shrinking) is drawn from the nearest one made.
    const bool now = p.rasters.empty() ||
                     (std::find(p.askedBefore.begin(), p.askedBefore.end(), cmd.size) != p.askedBefore.end() &&
                      HasRoom(p, cmd.size));
    auto job = p.jobs.find(cmd.size);
    if (job != p.jobs.end()) {
      // The job may have been queued ahead of need, or already be in the batch through another
      // command with the same picture and size. It is waited for once, and only when the size is
      // needed now.
      if (now && std::find(m_batch.begin(), m_batch.end(), job->second) == m_batch.end()) m_batch.push_back(job->second);
      continue;
    }
    if (!now) continue;
    auto made = m_preparer->Submit(p.source, KeyWidth(cmd.size), KeyHeight(cmd.size), true);
    p.jobs.emplace(cmd.size, made);
    m_inFlight.push_back(made);
    m_batch.push_back(made);
  }
  // Each picture goes to its texture as soon as it is made, so the frame never holds all their pixels twice.
  while (!m_batch.empty()) {
    m_preparer->WaitAny(m_batch);
    TakeFinished(false);
    // WaitAny returns with at least one job of the batch done, so each pass removes at least one
    // and the loop ends.
    std::erase_if(m_batch, [this](const PicturePreparer::JobRef& job) { return m_preparer->Done(job); });
  }
  // A job can finish between the take and the erase above, which drops it from the batch before
  // its pixels are uploaded. This last pass picks it up before the commands are executed.
  TakeFinished(false);
}

// Also waits for the jobs queued ahead, unlike PreparePictures, which waits only for what the
// frame needs.
void SdlRenderer::FinishPreparing() {
  if (m_preparer) m_preparer->Wait(m_inFlight);
  TakeFinished(false);
}

void SdlRenderer::TakeFinished(bool wait) {
  if (m_inFlight.empty()) return;
  if (wait) m_preparer->Wait(m_inFlight);
  m_finishedJobs.clear();
  m_preparer->Collect(m_inFlight, m_finishedJobs);
  for (auto& job : m_finishedJobs) {
    auto it = m_pictures.find(job->source->File());
    // While the job ran, its picture entry may have been dropped or made anew with another source.
    // A result from a different source is thrown away.
    if (it == m_pictures.end() || it->second.source != job->source) continue;
    Picture& p = it->second;
    const uint64_t size = SizeKey(job->width, job->height);
    auto j = p.jobs.find(size);
    // The entry is erased only when it is this very job, so a later job for the same size is not
    // forgotten.
    if (j != p.jobs.end() && j->second == job) p.jobs.erase(j);
    if (job->result) {
      StoreRaster(p, size, *job->result);
      // The texture holds the pixels now; a batch may still hold the job.
      job->result.reset();
    } else if (job->error != "cancelled") {
      // Nothing in this class clears the mark, so ListImage leaves the picture out from now on and
      // the file is not read in every frame. A cancelled job is no failure, and its picture can be
      // asked for again.
      p.failed = true;
      WarnOnce("file:" + p.source->File(), "cannot load picture \"" + p.source->File() + "\": " + job->error);
    }
  }
  m_finishedJobs.clear();
  // What the workers used while making a scene's pictures goes back to the system once they are done.
  if (m_inFlight.empty()) ReleaseFreeMemory();
}

// True when one more size fits within the limits on count and pixels, jobs under way included, or
// when a raster can be given up for it. Rasters are stamped only while drawing, after this is
// asked, so one drawn in the last frame must still count as in use: in frame 50 a stamp of 49 is
// kept and 48 may go.
bool SdlRenderer::HasRoom(const Picture& picture, uint64_t size) const {
  size_t pixels = static_cast<size_t>(KeyWidth(size)) * static_cast<size_t>(KeyHeight(size));
  for (const auto& [key, job] : picture.jobs) pixels += static_cast<size_t>(KeyWidth(key)) * static_cast<size_t>(KeyHeight(key));
  for (const auto& [key, r] : picture.rasters) pixels += static_cast<size_t>(r.texture.width) * static_cast<size_t>(r.texture.height);
  if (picture.rasters.size() + picture.jobs.size() < kMaxSizesPerPicture && pixels <= kMaxPixelsPerPicture) return true;
  return std::any_of(picture.rasters.begin(), picture.rasters.end(),
                     [&](const auto& r) { return r.second.lastUsed + 1 < m_frame; });
}

// Uploads the pixels and takes over their tile list. The rasters used longest ago go first until
// both limits hold; the loop stops at an empty picture, so a single raster larger than the pixel
// limit is still stored. Commands name a picture and a size but no raster, so evicting here leaves
// none of them pointing at a dead texture.
void SdlRenderer::StoreRaster(Picture& picture, uint64_t size, RasterPixels& pixels) {
  if (!m_renderer || picture.rasters.count(size)) return;
  const auto pixelsHeld = [&] {
    size_t n = 0;
    for (const auto& [key, r] : picture.rasters) n += static_cast<size_t>(r.texture.width) * static_cast<size_t>(r.texture.height);
    return n;
  };
  while (!picture.rasters.empty() && (picture.rasters.size() >= kMaxSizesPerPicture ||
                                      pixelsHeld() + pixels.argb.size() > kMaxPixelsPerPicture)) {
    auto oldest = std::min_element(picture.rasters.begin(), picture.rasters.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest->second.texture.texture) SDL_DestroyTexture(oldest->second.texture.texture);
    picture.rasters.erase(oldest);
  }
  SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!t || SDL_UpdateTexture(t, nullptr, pixels.argb.data(), pixels.width * 4) != 0) {
    if (t) SDL_DestroyTexture(t);
    WarnOnce("texture:" + picture.source->File(),
             "cannot draw picture \"" + picture.source->File() + "\": " + std::string(SDL_GetError()));
    return;
  }
  Raster r;
  // Ids are not reused, so a turned copy keyed by an evicted raster's id cannot be mistaken for
  // one of a newer raster.
  r.id = ++m_rasterIds;
  r.texture = {t, pixels.width, pixels.height};
  r.opaque = pixels.opaque;
  r.tiles = std::move(pixels.tiles);
  r.mode = r.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  r.lastUsed = m_frame;
  SDL_SetTextureBlendMode(t, r.mode);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  picture.rasters.emplace(size, r);
}

const SdlRenderer::Raster* SdlRenderer::ChooseRaster(Picture& picture, uint64_t size) {
  auto exact = picture.rasters.find(size);
  Raster* best = nullptr;
  if (exact != picture.rasters.end()) {
    best = &exact->second;
  } else {
    // A stand-in: a loop that skips unchanged frames must draw the next one, which can make the own size.
    if (picture.jobs.count(size) || HasRoom(picture, size)) ++m_version;
    // The smallest that is at least as large, else the largest.
    const double want = static_cast<double>(KeyWidth(size)) * KeyHeight(size);
    double bestArea = 0.0;
    bool bestCovers = false;
    for (auto& [key, r] : picture.rasters) {
      const double area = static_cast<double>(KeyWidth(key)) * KeyHeight(key);
      const bool covers = area >= want;
      if (!best || (covers && (!bestCovers || area < bestArea)) || (!covers && !bestCovers && area > bestArea)) {
        best = &r;
        bestArea = area;
        bestCovers = covers;
      }
    }
  }
  if (best) best->lastUsed = m_frame;
  return best;
}

void SdlRenderer::PrepareAhead(const std::vector<Node*>& roots) {
  for (Node* root : roots)
    if (root) AheadNode(*root, Affine2{}, false);
}

void SdlRenderer::KeepOnlyThisScene(const std::vector<Node*>& roots) {
  // The pictures of the scene before go before this one's are made, so two scenes never hold theirs at
  // once. Kept: the sizes this frame draws, and in a window those the new scene may show later.
  for (const Command& cmd : m_commands) {
    // This frame's stamp is the mark for keeping. Both this loop and the marking walk below set
    // it, and anything stamped earlier is destroyed.
    if (cmd.kind != Kind::Picture) continue;
    auto r = cmd.picture->rasters.find(cmd.size);
    if (r != cmd.picture->rasters.end()) r->second.lastUsed = m_frame;
  }
  if (m_options.prepareAhead)
    for (Node* root : roots)
      if (root) AheadNode(*root, Affine2{}, true);
  // Turned copies are made from a raster, so they follow it: a copy stays if its raster's id was
  // kept, even when it was not drawn in this frame.
  std::unordered_set<uint64_t> kept;
  for (auto& [file, p] : m_pictures) {
    for (auto r = p.rasters.begin(); r != p.rasters.end();) {
      if (r->second.lastUsed < m_frame) {
        if (r->second.texture.texture) SDL_DestroyTexture(r->second.texture.texture);
        r = p.rasters.erase(r);
      } else {
        kept.insert(r->second.id);
        ++r;
      }
    }
  }
  for (auto it = m_turned.begin(); it != m_turned.end();) {
    if (!kept.count(it->first.raster)) {
      // The pixel total must fall by exactly what was added when the copy was made, or the limit
      // on turned copies would drift.
      m_turnedPixels -= static_cast<size_t>(it->second.side) * static_cast<size_t>(it->second.side);
      SDL_DestroyTexture(it->second.texture);
      it = m_turned.erase(it);
    } else {
      ++it;
    }
  }
  // This frame's texts were laid out while listing it.
  for (auto it = m_textTextures.begin(); it != m_textTextures.end();) {
    if (it->second.lastUsed < m_frame) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = m_textTextures.erase(it);
    } else {
      ++it;
    }
  }
  ReleaseFreeMemory();
}

// Counts four bytes a pixel over all four caches, so a 1024 x 1024 texture is 4 MiB. Whatever the
// driver adds is not included.
size_t SdlRenderer::TextureBytes() const {
  size_t pixels = 0;
  for (const auto& [file, p] : m_pictures)
    for (const auto& [key, r] : p.rasters) pixels += static_cast<size_t>(r.texture.width) * static_cast<size_t>(r.texture.height);
  for (const auto& [key, t] : m_turned) pixels += static_cast<size_t>(t.side) * static_cast<size_t>(t.side);
  for (const auto& [key, t] : m_textTextures) pixels += static_cast<size_t>(t.texture.width) * static_cast<size_t>(t.texture.height);
  for (const auto& [sprite, t] : m_spriteTextures)
    pixels += static_cast<size_t>(t.texture.width) * static_cast<size_t>(t.texture.height);
  return pixels * 4;
}

// One walk serves two uses, so the sizes spared at a scene change are the very sizes that would be
// prepared. With markOnly it stamps rasters that exist; otherwise it queues jobs for the missing
// ones.
void SdlRenderer::AheadNode(const Node& node, const Affine2& parentWorld, bool markOnly) {
  if (node.IsDestroyPending()) return;
  const Affine2 world = parentWorld * node.LocalTransform();
  // Hidden, transparent and off-screen pictures too: whatever the scene may show later, in tree order.
  static const Clip kEverywhere{true, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  for (const auto& c : node.Components()) {
    const auto* image = dynamic_cast<const Image*>(c.get());
    if (!image || !image->GetSprite() || image->GetSprite()->pixels) continue;
    const Vec2 size = node.Size();
    if (!(std::fabs(size.x) > 0.0f) || !(std::fabs(size.y) > 0.0f)) continue;
    const SpriteRef& sprite = image->GetSprite();
    Vec2 min = node.RectMin(), max = min + size;
    // The same fitting as in ListImage, and the two must stay in step: a difference of one pixel
    // gives another size key, and the raster made ahead would never be the one drawn.
    if (image->PreserveAspect() && sprite->size.x > 0.0f && sprite->size.y > 0.0f) {
      const float aspect = sprite->size.x / sprite->size.y;
      const Vec2 pivot = node.Pivot();
      if (size.x / size.y > aspect) {
        const float w = size.y * aspect;
        min.x += (size.x - w) * pivot.x;
        max.x = min.x + w;
      } else {
        const float h = size.x / aspect;
        min.y += (size.y - h) * pivot.y;
        max.y = min.y + h;
      }
    }
    Placement place;
    // This clip is so wide that being off screen does not matter; what Place refuses here is in
    // practice a picture without a usable size.
    if (!Place(world, min, max, kEverywhere, place)) continue;
    Picture* p = PictureOf(sprite);
    if (!p || p->failed) continue;
    const uint64_t key = RasterSize(place);
    if (markOnly) {
      auto r = p->rasters.find(key);
      if (r != p->rasters.end()) r->second.lastUsed = m_frame;
      continue;
    }
    // Work ahead stops at the limit on sizes, so that it does not push out rasters the screen is
    // using.
    if (p->rasters.count(key) || p->jobs.count(key) || p->rasters.size() + p->jobs.size() >= kMaxSizesPerPicture) continue;
    auto job = m_preparer->Submit(p->source, KeyWidth(key), KeyHeight(key), false);
    p->jobs.emplace(key, job);
    m_inFlight.push_back(job);
  }
  for (const auto& child : node.Children()) AheadNode(*child, world, markOnly);
}

// r.mode mirrors the mode SDL holds for the texture and saves the call when nothing changes. A
// raster's blend mode therefore has to be changed through here, or the two part ways.
void SdlRenderer::SetBlend(Raster& r, bool blend) {
  const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (r.mode == mode) return;
  r.mode = mode;
  SDL_SetTextureBlendMode(r.texture.texture, mode);
}

void SdlRenderer::Record(const Op& op) {
  if (!m_recording) return;
  m_ops.push_back(op);
  // The clip is stored as position and size, and only when it is narrower than the screen;
  // otherwise the op keeps its default clip.
  if (m_appliedClip != ScreenClip())
    m_ops.back().clip = {m_appliedClip.x0, m_appliedClip.y0, m_appliedClip.x1 - m_appliedClip.x0, m_appliedClip.y1 - m_appliedClip.y0};
}

void SdlRenderer::Execute(const Command& cmd) {
  const Placement& p = cmd.place;
  const SDL_Color c = ToSdl(cmd.color, 1.0f);
  const Texture* texture = nullptr;
  Raster* raster = nullptr;
  if (cmd.kind == Kind::Picture) {
    // Only the const comes off: the raster belongs to this renderer, and the paths below have to
    // switch its blend mode.
    raster = const_cast<Raster*>(ChooseRaster(*cmd.picture, cmd.size));
    if (!raster) return;
    texture = &raster->texture;
  } else if (cmd.kind == Kind::Texture) {
    texture = cmd.texture;
  }
  ApplyClip(cmd.clip);
  if (!texture) {
    if (p.axisAligned) {
      Fill(p, cmd.color);
      return;
    }
    Geometry(cmd.world, cmd.min, cmd.max, cmd.color, nullptr);
    return;
  }
  // SDL's copy calls can turn and flip a rectangle but not shear it, so sheared pictures go out as
  // triangles, with the tint on their corners.
  if (!p.rectangular) {
    if (raster) SetBlend(*raster, true);
    Geometry(cmd.world, cmd.min, cmd.max, cmd.color, texture->texture);
    return;
  }
  SDL_SetTextureColorMod(texture->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture->texture, c.a);
  // Blending can be left out only when both the picture and its tint are fully opaque. An opaque
  // picture at alpha 254 still has to mix with what is below.
  if (raster) SetBlend(*raster, !raster->opaque || c.a != 255);
  const SDL_FRect dst{p.centre.x - p.lx * 0.5f, p.centre.y - p.ly * 0.5f, p.lx, p.ly};
  if (p.upright && !p.mirrored) {
    bool exact = Trunc(dst.w) == texture->width && Trunc(dst.h) == texture->height;
    // Text is laid out to its texture; within a pixel of it, it is copied 1:1 rather than stretched.
    if (!exact && cmd.snap && std::fabs(dst.w - static_cast<float>(texture->width)) <= 1.0f &&
        std::fabs(dst.h - static_cast<float>(texture->height)) <= 1.0f)
      exact = true;
    if (exact && raster && !raster->tiles.empty()) {
      CopyTiles(*raster, Trunc(dst.x), Trunc(dst.y), c);
      return;
    }
    CopyUpright(*texture, dst, cmd.clip, exact);
    return;
  }
  // The software renderer rotates through fresh surfaces on every call; small pictures (particles) are
  // turned once per size and angle step and then copied 1:1.
  if (m_software && raster && Trunc(dst.w) * Trunc(dst.h) <= kSmallTurnedPixels && TurnedCopy(*raster, p, c)) return;
  // SDL turns clockwise on a screen whose y runs down.
  const double angle = std::atan2(-p.ex.y, p.ex.x) * 180.0 / 3.14159265358979323846;
  // Tried after the small pictures: those accept rounded sizes and angles, while this path keeps
  // the exact look and so pays off only for a picture at rest. False falls through to a direct
  // turned copy.
  if (m_software && raster && StillTurnedCopy(*raster, p, dst, angle, c)) return;
  // A turned copy has uncovered corners, so it always blends.
  if (raster) SetBlend(*raster, true);
  // The turn brings local x into place, so what is left of any mirroring is a vertical flip. A
  // picture mirrored left to right has ex = (-100, 0) and ey = (0, 50): the angle is a half turn,
  // and with the vertical flip that equals a horizontal mirror.
  const SDL_RendererFlip flip = p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  SDL_RenderCopyExF(m_renderer, texture->texture, nullptr, &dst, angle, nullptr, flip);
  Op op;
  op.texture = texture->texture;
  op.dst = dst;
  op.angle = angle;
  op.flip = flip;
  op.color = c;
  op.blend = raster ? raster->mode : SDL_BLENDMODE_BLEND;
  Record(op);
}

// False only when the turned texture cannot be made, and the caller then draws directly. Nearby
// sizes and angles share one texture, which suits many small moving pictures.
bool SdlRenderer::TurnedCopy(Raster& raster, const Placement& p, SDL_Color c) {
  // Sizes in steps of kTurnedSizeStep pixels and angles in steps of kTurnedAngleStep degrees.
  auto step = [](float v) { return std::max(kTurnedSizeStep, static_cast<int>(std::lround(v / kTurnedSizeStep)) * kTurnedSizeStep); };
  const int w = step(p.lx), h = step(p.ly);
  const double degrees = std::atan2(-p.ex.y, p.ex.x) * 180.0 / 3.14159265358979323846;
  // Both ends of the range fold together: -180 and 180 give 180, and -10 gives 350, so one
  // direction never has two keys.
  int angle = static_cast<int>(std::lround(degrees / kTurnedAngleStep)) * kTurnedAngleStep % 360;
  if (angle < 0) angle += 360;
  TurnedKey key{raster.id, w, h, angle, p.mirrored};
  auto it = m_turned.find(key);
  if (it == m_turned.end()) {
    Turned made;
    // A square as wide as the diagonal holds the picture at any angle, with a pixel to spare on
    // each side: 30 x 40 has a diagonal of 50 and gets 52.
    made.side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h))) + 2;
    made.texture = MakeTurned(raster, made.side,
                              SDL_FRect{static_cast<float>((made.side - w) / 2), static_cast<float>((made.side - h) / 2),
                                        static_cast<float>(w), static_cast<float>(h)},
                              angle, p.mirrored);
    if (!made.texture) return false;
    m_turnedPixels += static_cast<size_t>(made.side) * static_cast<size_t>(made.side);
    it = m_turned.emplace(key, made).first;
    while (m_turnedPixels > kMaxTurnedPixels && m_turned.size() > 1) {
      auto oldest = std::min_element(m_turned.begin(), m_turned.end(),
                                     [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
      if (oldest == it) break;
      m_turnedPixels -= static_cast<size_t>(oldest->second.side) * static_cast<size_t>(oldest->second.side);
      SDL_DestroyTexture(oldest->second.texture);
      m_turned.erase(oldest);
    }
  }
  Turned& t = it->second;
  CopyTurned(t, {Trunc(p.centre.x) - t.side / 2, Trunc(p.centre.y) - t.side / 2, t.side, t.side}, c);
  return true;
}

// Draws the raster turned into a transparent texture of its own. It is drawn untinted, so one copy
// serves every colour; CopyTurned applies the tint later. This drawing is not recorded, as it does
// not go to the screen.
SDL_Texture* SdlRenderer::MakeTurned(Raster& raster, int side, const SDL_FRect& at, double angle, bool mirrored) {
  SDL_Texture* made = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
  if (!made) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
  // Tried before the raster's tint is reset below, so that on failure the caller's direct copy
  // still has the tint Execute gave it.
  if (SDL_SetRenderTarget(m_renderer, made) != 0) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
  SDL_RenderClear(m_renderer);
  SDL_SetTextureColorMod(raster.texture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(raster.texture.texture, 255);
  // Without blending, colour and alpha are written as they are. Blending onto the clear background
  // would multiply the colour by alpha here and again on screen, leaving dark soft edges.
  SetBlend(raster, false);
  SDL_RenderCopyExF(m_renderer, raster.texture.texture, nullptr, &at, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetRenderTarget(m_renderer, previous);
  // The screen's clip is set again for the next call.
  const Clip applied = m_appliedClip;
  // A clip that no command uses goes into the memory first; otherwise ApplyClip would take the
  // wanted clip as already set and skip the call.
  m_appliedClip = Clip{true, -1, -1, -1, -1};
  ApplyClip(applied);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

bool SdlRenderer::StillTurnedCopy(Raster& raster, const Placement& p, const SDL_FRect& dst, double angle, SDL_Color c) {
  const int w = Trunc(dst.w), h = Trunc(dst.h);
  // SDL truncates toward zero, which left of or above the screen is not the whole-pixel offset used here.
  if (w <= 0 || h <= 0 || dst.x < 0.0f || dst.y < 0.0f) return false;
  // The angle is kept in hundredths of a degree, so 30.25 becomes 3025. The last field keeps these
  // exact copies apart from the stepped ones of TurnedCopy, which share the map.
  TurnedKey key{raster.id, w, h, static_cast<int>(std::lround(angle * 100.0)), p.mirrored, true};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h))) + 2;
  const int ox = (side - w) / 2, oy = (side - h) / 2;
  auto it = m_turned.find(key);
  if (it == m_turned.end()) {
    // Turned once only when it was drawn just so in the frame before too: a spinning picture is not.
    const bool still = std::find(m_stillLast.begin(), m_stillLast.end(), key) != m_stillLast.end();
    // The first frame only notes the key and draws directly, and the second makes the copy that
    // later frames reuse. When the pixel limit would be passed nothing is evicted, and the picture
    // goes on being drawn directly.
    if (!still || m_turnedPixels + static_cast<size_t>(side) * static_cast<size_t>(side) > kMaxTurnedPixels) {
      m_stillSeen.push_back(key);
      return false;
    }
    Turned made;
    made.side = side;
    // Turned at the same whole-pixel size and offset as a direct copy, so the pixels are the same.
    const SDL_FRect at{static_cast<float>(ox) + (dst.x - std::floor(dst.x)), static_cast<float>(oy) + (dst.y - std::floor(dst.y)),
                       dst.w, dst.h};
    made.texture = MakeTurned(raster, side, at, angle, p.mirrored);
    if (!made.texture) return false;
    m_turnedPixels += static_cast<size_t>(side) * static_cast<size_t>(side);
    it = m_turned.emplace(key, made).first;
  }
  // Undoes the offset the picture has inside the square. With dst.x = 100.3 and a 30 x 40 picture,
  // side is 52 and ox is 11: the picture was turned at 11.3, and the square goes to 100 - 11 = 89,
  // which puts it back at 100.3.
  CopyTurned(it->second, {Trunc(dst.x) - ox, Trunc(dst.y) - oy, side, side}, c);
  return true;
}

void SdlRenderer::CopyTurned(Turned& t, const SDL_Rect& d, SDL_Color c) {
  t.lastUsed = m_frame;
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, c.a);
  SDL_RenderCopy(m_renderer, t.texture, nullptr, &d);
  Op op;
  op.texture = t.texture;
  op.dst = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)};
  op.color = c;
  Record(op);
}

void SdlRenderer::DropTurned() {
  for (auto& [key, t] : m_turned) SDL_DestroyTexture(t.texture);
  m_turned.clear();
  m_turnedPixels = 0;
}

// Only for 1:1 copies, since the same tile offsets serve as source and destination. Both counts
// round up: a width of 200 gives 4 columns, the last only 8 pixels wide.
void SdlRenderer::CopyTiles(Raster& raster, int x, int y, SDL_Color c) {
  constexpr int kTile = RasterPixels::kTile;
  const int w = raster.texture.width, h = raster.texture.height;
  const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
  const Clip& clip = m_appliedClip;
  for (int ty = 0; ty < rows; ++ty) {
    const int y0 = ty * kTile, th = std::min(kTile, h - y0);
    // Rows outside the clip cost nothing to skip here.
    if (y + y0 >= clip.y1 || y + y0 + th <= clip.y0) continue;
    const uint8_t* row = raster.tiles.data() + static_cast<size_t>(ty) * static_cast<size_t>(cols);
    for (int tx = 0; tx < cols;) {
      const uint8_t kind = row[tx];
      // Neighbours of one kind are joined into a single copy: three solid tiles, a clear one and a
      // mixed one take two copies, the first 192 pixels wide.
      int end = tx + 1;
      while (end < cols && row[end] == kind) ++end;
      if (kind != RasterPixels::kClear) {
        const int x0 = tx * kTile, tw = std::min(end * kTile, w) - x0;
        // A solid tile can skip blending even in a picture that is clear elsewhere, but only under
        // a full alpha.
        SetBlend(raster, kind == RasterPixels::kMixed || c.a != 255);
        const SDL_Rect src{x0, y0, tw, th};
        const SDL_Rect d{x + x0, y + y0, tw, th};
        SDL_RenderCopy(m_renderer, raster.texture.texture, &src, &d);
        Op op;
        op.texture = raster.texture.texture;
        op.src = src;
        op.dst = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)};
        op.color = c;
        op.blend = raster.mode;
        Record(op);
      }
      tx = end;
    }
  }
}

void SdlRenderer::CopyUpright(const Texture& t, const SDL_FRect& dst, const Clip& clip, bool exact) {
  Op op;
  if (m_recording) {
    op.texture = t.texture;
    SDL_GetTextureBlendMode(t.texture, &op.blend);
    SDL_GetTextureColorMod(t.texture, &op.color.r, &op.color.g, &op.color.b);
    SDL_GetTextureAlphaMod(t.texture, &op.color.a);
  }
  if (exact) {
    // Uses the texture's own size and not that of dst, because snapped text may differ from it by
    // up to a pixel and would otherwise be resampled.
    const SDL_Rect d{Trunc(dst.x), Trunc(dst.y), t.width, t.height};
    SDL_RenderCopy(m_renderer, t.texture, nullptr, &d);
    op.dst = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w), static_cast<float>(d.h)};
    Record(op);
    return;
  }
  // A stretched copy is cut to what shows, so that nothing outside the screen or mask is scaled.
  const float vx0 = std::max(dst.x, static_cast<float>(clip.x0));
  const float vy0 = std::max(dst.y, static_cast<float>(clip.y0));
  const float vx1 = std::min(dst.x + dst.w, static_cast<float>(clip.x1));
  const float vy1 = std::min(dst.y + dst.h, static_cast<float>(clip.y1));
  if (vx0 <= dst.x && vy0 <= dst.y && vx1 >= dst.x + dst.w && vy1 >= dst.y + dst.h) {
    SDL_RenderCopyF(m_renderer, t.texture, nullptr, &dst);
    op.dst = dst;
    Record(op);
    return;
  }
  if (vx1 <= vx0 || vy1 <= vy0) return;
  const float kx = static_cast<float>(t.width) / dst.w;
  const float ky = static_cast<float>(t.height) / dst.h;
  // The cut is widened outward to whole source pixels and the target is worked out back from it,
  // so the scale does not change. A texture 100 wide drawn 400 wide at x = -150 starts at 150 *
  // 0.25 = 37.5, so it is cut at 37 and drawn from -150 + 148 = -2. The clip hides the excess.
  const int sx0 = std::clamp(static_cast<int>(std::floor((vx0 - dst.x) * kx)), 0, t.width);
  const int sy0 = std::clamp(static_cast<int>(std::floor((vy0 - dst.y) * ky)), 0, t.height);
  const int sx1 = std::clamp(static_cast<int>(std::ceil((vx1 - dst.x) * kx)), 0, t.width);
  const int sy1 = std::clamp(static_cast<int>(std::ceil((vy1 - dst.y) * ky)), 0, t.height);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
  const SDL_FRect part{dst.x + static_cast<float>(sx0) / kx, dst.y + static_cast<float>(sy0) / ky,
                       static_cast<float>(src.w) / kx, static_cast<float>(src.h) / ky};
  SDL_RenderCopyF(m_renderer, t.texture, &src, &part);
  op.src = src;
  op.dst = part;
  Record(op);
}

void SdlRenderer::Fill(const Placement& p, Color color) {
  const SDL_Color c = ToSdl(color, 1.0f);
  // At a quarter turn the local width runs up the screen, so the two lengths change places: 60 x
  // 20 fills a box 20 wide and 60 high. Valid only for axis-aligned placements, which Execute
  // makes sure of.
  const bool turned = std::fabs(p.ex.x) <= 1e-5f * p.lx;
  const float w = turned ? p.ly : p.lx, hh = turned ? p.lx : p.ly;
  const SDL_FRect box{p.centre.x - w * 0.5f, p.centre.y - hh * 0.5f, w, hh};
  // An opaque fill replaces what is below: the same pixels without the blending arithmetic.
  const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_SetRenderDrawBlendMode(m_renderer, mode);
  SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(m_renderer, &box);
  Op op;
  op.dst = box;
  op.color = c;
  op.blend = mode;
  Record(op);
}

// Draws the quad as two triangles that share the diagonal from corner 0 to corner 2, which works
// for any shape the transform gives.
void SdlRenderer::Geometry(const Affine2& world, Vec2 min, Vec2 max, Color color, SDL_Texture* texture) {
  const SDL_Color c = ToSdl(color, 1.0f);
  const float h = static_cast<float>(m_height);
  const Vec2 local[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  // Texture rows run from the top, so the lower corners take v = 1.
  static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = world.Apply(local[i]);
    v[i].position = {p.x, h - p.y};
    v[i].color = c;
    v[i].tex_coord = kUv[i];
  }
  if (texture) {
    // The vertices carry the colour and alpha, so the texture's own tint is set to neutral; one
    // left from an earlier copy would be multiplied in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  } else {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_renderer, texture, v, 4, kIndices, 6);
  Op op;
  op.texture = texture;
  op.color = c;
  op.geometry = true;
  Record(op);
}

// The surface stays the caller's to free. On failure the returned texture is null, which callers
// must check.
SdlRenderer::Texture SdlRenderer::MakeTexture(SDL_Surface* surface) {
  Texture t;
  t.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
  if (!t.texture) return t;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  t.width = surface->w;
  t.height = surface->h;
  return t;
}

// Entries go by the sprite's address, and the weak reference proves that it is still the same
// sprite. A failed upload is stored as well, so a bad sprite costs one attempt and not one in each
// frame.
const SdlRenderer::Texture* SdlRenderer::RuntimeSpriteTexture(const SpriteRef& sprite) {
  auto it = m_spriteTextures.find(sprite.get());
  if (it != m_spriteTextures.end()) {
    if (it->second.sprite.lock() == sprite) return it->second.texture.texture ? &it->second.texture : nullptr;
    // The address now belongs to another sprite.
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    m_spriteTextures.erase(it);
  }
  SpriteTexture entry;
  entry.sprite = sprite;
  const PixelImage& px = *sprite->pixels;
  // SDL reads width * height * 4 bytes from the buffer without knowing its length, so the size
  // must match exactly: 16 x 16 needs 1024 bytes.
  const bool sane = px.width > 0 && px.height > 0 && px.width <= 16384 && px.height <= 16384 &&
                    px.rgba.size() == static_cast<size_t>(px.width) * static_cast<size_t>(px.height) * 4;
  if (sane) {
    // The surface only borrows the sprite's pixels, and the texture made from it has its own copy,
    // so the surface is freed at once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.rgba.data()), px.width, px.height, 32,
                                                        px.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
      entry.texture = MakeTexture(s);
      SDL_FreeSurface(s);
    }
  }
  if (!entry.texture.texture)
    WarnOnce("sprite:" + sprite->name, "cannot draw picture \"" + sprite->name + "\": " +
                                           (sane ? std::string(SDL_GetError()) : std::string("bad pixel data")));
  auto& stored = m_spriteTextures[sprite.get()] = std::move(entry);
  return stored.texture.texture ? &stored.texture : nullptr;
}

std::string SdlRenderer::FontFileOf(const TextLabel& label) {
  const std::string& font = label.Font();
  if (font.empty()) return label.Bold() ? kDefaultBoldFont : kDefaultFont;
  auto it = m_fontFiles.find(font);
  if (it != m_fontFiles.end()) return it->second;
  // A named font is a content file ("fonts/Round" -> content/fonts/Round.ttf).
  std::string file;
  if (Runtime* rt = Runtime::Current()) {
    // A name that already has an extension is tried as it stands, then with .ttf and last with
    // .otf added. Without a current Runtime nothing can be looked up, and the default font is
    // used.
    if (EndsWith(font, ".ttf") || EndsWith(font, ".otf")) file = rt->GetResources().FileOf(font);
    if (file.empty()) file = rt->GetResources().FileOf(font + ".ttf");
    if (file.empty()) file = rt->GetResources().FileOf(font + ".otf");
  }
  if (file.empty()) {
    WarnOnce("font:" + font, "font \"" + font + "\" not found, using the default font");
    file = label.Bold() ? kDefaultBoldFont : kDefaultFont;
  }
  m_fontFiles[font] = file;
  return file;
}

// One font object serves all sizes of a file, so the 16 given here is only a start: TextTextureOf
// sets the size before each layout. A font that does not open is stored as null and not tried
// again.
TTF_Font* SdlRenderer::FontOf(const std::string& file) {
  auto it = m_fonts.find(file);
  if (it != m_fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
  if (!font) WarnOnce("fontfile:" + file, "cannot open font \"" + file + "\": " + TTF_GetError());
  m_fonts[file] = font;
  return font;
}

const SdlRenderer::Texture* SdlRenderer::TextTextureOf(const std::string& fontFile, int pixels, int wrap, int align,
                                                      const std::string& text) {
  // The key holds everything that shapes the texture, and not the colour, which is applied when
  // drawing. Separators keep the fields apart, so 1 and 23 do not read like 12 and 3. The text
  // comes last, so nothing inside it can shift another field. The buffer is reused to spare an
  // allocation for each label and frame.
  std::string& key = m_keyBuffer;
  key.clear();
  key.append(fontFile).push_back('\x1f');
  key.append(std::to_string(pixels)).push_back('\x1f');
  key.append(std::to_string(wrap)).push_back('\x1f');
  key.push_back(static_cast<char>('0' + align));
  key.push_back('\x1f');
  key.append(text);
  auto it = m_textTextures.find(key);
  if (it != m_textTextures.end()) {
    it->second.lastUsed = m_frame;
    return it->second.texture.texture ? &it->second.texture : nullptr;
  }
  TTF_Font* font = FontOf(fontFile);
  if (!font) return nullptr;
  TextTexture entry;
  entry.lastUsed = m_frame;
  TTF_SetFontSize(font, pixels);
  TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                             : TTF_WRAPPED_ALIGN_RIGHT);
  // White glyphs, tinted by the vertex colour, so colour and alpha changes reuse the texture.
  if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrap))) {
    entry.texture = MakeTexture(s);
    SDL_FreeSurface(s);
  }
  if (!entry.texture.texture) WarnOnce("text:" + std::string(SDL_GetError()), std::string("cannot draw text: ") + SDL_GetError());
  // An empty result is kept too and stamped on each lookup, so a text that cannot be drawn is not
  // laid out again in every frame.
  auto& stored = m_textTextures[key] = entry;
  return stored.texture.texture ? &stored.texture : nullptr;
}

void SdlRenderer::SweepCaches() {
  // Sweeps in one frame out of 30, so an idle entry can outlive its limit by up to 29 frames.
  if (m_frame % 30 != 0) return;
  for (auto it = m_textTextures.begin(); it != m_textTextures.end();) {
    if (m_frame - it->second.lastUsed > kTextIdleFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = m_textTextures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_turned.begin(); it != m_turned.end();) {
    if (m_frame - it->second.lastUsed > kTurnedIdleFrames) {
      m_turnedPixels -= static_cast<size_t>(it->second.side) * static_cast<size_t>(it->second.side);
      SDL_DestroyTexture(it->second.texture);
      it = m_turned.erase(it);
    } else {
      ++it;
    }
  }
  // Pictures are kept for the scene that draws them: once a new scene has settled, sizes it has not drawn
  // go, and so do pictures left with nothing.
  if (m_frame > m_sceneFrame + 60) {
    // A scene begun at frame 100 is first swept at 180, the first multiple of 30 past 160.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
      Picture& p = it->second;
      for (auto r = p.rasters.begin(); r != p.rasters.end();) {
        if (r->second.lastUsed < m_sceneFrame) {
          if (r->second.texture.texture) SDL_DestroyTexture(r->second.texture.texture);
          r = p.rasters.erase(r);
        } else {
          ++r;
        }
      }
      // A picture with jobs under way must stay, since TakeFinished looks up their results by
      // file. A failed one stays as a reminder not to read its file again.
      if (p.rasters.empty() && p.jobs.empty() && !p.failed && p.askedFrame < m_sceneFrame) it = m_pictures.erase(it);
      else ++it;
    }
  }
  for (auto it = m_spriteTextures.begin(); it != m_spriteTextures.end();) {
    if (it->second.sprite.expired()) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = m_spriteTextures.erase(it);
    } else {
      ++it;
    }
  }
}

// Reads the frame back from the renderer, so it needs a finished Draw. Once presented, the back
// buffer can be relied on only where the renderer is known to keep its frame; elsewhere the call
// gives nothing.
std::optional<RgbImage> SdlRenderer::Capture() {
  if (!m_renderer || !m_drawn || m_width <= 0 || m_height <= 0) return std::nullopt;
  if (m_presented && !m_keepsFrame) {
    WarnOnce("capture-after-present", "screen capture after the frame was presented: nothing captured");
    return std::nullopt;
  }
  RgbImage image;
  image.width = m_width;
  image.height = m_height;
  // Three bytes a pixel with no padding between rows, matching the row length passed to SDL below:
  // 1280 x 720 takes 2764800 bytes.
  image.rgb.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
  ApplyClip(ScreenClip());
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), m_width * 3) != 0) {
    WriteLog(nullptr, LogLevel::Warning, std::string("screen capture failed: ") + SDL_GetError());
    return std::nullopt;
  }
  return image;
}

}  // namespace platform::sdl
