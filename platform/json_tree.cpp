/*
 * Parses JSON text, or converts an nlohmann::json document, into a tree of small values whose
 * strings, elements and members lie in one arena. Parser and Emit both feed JsonTreeBuilder, which
 * collects unfinished children in m_scratch and marks in m_stack where each open container begins.
 * End() copies a container's children to the arena and places the container in its parent, so
 * inner containers are written before outer ones. Values hold plain pointers into the arena, so
 * they are usable only while the tree or builder owning it lives and has not been cleared.
 */
#include "platform/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace platform {

// Bump allocation in growing blocks, freed all at once: a parsed file is a few allocations, not one per value.
class JsonArena {
 public:
  explicit JsonArena(size_t firstBlock = 4096) : m_blockSize(std::max<size_t>(firstBlock, 4096)) {}

  // Gives raw storage for `count` objects: the caller constructs them with placement new, and no
  // destructor is run for them.
  template <class T>
  T* Make(size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(Allocate(count * sizeof(T), alignof(T)));
  }
  // The copy has no terminating zero, so its length must be kept beside it. An empty text takes no
  // arena memory.
  const char* Copy(std::string_view s) {
    if (s.empty()) return "";
    char* out = Make<char>(s.size());
    std::memcpy(out, s.data(), s.size());
    return out;
  }
  // Everything made so far is given up; the last block stays for what comes next.
  void Rewind() {
    // The last block is the one m_capacity describes, so the capacity stays right without being
    // set again.
    if (m_blocks.size() > 1) m_blocks.erase(m_blocks.begin(), m_blocks.end() - 1);
    m_used = 0;
  }

 private:
  void* Allocate(size_t bytes, size_t align) {
    // Rounds up to the alignment, a power of two: with 13 bytes used and an alignment of 8, (13 +
    // 7) & ~7 gives 16.
    size_t offset = (m_used + align - 1) & ~(align - 1);
    if (m_blocks.empty() || offset + bytes > m_capacity) {
      const size_t size = std::max(bytes, m_blockSize);
      // Doubles for the next block up to 4 MiB. A first block larger than that is still made in
      // full, and the ones after it are 4 MiB unless a single request needs more.
      m_blockSize = std::min<size_t>(m_blockSize * 2, size_t{4} << 20);
      // Allocated in units of max_align_t, rounded up, so that offset 0 suits each type Make()
      // accepts.
      m_blocks.emplace_back(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]);
      m_capacity = size;
      offset = 0;
    }
    m_used = offset + bytes;
    return reinterpret_cast<char*>(m_blocks.back().get()) + offset;
  }

  std::vector<std::unique_ptr<std::max_align_t[]>> m_blocks;
  size_t m_blockSize;
  size_t m_capacity = 0;
  size_t m_used = 0;
};

// These are defined here, where JsonArena is complete, as unique_ptr needs that to delete it. A
// move hands over the arena without moving its blocks, so pointers inside the values stay valid.
JsonTree::JsonTree() : m_arena(std::make_unique<JsonArena>()) {}
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

double JsonValue::Double() const {
  switch (m_kind) {
    // Integers beyond 2^53 may be rounded to the nearest double.
    case Kind::Integer: return static_cast<double>(m_int);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Float: return m_float;
    default: return 0.0;
  }
}

int64_t JsonValue::Int() const {
  switch (m_kind) {
    case Kind::Integer: return m_int;
    // Values above INT64_MAX wrap: 18446744073709551615 gives -1.
    case Kind::Unsigned: return static_cast<int64_t>(m_unsigned);
    case Kind::Float:
      // Outside the range a cast is undefined; such a value never reaches an integer field unchecked.
      if (!(std::fabs(m_float) < 9.2e18)) return 0;
      return static_cast<int64_t>(m_float);
    default: return 0;
  }
}

