/*
 * Turns downloaded text and links into data the cache can use. ParseList checks size and nesting
 * before it parses, then ReadIcons copies the usable entries. GetFileName maps each picture link
 * to a flat file name, and CachePath places that name in the cache folder. LoadTexture reads such
 * a file back and makes a sprite only if IsCompletePng accepts all its bytes. Failures come back
 * as empty results or false, not as exceptions of this code's own.
 */
#include "crosspromo/cross_promo_utils.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/runtime.h"
#include "platform/web.h"

namespace CrossPromo {

namespace {

// Without slashes and without a leading dot, a name such as ".." cannot pass, so an accepted name
// stays inside the cache folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The result is "icon-", 16 hex digits and ".png", 25 characters in all, which also satisfies
// IsPlainName. The same link gives the same name in every run, so a cached file is found again.
std::string HashName(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "icon-";
  // Goes from the highest four bits (shift 60) to the lowest (shift 0), keeping leading zeros so
  // that the length is fixed.
  for (int i = 15; i >= 0; --i) out.push_back(kHex[(h >> (i * 4)) & 0xf]);
  return out + ".png";
}

// Big-endian, as PNG stores its numbers: bytes 00 00 00 0D give 13. The caller must make sure that
// four bytes exist from `at` on.
uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

// The CRC-32 that PNG uses, taken one byte at a time through a table that is built once, on the
// first call.
uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void ReadIcons(const nlohmann::json& doc, const char* key, size_t maxIcons, std::vector<IconData>& out) {
  out.clear();
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return;
  for (const nlohmann::json& e : *it) {
    // The cap counts kept entries, so skipped ones use up no place.
    if (out.size() >= maxIcons) break;
    if (!e.is_object()) continue;
    IconData icon;
    // A missing or wrongly typed text leaves the field empty instead of throwing; only an empty
    // img drops the entry, while an empty url is kept.
    if (auto img = e.find("img"); img != e.end() && img->is_string()) icon.img = img->get<std::string>();
    if (auto url = e.find("url"); url != e.end() && url->is_string()) icon.url = url->get<std::string>();
    if (icon.img.empty()) continue;
    out.push_back(std::move(icon));
  }
}

}  // namespace

int64_t CrossPromoUtils::GetCurrentSecond() {
  platform::Runtime* rt = platform::Runtime::Current();
  return rt ? rt->Clock().UtcSeconds() : 0;
}

std::string CrossPromoUtils::GetFileName(const std::string& filePath) {
  std::string_view path = filePath;
  // Without a query or fragment the search gives npos and the whole text is kept. "a/cat.png?v=2"
  // becomes "a/cat.png" and then "cat.png"; a path ending in a slash leaves an empty name and
  // falls through to the hash.
  path = path.substr(0, path.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (IsPlainName(last)) return std::string(last);
  return HashName(filePath);
}

std::string CrossPromoUtils::CachePath(const std::string& fileName) { return std::string(kFolder) + "/" + fileName; }

bool CrossPromoUtils::IsCompletePng(const std::vector<uint8_t>& b, int* width, int* height) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The smallest possible total is 45 bytes: 8 of signature, 25 for the header chunk and 12 for an
  // empty end chunk.
  if (b.size() < 8 + 25 + 12) return false;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return false;
  size_t at = 8;
  bool header = false;
  // Each chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 bytes must
  // remain before one can be read.
  while (at + 12 <= b.size()) {
    const uint32_t length = ReadU32(b, at);
    // Compared by subtraction, which the loop condition keeps from going below zero; adding a huge
    // length to `at` could wrap where size_t has 32 bits.
    if (length > b.size() - at - 12) return false;
    const uint8_t* type = b.data() + at + 4;
    // The checksum covers the type and the data but not the length field, hence length + 4 bytes
    // starting at the type.
    if (Crc32(type, length + 4) != ReadU32(b, at + 8 + length)) return false;
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    // The first chunk has to be IHDR, so the sides are checked before any other chunk is accepted.
    if (!header) {
      if (name != "IHDR" || length != 13) return false;
      const uint32_t w = ReadU32(b, at + 8);
      const uint32_t h = ReadU32(b, at + 12);
      if (w == 0 || h == 0 || w > CrossPromoLimits::kMaxImageSide || h > CrossPromoLimits::kMaxImageSide) return false;
      if (width) *width = static_cast<int>(w);
      if (height) *height = static_cast<int>(h);
      header = true;
    } else if (name == "IEND") {
      // Bytes after the end chunk make the file invalid.
      return at + 12 == b.size();
    }
    at += 12 + length;
  }
  // The chunks ran out before an end chunk, as in a file that was cut short.
  return false;
}

platform::SpriteRef CrossPromoUtils::LoadTexture(const std::string& fileName) {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt || fileName.empty()) return nullptr;
  const std::string path = CachePath(fileName);
  const auto bytes = rt->Files().ReadBytes(path);
  if (!bytes) return nullptr;
  int w = 0;
  int h = 0;
  if (!IsCompletePng(*bytes, &w, &h)) {
    rt->GetLog().Warning("cross promo : cached picture is damaged, removed : " + platform::PrintableForLog(fileName));
    rt->Files().Delete(path);
    return nullptr;
  }
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = fileName;
  // The sprite gets the file's path and the size from the header; the bytes read above serve only
  // for the check.
  sprite->file = rt->Files().Root() + "/" + path;
  sprite->size = {static_cast<float>(w), static_cast<float>(h)};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

bool CrossPromoUtils::IsDownloadable(std::string_view url) { return platform::IsDownloadableLink(url); }

std::optional<CrossPromoPersisterData> CrossPromoUtils::ParseList(std::string_view json, std::string* error,
                                                                 size_t maxIcons) {
  auto fail = [error](const char* why) -> std::optional<CrossPromoPersisterData> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (json.size() > CrossPromoLimits::kMaxListBytes) return fail("list too large");
  // One pass over the text before parsing, so that deep nesting costs no parser time at all.
  int depth = 0;
  // Brackets inside texts must not count as nesting, and an escaped quote must not end a text, so
  // both states are followed.
  bool inString = false;
  bool escaped = false;
  for (char c : json) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Sixteen open levels pass; the seventeenth is refused.
      if (++depth > CrossPromoLimits::kMaxJsonDepth) return fail("list nested too deeply");
    } else if (c == ']' || c == '}') {
      // A surplus closing bracket can take the depth below zero; the parser then rejects the text
      // at that bracket.
      --depth;
    }
  }
  // The last argument turns exceptions off, so bad text gives a discarded value, which the next
  // line checks.
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("list is not a JSON object");
  CrossPromoPersisterData data;
  ReadIcons(doc, "banners", maxIcons, data.banners);
  ReadIcons(doc, "popups", maxIcons, data.popups);
  return data;
}

}  // namespace CrossPromo
