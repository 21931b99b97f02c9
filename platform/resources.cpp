/*
 * Turns content paths into shared templates, pictures and clips, and reads picture sizes and clip
 * durations straight from the file bytes. A request is first reduced to a clean path, which is
 * also the cache key; then an extension is tried, the bytes are read and a header parser picks out
 * the one figure needed. The parsers pick the format by the leading bytes, not by the extension.
 * Folder loads go through the single loads and so share their caches. Templates are built by
 * SceneBuilder, with a separate map tracking builds that are running or have failed.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/runtime.h"
#include "platform/scene_file.h"

namespace platform {

namespace {

// Tried in this order, so where both a .png and an .svg exist under one name the .png is used. The
// comparison is case-sensitive.
const std::vector<std::string> kPictureExtensions = {".png", ".jpg", ".jpeg", ".svg"};
const std::vector<std::string> kClipExtensions = {".wav", ".ogg"};

// The path with empty and "." segments dropped, or nothing when it could reach outside the content folder
// (absolute, "..", a drive or a backslash separator, NUL).
std::optional<std::string> CleanPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::nullopt;
  for (char c : path) {
    // Any colon is refused, not just one after a drive letter.
    if (c == '\0' || c == '\\' || c == ':') return std::nullopt;
  }
  std::string out;
  size_t start = 0;
  // The bound is inclusive because a path ending in '/' leaves start equal to the size, which
  // yields one last empty segment. After the final segment start is size + 1 and the loop ends.
  // For example, "a//./b/" becomes "a/b".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Refused even where it would stay inside, as in "a/../b", so no segment ever has to be taken
    // back.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out.push_back('/');
      out.append(part);
    }
    start = end + 1;
  }
  // A path such as "." or "./" has no segments left and names nothing.
  if (out.empty()) return std::nullopt;
  return out;
}

std::string LastSegment(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- little readers over a file ------------------------------------------------------------------------

// Bounds-checked reads over the bytes of a file.
class ByteFile {
 public:
  // Holds a view only, so the bytes must outlive the reader.
  explicit ByteFile(std::string_view bytes) : m_bytes(bytes) {}
  bool Ok() const { return true; }
  uint64_t Size() const { return m_bytes.size(); }
  // Exactly `count` bytes at `offset`, or false.
  bool Read(uint64_t offset, void* out, size_t count) {
    // The count is compared with what remains after the offset. Adding offset and count instead
    // could wrap around for a huge offset and let the read through.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset) return false;
    std::memcpy(out, m_bytes.data() + offset, count);
    return true;
  }

 private:
  std::string_view m_bytes;
};

uint32_t BigU16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The bytes 00 00 01 02 give 258 here and 33619968 in LittleU32.
uint32_t BigU32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t LittleU16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t LittleU32(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }
uint64_t LittleU64(const uint8_t* p) { return uint64_t{LittleU32(p)} | (uint64_t{LittleU32(p + 4)} << 32); }

std::optional<Vec2> PngSize(ByteFile& f) {
  uint8_t h[24];
  // The first chunk follows the 8-byte signature: 4 bytes of length, then the type at offset 12,
  // then width at 16 and height at 20, both big-endian. PictureSize has already checked the
  // signature.
  if (!f.Read(0, h, sizeof h) || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint32_t w = BigU32(h + 16);
  const uint32_t ht = BigU32(h + 20);
  // PNG limits both sides to 2^31 - 1 and does not allow zero.
  if (w == 0 || ht == 0 || w > 0x7fffffffu || ht > 0x7fffffffu) return std::nullopt;
  return Vec2(static_cast<float>(w), static_cast<float>(ht));
}

// Walks the marker segments from just after the two-byte start marker until a frame header gives
// the size. Metadata segments are stepped over by their length, so an embedded thumbnail inside
// one is not mistaken for the picture.
std::optional<Vec2> JpegSize(ByteFile& f) {
  uint64_t pos = 2;
  for (;;) {
    uint8_t b = 0;
    if (!f.Read(pos, &b, 1) || b != 0xff) return std::nullopt;
    // Any number of fill bytes may precede a marker.
    while (b == 0xff) {
      if (!f.Read(++pos, &b, 1)) return std::nullopt;
    }
    const uint8_t marker = b;
    ++pos;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length field
    if (marker == 0xd9 || marker == 0xda) return std::nullopt;           // end of image or scan before a frame
    uint8_t len[2];
    if (!f.Read(pos, len, 2)) return std::nullopt;
    const uint32_t length = BigU16(len);
    // The length counts its own two bytes, so a smaller value is malformed, and zero would leave
    // pos standing on the length field.
    if (length < 2) return std::nullopt;
    // The range 0xc0 to 0xcf holds the frame headers except for three: 0xc4 defines Huffman
    // tables, 0xc8 is reserved and 0xcc sets arithmetic coding.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // Read from the length field on: two bytes of length, one of sample precision, then height
      // before width.
      uint8_t sof[7];
      if (length < 7 || !f.Read(pos, sof, sizeof sof)) return std::nullopt;
      const uint32_t height = BigU16(sof + 3);
      const uint32_t width = BigU16(sof + 5);
      if (width == 0 || height == 0) return std::nullopt;
      return Vec2(static_cast<float>(width), static_cast<float>(height));
    }
    // pos still points at the length field, and the length includes that field, so this lands on
    // the next marker.
    pos += length;
  }
}

// --- SVG root element ----------------------------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length in pixels: a plain number or one with an absolute unit (96 pixels an inch); percentages and
// font-relative units have no size of their own.
std::optional<float> SvgLength(std::string_view v) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  const std::string s(v);
  char* end = nullptr;
  const double number = std::strtod(s.c_str(), &end);
  // Nothing was parsed as a number, as for "auto" or an empty value.
  if (end == s.c_str()) return std::nullopt;
  const std::string unit(end);
  double scale = 0.0;
  // Whatever follows the number must be exactly a known unit. "12pt" gives 12 * 96 / 72 = 16
  // pixels, while "50%" and "2em" give nothing, which lets SvgSize fall back to the view box.
  if (unit.empty() || unit == "px") scale = 1.0;
  else if (unit == "pt") scale = 96.0 / 72.0;
  else if (unit == "pc") scale = 16.0;
  else if (unit == "in") scale = 96.0;
  else if (unit == "cm") scale = 96.0 / 2.54;
  else if (unit == "mm") scale = 96.0 / 25.4;
  else return std::nullopt;
  const double px = number * scale;
  // Also rejects the "inf" and "nan" spellings that strtod accepts.
  if (!std::isfinite(px) || px <= 0.0 || px > 1e7) return std::nullopt;
  return static_cast<float>(px);
}

// The attributes of the first element that is not a declaration, comment or doctype, if it is <svg>.
std::optional<std::vector<std::pair<std::string, std::string>>> SvgRootAttributes(const std::string& text) {
  size_t pos = 0;
  for (;;) {
    pos = text.find('<', pos);
    if (pos == std::string::npos) return std::nullopt;
    // Must be tested before the general "<!" case: a comment may contain '>' and ends only at
    // "-->".
    if (text.compare(pos, 4, "<!--") == 0) {
      pos = text.find("-->", pos + 4);
      if (pos == std::string::npos) return std::nullopt;
      pos += 3;
    } else if (text.compare(pos, 2, "<?") == 0 || text.compare(pos, 2, "<!") == 0) {
      pos = text.find('>', pos + 2);
      if (pos == std::string::npos) return std::nullopt;
      ++pos;
    } else {
      break;
    }
  }
  ++pos;
  const size_t nameStart = pos;
  while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '>' && text[pos] != '/') ++pos;
  const std::string name = text.substr(nameStart, pos - nameStart);
  // Accepts a namespace prefix, as in "x:svg"; the size test refuses an empty prefix.
  if (name != "svg" && !(name.size() > 4 && name.compare(name.size() - 4, 4, ":svg") == 0)) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> attrs;
  for (;;) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    // The text ended inside the tag, so the attributes read so far are dropped rather than
    // returned as a partial list.
    if (pos >= text.size()) return std::nullopt;
    // Stops at the end of the opening tag, whether or not the element closes itself.
    if (text[pos] == '>' || text[pos] == '/') return attrs;
    const size_t keyStart = pos;
    while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '=' && text[pos] != '>') ++pos;
    const std::string key = text.substr(keyStart, pos - keyStart);
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '=') return std::nullopt;
    ++pos;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) return std::nullopt;
    // The value runs to the same kind of quote that opened it, so the other kind may appear
    // inside. Values are returned as written, with entities not decoded.
    const char quote = text[pos++];
    const size_t close = text.find(quote, pos);
    if (close == std::string::npos) return std::nullopt;
    attrs.emplace_back(key, text.substr(pos, close - pos));
    pos = close + 1;
  }
}

// Prefers the explicit width and height, then one of them with the view box, then the view box
// alone. A width or height without a usable pixel length counts as not given, and one side without
// a view box is not enough.
std::optional<Vec2> SvgSize(ByteFile& f) {
  // A picture's root element sits near the top; a huge file is not a picture we ship.
  if (!f.Ok() || f.Size() == 0 || f.Size() > (16u << 20)) return std::nullopt;
  std::string text(static_cast<size_t>(f.Size()), '\0');
  if (!f.Read(0, text.data(), text.size())) return std::nullopt;
  const auto attrs = SvgRootAttributes(text);
  if (!attrs) return std::nullopt;
  std::optional<float> width;
  std::optional<float> height;
  std::optional<Vec2> box;
  for (const auto& [key, value] : *attrs) {
    if (key == "width") width = SvgLength(value);
    else if (key == "height") height = SvgLength(value);
    else if (key == "viewBox") {
      std::string v = value;
      // The four numbers may be separated by commas or spaces; strtod skips only whitespace.
      std::replace(v.begin(), v.end(), ',', ' ');
      double n[4];
      const char* p = v.c_str();
      bool ok = true;
      for (double& x : n) {
        char* end = nullptr;
        x = std::strtod(p, &end);
        // On a failed parse end equals p, so later rounds stop at the same place and the box is
        // ignored as a whole.
        if (end == p) ok = false;
        p = end;
      }
      if (ok && std::isfinite(n[2]) && std::isfinite(n[3]) && n[2] > 0 && n[3] > 0 && n[2] <= 1e7 && n[3] <= 1e7)
        box = Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
    }
  }
  if (width && height) return Vec2(*width, *height);
  if (box) {
    // One given side scales the view box to keep its aspect.
    if (width) return Vec2(*width, *width * box->y / box->x);
    if (height) return Vec2(*height * box->x / box->y, *height);
    return box;
  }
  return std::nullopt;
}

// --- audio headers -------------------------------------------------------------------------------------

std::optional<float> WavDuration(ByteFile& f) {
  uint8_t riff[12];
  if (!f.Read(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint32_t byteRate = 0;
  uint64_t pos = 12;
  for (;;) {
    uint8_t h[8];
    if (!f.Read(pos, h, sizeof h)) return std::nullopt;
    // Kept in 64 bits so that adding a size near 4 GiB to the position cannot wrap and send the
    // walk backwards.
    const uint64_t size = LittleU32(h + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < 16 || !f.Read(body, fmt, sizeof fmt)) return std::nullopt;
      // The byte rate follows the format tag, the channel count and the sample rate: 2 + 2 + 4
      // bytes.
      byteRate = LittleU32(fmt + 8);
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      // Streamed files leave the size unset; what is really there counts.
      const uint64_t available = f.Size() - body;
      const uint64_t dataSize = std::min(size, available);
      return static_cast<float>(static_cast<double>(dataSize) / byteRate);
    }
    // Chunks are padded to an even length, and the padding is not counted in the size: a 5-byte
    // body takes 6 bytes.
    pos = body + size + (size & 1);
  }
}

// Goes from page to page without decoding. The first page identifies the codec and its sample
// rate, and the last usable granule position of the same stream gives the total samples. A damaged
// page ends the walk, and the duration then comes from the pages before it.
std::optional<float> OggDuration(ByteFile& f) {
  uint64_t pos = 0;
  uint32_t serial = 0;
  double rate = 0.0;
  uint64_t preSkip = 0;
  std::optional<uint64_t> lastGranule;
  bool first = true;
  while (pos < f.Size()) {
    uint8_t h[27];
    if (!f.Read(pos, h, sizeof h) || std::memcmp(h, "OggS", 4) != 0) break;
    const uint64_t granule = LittleU64(h + 6);
    const uint32_t pageSerial = LittleU32(h + 14);
    // One byte, so at most 255, which is what the table holds. The body length is the sum of the
    // table's entries.
    const size_t segments = h[26];
    uint8_t table[255];
    if (!f.Read(pos + 27, table, segments)) break;
    uint64_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += table[i];
    const uint64_t bodyPos = pos + 27 + segments;
    if (first) {
      uint8_t id[19];
      if (body < 16 || !f.Read(bodyPos, id, std::min<uint64_t>(body, sizeof id))) return std::nullopt;
      // The rate follows the 7-byte packet mark, a 4-byte version and the channel count, so it
      // starts at offset 12.
      if (body >= 16 && std::memcmp(id, "\x01vorbis", 7) == 0) {
        rate = LittleU32(id + 12);
      } else if (body >= 19 && std::memcmp(id, "OpusHead", 8) == 0) {
        rate = 48000.0;  // Opus granules always count 48 kHz samples
        // Opus decoders drop this many samples at the start, yet granules count them. A last
        // granule of 96312 with a pre-skip of 312 leaves 96000 samples, or 2 seconds.
        preSkip = LittleU16(id + 10);
      } else {
        return std::nullopt;
      }
      // Guards the division below against a Vorbis header that gives a rate of zero.
      if (rate <= 0.0) return std::nullopt;
      serial = pageSerial;
      first = false;
    } else if (pageSerial == serial && granule != ~uint64_t{0}) {
      lastGranule = granule;
    }
    pos = bodyPos + body;
  }
  if (first || !lastGranule) return std::nullopt;
  // The subtraction is unsigned, so a stream shorter than its pre-skip must be caught and counts
  // as zero samples.
  const uint64_t samples = *lastGranule > preSkip ? *lastGranule - preSkip : 0;
  return static_cast<float>(static_cast<double>(samples) / rate);
}

}  // namespace

// --- Resources -----------------------------------------------------------------------------------------

Resources::Resources(Runtime& runtime, IContentReader& content) : m_runtime(runtime), m_content(content) {}

std::string Resources::FileOf(std::string_view relative) const {
  const auto clean = CleanPath(relative);
  return clean ? m_content.DiskFile(*clean) : std::string();
}

bool Resources::Exists(std::string_view relative) const {
  const auto clean = CleanPath(relative);
  return clean && m_content.IsFile(*clean);
}

std::optional<std::string> Resources::ReadText(std::string_view relative) const {
  const auto clean = CleanPath(relative);
  if (!clean) return std::nullopt;
  return m_content.Read(*clean);
}

std::string Resources::FindWithExtensions(std::string_view path, const std::vector<std::string>& exts) const {
  for (const std::string& ext : exts) {
    std::string file = std::string(path) + ext;
    if (m_content.IsFile(file)) return file;
  }
  return {};
}

TemplateRef Resources::LoadTemplate(std::string_view path) {
  // Keys are clean paths, so a path found as it stands needs no cleaning.
  if (auto it = m_templates.find(path); it != m_templates.end()) return it->second;
  const auto clean = CleanPath(path);
  if (!clean) {
    m_runtime.GetLog().Warning("refused resource path \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (auto it = m_templates.find(*clean); it != m_templates.end()) return it->second;
  if (auto it = m_failedTemplates.find(*clean); it != m_failedTemplates.end()) {
    // A template met again while it is being built contains itself.
    if (!it->second) m_runtime.GetLog().Error("template \"" + *clean + "\" contains itself");
    return nullptr;
  }
  // Marked before the build starts, so that a load of the same path during the build finds it and
  // stops instead of recursing without end. False means being built, true means failed.
  m_failedTemplates[*clean] = false;
  BuildResult built = SceneBuilder(m_runtime).BuildTemplateFile(*clean);
  if (!built.Ok() || built.roots.empty() || !built.roots.front()) {
    m_failedTemplates[*clean] = true;
    for (const LoadError& e : built.errors) m_runtime.GetLog().Error(e.ToString());
    if (built.errors.empty()) m_runtime.GetLog().Error("template \"" + *clean + "\" has no root node");
    return nullptr;
  }
  // Problems, unlike errors, do not stop the template from being used.
  for (const LoadError& e : built.problems) m_runtime.GetLog().Error(e.ToString());
  // The mark is cleared only on success, just before the template enters the cache.
  m_failedTemplates.erase(*clean);
  auto asset = std::make_shared<TemplateAsset>();
  asset->path = *clean;
  asset->root = built.roots.front();
  m_templates.emplace(*clean, asset);
  return asset;
}

SpriteRef Resources::LoadSprite(std::string_view path) {
  // Tries the path as given first, since keys are clean paths. The hit may be a null entry, left
  // by a picture whose size could not be read.
  if (auto it = m_sprites.find(path); it != m_sprites.end()) return it->second;
  const auto clean = CleanPath(path);
  if (!clean) {
    m_runtime.GetLog().Warning("refused resource path \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (auto it = m_sprites.find(*clean); it != m_sprites.end()) return it->second;
  const std::string found = FindWithExtensions(*clean, kPictureExtensions);
  // A missing picture is neither logged nor cached, so each request looks for the file again.
  if (found.empty()) return nullptr;
  const std::optional<std::string> bytes = m_content.Read(found);
  const auto size = bytes ? PictureSize(*bytes) : std::nullopt;
  const std::string file = m_content.DiskFile(found);
  if (!size) {
    m_runtime.GetLog().Warning("picture \"" + *clean + "\" has no readable size: " + found);
    m_sprites.emplace(*clean, nullptr);  // reported once; the content does not change during a run
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = LastSegment(*clean);
  sprite->path = *clean;
  sprite->file = file;
  sprite->size = *size;
  m_sprites.emplace(*clean, sprite);
  return sprite;
}

ClipRef Resources::LoadClip(std::string_view path) {
  const auto clean = CleanPath(path);
  if (!clean) {
    m_runtime.GetLog().Warning("refused resource path \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (auto it = m_clips.find(*clean); it != m_clips.end()) return it->second;
  const std::string found = FindWithExtensions(*clean, kClipExtensions);
  if (found.empty()) return nullptr;
  const std::optional<std::string> bytes = m_content.Read(found);
  const auto duration = bytes ? ClipDuration(*bytes) : std::nullopt;
  const std::string file = m_content.DiskFile(found);
  if (!duration) {
    m_runtime.GetLog().Warning("audio clip \"" + *clean + "\" has no readable duration: " + found);
    m_clips.emplace(*clean, nullptr);  // reported once; the content does not change during a run
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = LastSegment(*clean);
  clip->path = *clean;
  clip->file = file;
  clip->duration = *duration;
  m_clips.emplace(*clean, clip);
  return clip;
}

namespace {

// Names without extension of the files directly in `folder` that carry one of `exts`, in name order.
std::set<std::string> StemsIn(const IContentReader& content, const std::string& folder, const std::vector<std::string>& exts) {
  std::set<std::string> stems;
  for (const std::string& path : content.List(folder, false)) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.front() == '.') continue;  // hidden and editor side files
    for (const std::string& ext : exts) {
      if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
        stems.insert(name.substr(0, name.size() - ext.size()));
        break;
      }
    }
  }
  return stems;
}

}  // namespace

std::vector<SpriteRef> Resources::LoadSprites(std::string_view folder) {
  std::vector<SpriteRef> out;
  const auto clean = CleanPath(folder);
  if (!clean) {
    m_runtime.GetLog().Warning("refused resource path \"" + std::string(folder) + "\"");
    return out;
  }
  for (const std::string& stem : StemsIn(m_content, *clean, kPictureExtensions)) {
    // Goes through LoadSprite, so the folder's pictures share its cache; those that cannot be
    // loaded are left out of the result.
    if (SpriteRef s = LoadSprite(*clean + "/" + stem)) out.push_back(std::move(s));
  }
  return out;
}

std::vector<ClipRef> Resources::LoadClips(std::string_view folder) {
  std::vector<ClipRef> out;
  const auto clean = CleanPath(folder);
  if (!clean) {
    m_runtime.GetLog().Warning("refused resource path \"" + std::string(folder) + "\"");
    return out;
  }
  for (const std::string& stem : StemsIn(m_content, *clean, kClipExtensions)) {
    if (ClipRef c = LoadClip(*clean + "/" + stem)) out.push_back(std::move(c));
  }
  return out;
}

// Gives the scene names with their position as the build index, or nothing if there is any error
// at all, because skipping a bad entry would shift the index of those after it. Errors are
// appended to the caller's list when one is passed and logged otherwise. An empty array is valid
// and gives an empty list.
std::optional<std::vector<std::string>> Resources::LoadBuildList(std::vector<LoadError>* errors) {
  static const std::string kFile = "build.json";
  std::vector<LoadError> found;
  std::vector<std::string> scenes;
  const auto text = ReadText(kFile);
  if (!text) {
    found.push_back({kFile, "", "", "file not found in the content folder"});
  } else {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of being
    // thrown.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      found.push_back({kFile, "", "", "not valid JSON"});
    } else if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
      found.push_back({kFile, "", "scenes", "expected an object with a \"scenes\" array of scene names"});
    } else {
      const nlohmann::json& list = doc["scenes"];
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
          found.push_back({kFile, "", field, "expected a scene name"});
          // Goes on after a bad entry so that one call reports every fault in the list.
          continue;
        }
        const std::string name = list[i].get<std::string>();
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
          found.push_back({kFile, "", field, "scene \"" + name + "\" is listed twice"});
          continue;
        }
        scenes.push_back(name);
      }
    }
  }
  if (!found.empty()) {
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    else for (const LoadError& e : found) m_runtime.GetLog().Error(e.ToString());
    return std::nullopt;
  }
  return scenes;
}

std::string Resources::ScenePath(std::string_view sceneName) const { return "scenes/" + std::string(sceneName); }

std::optional<Vec2> Resources::PictureSize(std::string_view bytes) {
  ByteFile f(bytes);
  uint8_t magic[8] = {};
  if (f.Read(0, magic, sizeof magic) && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0) return PngSize(f);
  // Only three bytes are needed here, so this also works for data too short for the PNG test. SVG
  // is text without a fixed signature and is therefore tried last.
  if (f.Read(0, magic, 3) && magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff) return JpegSize(f);
  return SvgSize(f);
}

std::optional<float> Resources::ClipDuration(std::string_view bytes) {
  ByteFile f(bytes);
  uint8_t magic[4] = {};
  if (!f.Read(0, magic, sizeof magic)) return std::nullopt;
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavDuration(f);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggDuration(f);
  return std::nullopt;
}

}  // namespace platform