uint64_t JsonValue::Unsigned() const {
  switch (m_kind) {
    // Negative values wrap the other way: -1 gives 18446744073709551615.
    case Kind::Integer: return static_cast<uint64_t>(m_int);
    case Kind::Unsigned: return m_unsigned;
    case Kind::Float:
      // Written as a negated range test so that NaN, which fails both comparisons, gives 0 too.
      // The cast cuts toward zero, so -0.5 passes and gives 0.
      if (!(m_float > -1.0 && m_float < 1.8e19)) return 0;
      return static_cast<uint64_t>(m_float);
    default: return 0;
  }
}

const JsonValue::Member* JsonValue::FindMember(std::string_view key) const {
  if (m_kind != Kind::Object) return nullptr;
  // Members are sorted; small objects are faster to scan.
  if (m_size <= 8) {
    // Field names share their first letters ("m_"), so the last one is checked before the rest.
    for (size_t i = 0; i < m_size; ++i) {
      const std::string_view k = m_members[i].key;
      // Equal sizes are tested first, so when k is not empty key is not either, and back() is
      // valid on both.
      if (k.size() == key.size() && (k.empty() || (k.back() == key.back() && std::memcmp(k.data(), key.data(), k.size()) == 0)))
        return &m_members[i];
    }
    return nullptr;
  }
  const Member* first = m_members;
  const Member* last = m_members + m_size;
  // Relies on the order End() leaves the members in. The result may be the next greater key, hence
  // the equality test after it.
  const Member* it = std::lower_bound(first, last, key, [](const Member& m, std::string_view k) { return m.key < k; });
  return it != last && it->key == key ? it : nullptr;
}

// Makes a deep copy that no longer depends on the arena, calling itself once per nesting level.
nlohmann::json JsonValue::ToJson() const {
  switch (m_kind) {
    case Kind::Null: return nullptr;
    case Kind::Boolean: return m_bool;
    case Kind::String: return std::string(m_chars, m_size);
    case Kind::Integer: return static_cast<nlohmann::json::number_integer_t>(m_int);
    case Kind::Unsigned: return static_cast<nlohmann::json::number_unsigned_t>(m_unsigned);
    case Kind::Float: return m_float;
    case Kind::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const JsonValue& e : Elements()) out.push_back(e.ToJson());
      return out;
    }
    case Kind::Object: {
      nlohmann::json out = nlohmann::json::object();
      for (const Member& m : Members()) out[std::string(m.key)] = m.value.ToJson();
      return out;
    }
  }
  return nullptr;
}

// Replaces the arena that JsonTree's constructor made with one whose first block fits the hint;
// hints under 4096 are raised to that.
JsonTreeBuilder::JsonTreeBuilder(size_t sizeHint) { m_tree.m_arena = std::make_unique<JsonArena>(sizeHint); }
JsonTreeBuilder::~JsonTreeBuilder() = default;

void JsonTreeBuilder::Bool(bool b) {
  JsonValue v;
  v.m_kind = JsonValue::Kind::Boolean;
  v.m_bool = b;
  Place(v);
}

void JsonTreeBuilder::Int(int64_t i) {
  JsonValue v;
  v.m_kind = JsonValue::Kind::Integer;
  v.m_int = i;
  Place(v);
}

void JsonTreeBuilder::Unsigned(uint64_t u) {
  JsonValue v;
  v.m_kind = JsonValue::Kind::Unsigned;
  v.m_unsigned = u;
  Place(v);
}

void JsonTreeBuilder::Float(double d) {
  JsonValue v;
  v.m_kind = JsonValue::Kind::Float;
  v.m_float = d;
  Place(v);
}

void JsonTreeBuilder::String(std::string_view s) {
  JsonValue v;
  v.m_kind = JsonValue::Kind::String;
  // Copied at once, because the parser passes a view of a buffer that its next string overwrites.
  v.m_chars = m_tree.m_arena->Copy(s);
  v.m_size = static_cast<uint32_t>(s.size());
  Place(v);
}

void JsonTreeBuilder::Key(std::string_view key) {
  // The member starts out with a null value, which Place() overwrites when the value arrives. If
  // none does, the member stays null.
  m_scratch.push_back({std::string_view(m_tree.m_arena->Copy(key), key.size()), JsonValue()});
}

