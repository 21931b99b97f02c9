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

Uint8 ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c, float alpha) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)}; }

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool keepsFrame) : m_renderer(renderer), m_keepsFrame(keepsFrame) {
  m_ttf = TTF_Init() == 0;
  if (!m_ttf) WriteLog(nullptr, LogLevel::Warning, std::string("text drawing unavailable: ") + TTF_GetError());
}

SdlRenderer::~SdlRenderer() {
  if (m_onDestroy) m_onDestroy();
  Detach();
  if (m_ttf) TTF_Quit();
}

void SdlRenderer::DropTextures() {
  for (auto& [file, t] : m_fileTextures)
    if (t && t->texture) SDL_DestroyTexture(t->texture);
  m_fileTextures.clear();
  for (auto& [sprite, t] : m_spriteTextures)
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  m_spriteTextures.clear();
  ReleaseText();
}

void SdlRenderer::ReleaseText() {
  for (auto& [key, t] : m_textTextures)
    if (t.texture.texture) SDL_DestroyTexture(t.texture.texture);
  m_textTextures.clear();
}

void SdlRenderer::Detach() {
  DropTextures();
  for (auto& [file, font] : m_fonts)
    if (font) TTF_CloseFont(font);
  m_fonts.clear();
  m_renderer = nullptr;
}

void SdlRenderer::WarnOnce(const std::string& key, const std::string& text) {
  if (m_warned.insert(key).second) WriteLog(nullptr, LogLevel::Warning, text);
}

void SdlRenderer::Draw(const std::vector<Node*>& roots) {
  if (!m_renderer) return;
  ++m_frame;
  if (SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height) != 0) return;
  SDL_RenderSetClipRect(m_renderer, nullptr);
  m_appliedClip = Clip{};
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, ToByte(m_clear.r), ToByte(m_clear.g), ToByte(m_clear.b), 255);
  SDL_RenderClear(m_renderer);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  for (Node* root : roots)
    if (root) DrawNode(*root, Affine2{}, 1.0f, Clip{});
  ApplyClip(Clip{});
  m_drawn = true;
  m_presented = false;
  SweepCaches();
}

void SdlRenderer::DrawNode(const Node& node, const Affine2& parentWorld, float alpha, const Clip& clip) {
  if (!node.ActiveSelf() || node.IsDestroyPending()) return;
  bool masked = false;
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* group = dynamic_cast<const AlphaGroup*>(c.get())) {
      alpha *= std::isnan(group->Alpha()) ? 0.0f : std::clamp(group->Alpha(), 0.0f, 1.0f);
    } else if (dynamic_cast<const RectMask*>(c.get())) {
      masked = true;
    }
  }
  // Nothing below a fully transparent group can show.
  if (ToByte(alpha) == 0) return;
  const Affine2 world = parentWorld * node.LocalTransform();
  ApplyClip(clip);
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      DrawImage(*image, node, world, alpha);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
      DrawText(*label, node, world, alpha);
    }
  }
  if (node.ChildCount() == 0) return;
  Clip inner = clip;
  if (masked) {
    const Clip own = ClipOf(node, world);
    if (!inner.active) {
      inner = own;
    } else {
      inner.x0 = std::max(inner.x0, own.x0);
      inner.y0 = std::max(inner.y0, own.y0);
      inner.x1 = std::min(inner.x1, own.x1);
      inner.y1 = std::min(inner.y1, own.y1);
    }
    // An empty clip rectangle would switch clipping off in SDL, so a fully masked subtree is skipped.
    if (inner.Empty()) return;
  }
  for (const auto& child : node.Children()) DrawNode(*child, world, alpha, inner);
}

SdlRenderer::Clip SdlRenderer::ClipOf(const Node& node, const Affine2& world) const {
  const Vec2 min = node.RectMin();
  const Vec2 max = min + node.Size();
  const Vec2 corners[4] = {world.Apply(min), world.Apply({max.x, min.y}), world.Apply(max), world.Apply({min.x, max.y})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e7f, 1e7f))); };
  Clip c;
  c.active = true;
  c.x0 = px(x0);
  c.x1 = px(x1);
  c.y0 = px(static_cast<float>(m_height) - y1);
  c.y1 = px(static_cast<float>(m_height) - y0);
  return c;
}

