// PNG output is checked by decoding it with an independent reader: chunk CRCs, zlib header and Adler-32,
// stored and fixed-Huffman deflate blocks, and all five scanline filters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/codecs.h"
#include "platform/renderer.h"

namespace {

using platform::RgbImage;

// Reads back what platform::EncodePng writes and compares the pixels, so a mistake in the encoder
// cannot be hidden by the same mistake in a shared decoder. DecodePng walks the chunks, checks
// them with Crc and joins the compressed data; Inflate unpacks that, drawing bits from BitReader
// and symbols from FixedLiteral; DecodePng then verifies the checksum and undoes the row filters.
// The first check that fails ends the decoding with a short reason, which the test prints. Two
// further tests look only at the output's size: flat pictures must shrink, and images with wrong
// dimensions must give nothing.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// PNG stores integers with the high byte first. The casts keep the shift by 24 out of signed int.
// The caller must make sure four bytes are there.
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// Reads a deflate stream from the lowest bit of each byte upwards; pos and bit together mark the
// next unread bit. It refers to the input without copying it, so the vector must outlive the
// reader.
struct BitReader {
  const std::vector<uint8_t>& in;
  size_t pos;
  int bit = 0;
  // Stays set once a read has run past the end, so callers may check it after several reads
  // instead of after each bit.
  bool bad = false;
  uint32_t Bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      if (pos >= in.size()) {
        bad = true;
        return 0;
      }
      // The first bit read becomes the lowest of the result. For a first byte of 0x03, Bits(1)
      // gives 1 and the following Bits(2) gives 1, a final block with fixed codes.
      v |= uint32_t{(in[pos] >> bit) & 1u} << i;
      if (++bit == 8) {
        bit = 0;
        ++pos;
      }
    }
    return v;
  }
  // Huffman codes arrive most significant bit first.
  uint32_t CodeBits(int n) {
    // The stream bits 1, 1, 0 give 6 here, while Bits(3) would give 3.
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bits(1);
    return v;
  }
  void Align() {
    // At bit 0 the current byte is still unread and must not be skipped.
    if (bit) {
      bit = 0;
      ++pos;
    }
  }
};

// Decodes one symbol of the fixed literal and length code, whose codes have 7, 8 or 9 bits. It
// reads seven bits and adds one at a time until the value falls in a range of that length. For the
// letter 'A', 65, the code is 0x71: the first seven bits give 0x38, too large for a 7-bit code,
// and the eighth makes 0x71, so 0x71 - 0x30 = 65.
int FixedLiteral(BitReader& r) {
  uint32_t c = r.CodeBits(7);
  if (c <= 0x17) return static_cast<int>(256 + c);
  c = (c << 1) | r.Bits(1);
  if (c >= 0x30 && c <= 0xbf) return static_cast<int>(c - 0x30);
  if (c >= 0xc0 && c <= 0xc7) return static_cast<int>(280 + c - 0xc0);
  c = (c << 1) | r.Bits(1);
  if (c >= 0x190 && c <= 0x1ff) return static_cast<int>(144 + c - 0x190);
  return -1;
}

// Inflates a raw deflate stream of stored and fixed-Huffman blocks; nothing for dynamic blocks or errors.
std::optional<std::vector<uint8_t>> Inflate(const std::vector<uint8_t>& in, size_t start, size_t* end) {
  // Indexed by symbol minus 257. Symbol 266 has index 9: base 13 and one extra bit, so a length of
  // 13 or 14.
  static const int lenBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int lenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // Indexed by the distance code. Code 6 has base 9 and two extra bits, which covers distances 9
  // to 12.
  static const int distBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int distExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  BitReader r{in, start};
  std::vector<uint8_t> out;
  bool final = false;
  while (!final) {
    final = r.Bits(1) != 0;
    const uint32_t type = r.Bits(2);
    if (type == 0) {
      // The length fields of a stored block start on a byte boundary, so the rest of the header
      // byte is skipped.
      r.Align();
      if (r.pos + 4 > in.size()) return std::nullopt;
      const size_t len = in[r.pos] | (in[r.pos + 1] << 8);
      const size_t nlen = in[r.pos + 2] | (in[r.pos + 3] << 8);
      // The second field must be the first with its bits inverted: a length of 5 goes with 0xfffa.
      // The size check comes before the copy, which would otherwise read past the input.
      if ((len ^ 0xffff) != nlen || r.pos + 4 + len > in.size()) return std::nullopt;
      out.insert(out.end(), in.begin() + static_cast<long>(r.pos + 4), in.begin() + static_cast<long>(r.pos + 4 + len));
      r.pos += 4 + len;
    } else if (type == 1) {
      for (;;) {
        const int sym = FixedLiteral(r);
        // Symbols 286 and 287 have codes but no entry in the length tables. Bits missing at the
        // end of the input read as zeros and can still form a symbol, hence the test of bad.
        if (sym < 0 || sym > 285 || r.bad) return std::nullopt;
        if (sym < 256) {
          out.push_back(static_cast<uint8_t>(sym));
          continue;
        }
        if (sym == 256) break;
        const int li = sym - 257;
        const size_t length = static_cast<size_t>(lenBase[li]) + r.Bits(lenExtra[li]);
        // The distance code is a Huffman code and is read high bit first, whereas the extra bits
        // are a plain number read low bit first.
        const uint32_t di = r.CodeBits(5);
        // Five bits reach 31, but the tables end at 29.
        if (di > 29) return std::nullopt;
        const size_t dist = static_cast<size_t>(distBase[di]) + r.Bits(distExtra[di]);
        // A match may not reach back before the start of the output or beyond the 32768-byte
        // window.
        if (dist > out.size() || dist > 32768) return std::nullopt;
        // Copied byte by byte because a match may overlap its own output: after "ab", distance 2
        // and length 5 append "ababa".
        for (size_t k = 0; k < length; ++k) out.push_back(out[out.size() - dist]);
      }
    } else {
      return std::nullopt;
    }
    if (r.bad) return std::nullopt;
  }
  // Leaves the end position on the first whole byte after the compressed data, where the checksum
  // starts.
  r.Align();
  *end = r.pos;
  return out;
}