// Sends a finished value to one of three places: the root when no container is open, the member of
// the latest key in an object, or a new entry with an empty key in an array. A second top-level
// value replaces the first.
void JsonTreeBuilder::Place(const JsonValue& v) {
  if (m_stack.empty()) {
    m_tree.m_root = v;
  } else if (m_stack.back().object) {
    // A value without its key is dropped.
    if (m_scratch.size() > m_stack.back().start) m_scratch.back().value = v;
  } else {
    m_scratch.push_back({std::string_view(), v});
  }
}

// Closes the innermost container; one must be open. For [1,[2,3]] the scratch holds 1, 2, 3 when
// the inner array ends and its frame starts at 1, so 2 and 3 go to the arena, the scratch is cut
// back to one entry, and the inner array is added as the second.
void JsonTreeBuilder::End() {
  const Frame frame = m_stack.back();
  // Popped before Place() below, which must see the parent on top of the stack.
  m_stack.pop_back();
  const size_t count = m_scratch.size() - frame.start;
  JsonArena& arena = *m_tree.m_arena;
  JsonValue out;
  if (!frame.object) {
    out.m_kind = JsonValue::Kind::Array;
    JsonValue* elements = arena.Make<JsonValue>(count);
    for (size_t i = 0; i < count; ++i) new (&elements[i]) JsonValue(m_scratch[frame.start + i].value);
    out.m_elements = elements;
    out.m_size = static_cast<uint32_t>(count);
  } else {
    out.m_kind = JsonValue::Kind::Object;
    const auto first = m_scratch.begin() + static_cast<std::ptrdiff_t>(frame.start);
    const auto byKey = [](const JsonValue::Member& a, const JsonValue::Member& b) { return a.key < b.key; };
    // The sort must be stable: entries with the same key have to keep their order of arrival for
    // the loop below to pick the last. Members that arrive sorted skip it.
    if (!std::is_sorted(first, m_scratch.end(), byKey)) std::stable_sort(first, m_scratch.end(), byKey);
    // Room for all entries, though repeated keys may leave the end of it unused.
    JsonValue::Member* members = arena.Make<JsonValue::Member>(count);
    size_t n = 0;
    for (size_t i = frame.start; i < m_scratch.size(); ++i) {
      // Of a repeated key the last value counts.
      if (i + 1 < m_scratch.size() && m_scratch[i + 1].key == m_scratch[i].key) continue;
      // Keys a=1, b=2, a=3 are sorted to a=1, a=3, b=2; the first is skipped, and a=3 and b=2 are
      // kept.
      new (&members[n++]) JsonValue::Member(m_scratch[i]);
    }
    out.m_members = members;
    out.m_size = static_cast<uint32_t>(n);
  }
  // Must come before Place(): in an object the parent's pending key has to be the last entry
  // again, and in an array the new element has to follow its siblings.
  m_scratch.resize(frame.start);
  Place(out);
}

JsonTree JsonTreeBuilder::Finish() {
  while (!m_stack.empty()) End();
  JsonTree out = std::move(m_tree);
  // The move took the arena away, so a new tree supplies one and the builder can be used again.
  // Its first block has the default size, not the hinted one.
  m_tree = JsonTree();
  m_scratch.clear();
  return out;
}

const JsonValue& JsonTreeBuilder::Close() {
  while (!m_stack.empty()) End();
  // This refers to the builder's own root, so placing another top-level value changes what the
  // caller sees.
  return m_tree.m_root;
}

void JsonTreeBuilder::Clear() {
  m_stack.clear();
  m_scratch.clear();
  m_tree.m_arena->Rewind();
  // The old root may point into memory that the rewound arena will hand out again.
  m_tree.m_root = JsonValue();
}

namespace {

// Strict JSON as nlohmann::json's parser reads it (no comments, UTF-8 checked), fed to a builder.
class Parser {
 public:
  // Keeps pointers into the text, which must outlive the parser.
  Parser(std::string_view text, JsonTreeBuilder& out) : m_p(text.data()), m_end(text.data() + text.size()), m_out(out) {}

