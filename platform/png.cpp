// PNG encoding of RGB frames: filtered scanlines in a zlib stream compressed with LZ77 and the fixed
// Huffman code of deflate, falling back to stored blocks when that would be larger.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "platform/codecs.h"
#include "platform/renderer.h"

namespace platform {
namespace {

// Entry n is the CRC remainder of the single byte n, worked out at compile time by eight shifts,
// lowest bit first. For n = 128 seven shifts leave 1, and the eighth gives 0xedb88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The register is inverted on entry and on exit, so passing an earlier result as `crc` continues
// that checksum over the next piece of data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// `a` is one plus the sum of the bytes, `b` the sum of all the values `a` takes. The single byte
// 97 gives a = 98 and b = 98, so the result is 0x00620062.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1;
  uint32_t b = 0;
  size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    const size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

// Most significant byte first, as PNG and the zlib trailer need; deflate's stored block lengths
// are written the other way round.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length field counts only the data, while the CRC covers the type and the data but not the
// length. That is why `start` is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// Deflate writes bits from the least significant end; Huffman codes go most significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
  // Fewer than 8 bits remain pending between calls. `value` must have no bits set above `count`,
  // or they would be merged into whatever is written next.
  void Bits(uint32_t value, int count) {
    m_acc |= static_cast<uint64_t>(value) << m_count;
    m_count += count;
    while (m_count >= 8) {
      m_out.push_back(static_cast<uint8_t>(m_acc));
      m_acc >>= 8;
      m_count -= 8;
    }
  }
  // Reverses the code so that its top bit leaves first: 110 of length 3 goes to Bits as 011. Extra
  // bits of lengths and distances are plain numbers and go to Bits directly.
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last byte with zero bits. Call it once after the last symbol; without it up to 7 bits
  // of the stream would be lost.
  void Flush() {
    if (m_count > 0) m_out.push_back(static_cast<uint8_t>(m_acc));
    m_acc = 0;
    m_count = 0;
  }

