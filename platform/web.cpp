/*
 * Decides which links may be downloaded and whether a downloaded picture is acceptable, using only
 * the text of the link and the header bytes of the body. IsDownloadableLink cuts out the host and
 * leaves the plain http case to IsLoopbackHost. CheckPictureHeader tests the byte count, then the
 * format, then the pixel size, so an oversized picture is turned away before any decoding.
 * DecodedSizeMatches compares a decoder's result with that header afterwards. The functions keep
 * no state between calls.
 */
#include "platform/web.h"

#include <cstring>

namespace platform {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the first argument is lowered, so the second must already be in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != b[i]) return false;
  }
  return true;
}

// True for empty text as well, so callers that need a digit must test for empty themselves.
bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The 24 bytes cover the signature, the first chunk's length and name, and the width and height at
// offsets 16 and 20 that CheckPictureHeader reads next.
bool IsPng(std::string_view b) {
  return b.size() >= 24 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0 && b.substr(12, 4) == "IHDR";
}
bool IsJpeg(std::string_view b) { return b.size() >= 4 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0; }

// Reads a big-endian number, so bytes 04 00 give 1024. The caller must ensure that at + bytes lies
// within the view.
uint32_t Be(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Width and height from the first frame header of a JPEG, walking the marker segments before it.
bool JpegSize(std::string_view b, uint32_t& w, uint32_t& h) {
  size_t i = 2;
  // The furthest byte read in a pass is i + 8, the end of the width field, so this bound covers
  // every read below.
  while (i + 9 < b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xff) return false;
    const unsigned marker = static_cast<unsigned char>(b[i + 1]);
    // Extra ff bytes may pad the space before a marker; step over one at a time.
    if (marker == 0xff) {
      ++i;
      continue;
    }
    // These markers stand alone, with no length field to skip by.
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      i += 2;
      continue;
    }
    const size_t length = Be(b, i + 2, 2);
    // The three excluded codes lie inside the frame header range but mark other kinds of segment.
    const bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (sof) {
      h = Be(b, i + 5, 2);
      w = Be(b, i + 7, 2);
      return true;
    }
    // A segment's length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  if (EqualsNoCase(host, "localhost") || host == "[::1]") return true;
  // Dotted-quad 127.x.y.z only, decimal parts of at most three digits.
  int parts = 0;
  int first = -1;
  size_t i = 0;
  // Running to i == size makes a trailing dot yield an empty part, which is refused. A short form
  // such as "127.1" has only two parts and fails the final count.
  while (i <= host.size()) {
    size_t end = host.find('.', i);
    if (end == std::string_view::npos) end = host.size();
    const std::string_view part = host.substr(i, end - i);
    if (part.empty() || part.size() > 3 || !AllDigits(part)) return false;
    int value = 0;
    for (char c : part) value = value * 10 + (c - '0');
    if (value > 255) return false;
    if (parts == 0) first = value;
    ++parts;
    i = end + 1;
  }
  return parts == 4 && first == 127;
}

bool IsDownloadableLink(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // A backslash is read as a separator by some parsers and as text by others: refuse it.
    if (u <= 0x20 || u == 0x7f || c == '\\') return false;
  }
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  const bool https = EqualsNoCase(scheme, "https");
  if (!https && !EqualsNoCase(scheme, "http")) return false;
  const std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  // The host starts after the last @, so a loopback name placed in the user part does not count as
  // the host.
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // A bracketed IPv6 host contains colons of its own, so the port is looked for only after the
  // closing bracket.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return false;
    if (!after.empty()) port = after.substr(1);
  } else if (const size_t p = authority.find(':'); p != std::string_view::npos) {
    host = authority.substr(0, p);
    port = authority.substr(p + 1);
  }
  // An empty port passes, whether the colon is absent or has nothing after it.
  if (host.empty() || port.size() > 5 || !AllDigits(port)) return false;
  return https || IsLoopbackHost(host);
}

std::optional<PictureHeader> CheckPictureHeader(std::string_view body, const WebLimits& limits, std::string& error) {
  if (body.size() > limits.maxImageBytes) {
    error = "picture larger than " + std::to_string(limits.maxImageBytes) + " bytes";
    return std::nullopt;
  }
  PictureHeader header;
  if (IsPng(body)) {
    header.format = PictureFormat::Png;
    header.width = Be(body, 16, 4);
    header.height = Be(body, 20, 4);
  } else if (IsJpeg(body)) {
    header.format = PictureFormat::Jpeg;
    if (!JpegSize(body, header.width, header.height)) {
      error = "picture cannot be decoded";
      return std::nullopt;
    }
  } else {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  if (header.width == 0 || header.height == 0) {
    error = "picture cannot be decoded";
    return std::nullopt;
  }
  // A zero or negative limit becomes 0, which refuses every picture instead of wrapping to a huge
  // unsigned bound.
  const auto side = static_cast<uint32_t>(limits.maxImageSide > 0 ? limits.maxImageSide : 0);
  if (header.width > side || header.height > side) {
    error = "picture too large: " + std::to_string(header.width) + "x" + std::to_string(header.height);
    return std::nullopt;
  }
  return header;
}

bool DecodedSizeMatches(const PictureHeader& header, int width, int height) {
  // The sign is tested before the casts, since a negative int would turn into a large unsigned
  // value.
  return width > 0 && height > 0 && static_cast<uint32_t>(width) == header.width &&
         static_cast<uint32_t>(height) == header.height;
}

}  // namespace platform