  // Works without recursion: nesting lives in the builder's stack, so deep input does not use up
  // the call stack. The outer loop reads the start of a value, the inner one what follows it. For
  // {"a":[1]} the outer loop runs for the object, the array and 1; the inner loop then closes both
  // containers and finds the end of the text.
  bool Run() {
    // A byte order mark may open the text.
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
    for (;;) {
      // A value starts here.
      SkipSpace();
      if (m_p == m_end) return false;
      const char c = *m_p;
      if (c == '{' || c == '[') {
        ++m_p;
        const bool object = c == '{';
        if (object) m_out.BeginObject();
        else m_out.BeginArray();
        SkipSpace();
        // An empty container is closed here and then treated like a finished scalar. Otherwise the
        // first element or key must follow, so a closing bracket is not accepted there.
        if (m_p != m_end && *m_p == (object ? '}' : ']')) {
          ++m_p;
          m_out.End();
        } else {
          if (object && !Key()) return false;
          continue;
        }
      } else if (!Scalar()) {
        return false;
      }
      // After a value: the text ends, the next element follows, or containers close.
      for (;;) {
        SkipSpace();
        // With no container open the top-level value is complete, and only white space may have
        // followed it.
        if (!m_out.Open()) return m_p == m_end;
        if (m_p == m_end) return false;
        const bool object = m_out.InObject();
        if (*m_p == ',') {
          ++m_p;
          SkipSpace();
          // A key is required after the comma, so {"a":1,} fails here, while [1,] fails in the
          // next round, when ']' is read as a number.
          if (object && !Key()) return false;
          break;
        }
        if (*m_p != (object ? '}' : ']')) return false;
        ++m_p;
        m_out.End();
      }
    }
  }

 private:
  void SkipSpace() {
    while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }

  // A member's key and colon.
  bool Key() {
    if (m_p == m_end || *m_p != '"' || !String()) return false;
    // Handed over before the next String() call changes m_text.
    m_out.Key(m_text);
    SkipSpace();
    if (m_p == m_end || *m_p != ':') return false;
    ++m_p;
    return true;
  }

  // Run() has checked that a character is left, so *m_p may be read.
  bool Scalar() {
    switch (*m_p) {
      case '"':
        if (!String()) return false;
        m_out.String(m_text);
        return true;
      case 't':
        if (!Literal("true")) return false;
        m_out.Bool(true);
        return true;
      case 'f':
        if (!Literal("false")) return false;
        m_out.Bool(false);
        return true;
      case 'n':
        if (!Literal("null")) return false;
        m_out.Null();
        return true;
      default: return Number();
    }
  }