 private:
  std::vector<uint8_t>& m_out;
  uint64_t m_acc = 0;
  int m_count = 0;
};

// Entry l is the shortest match length of symbol 257 + l; the extra bits of the next table add the
// offset from it. The distance tables work the same way, indexed by the distance code.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed code has four ranges of 8, 9, 7 and 8 bits, each counting up from its own first code.
// Byte 65 becomes 0x30 + 65 = 0x71 in 8 bits; symbol 256, the end of the block, is seven zero
// bits.
void FixedLiteral(BitWriter& w, int symbol) {
  if (symbol < 144) w.Code(static_cast<uint32_t>(0x30 + symbol), 8);
  else if (symbol < 256) w.Code(static_cast<uint32_t>(0x190 + symbol - 144), 9);
  else if (symbol < 280) w.Code(static_cast<uint32_t>(symbol - 256), 7);
  else w.Code(static_cast<uint32_t>(0xc0 + symbol - 280), 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768, as the scans stop only at a base that
// fits. Length 20 gives l = 12, symbol 269 and 2 extra bits holding 1; distance 100 gives d = 13
// and 5 extra bits holding 3.
void FixedMatch(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  FixedLiteral(w, 257 + l);
  if (kLengthExtra[l]) w.Bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Code(static_cast<uint32_t>(d), 5);
  if (kDistExtra[d]) w.Bits(static_cast<uint32_t>(distance - kDistBase[d]), kDistExtra[d]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
// Limits the candidates tried at one position, so that repetitive input with long chains stays
// affordable at the cost of some missed matches.
constexpr int kMaxChain = 48;
constexpr int kHashBits = 15;

// One final fixed-Huffman block over the whole input, with greedy hash-chain matching.
std::vector<uint8_t> DeflateFixed(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out;
  out.reserve(in.size() / 4 + 64);
  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman codes
  // `head` holds the newest position for each hash, `prev` the position before it in the same
  // chain. `prev` is a ring of one window, so old links are overwritten as the input advances; -1
  // ends a chain.
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  std::vector<int32_t> prev(kWindow, -1);
  const size_t n = in.size();
  // Reads three bytes, so the caller must make sure that i + 2 is inside the input.
  auto hashAt = [&](size_t i) {
    const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](size_t i) {
    if (i + kMinMatch > n) return;
    const uint32_t h = hashAt(i);
    // The old head must be saved as the link before it is replaced, or the rest of the chain is
    // lost.
    prev[i % kWindow] = head[h];
    head[h] = static_cast<int32_t>(i);
  };
  size_t i = 0;
  while (i < n) {
    int bestLen = 0;
    int bestDist = 0;
    if (i + kMinMatch <= n) {
      const int maxLen = static_cast<int>(std::min<size_t>(kMaxMatch, n - i));
      int32_t candidate = head[hashAt(i)];
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        const size_t c = static_cast<size_t>(candidate);
        // Links lead to ever older positions, so once one is too far away the rest are too.
        if (i - c > static_cast<size_t>(kWindow)) break;
        int len = 0;
        while (len < maxLen && in[c + static_cast<size_t>(len)] == in[i + static_cast<size_t>(len)]) ++len;
        // Only a strictly longer match wins, so among equal lengths the nearest stays, which needs
        // no more distance bits. A match may run past i into itself: in "aaaaa" the first byte is
        // a literal and the other four are a match at distance 1.
        if (len > bestLen) {
          bestLen = len;
          bestDist = static_cast<int>(i - c);
          if (len == maxLen) break;
        }
        const int32_t next = prev[c % kWindow];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
      }
    }
    // Different bytes can share a hash, so a candidate may match in fewer than three places; the
    // byte then goes out as a literal.
    if (bestLen >= kMinMatch) {
      FixedMatch(w, bestLen, bestDist);
      // Positions inside the match are indexed as well, so that later matches can begin there.
      for (int k = 0; k < bestLen; ++k) insert(i + static_cast<size_t>(k));
      i += static_cast<size_t>(bestLen);
    } else {
      FixedLiteral(w, in[i]);
      insert(i);
      ++i;
    }
  }
  FixedLiteral(w, 256);
  w.Flush();
  return out;
}

// Splits the input into blocks of at most 65535 bytes, each with a 5-byte header carrying the
// length and its complement. 70000 bytes become blocks of 65535 and 4465, 70010 bytes in total.
// The loop runs once even for empty input, since the stream needs a final block.
std::vector<uint8_t> DeflateStored(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out;
  out.reserve(in.size() + in.size() / 65535 * 5 + 5);
  size_t pos = 0;
  do {
    const size_t len = std::min<size_t>(65535, in.size() - pos);
    const bool final = pos + len == in.size();
    out.push_back(final ? 1 : 0);  // BFINAL and BTYPE 00, padded to the byte
    out.push_back(static_cast<uint8_t>(len));
    out.push_back(static_cast<uint8_t>(len >> 8));
    out.push_back(static_cast<uint8_t>(~len));
    out.push_back(static_cast<uint8_t>(~len >> 8));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
               in.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < in.size());
  return out;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b, then c. A decoder
// repeats this choice, so the order is part of the format. With a = 10, b = 20, c = 15 the
// estimate is 15 and c wins.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Scanlines, each led by the filter that gives the smallest sum of absolute residuals.
std::vector<uint8_t> FilterRows(const uint8_t* pixels, int width, int height, size_t channels) {
  const size_t stride = static_cast<size_t>(width) * channels;
  const size_t rows = static_cast<size_t>(height);
  std::vector<uint8_t> out;
  out.reserve(rows * (stride + 1));
  std::vector<uint8_t> zero(stride, 0);
  std::array<std::vector<uint8_t>, 5> trial;
  for (auto& t : trial) t.resize(stride);
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t* row = pixels + y * stride;
    // Predictions use the unfiltered pixels, and the row above the first counts as zeros.
    const uint8_t* up = y > 0 ? row - stride : zero.data();
    size_t bestSum = std::numeric_limits<size_t>::max();
    int best = 0;
    for (int f = 0; f < 5; ++f) {
      size_t sum = 0;
      for (size_t x = 0; x < stride; ++x) {
        const int a = x >= channels ? row[x - channels] : 0;
        const int b = up[x];
        const int c = x >= channels ? up[x - channels] : 0;
        int predicted = 0;
        switch (f) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = Paeth(a, b, c); break;
          default: break;
        }
        // Residuals wrap modulo 256 and the decoder adds them back the same way: 3 predicted as 10
        // is stored as 249, which counts as 7 in the sum.
        const auto r = static_cast<uint8_t>(row[x] - predicted);
        trial[static_cast<size_t>(f)][x] = r;
        sum += r < 128 ? r : 256 - r;
      }
      if (sum < bestSum) {
        bestSum = sum;
        best = f;
      }
    }
    out.push_back(static_cast<uint8_t>(best));
    out.insert(out.end(), trial[static_cast<size_t>(best)].begin(), trial[static_cast<size_t>(best)].end());
  }
  return out;
}

}  // namespace

// Shared by the RGB and RGBA encoders: `colourType` 2 (RGB) or 6 (RGBA).
static std::vector<uint8_t> EncodeRows(const uint8_t* pixels, int width, int height, size_t channels, uint8_t colourType) {
  const std::vector<uint8_t> raw = FilterRows(pixels, width, height, channels);
  std::vector<uint8_t> zlib = {0x78, 0x01};
  std::vector<uint8_t> body = DeflateFixed(raw);
  std::vector<uint8_t> stored = DeflateStored(raw);
  if (stored.size() < body.size()) body.swap(stored);
  zlib.insert(zlib.end(), body.begin(), body.end());
  // The checksum is over the filtered rows before compression, so it is the same for either kind
  // of block.
  PutU32(zlib, Adler32(raw));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(width));
  PutU32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});  // 8 bits a channel, deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> EncodePng(const RgbImage& image) {
  // PNG allows up to 2^31 - 1 per side; anything the buffer does not cover exactly is refused.
  if (image.width <= 0 || image.height <= 0) return {};
  // Widened before multiplying, because 40000 x 40000 x 3 already exceeds 32 bits.
  const uint64_t expected = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * 3;
  if (image.rgb.size() != expected) return {};
  return EncodeRows(image.rgb.data(), image.width, image.height, 3, 2);
}

// Same checks as for RGB with four bytes a pixel; an empty result means the image was refused.
std::vector<uint8_t> EncodePng(const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  const uint64_t expected = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * 4;
  if (image.rgba.size() != expected) return {};
  return EncodeRows(image.rgba.data(), image.width, image.height, 4, 6);
}

}  // namespace platform
