// Seedable random numbers and unique identifiers.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace platform {

// A pseudo-random generator: uniform integers in [a, b) and doubles in [0, 1).
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed) : m_engine(seed) {}
  // Uniform integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  // Uniform double in [0, 1).
  double NextDouble();
  float Range(float min, float max) { return min + static_cast<float>(NextDouble()) * (max - min); }
  uint64_t NextU64() { return m_engine(); }

 private:
  std::mt19937_64 m_engine;
};

// The platform's random source: a shared generator for unspecified draws, fresh independent generators,
// and version-4 unique identifiers. Seedable, so that headless runs repeat exactly.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) : m_shared(seed), m_seeder(seed ^ 0x9e3779b97f4a7c15ull) {}
  RandomGenerator& Shared() { return m_shared; }
  // A new generator seeded from a fresh unique identifier.
  RandomGenerator NewGenerator();
  // Random version-4 identifier, 16 bytes.
  std::array<uint8_t, 16> NewUuid();
  // Lowercase, hyphenated 8-4-4-4-12.
  std::string NewUuidString();
  void Reseed(uint64_t seed);

 private:
  RandomGenerator m_shared;
  RandomGenerator m_seeder;
};

}  // namespace platform
