// A read-only JSON document held in one arena, for reading scene and template files fast. It accepts and
// refuses exactly the texts nlohmann::json's parser does and holds the same values: object members sorted
// by key with a repeated key keeping its last value, numbers typed as that parser types them (signed or
// unsigned integer, else floating point).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class JsonValue {
 public:
  enum class Kind : uint8_t { Null, Boolean, String, Integer, Unsigned, Float, Array, Object };
  struct Member;

  Kind GetKind() const { return m_kind; }
  bool IsNull() const { return m_kind == Kind::Null; }
  bool IsBoolean() const { return m_kind == Kind::Boolean; }
  bool IsString() const { return m_kind == Kind::String; }
  bool IsNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Float; }
  bool IsInteger() const { return m_kind == Kind::Integer; }
  bool IsUnsigned() const { return m_kind == Kind::Unsigned; }
  bool IsFloat() const { return m_kind == Kind::Float; }
  bool IsArray() const { return m_kind == Kind::Array; }
  bool IsObject() const { return m_kind == Kind::Object; }

  bool Bool() const { return m_kind == Kind::Boolean && m_bool; }
  // Empty unless a string.
  std::string_view String() const { return m_kind == Kind::String ? std::string_view(m_chars, m_size) : std::string_view(); }
  // Numbers converted as nlohmann::json's get<T>() converts them (a plain cast); 0 for other kinds.
  double Double() const;
  int64_t Int() const;
  uint64_t Unsigned() const;

  // Elements of an array or members of an object; 0 for other kinds.
  size_t Size() const { return m_kind == Kind::Array || m_kind == Kind::Object ? m_size : 0; }
  bool Empty() const { return Size() == 0; }
  std::span<const JsonValue> Elements() const {
    return m_kind == Kind::Array ? std::span<const JsonValue>(m_elements, m_size) : std::span<const JsonValue>();
  }
  const JsonValue& operator[](size_t i) const { return m_elements[i]; }
  // Members in key order.
  std::span<const Member> Members() const;
  // The member of that key, or null (also for other kinds).
  const Member* FindMember(std::string_view key) const;
  const JsonValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // The same value as nlohmann::json, for its text in messages.
  nlohmann::json ToJson() const;
  std::string Dump() const { return ToJson().dump(); }

 private:
  friend class JsonTreeBuilder;
  Kind m_kind = Kind::Null;
  bool m_bool = false;
  // Texts are under 4 GiB, so no string or container is longer.
  uint32_t m_size = 0;
  union {
    int64_t m_int = 0;
    uint64_t m_unsigned;
    double m_float;
    const char* m_chars;
    const JsonValue* m_elements;
    const Member* m_members;
  };
};

struct JsonValue::Member {
  std::string_view key;
  JsonValue value;
};

inline std::span<const JsonValue::Member> JsonValue::Members() const {
  return m_kind == Kind::Object ? std::span<const Member>(m_members, m_size) : std::span<const Member>();
}

inline const JsonValue* JsonValue::Find(std::string_view key) const {
  const Member* m = FindMember(key);
  return m ? &m->value : nullptr;
}

class JsonArena;

class JsonTree {
 public:
  JsonTree();
  JsonTree(JsonTree&&) noexcept;
  JsonTree& operator=(JsonTree&&) noexcept;
  ~JsonTree();

  // Empty when the text is not valid JSON (or 4 GiB or longer).
  static std::optional<JsonTree> Parse(std::string_view text);
  static JsonTree FromJson(const nlohmann::json& doc);

  const JsonValue& Root() const { return m_root; }

 private:
  friend class JsonTreeBuilder;
  std::unique_ptr<JsonArena> m_arena;
  JsonValue m_root;
};

// Builds a tree value by value: a value inside an object follows its Key(), containers end with End().
// Objects come out as a parsed text's do (sorted, a repeated key keeping its last value).
class JsonTreeBuilder {
 public:
  // `sizeHint`: about how many bytes the values will take.
  explicit JsonTreeBuilder(size_t sizeHint = 0);
  ~JsonTreeBuilder();

  void Null() { Place(JsonValue()); }
  void Bool(bool b);
  void Int(int64_t i);
  void Unsigned(uint64_t u);
  void Float(double d);
  void String(std::string_view s);
  void BeginArray() { m_stack.push_back({false, m_scratch.size()}); }
  void BeginObject() { m_stack.push_back({true, m_scratch.size()}); }
  void Key(std::string_view key);
  void End();
  bool InObject() const { return !m_stack.empty() && m_stack.back().object; }
  bool Open() const { return !m_stack.empty(); }

  // The top-level value; the builder is empty afterwards.
  JsonTree Finish();
  // The top-level value, valid until Clear(), which keeps the memory for the next value.
  const JsonValue& Close();
  void Clear();

 private:
  struct Frame {
    bool object;
    size_t start;
  };
  void Place(const JsonValue& v);
  JsonTree m_tree;
  std::vector<Frame> m_stack;
  std::vector<JsonValue::Member> m_scratch;
};

}  // namespace platform