void SdlRenderer::ApplyClip(const Clip& clip) {
  if (clip == m_appliedClip) return;
  m_appliedClip = clip;
  if (!clip.active) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderer::DrawQuad(const Affine2& world, Vec2 min, Vec2 max, Color color, SDL_Texture* texture) {
  const SDL_Color c = ToSdl(color, 1.0f);
  const float h = static_cast<float>(m_height);
  const Vec2 ex = world.ApplyVector({max.x - min.x, 0});
  const Vec2 ey = world.ApplyVector({0, max.y - min.y});
  const float lx = ex.Length(), ly = ey.Length();
  if (!(lx > 0.0f) || !(ly > 0.0f) || !std::isfinite(lx) || !std::isfinite(ly)) return;
  // Rectangles that stay rectangles (rotation, scale, mirroring; no shear) take SDL's copy and fill paths:
  // they sample every texel on every renderer, which the software geometry path does not.
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) <= 1e-4f * lx * ly) {
    const Vec2 centre = world.Apply((min + max) * 0.5f);
    const SDL_FRect dst{centre.x - lx * 0.5f, h - centre.y - ly * 0.5f, lx, ly};
    const bool upright = std::fabs(ex.y) <= 1e-5f * lx && ex.x > 0.0f;
    // Local +y against the counter-clockwise normal of local +x means a mirrored picture.
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0.0f;
    if (texture) {
      SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture, c.a);
      if (upright && !mirrored) {
        SDL_RenderCopyF(m_renderer, texture, nullptr, &dst);
      } else {
        // SDL turns clockwise on a screen whose y runs down.
        const double angle = std::atan2(-ex.y, ex.x) * 180.0 / 3.14159265358979323846;
        SDL_RenderCopyExF(m_renderer, texture, nullptr, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      }
      return;
    }
    const bool axisAligned = std::fabs(ex.y) <= 1e-5f * lx || std::fabs(ex.x) <= 1e-5f * lx;
    if (axisAligned) {
      const bool turned = std::fabs(ex.x) <= 1e-5f * lx;
      const float w = turned ? ly : lx, hh = turned ? lx : ly;
      const SDL_FRect box{centre.x - w * 0.5f, h - centre.y - hh * 0.5f, w, hh};
      SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(m_renderer, &box);
      return;
    }
  }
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
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_renderer, texture, v, 4, kIndices, 6);
}

void SdlRenderer::DrawImage(const Image& image, const Node& node, const Affine2& world, float alpha) {
  Color color = image.GetColor();
  color.a *= alpha;
  if (ToByte(color.a) == 0) return;
  const Vec2 size = node.Size();
  if (!(std::fabs(size.x) > 0.0f) || !(std::fabs(size.y) > 0.0f)) return;
  Vec2 min = node.RectMin();
  Vec2 max = min + size;
  const SpriteRef& sprite = image.GetSprite();
  const Texture* texture = nullptr;
  if (sprite) {
    texture = PictureTexture(sprite);
    // A picture that cannot be loaded is left out (the warning was logged once).
    if (!texture) return;
    if (image.PreserveAspect() && texture->width > 0 && texture->height > 0) {
      const float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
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
  }
  DrawQuad(world, min, max, color, texture ? texture->texture : nullptr);
}

void SdlRenderer::DrawText(const TextLabel& label, const Node& node, const Affine2& world, float alpha) {
  if (label.Text().empty() || !m_ttf) return;
  Color color = label.GetColor();
  color.a *= alpha;
  if (ToByte(color.a) == 0) return;
  const float fontSize = label.FontSize();
  const float scale = std::fabs(world.ScaleFactors().y);
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize * scale)) return;
  const float wanted = fontSize * scale;
  if (wanted < 1.0f) return;
  const int pixels = std::min(static_cast<int>(std::lround(wanted)), kMaxFontPixels);
  // Texture pixels per local unit.
  const float k = static_cast<float>(pixels) / fontSize;
  const Vec2 size = node.Size();
  const int wrap = size.x > 0.0f ? std::max(1, static_cast<int>(std::lround(std::min(size.x * k, 1e6f)))) : 0;
  const int align = static_cast<int>(label.Alignment());
  const int horizontal = align % 3;
  const int vertical = align / 3;
  const Texture* t = TextTextureOf(FontFileOf(label), pixels, wrap, horizontal, label.Text());
  if (!t) return;
  const Vec2 rmin = node.RectMin();
  const Vec2 rmax = rmin + size;
  const float w = static_cast<float>(t->width) / k;
  const float h = static_cast<float>(t->height) / k;
  const float x0 = horizontal == 0 ? rmin.x : horizontal == 1 ? rmin.x + (size.x - w) * 0.5f : rmax.x - w;
  const float y0 = vertical == 0 ? rmax.y - h : vertical == 1 ? rmin.y + (size.y - h) * 0.5f : rmin.y;
  DrawQuad(world, {x0, y0}, {x0 + w, y0 + h}, color, t->texture);
}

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