struct Decoded {
  int width = 0;
  int height = 0;
  // Rows from top to bottom without padding, three bytes a pixel.
  std::vector<uint8_t> rgb;
};

// The pixels of a valid 8-bit RGB PNG, or nothing with the reason in `why`.
std::optional<Decoded> DecodePng(const std::vector<uint8_t>& png, std::string* why) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto fail = [why](const std::string& reason) {
    *why = reason;
    return std::optional<Decoded>();
  };
  if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) return fail("signature");
  size_t pos = 8;
  Decoded d;
  std::vector<uint8_t> idat;
  bool sawEnd = false;
  // Twelve bytes are the least a chunk can take: four each for length, type and CRC.
  while (pos + 12 <= png.size()) {
    const uint32_t len = Be32(&png[pos]);
    if (pos + 12 + len > png.size()) return fail("chunk length");
    const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    // The CRC covers the type and the data but not the length field, hence len + 4 bytes from the
    // type on.
    if (Crc(&png[pos + 4], len + 4) != Be32(&png[pos + 8 + len])) return fail("crc of " + type);
    const uint8_t* data = &png[pos + 8];
    if (type == "IHDR") {
      // Accepts only 8 bits a channel, colour type 2 (RGB), and zero for compression, filter
      // method and interlacing.
      if (len != 13 || data[8] != 8 || data[9] != 2 || data[10] || data[11] || data[12]) return fail("ihdr");
      d.width = static_cast<int>(Be32(data));
      d.height = static_cast<int>(Be32(data + 4));
    } else if (type == "IDAT") {
      // Several IDAT chunks make up one stream and may split it anywhere, so they are joined
      // before unpacking.
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      sawEnd = true;
      pos += 12 + len;
      break;
    }
    pos += 12 + len;
  }
  if (!sawEnd || pos != png.size()) return fail("iend");
  // The low four bits must be 8, for deflate, and the two bytes read as one number must divide by
  // 31: 0x7801 is 30721 = 31 * 991. Six bytes are the header plus the checksum.
  if (idat.size() < 6 || (idat[0] & 0x0f) != 8 || ((idat[0] << 8) | idat[1]) % 31 != 0) return fail("zlib header");
  size_t end = 0;
  auto raw = Inflate(idat, 2, &end);
  if (!raw) return fail("deflate");
  if (end + 4 != idat.size()) return fail("trailing bytes");
  uint32_t a = 1, b = 0;
  for (uint8_t x : *raw) {
    // Both sums are reduced at every step, so they cannot overflow, however long the data is.
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  if (((b << 16) | a) != Be32(&idat[end])) return fail("adler32");
  const size_t stride = static_cast<size_t>(d.width) * 3;
  // Each row has one filter byte in front. The 97 by 61 picture has a stride of 291, so 292 * 61 =
  // 17812 bytes.
  if (raw->size() != (stride + 1) * static_cast<size_t>(d.height)) return fail("raw size");
  d.rgb.resize(stride * static_cast<size_t>(d.height));
  for (size_t y = 0; y < static_cast<size_t>(d.height); ++y) {
    const uint8_t filter = (*raw)[y * (stride + 1)];
    const uint8_t* src = &(*raw)[y * (stride + 1) + 1];
    uint8_t* row = &d.rgb[y * stride];
    const uint8_t* up = y ? row - stride : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      // The same channel of the pixel to the left lies three bytes back. Neighbours come from rows
      // already decoded, not from the filtered data, and count as 0 outside the picture.
      const int left = x >= 3 ? row[x - 3] : 0;
      const int above = up ? up[x] : 0;
      const int diag = (up && x >= 3) ? up[x - 3] : 0;
      int pred = 0;
      switch (filter) {
        case 0: break;
        case 1: pred = left; break;
        case 2: pred = above; break;
        case 3: pred = (left + above) / 2; break;
        case 4: {
          const int p = left + above - diag;
          // Picks the neighbour closest to left + above - diag, with ties going to left, then
          // above. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and above
          // wins.
          const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - diag);
          pred = (pa <= pb && pa <= pc) ? left : (pb <= pc ? above : diag);
          break;
        }
        default: return fail("filter type");
      }
      // The sum wraps at 256, as the filter requires: 250 plus a prediction of 10 gives 4.
      row[x] = static_cast<uint8_t>(src[x] + pred);
    }
  }
  return d;
}

