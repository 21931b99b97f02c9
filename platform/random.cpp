/*
 * Draws ranged integers and doubles from a 64-bit Mersenne Twister, and builds identifiers and new
 * generators on top of it. The source keeps two streams, so making identifiers or generators never
 * shifts the shared draws. NewGenerator goes through NewUuid, so both advance the same seeder and
 * their order matters for a repeatable run.
 */
#include "platform/random.h"

#include <limits>

namespace platform {

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting: the full int range gives a span of 4294967295, which int cannot
  // hold.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Rejection keeps the draw unbiased for spans that do not divide 2^64.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t x = m_engine();
  while (x >= limit) x = m_engine();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

double RandomGenerator::NextDouble() {
  // The top 53 bits give every double of the form k / 2^53, so 1.0 is never reached.
  return static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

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
  // Most significant byte first: i = 0 shifts by 56, i = 7 by 0.
  for (int i = 0; i < 8; ++i) {
    id[static_cast<size_t>(i)] = static_cast<uint8_t>(hi >> (56 - 8 * i));
    id[static_cast<size_t>(i + 8)] = static_cast<uint8_t>(lo >> (56 - 8 * i));
  }
  // Only the high nibble is replaced: 0xab becomes 0x4b.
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
  // Same derivation as the constructor, so reseeding equals constructing anew.
  m_seeder = RandomGenerator(seed ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace platform