  // What follows the word is left to Run(): in "truex" the x is neither a separator nor the end,
  // and the text is refused.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0) return false;
    m_p += word.size();
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Number() {
    const char* start = m_p;
    const bool negative = *m_p == '-';
    if (negative) ++m_p;
    if (m_p == m_end) return false;
    // A leading zero stands alone: in 01 the number ends after 0, and Run() refuses the 1 that
    // follows.
    if (*m_p == '0') {
      ++m_p;
    } else if (*m_p >= '1' && *m_p <= '9') {
      while (m_p != m_end && Digit(*m_p)) ++m_p;
    } else {
      return false;
    }
    bool real = false;
    if (m_p != m_end && *m_p == '.') {
      ++m_p;
      if (m_p == m_end || !Digit(*m_p)) return false;
      while (m_p != m_end && Digit(*m_p)) ++m_p;
      real = true;
    }
    if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
      ++m_p;
      if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
      if (m_p == m_end || !Digit(*m_p)) return false;
      while (m_p != m_end && Digit(*m_p)) ++m_p;
      real = true;
    }
    // The sign decides the kind: 5 becomes Unsigned, -5 Integer. 18446744073709551616 is one too
    // large for uint64_t, so from_chars fails and it falls through to the double below.
    if (!real) {
      // An integer that does not fit 64 bits becomes floating point.
      if (negative) {
        int64_t x = 0;
        const auto r = std::from_chars(start, m_p, x);
        if (r.ec == std::errc() && r.ptr == m_p) {
          m_out.Int(x);
          return true;
        }
      } else {
        uint64_t x = 0;
        const auto r = std::from_chars(start, m_p, x);
        if (r.ec == std::errc() && r.ptr == m_p) {
          m_out.Unsigned(x);
          return true;
        }
      }
    }
    double d = 0;
#if defined(__cpp_lib_to_chars)
    const auto r = std::from_chars(start, m_p, d);
    if (r.ec != std::errc() || r.ptr != m_p) {
      // Out of range: what strtod gives.
      const std::string token(start, m_p);
      d = std::strtod(token.c_str(), nullptr);
    }
#else
    // A standard library without floating-point from_chars (the browser build's).
    const std::string token(start, m_p);
    // The copy ends the token with a zero, as strtod needs.
    d = std::strtod(token.c_str(), nullptr);
#endif
    // A number too large for a double is refused; one too small reads as zero or a subnormal.
    if (!std::isfinite(d)) return false;
    m_out.Float(d);
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u".
  bool CodeUnit(uint32_t& out) {
    if (m_end - m_p < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(m_p[i]);
      if (h < 0) return false;
      // For 00e9 the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
      out = out * 16 + static_cast<uint32_t>(h);
    }
    m_p += 4;
    return true;
  }