// Calls pixel once for each channel, in the order the buffer is laid out. It takes a plain
// function pointer, so a lambda passed here cannot capture anything.
RgbImage MakeImage(int w, int h, uint8_t (*pixel)(int x, int y, int c)) {
  RgbImage img{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) img.rgb.push_back(pixel(x, y, c));
  return img;
}

struct PngCase {
  const char* name;
  RgbImage image;
};

TEST(EncodePng, DecodesBackToTheSamePixels) {
  std::vector<PngCase> cases = {
      {"single pixel", MakeImage(1, 1, [](int, int, int c) { return static_cast<uint8_t>(10 + c); })},
      {"flat colour", MakeImage(200, 120, [](int, int, int c) { return static_cast<uint8_t>(c == 0 ? 250 : 40); })},
      {"gradients", MakeImage(97, 61, [](int x, int y, int c) { return static_cast<uint8_t>(c == 0 ? x * 2 : c == 1 ? y * 4 : x + y); })},
      {"noise", MakeImage(64, 40, [](int x, int y, int c) {
         // Unsigned arithmetic wraps in a defined way, so this noise is the same on every run
         // while offering the encoder few repeats.
         uint32_t v = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ (static_cast<uint32_t>(c) * 83492791u);
         v ^= v >> 13;
         v *= 0x5bd1e995u;
         return static_cast<uint8_t>(v >> 24);
       })},
      // Longer than one stored block and than the match window.
      {"tall stripes", MakeImage(300, 200, [](int x, int y, int c) { return static_cast<uint8_t>(((x / 7 + y / 5) % 3) * 80 + c); })},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = platform::EncodePng(c.image);
    std::string why;
    const auto d = DecodePng(png, &why);
    ASSERT_TRUE(d.has_value()) << "invalid PNG: " << why;
    EXPECT_EQ(d->width, c.image.width);
    EXPECT_EQ(d->height, c.image.height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both pixel buffers.
    EXPECT_TRUE(d->rgb == c.image.rgb) << "pixels differ";
  }
}

TEST(EncodePng, CompressesFlatPictures) {
  const RgbImage flat = MakeImage(320, 180, [](int, int, int c) { return static_cast<uint8_t>(c * 100); });
  const size_t size = platform::EncodePng(flat).size();
  // The buffer holds 320 * 180 * 3 = 172800 bytes, so the PNG must stay below 8640.
  EXPECT_LT(size, flat.rgb.size() / 20) << "expected a flat picture to shrink well, got " << size << " bytes";
}

TEST(EncodePng, RefusesImagesTheBufferDoesNotMatch) {
  EXPECT_TRUE(platform::EncodePng(RgbImage{0, 10, {}}).empty());
  EXPECT_TRUE(platform::EncodePng(RgbImage{10, 0, {}}).empty());
  // Two negative sides multiply to 4 pixels, and 12 bytes would fit them, so the sign itself has
  // to be checked.
  EXPECT_TRUE(platform::EncodePng(RgbImage{-2, -2, std::vector<uint8_t>(12)}).empty());
  // A 2 by 2 picture needs 12 bytes; one too few and one too many are both refused.
  EXPECT_TRUE(platform::EncodePng(RgbImage{2, 2, std::vector<uint8_t>(11)}).empty());
  EXPECT_TRUE(platform::EncodePng(RgbImage{2, 2, std::vector<uint8_t>(13)}).empty());
}

}  // namespace