const SdlRenderer::Texture* SdlRenderer::PictureTexture(const SpriteRef& sprite) {
  if (sprite->pixels) {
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
    const bool sane = px.width > 0 && px.height > 0 && px.width <= 16384 && px.height <= 16384 &&
                      px.rgba.size() == static_cast<size_t>(px.width) * static_cast<size_t>(px.height) * 4;
    if (sane) {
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
  if (sprite->file.empty()) {
    WarnOnce("sprite:" + sprite->name, "cannot draw picture \"" + sprite->name + "\": it has no file");
    return nullptr;
  }
  auto it = m_fileTextures.find(sprite->file);
  if (it != m_fileTextures.end()) return it->second ? &*it->second : nullptr;
  std::optional<Texture> loaded;
  if (SDL_Surface* s = IMG_Load(sprite->file.c_str())) {
    Texture t = MakeTexture(s);
    SDL_FreeSurface(s);
    if (t.texture) loaded = t;
  }
  if (!loaded) WarnOnce("file:" + sprite->file, "cannot load picture \"" + sprite->file + "\": " + IMG_GetError());
  auto& stored = m_fileTextures[sprite->file] = loaded;
  return stored ? &*stored : nullptr;
}

std::string SdlRenderer::FontFileOf(const TextLabel& label) {
  const std::string& font = label.Font();
  if (font.empty()) return label.Bold() ? kDefaultBoldFont : kDefaultFont;
  auto it = m_fontFiles.find(font);
  if (it != m_fontFiles.end()) return it->second;
  // A named font is a content file ("fonts/Round" -> content/fonts/Round.ttf).
  std::string file;
  if (Runtime* rt = Runtime::Current()) {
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
  auto& stored = m_textTextures[key] = entry;
  return stored.texture.texture ? &stored.texture : nullptr;
}

void SdlRenderer::SweepCaches() {
  if (m_frame % 30 != 0) return;
  for (auto it = m_textTextures.begin(); it != m_textTextures.end();) {
    if (m_frame - it->second.lastUsed > kTextIdleFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = m_textTextures.erase(it);
    } else {
      ++it;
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

std::optional<RgbImage> SdlRenderer::Capture() {
  if (!m_renderer || !m_drawn || m_width <= 0 || m_height <= 0) return std::nullopt;
  if (m_presented && !m_keepsFrame) {
    WarnOnce("capture-after-present", "screen capture after the frame was presented: nothing captured");
    return std::nullopt;
  }
  RgbImage image;
  image.width = m_width;
  image.height = m_height;
  image.rgb.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
  ApplyClip(Clip{});
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), m_width * 3) != 0) {
    WriteLog(nullptr, LogLevel::Warning, std::string("screen capture failed: ") + SDL_GetError());
    return std::nullopt;
  }
  return image;
}

}  // namespace platform::sdl