  // Appends the code point as UTF-8, with six bits in each byte after the first. U+20AC takes the
  // three-byte branch and gives E2 82 AC.
  void PutCodePoint(uint32_t cp) {
    if (cp < 0x80) {
      m_buffer.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      m_buffer.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      m_buffer.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      m_buffer.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // After the backslash.
  bool Escape() {
    if (m_p == m_end) return false;
    const char c = *m_p++;
    switch (c) {
      case '"': m_buffer.push_back('"'); return true;
      case '\\': m_buffer.push_back('\\'); return true;
      case '/': m_buffer.push_back('/'); return true;
      case 'b': m_buffer.push_back('\b'); return true;
      case 'f': m_buffer.push_back('\f'); return true;
      case 'n': m_buffer.push_back('\n'); return true;
      case 'r': m_buffer.push_back('\r'); return true;
      case 't': m_buffer.push_back('\t'); return true;
      case 'u': break;
      default: return false;
    }
    uint32_t cp = 0;
    if (!CodeUnit(cp)) return false;
    // A low surrogate may only come second, where it is read together with its high one below.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate needs its low one at once.
      if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return false;
      m_p += 2;
      uint32_t low = 0;
      if (!CodeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    PutCodePoint(cp);
    return true;
  }

  // One UTF-8 sequence of two to four bytes, as RFC 3629 allows them.
  bool Utf8() {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(m_p[i]); };
    const auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    // Each branch compares this with its length before reading further bytes, so a sequence cut
    // off by the end of the text is refused without reading past it.
    const size_t left = static_cast<size_t>(m_end - m_p);
    const unsigned char b0 = byte(0);
    size_t length = 0;
    // C0 and C1 match no branch: they could only begin overlong forms of ASCII characters.
    if (in(b0, 0xC2, 0xDF)) {
      length = left >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
    } else if (b0 == 0xE0) {
      // A second byte below A0 would encode a value that fits in two bytes.
      length = left >= 3 && in(byte(1), 0xA0, 0xBF) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
    } else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) {
      length = left >= 3 && in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
    } else if (b0 == 0xED) {
      // A second byte above 9F would encode a surrogate, D800 to DFFF.
      length = left >= 3 && in(byte(1), 0x80, 0x9F) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
    } else if (b0 == 0xF0) {
      // A second byte below 90 would encode a value that fits in three bytes.
      length = left >= 4 && in(byte(1), 0x90, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
    } else if (in(b0, 0xF1, 0xF3)) {
      length = left >= 4 && in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
    } else if (b0 == 0xF4) {
      // A second byte above 8F would go beyond U+10FFFF, the last code point.
      length = left >= 4 && in(byte(1), 0x80, 0x8F) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
    }
    if (length == 0) return false;
    m_buffer.append(m_p, length);
    m_p += length;
    return true;
  }

  // At the opening quote; the text goes to m_text, which views the input when nothing in it is escaped.
  bool String() {
    ++m_p;
    const char* start = m_p;
    while (m_p != m_end) {
      const auto c = static_cast<unsigned char>(*m_p);
      // Stops at whatever cannot be taken over unchanged: a control character, the closing quote,
      // a backslash, or a byte that needs the UTF-8 check.
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++m_p;
    }
    if (m_p != m_end && *m_p == '"') {
      m_text = std::string_view(start, static_cast<size_t>(m_p - start));
      ++m_p;
      return true;
    }
    // The plain start of the string is kept and Rest() goes on from m_p, so nothing is scanned
    // twice. From here m_text views m_buffer and lasts only until that is written again.
    m_buffer.assign(start, m_p);
    if (!Rest()) return false;
    m_text = m_buffer;
    return true;
  }

  // The rest of a string that needs decoding or checking, after what m_buffer holds.
  bool Rest() {
    for (;;) {
      const char* run = m_p;
      while (m_p != m_end) {
        const auto c = static_cast<unsigned char>(*m_p);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++m_p;
      }
      // Plain characters are appended a run at a time; the run is empty when two escapes stand
      // next to each other.
      m_buffer.append(run, m_p);
      if (m_p == m_end) return false;
      const auto c = static_cast<unsigned char>(*m_p);
      if (c == '"') {
        ++m_p;
        return true;
      }
      // Control characters must be written as escapes in JSON, so a raw line break or tab in a
      // string is refused.
      if (c < 0x20) return false;
      if (c == '\\') {
        ++m_p;
        if (!Escape()) return false;
      } else if (!Utf8()) {
        return false;
      }
    }
  }

  const char* m_p;
  const char* m_end;
  JsonTreeBuilder& m_out;
  std::string m_buffer;
  std::string_view m_text;
};

// Walks the document depth first and makes the same builder calls a parse would, with one level of
// recursion per nesting level. Null, and kinds without a counterpart here such as binary, become
// Null.
void Emit(const nlohmann::json& j, JsonTreeBuilder& out) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: out.Bool(j.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: out.Int(j.get<int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: out.Unsigned(j.get<uint64_t>()); break;
    case nlohmann::json::value_t::number_float: out.Float(j.get<double>()); break;
    case nlohmann::json::value_t::string: out.String(j.get_ref<const std::string&>()); break;
    case nlohmann::json::value_t::array:
      out.BeginArray();
      for (const auto& e : j) Emit(e, out);
      out.End();
      break;
    case nlohmann::json::value_t::object:
      out.BeginObject();
      for (auto it = j.begin(); it != j.end(); ++it) {
        out.Key(it.key());
        Emit(*it, out);
      }
      out.End();
      break;
    default: out.Null(); break;
  }
}

}  // namespace

std::optional<JsonTree> JsonTree::Parse(std::string_view text) {
  // Sizes are stored in 32 bits. Checking the text is enough: an element takes at least one byte
  // of it, and decoding an escape never makes a string longer.
  if (text.size() > UINT32_MAX) return std::nullopt;
  // About as many bytes of values as of text; later blocks double.
  JsonTreeBuilder builder(text.size());
  // On failure the builder goes out of scope with the values placed so far, and the caller gets no
  // partial tree.
  if (!Parser(text, builder).Run()) return std::nullopt;
  return builder.Finish();
}

// Strings and keys are copied into the new arena, so the result does not depend on `doc`
// afterwards.
JsonTree JsonTree::FromJson(const nlohmann::json& doc) {
  JsonTreeBuilder builder;
  Emit(doc, builder);
  return builder.Finish();
}

}  // namespace platform
