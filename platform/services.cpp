/*
 * Keeps log lines and passes them to sinks, draws random numbers and identifiers, converts bytes
 * to and from Base64, and screens link and log text. RandomSource runs two engines: callers draw
 * from the shared one, while identifiers and the seeds of new generators come from the seeder, so
 * neither disturbs the other's sequence. The Base64 and text functions hold no state.
 */
#include "platform/services.h"

#include <cstring>
#include <limits>

namespace platform {

// --- log -----------------------------------------------------------------------------------------------

void Log::Write(LogLevel level, std::string text) {
  m_lines.push_back(LogLine{level, std::move(text)});
  if (m_sinks.empty()) return;
  // A sink may write to the log itself, which can move the stored lines.
  const LogLine line = m_lines.back();
  // Going by index with a copied sink keeps this valid if a sink calls AddSink, which can
  // reallocate m_sinks; a sink added that way also gets this line.
  for (size_t i = 0; i < m_sinks.size(); ++i) {
    const Sink sink = m_sinks[i];
    sink(line);
  }
}

bool Log::Contains(std::string_view text) const {
  for (const LogLine& line : m_lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t Log::Count(std::string_view text) const {
  size_t n = 0;
  for (const LogLine& line : m_lines) {
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

// --- random --------------------------------------------------------------------------------------------

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widening first avoids int overflow: the full int range gives a span of 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Rejection keeps the draw unbiased for spans that do not divide 2^64.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  // The limit is a multiple of span, so each remainder is equally likely below it. For Range(3, 7)
  // span is 4, and x = 10 gives 3 + 10 % 4 = 5.
  uint64_t x = m_engine();
  while (x >= limit) x = m_engine();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

double RandomGenerator::NextDouble() {
  // The top 53 bits give every double of the form k / 2^53, so 1.0 is never reached.
  return static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

// Each call takes 16 bytes from the seeder, so after a fixed seed the order of NewGenerator and
// NewUuid calls decides what each one gets.
RandomGenerator RandomSource::NewGenerator() {
  const std::array<uint8_t, 16> id = NewUuid();
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (uint8_t b : id) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return RandomGenerator(hash);
}

std::array<uint8_t, 16> RandomSource::NewUuid() {
  std::array<uint8_t, 16> id{};
  const uint64_t hi = m_seeder.NextU64();
  const uint64_t lo = m_seeder.NextU64();
  for (int i = 0; i < 8; ++i) {
    id[static_cast<size_t>(i)] = static_cast<uint8_t>(hi >> (56 - 8 * i));
    id[static_cast<size_t>(i + 8)] = static_cast<uint8_t>(lo >> (56 - 8 * i));
  }
  // Only the top bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
  id[6] = static_cast<uint8_t>((id[6] & 0x0f) | 0x40);  // version 4
  id[8] = static_cast<uint8_t>((id[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return id;
}

std::string RandomSource::NewUuidString() {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::array<uint8_t, 16> id = NewUuid();
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < id.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[id[i] >> 4]);
    out.push_back(kHex[id[i] & 0x0f]);
  }
  return out;
}

void RandomSource::Reseed(uint64_t seed) {
  m_shared = RandomGenerator(seed);
  // Has to match the constructor's seeding, or a reseeded source would not repeat the run of a new
  // one with the same seed.
  m_seeder = RandomGenerator(seed ^ 0x9e3779b97f4a7c15ull);
}

// --- Base64 --------------------------------------------------------------------------------------------

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(kBase64Alphabet[(v >> 6) & 63]);
    out.push_back(kBase64Alphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  // One byte fills two digits, with the low 4 bits zero: 0x4D gives 19 and 16, so "TQ==".
  if (rest == 1) {
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(kBase64Alphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

// Empty text decodes to an empty vector, not to nullopt.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // Padding is read only in the last group; an '=' elsewhere has no Base64Value and fails the
    // decode.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      int d = 0;
      if (k < 4 - static_cast<size_t>(pad)) {
        d = Base64Value(text[i + k]);
        if (d < 0) return std::nullopt;
      }
      // Padded places shift in zeros, so the bytes sit at bits 16, 8 and 0 in every group. "TR=="
      // gives 0x4D1000, whose non-zero low 16 bits get it refused below.
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    // Bits below the last whole byte must be zero, so every byte string has exactly one encoding.
    if ((pad == 1 && (v & 0xff) != 0) || (pad == 2 && (v & 0xffff) != 0)) return std::nullopt;
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

// --- links ---------------------------------------------------------------------------------------------

bool IsOpenableLink(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://", "itms-apps://", "amzn://"};
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // One space or control byte anywhere refuses the link; bytes from 0x80 up pass, which needs
    // the unsigned cast.
    if (u <= 0x20 || u == 0x7f) return false;
  }
  for (std::string_view scheme : kSchemes) {
    if (url.size() <= scheme.size()) continue;
    bool match = true;
    for (size_t i = 0; i < scheme.size() && match; ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      match = c == scheme[i];
    }
    if (match) return true;
  }
  return false;
}

std::string PrintableForLog(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    // Unlike in IsOpenableLink, spaces are let through; bytes from 0x80 up stay too, so UTF-8
    // letters survive.
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace platform
