/*
 * Builds node trees from parsed scene and template JSON, duplicates built trees, and writes a
 * component's fields back to JSON. Both directions run through a component's own VisitFields: a
 * writing visitor turns fields into JSON, and a reading visitor turns JSON into fields and
 * collects messages. Loading has two passes: nodes and components are made first while references
 * are noted as paths, then the paths are looked up in the finished tree. Copying reuses the same
 * two visitors, but references travel as indexes into side tables, so they need neither paths nor
 * checks. Messages fall into errors, such as unknown fields and wrong kinds, and problems, such as
 * values out of range.
 */
#include "platform/scene_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "platform/json_tree.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/runtime.h"

namespace platform {

using nlohmann::json;

// Empty parts are left out, so a message about a whole file is just "level.json: not valid JSON",
// while a field gives: level.json: node "Root/Panel", field "Mover.speed": followed by the
// message.
std::string LoadError::ToString() const {
  std::string s = file;
  if (!nodePath.empty()) s += ": node \"" + nodePath + "\"";
  if (!field.empty()) s += ", field \"" + field + "\"";
  return s + ": " + message;
}

namespace {

const char* KindOf(const JsonValue& j) {
  switch (j.GetKind()) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Boolean: return "a boolean";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    case JsonValue::Kind::Float: return "a number";
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Unsigned: return "an integer";
  }
  return "a value";
}

// Converting a double beyond float's range to float is undefined behaviour, so callers test with
// this before they cast. NaN and infinities fail as well.
bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }

// The value of a number without a fractional part, checked before any conversion to a narrower type.
std::optional<double> WholeNumber(const JsonValue& j) {
  // Both integer kinds may lose low bits above 2^53 as a double. That does no harm here: such
  // values lie far outside the int and enum ranges the callers then test against.
  if (j.IsUnsigned()) return static_cast<double>(j.Unsigned());
  if (j.IsInteger()) return static_cast<double>(j.Int());
  if (j.IsFloat()) {
    // A float that happens to be whole counts as an integer, so 3.0 yields 3 while 3.5 yields
    // nothing and is reported by the caller as a wrong kind.
    const double d = j.Double();
    if (std::isfinite(d) && d == std::trunc(d)) return d;
  }
  return std::nullopt;
}

// Whole numbers print without a decimal point or exponent: 5.0 gives "5" and 0.25 gives "0.25".
// The 1e15 limit keeps the cast inside long long; larger values and infinities go through the
// stream instead.
std::string NumberText(double d) {
  if (d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream out;
  out << d;
  return out.str();
}

// An infinite bound means that side is open, so it is worded without the bound: minus infinity to
// 10 reads "the range up to 10", and 0 to infinity reads "the range from 0".
std::string RangeText(double min, double max) {
  if (min == -std::numeric_limits<double>::infinity()) return "the range up to " + NumberText(max);
  if (max == std::numeric_limits<double>::infinity()) return "the range from " + NumberText(min);
  return "the range " + NumberText(min) + " to " + NumberText(max);
}

// Lists each name with the number that content may write instead. Three names A, B and C give "A
// (0), B (1) or C (2)"; the last separator is " or " because i + 1 equals the size there.
std::string EnumChoices(std::span<const char* const> names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += i + 1 == names.size() ? " or " : ", ";
    out += std::string(names[i]) + " (" + std::to_string(i) + ")";
  }
  return out.empty() ? "no value" : out;
}

// The two failures are kept apart because callers report them differently: WrongKind becomes an
// error, while NotFinite becomes a problem and the field keeps its value.
enum class Floats { Ok, WrongKind, NotFinite };

// Reads an array of minCount to maxCount numbers into out, which must have room for maxCount.
// Kinds are checked over the whole array before any conversion, so a wrong kind wins over a number
// too large. After NotFinite, out may be partly written, so callers use it on Ok alone. Entries
// beyond a shorter array stay as the caller set them.
Floats ReadFloats(const JsonValue& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.IsArray() || j.Size() < minCount || j.Size() > maxCount) return Floats::WrongKind;
  for (const auto& e : j.Elements())
    if (!e.IsNumber()) return Floats::WrongKind;
  for (size_t i = 0; i < j.Size(); ++i) {
    const double d = j[i].Double();
    if (!FitsFloat(d)) return Floats::NotFinite;
    out[i] = static_cast<float>(d);
  }
  return Floats::Ok;
}

// Tables that carry references through a copy: every reference becomes {"$i": index}.
struct CopyTables {
  std::vector<Node*> nodes;
  std::vector<Component*> components;
  std::vector<SpriteRef> sprites;
  std::vector<TemplateRef> templates;
  // Source to copy, sorted by source once the copy's structure is made.
  std::vector<std::pair<const Node*, Node*>> nodeMap;
  std::vector<std::pair<const Component*, Component*>> componentMap;
  // CopyOf does a binary search, so this must run after the last pair is added and before the
  // first reference is read back.
  void Sort() {
    std::sort(nodeMap.begin(), nodeMap.end());
    std::sort(componentMap.begin(), componentMap.end());
  }
  // The copy of `src`, or `src` itself when it lies outside the copied subtree.
  template <class T>
  static T* CopyOf(const std::vector<std::pair<const T*, T*>>& map, T* src) {
    // Finds the first entry whose source is not below src. The equality test after it tells a real
    // match from the mere insertion point of a source that was not copied.
    auto it = std::lower_bound(map.begin(), map.end(), src, [](const auto& e, const T* p) { return e.first < p; });
    return it != map.end() && it->first == src ? it->second : src;
  }
};

// Writes a component's fields to JSON.
class JsonWriter final : public FieldVisitor {
 public:
  // Tables select how references are written: with tables they become indexes for a copy, without
  // them they become text paths. A root limits those paths to nodes inside its subtree; a null
  // root sets no limit. The outer object is opened here, so fields can be visited at once.
  JsonWriter(CopyTables* tables, const Node* root, JsonTreeBuilder& out) : m_tables(tables), m_root(root), m_out(out) {
    m_out.BeginObject();
  }
  JsonTree Take() { return m_out.Finish(); }
  // The fields written so far, valid until Restart().
  const JsonValue& Written() { return m_out.Close(); }
  // Clears the JSON but leaves the tables alone, so indexes keep counting across components. If
  // one component wrote node references 0 and 1, the next one starts at 2.
  void Restart() {
    m_out.Clear();
    m_out.BeginObject();
  }

  void Field(const char* n, bool& v, const FieldSpec&) override {
    Name(n);
    m_out.Bool(v);
  }
  void Field(const char* n, int& v, const FieldSpec&) override {
    Name(n);
    m_out.Int(v);
  }
  void Field(const char* n, float& v, const FieldSpec&) override {
    Name(n);
    m_out.Float(v);
  }
  void Field(const char* n, std::string& v, const FieldSpec&) override {
    Name(n);
    m_out.String(v);
  }
  void Field(const char* n, Vec2& v, const FieldSpec&) override {
    Name(n);
    m_out.BeginArray();
    m_out.Float(v.x);
    m_out.Float(v.y);
    m_out.End();
  }
  void Field(const char* n, Color& v, const FieldSpec&) override {
    Name(n);
    m_out.BeginArray();
    for (float c : {v.r, v.g, v.b, v.a}) m_out.Float(c);
    m_out.End();
  }
  // The number is written, not the name. The reader takes either form, and in a copy it relies on
  // getting the number.
  void Field(const char* n, EnumAccess& v, const FieldSpec&) override {
    Name(n);
    m_out.Int(v.value);
  }
  // In a copy the target is stored even when null, so the index written is always the position of
  // the entry just pushed. On reading, that null entry leaves the reference unset.
  void Field(const char* n, NodeRef& v, const FieldSpec&) override {
    Node* target = v.get();
    Name(n);
    if (m_tables) {
      m_tables->nodes.push_back(target);
      Index(m_tables->nodes.size() - 1);
    } else {
      m_out.String(PathOf(target));
    }
  }
  // The text form names just the node that holds the component. Which component on it is meant is
  // decided on loading, by taking the first one the reference accepts.
  void Field(const char* n, ComponentRefBase& v, const FieldSpec&) override {
    Component* target = v.GetBase();
    Name(n);
    if (m_tables) {
      m_tables->components.push_back(target);
      Index(m_tables->components.size() - 1);
    } else {
      m_out.String(target ? PathOf(target->GetNode()) : std::string());
    }
  }
  void Field(const char* n, SpriteRef& v, const FieldSpec&) override {
    Name(n);
    if (m_tables) {
      m_tables->sprites.push_back(v);
      Index(m_tables->sprites.size() - 1);
    } else {
      m_out.String(v ? std::string_view(v->path) : std::string_view());
    }
  }
  void Field(const char* n, TemplateRef& v, const FieldSpec&) override {
    Name(n);
    if (m_tables) {
      m_tables->templates.push_back(v);
      Index(m_tables->templates.size() - 1);
    } else {
      m_out.String(v ? std::string_view(v->path) : std::string_view());
    }
  }
  // Elements come back to this visitor as fields with an empty name, which makes Name() write no
  // key and lets the value land as the next array entry.
  void Field(const char* n, ListAccess& v, const FieldSpec&) override {
    Name(n);
    m_out.BeginArray();
    for (size_t i = 0; i < v.Size(); ++i) v.VisitElement(i, *this);
    m_out.End();
  }
  void Field(const char* n, RecordAccess& v, const FieldSpec&) override {
    Name(n);
    m_out.BeginObject();
    v.VisitFields(*this);
    m_out.End();
  }

 private:
  // A named field is a member; an unnamed one is the next list element.
  void Name(const char* name) {
    if (name[0] != '\0' && m_out.InObject()) m_out.Key(name);
  }
  // A reference through a copy: {"$i": index into the copy's tables}.
  void Index(size_t i) {
    m_out.BeginObject();
    m_out.Key("$i");
    m_out.Unsigned(i);
    m_out.End();
  }
  // A null target, or one outside the root's subtree, gives an empty string, which the reader
  // takes as an unset reference. The root itself counts as inside.
  std::string PathOf(const Node* n) const {
    if (!n) return {};
    if (m_root && n != m_root && !m_root->IsAncestorOf(n)) return {};
    return n->Path();
  }
  CopyTables* m_tables;
  const Node* m_root;
  JsonTreeBuilder& m_out;
};

// A reference to resolve once the whole file is built. The path views the file's tree, which outlives the
// build; the owner's path is made only for a message (it is the file's path of that node).
struct Fixup {
  NodeRef* node = nullptr;
  ComponentRefBase* component = nullptr;
  std::string_view path;
  const Node* owner = nullptr;
  std::string field;
};

// Reads a component's fields from JSON, reporting unknown fields, wrong kinds and unresolved references.
// One reader serves every node and component of a file.
class JsonReader final : public FieldVisitor {
 public:
  // The mode follows from the pointers. With tables, the JSON comes from JsonWriter, so range and
  // required checks are skipped and references are table indexes. Without tables, the JSON is file
  // content and is checked in full. Problems and fixups may be null, and are then dropped. File
  // and errors are held by reference and must outlive the reader.
  JsonReader(Runtime& rt, const std::string& file, std::vector<LoadError>& errors, std::vector<LoadError>* problems,
             std::vector<Fixup>* fixups, CopyTables* tables)
      : m_rt(rt), m_file(file), m_errors(errors), m_problems(problems), m_fixups(fixups), m_tables(tables) {}

  // Reads an object's members into a record; members that no field names are reported. The prefix starts
  // every field path in messages.
  void ReadObject(const JsonValue& obj, RecordAccess& rec, const Node& owner, const std::string& nodePath,
                  std::string_view fieldPrefix, std::initializer_list<std::string_view> alsoAllowed) {
    // Just one of m_nodePath and m_pathNode is set per call, and NodePath() picks by that. The
    // string is kept by pointer, so it must stay valid and unchanged until the call returns.
    m_owner = &owner;
    m_nodePath = &nodePath;
    m_pathNode = nullptr;
    Read(obj, rec, fieldPrefix, alsoAllowed);
  }
  // The same for a node that is already built, whose path is only made for a message.
  void ReadObject(const JsonValue& obj, RecordAccess& rec, const Node& node, std::string_view fieldPrefix,
                  std::initializer_list<std::string_view> alsoAllowed) {
    m_owner = &node;
    m_nodePath = nullptr;
    m_pathNode = &node;
    Read(obj, rec, fieldPrefix, alsoAllowed);
  }

 private:
  void Read(const JsonValue& obj, RecordAccess& rec, std::string_view fieldPrefix,
            std::initializer_list<std::string_view> alsoAllowed) {
    // The order matters: visiting marks the members that were asked for, so unknown ones can be
    // told only afterwards, and before Pop() drops the marks.
    Push(&obj, fieldPrefix, kNoIndex);
    rec.VisitFields(*this);
    ReportUnknown(alsoAllowed);
    Pop();
  }

 public:
  void Field(const char* n, bool& v, const FieldSpec&) override {
    if (const JsonValue* j = Get(n)) {
      if (j->IsBoolean()) v = j->Bool();
      else Wrong(n, "a boolean", *j);
    }
  }
  // A missing value keeps the default, which is itself checked against the field's range when
  // reading a file. A value of the wrong kind is an error, while one out of range is a problem; in
  // both cases the field is left as it was.
  void Field(const char* n, int& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j || m_tables) {
      if (j) v = static_cast<int>(j->Int());
      else if (!m_tables) DefaultInRange(n, v, checks);
      return;
    }
    const std::optional<double> whole = WholeNumber(*j);
    if (!whole) return Wrong(n, "an integer", *j);
    // The int range is tested first so that the cast below is defined, then the field's own
    // limits. The || stops at the first failure, so 3000000000 gives one message, not two.
    if (!InRange(n, *j, *whole, INT32_MIN, INT32_MAX) || !InRange(n, *j, *whole, checks.min, checks.max)) return;
    v = static_cast<int>(*whole);
  }
  void Field(const char* n, float& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j || m_tables) {
      if (j) v = static_cast<float>(j->Double());
      else if (!m_tables) DefaultInRange(n, v, checks);
      return;
    }
    if (!j->IsNumber()) return Wrong(n, "a number", *j);
    const double d = j->Double();
    // Checked ahead of the field's range because an unlimited field would let a value like 1e300
    // through to the cast.
    if (!FitsFloat(d)) return Problem(FieldPath(n), j->Dump() + " is not a finite single-precision number");
    if (!InRange(n, *j, d, checks.min, checks.max)) return;
    v = static_cast<float>(d);
  }
  void Field(const char* n, std::string& v, const FieldSpec&) override {
    if (const JsonValue* j = Get(n)) {
      if (j->IsString()) v = j->String();
      else Wrong(n, "a string", *j);
    }
  }
  void Field(const char* n, Vec2& v, const FieldSpec&) override {
    if (const JsonValue* j = Get(n)) {
      float f[2];
      switch (ReadFloats(*j, f, 2, 2)) {
        case Floats::Ok: v = {f[0], f[1]}; break;
        case Floats::NotFinite: NotFinite(n, *j); break;
        case Floats::WrongKind: Wrong(n, "a vector [x, y]", *j); break;
      }
    }
  }
  void Field(const char* n, Color& v, const FieldSpec&) override {
    if (const JsonValue* j = Get(n)) {
      // Alpha starts at 1 because three numbers are accepted too: [1, 0, 0] gives an opaque red.
      float f[4] = {1, 1, 1, 1};
      switch (ReadFloats(*j, f, 3, 4)) {
        case Floats::Ok: v = {f[0], f[1], f[2], f[3]}; break;
        case Floats::NotFinite: NotFinite(n, *j); break;
        case Floats::WrongKind: Wrong(n, "a colour [r, g, b, a]", *j); break;
      }
    }
  }
  // Content may give a name, matched exactly, or its number. With three names, 0 to 2 are accepted
  // and 3 is refused with a list of the choices.
  void Field(const char* n, EnumAccess& v, const FieldSpec&) override {
    const JsonValue* j = Get(n);
    if (!j || m_tables) {
      if (j) v.value = static_cast<int>(j->Int());
      return;
    }
    if (j->IsString()) {
      const std::string_view name = j->String();
      for (size_t i = 0; i < v.names.size(); ++i)
        if (name == v.names[i]) {
          v.value = static_cast<int>(i);
          return;
        }
      return Problem(FieldPath(n), "\"" + std::string(name) + "\" is not one of " + EnumChoices(v.names));
    }
    const std::optional<double> whole = WholeNumber(*j);
    if (!whole) return Wrong(n, "an enumeration name or number", *j);
    if (*whole < 0 || *whole >= static_cast<double>(v.names.size()))
      return Problem(FieldPath(n), j->Dump() + " is not one of " + EnumChoices(v.names));
    v.value = static_cast<int>(*whole);
  }
  void Field(const char* n, NodeRef& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      // Cleared first so that a null table entry ends as an unset reference, not as whatever the
      // new component's constructor put there.
      v = Ref<Node>();
      if (Node* src = TableEntry(*j, m_tables->nodes)) {
        // A target inside the copied tree is swapped for its copy; one outside is kept, so both
        // trees then refer to the same outside node.
        Node* target = CopyTables::CopyOf(m_tables->nodeMap, src);
        v = target->Handle();
      }
      return;
    }
    if (!j->IsString()) return Wrong(n, "a node path", *j);
    // An empty path is how content says "no target". It clears the reference and is reported just
    // when the field is required.
    if (j->String().empty()) {
      v = Ref<Node>();
      return Unset(n, checks);
    }
    // The target may come later in the file, so the field's address is stored and filled in by
    // Resolve(). The field must not move until then. The message path is made now, since the stack
    // that it is built from is gone later.
    if (m_fixups) m_fixups->push_back({&v, nullptr, j->String(), m_owner, FieldPath(n)});
  }
  void Field(const char* n, ComponentRefBase& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      v.SetBase(nullptr);
      if (Component* src = TableEntry(*j, m_tables->components)) {
        v.SetBase(CopyTables::CopyOf(m_tables->componentMap, src));
      }
      return;
    }
    if (!j->IsString()) return Wrong(n, "a node path", *j);
    if (j->String().empty()) {
      v.SetBase(nullptr);
      return Unset(n, checks);
    }
    if (m_fixups) m_fixups->push_back({nullptr, &v, j->String(), m_owner, FieldPath(n)});
  }
  void Field(const char* n, SpriteRef& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      if (const JsonValue* i = j->Find("$i")) v = m_tables->sprites.at(i->Unsigned());
      return;
    }
    if (!j->IsString()) return Wrong(n, "a picture path", *j);
    const std::string_view path = j->String();
    if (path.empty()) {
      v = nullptr;
      return Unset(n, checks);
    }
    // Pictures and templates are loaded at once, unlike node references, because they do not
    // depend on the tree being built. A failed load leaves the field null and adds an error.
    v = m_rt.GetResources().LoadSprite(path);
    if (!v) Error(FieldPath(n), "picture \"" + std::string(path) + "\" not found");
  }
  void Field(const char* n, TemplateRef& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      if (const JsonValue* i = j->Find("$i")) v = m_tables->templates.at(i->Unsigned());
      return;
    }
    if (!j->IsString()) return Wrong(n, "a template path", *j);
    const std::string_view path = j->String();
    if (path.empty()) {
      v = nullptr;
      return Unset(n, checks);
    }
    v = m_rt.GetResources().LoadTemplate(path);
    if (!v) Error(FieldPath(n), "template \"" + std::string(path) + "\" not found or not loadable");
  }
  void Field(const char* n, ListAccess& v, const FieldSpec& checks) override {
    const JsonValue* j = Get(n);
    if (!j) return Unset(n, checks);
    if (!j->IsArray()) return Wrong(n, "an array", *j);
    if (j->Empty() && checks.required && !m_tables) Problem(FieldPath(n), "needs one entry or more");
    // Sized once, before the elements are visited: references inside them hand out their addresses
    // as fixups, and a later resize could move them.
    v.Resize(j->Size());
    for (size_t i = 0; i < j->Size(); ++i) {
      // The element becomes the current value, so the unnamed field that VisitElement visits gets
      // it from Get(""). The name and index are there for messages.
      Push(&(*j)[i], n, i);
      v.VisitElement(i, *this);
      Pop();
    }
  }
  void Field(const char* n, RecordAccess& v, const FieldSpec&) override {
    const JsonValue* j = Get(n);
    if (!j) return;
    if (m_tables) {
      // In a copy, unknown members need no report at this level, since the same VisitFields code
      // wrote them.
      Push(j, n, kNoIndex);
      v.VisitFields(*this);
      Pop();
      return;
    }
    if (!j->IsObject()) return Wrong(n, "an object", *j);
    Push(j, n, kNoIndex);
    v.VisitFields(*this);
    ReportUnknown({});
    Pop();
  }

 private:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);
  // A value being read: an object's members, or one list element. Its place in messages is the path of the
  // levels above joined with its name, then its index in a list; members read are marked in m_used.
  struct Ctx {
    const JsonValue* value;
    std::string_view name;
    size_t index;
    size_t usedStart;
  };
  // Each level owns a slice of m_used, starting at usedStart with one mark per member. Deeper
  // levels append behind it and Pop() cuts them off again, so a level's marks survive the reading
  // of nested values. Push and Pop must therefore be paired.
  void Push(const JsonValue* value, std::string_view name, size_t index) {
    m_stack.push_back({value, name, index, m_used.size()});
    m_used.resize(m_used.size() + value->Members().size(), 0);
  }
  void Pop() {
    m_used.resize(m_stack.back().usedStart);
    m_stack.pop_back();
  }
  void ReportUnknown(std::initializer_list<std::string_view> alsoAllowed) {
    const Ctx& ctx = m_stack.back();
    const auto members = ctx.value->Members();
    for (size_t i = 0; i < members.size(); ++i) {
      // A member is known if some field asked for it, even when its value was then refused, so one
      // mistake does not also show up as an unknown field.
      if (m_used[ctx.usedStart + i]) continue;
      const std::string_view key = members[i].key;
      if (std::find(alsoAllowed.begin(), alsoAllowed.end(), key) != alsoAllowed.end()) continue;
      Error(Join(CtxPath(), key), "unknown field");
    }
  }
  static std::string Join(const std::string& a, std::string_view b) {
    return a.empty() ? std::string(b) : a + "." + std::string(b);
  }
  // A component of type Mover with a list "points" of records has the levels "Mover", "points"
  // with index 2, and an unnamed record. They join to "Mover.points[2]", and FieldPath("x") makes
  // that "Mover.points[2].x". Levels with no name add nothing.
  std::string CtxPath() const {
    std::string path;
    for (const Ctx& c : m_stack) {
      if (!c.name.empty()) path = Join(path, c.name);
      if (c.index != kNoIndex) path += "[" + std::to_string(c.index) + "]";
    }
    return path;
  }
  std::string FieldPath(const char* n) const { return n[0] ? Join(CtxPath(), n) : CtxPath(); }
  std::string NodePath() const { return m_pathNode ? m_pathNode->Path() : *m_nodePath; }
  const JsonValue* Get(const char* n) {
    if (m_stack.empty()) return nullptr;
    const Ctx& ctx = m_stack.back();
    // An empty name asks for the current value itself, which is how list elements are read.
    if (n[0] == '\0') return ctx.value;
    const JsonValue::Member* m = ctx.value->FindMember(n);
    if (!m) return nullptr;
    // The member's distance from the start of the member array is its position, and so its mark in
    // this level's slice.
    m_used[ctx.usedStart + static_cast<size_t>(m - ctx.value->Members().data())] = 1;
    return &m->value;
  }
  template <class T>
  static T* TableEntry(const JsonValue& j, const std::vector<T*>& table) {
    const JsonValue* i = j.Find("$i");
    if (!i) return nullptr;
    const size_t index = i->Unsigned();
    return index < table.size() ? table[index] : nullptr;
  }
  // A required field that content leaves unset.
  void Unset(const char* n, const FieldSpec& checks) {
    // Silent in a copy: a required reference left unset in the source was already reported when
    // its file was loaded, or was set by code.
    if (checks.required && !m_tables) Problem(FieldPath(n), "is required but not set");
  }
  bool InRange(const char* n, const JsonValue& j, double value, double min, double max) {
    if (value >= min && value <= max) return true;
    Problem(FieldPath(n), j.Dump() + " is outside " + RangeText(min, max));
    return false;
  }
  // An absent field keeps its default, which content must then set if the default is not a valid value.
  void DefaultInRange(const char* n, double value, const FieldSpec& checks) {
    // Fields without limits are passed over. For a field limited to 1 to 10 whose default is 0,
    // leaving it out of the file is a problem; a default of 5 is fine.
    if (!checks.Ranged() || (value >= checks.min && value <= checks.max)) return;
    if (m_problems)
      m_problems->push_back({m_file, NodePath(), FieldPath(n),
                             "is not set, and its default " + NumberText(value) + " is outside " +
                                 RangeText(checks.min, checks.max)});
  }
  void NotFinite(const char* n, const JsonValue& j) {
    Problem(FieldPath(n), j.Dump() + " holds a number that is not a finite single-precision number");
  }
  // A value the field's entry refuses: the field keeps its default and the file still loads.
  void Problem(const std::string& field, const std::string& message) {
    if (m_problems) m_problems->push_back({m_file, NodePath(), field, message + "; the field keeps its default"});
  }
  void Wrong(const char* n, const char* expected, const JsonValue& got) {
    Error(FieldPath(n), std::string("expected ") + expected + ", got " + KindOf(got));
  }
  void Error(const std::string& field, const std::string& message) {
    m_errors.push_back({m_file, NodePath(), field, message});
  }

  Runtime& m_rt;
  const std::string& m_file;
  const Node* m_owner = nullptr;
  const std::string* m_nodePath = nullptr;
  const Node* m_pathNode = nullptr;
  std::vector<LoadError>& m_errors;
  std::vector<LoadError>* m_problems;
  std::vector<Fixup>* m_fixups;
  CopyTables* m_tables;
  std::vector<Ctx> m_stack;
  std::vector<uint8_t> m_used;
};

// A record view of a node's rectangle keys, so node keys are read with the same checks as fields.
struct NodeRectRecord {
  Node& node;
  std::string name;
  bool active = true;
  Vec2 anchorMin, anchorMax, pos, size, pivot, scale;
  float rotation = 0;
  explicit NodeRectRecord(Node& n)
      : node(n), name(n.Name()), active(n.ActiveSelf()), anchorMin(n.AnchorMin()), anchorMax(n.AnchorMax()),
        pos(n.AnchoredPosition()), size(n.SizeDelta()), pivot(n.Pivot()), scale(n.LocalScale()),
        rotation(n.LocalRotation()) {}
  void VisitFields(FieldVisitor& v) {
    Visit(v, "name", name);
    Visit(v, "active", active);
    Visit(v, "anchorMin", anchorMin);
    Visit(v, "anchorMax", anchorMax);
    Visit(v, "pos", pos);
    Visit(v, "size", size);
    Visit(v, "pivot", pivot);
    Visit(v, "scale", scale);
    Visit(v, "rotation", rotation);
  }
  // Writes all values back, read or not, so it must run after the reading. The name is moved out,
  // which makes this a one-time call.
  void Apply() {
    node.SetName(std::move(name));
    node.SetActive(active);
    node.SetAnchors(anchorMin, anchorMax);
    node.SetAnchoredPosition(pos);
    node.SetSizeDelta(size);
    node.SetPivot(pivot);
    node.SetLocalScale(scale);
    node.SetLocalRotation(rotation);
  }
};

// A component's fields plus its "enabled" flag, as one record.
struct ComponentRecord {
  // "enabled" is visited through the same visitor as the fields, so a wrong kind is reported
  // alike. It is only held here; the caller passes it on once reading is done.
  Component& c;
  bool enabled;
  void VisitFields(FieldVisitor& v) {
    Visit(v, "enabled", enabled);
    c.VisitFields(v);
  }
};

// Finds nodes of a file by path as a walk down the roots does: the roots of a name are tried in order, and
// each step takes the first child of its name. Children of a node with many of them are looked up by name
// through an index made on first use, so resolving stays linear in the references.
class PathIndex {
 public:
  explicit PathIndex(const std::vector<Node::Ptr>& roots) : m_roots(roots) {}

  Node* Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // A failed walk goes on to the next root of the same name, so with two roots called "UI" a
    // path is found in whichever has it first. A path with no slash yields the root itself.
    for (const auto& r : m_roots) {
      if (r->Name() != first) continue;
      if (Node* n = Walk(*r, rest)) return n;
    }
    return nullptr;
  }

 private:
  static constexpr size_t kIndexedFrom = 16;

  // There is no going back below the root: if two children are called "A" and only the second has
  // a "B", then "A/B" is not found. "Root//Panel/" reaches here as "/Panel/": the first part is
  // empty and skipped, then Panel is taken and nothing is left.
  Node* Walk(Node& from, std::string_view rest) {
    Node* cur = &from;
    while (!rest.empty()) {
      // Empty steps ("a//b", a trailing slash) are skipped, as Node::Find does.
      const size_t next = rest.find('/');
      const std::string_view part = rest.substr(0, next);
      rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
      if (part.empty()) continue;
      cur = Child(*cur, part);
      if (!cur) return nullptr;
    }
    return cur;
  }

  Node* Child(Node& parent, std::string_view name) {
    const auto& children = parent.Children();
    if (children.size() < kIndexedFrom) {
      for (const auto& c : children)
        if (c->Name() == name) return c.get();
      return nullptr;
    }
    // The index keeps views of the children's names and plain node pointers, and is not refreshed.
    // Nodes must not be renamed, added or removed while a PathIndex is in use; Resolve() makes one
    // after the tree is finished.
    auto [it, made] = m_children.try_emplace(&parent);
    if (made) {
      // The first child of a name is the one a walk reaches.
      for (const auto& c : children) it->second.try_emplace(c->Name(), c.get());
    }
    auto found = it->second.find(name);
    return found == it->second.end() ? nullptr : found->second;
  }

  const std::vector<Node::Ptr>& m_roots;
  std::unordered_map<const Node*, std::unordered_map<std::string_view, Node*>> m_children;
};

class FileBuilder {
 public:
  // The reader keeps references to this object's own file name and message lists, so a FileBuilder
  // must stay where it was made; a copy's reader would still write to the first one's lists.
  FileBuilder(Runtime& rt, std::string file)
      : m_rt(rt), m_file(std::move(file)), m_reader(rt, m_file, m_errors, &m_problems, &m_fixups, nullptr) {}

  // Builds a node and its subtree, attaching it to the parent if there is one. Null means that
  // this node was given up, with an error noted; siblings are still built, so one load gathers as
  // many messages as it can. Errors in fields or components do not drop the node.
  Node::Ptr BuildNode(const JsonValue& j, Node* parent, int depth = 1) {
    if (depth > kMaxNodeDepth) {
      // Deeper trees are not content we make, and every tree walk below would recurse that deep.
      m_errors.push_back({m_file, m_path, "children",
                          "nodes are nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"});
      return nullptr;
    }
    if (!j.IsObject()) {
      m_errors.push_back({m_file, m_path, "", std::string("expected a node object, got ") + KindOf(j)});
      return nullptr;
    }
    const JsonValue* nameValue = j.Find("name");
    // Needed early, for the message path and for creating the node. A name of the wrong kind falls
    // back to "Node" here and is reported when the record is read below.
    const std::string_view provisional = nameValue && nameValue->IsString() ? nameValue->String() : "Node";
    // The path of the node being built is the path buffer, the parent's path while the node is done.
    const size_t parentLength = m_path.size();
    // Cuts the shared buffer back on each way out, including the early returns. After a child is
    // built the buffer again holds this node's path, which the reader and later messages depend
    // on.
    struct Restore {
      std::string& path;
      size_t length;
      ~Restore() { path.resize(length); }
    } restore{m_path, parentLength};
    if (parentLength) m_path.push_back('/');
    m_path.append(provisional);
    const std::string& path = m_path;
    const JsonValue* templ = j.Find("template");
    Node::Ptr node;
    if (templ) {
      if (!templ->IsString()) {
        m_errors.push_back({m_file, path, "template", std::string("expected a template path, got ") + KindOf(*templ)});
        return nullptr;
      }
      const std::string_view tpath = templ->String();
      TemplateRef t = m_rt.GetResources().LoadTemplate(tpath);
      if (!t || !t->root) {
        m_errors.push_back({m_file, path, "template", "template \"" + std::string(tpath) + "\" not found or not loadable"});
        return nullptr;
      }
      // The instance's root takes this node's level, hence the minus one: a template of height 4
      // at depth 3 fills levels 3 to 6, and 3 - 1 + 4 = 6. It is tested before copying.
      if (depth - 1 + Height(*t->root) > kMaxNodeDepth) {
        m_errors.push_back({m_file, path, "template", "template \"" + std::string(tpath) + "\" nests the nodes deeper than " +
                                                          std::to_string(kMaxNodeDepth) + " levels"});
        return nullptr;
      }
      // The instance gets its own copy, so the overrides read below leave the loaded template
      // unchanged for later instances.
      node = SceneBuilder(m_rt).Copy(*t->root);
      for (const char* k : {"components", "children"})
        if (j.Contains(k))
          m_errors.push_back({m_file, path, k, "a template instance cannot add components or children"});
    } else {
      node = Node::Create(std::string(provisional));
      const JsonValue* comps = j.Find("components");
      const JsonValue* kids = j.Find("children");
      node->Reserve(kids ? kids->Size() : 0, comps ? comps->Size() : 0);
    }
    if (parent) parent->AddChild(node);
    NodeRectRecord rect(*node);
    detail::RecordAccessImpl<NodeRectRecord> rectAccess(rect);
    // "components", "children" and "template" are handled in this method, not by the record, so
    // they are named here to keep them from being reported as unknown.
    m_reader.ReadObject(j, rectAccess, *node, path, "", {"components", "children", "template"});
    rect.Apply();

    // The copy already has its components and children, and keys trying to add more were reported
    // above.
    if (templ) return node;
    if (const JsonValue* comps = j.Find("components")) {
      if (!comps->IsArray()) {
        m_errors.push_back({m_file, path, "components", std::string("expected an array, got ") + KindOf(*comps)});
      } else {
        for (size_t i = 0; i < comps->Size(); ++i) BuildComponent((*comps)[i], *node, path, i);
      }
    }
    if (const JsonValue* kids = j.Find("children")) {
      if (!kids->IsArray()) {
        m_errors.push_back({m_file, path, "children", std::string("expected an array, got ") + KindOf(*kids)});
      } else {
        for (const auto& k : kids->Elements()) BuildNode(k, node.get(), depth + 1);
      }
    }
    return node;
  }

  // A missing or unknown type is reported by its index and skipped, leaving the node's other
  // components in place. Later messages start with the type name instead, as in "Mover.speed".
  void BuildComponent(const JsonValue& j, Node& node, const std::string& path, size_t index) {
    const JsonValue* typeValue = j.Find("type");
    if (!typeValue || !typeValue->IsString()) {
      m_errors.push_back({m_file, path, "components[" + std::to_string(index) + "]", "a component needs a \"type\" string"});
      return;
    }
    const std::string_view type = typeValue->String();
    std::shared_ptr<Component> c = m_rt.Registry().Create(type);
    if (!c) {
      m_errors.push_back({m_file, path, "components[" + std::to_string(index) + "]",
                          "unknown component type \"" + std::string(type) + "\""});
      return;
    }
    node.AddComponent(c);
    ComponentRecord rec{*c, true};
    detail::RecordAccessImpl<ComponentRecord> access(rec);
    m_reader.ReadObject(j, access, node, path, type, {"type"});
    c->SetEnabled(rec.enabled);
  }

  // Must run after all roots are built, so references can point forward in the file and across
  // roots, and while the JSON tree still lives, since the paths are views into it. A reference
  // that fails keeps the value it had and adds an error.
  void Resolve(const std::vector<Node::Ptr>& roots) {
    if (m_fixups.empty()) return;
    PathIndex index(roots);
    for (const Fixup& f : m_fixups) {
      Node* target = index.Find(f.path);
      if (!target) {
        m_errors.push_back({m_file, f.owner->Path(), f.field, "reference \"" + std::string(f.path) + "\" does not resolve"});
        continue;
      }
      if (f.node) {
        *f.node = target->Handle();
        continue;
      }
      Component* found = nullptr;
      // Takes the first component that the reference accepts, in the node's order; a path cannot
      // pick out a second one of the same kind.
      for (const auto& c : target->Components())
        if (f.component->Accepts(c.get())) {
          found = c.get();
          break;
        }
      if (!found) {
        m_errors.push_back({m_file, f.owner->Path(), f.field,
                            "node \"" + std::string(f.path) + "\" has no component of the referenced kind"});
        continue;
      }
      f.component->SetBase(found);
    }
  }

  const std::string& File() const { return m_file; }
  std::vector<LoadError>& Errors() { return m_errors; }
  std::vector<LoadError>& Problems() { return m_problems; }

 private:
  // Counts levels, so a node without children has height 1.
  static int Height(const Node& n) {
    int h = 0;
    for (const auto& c : n.Children()) h = std::max(h, Height(*c));
    return h + 1;
  }

  Runtime& m_rt;
  std::string m_file;
  std::vector<LoadError> m_errors;
  std::vector<LoadError> m_problems;
  std::vector<Fixup> m_fixups;
  std::string m_path;
  JsonReader m_reader;
};

}  // namespace

// Without a "roots" array nothing is built. Otherwise the result can hold both roots and errors:
// nodes that could be built are returned along with the messages about the rest.
BuildResult SceneBuilder::BuildScene(const JsonValue& doc, const std::string& file) {
  BuildResult result;
  FileBuilder fb(m_runtime, file);
  const JsonValue* roots = doc.Find("roots");
  if (!roots || !roots->IsArray()) {
    result.errors.push_back({file, "", "", "a scene file needs a \"roots\" array"});
    return result;
  }
  for (const auto& m : doc.Members())
    if (m.key != "roots") fb.Errors().push_back({file, "", std::string(m.key), "unknown member"});
  for (const auto& r : roots->Elements())
    if (Node::Ptr n = fb.BuildNode(r, nullptr)) result.roots.push_back(n);
  fb.Resolve(result.roots);
  // Taken after Resolve(), which adds its own errors to the same list.
  result.errors = std::move(fb.Errors());
  result.problems = std::move(fb.Problems());
  return result;
}

// Differs from a scene in having one "root" object, so references in a template resolve only
// within that root's tree.
BuildResult SceneBuilder::BuildTemplate(const JsonValue& doc, const std::string& file) {
  BuildResult result;
  FileBuilder fb(m_runtime, file);
  const JsonValue* root = doc.Find("root");
  if (!root || !root->IsObject()) {
    result.errors.push_back({file, "", "", "a template file needs a \"root\" node object"});
    return result;
  }
  for (const auto& m : doc.Members())
    if (m.key != "root") fb.Errors().push_back({file, "", std::string(m.key), "unknown member"});
  if (Node::Ptr n = fb.BuildNode(*root, nullptr)) result.roots.push_back(n);
  fb.Resolve(result.roots);
  result.errors = std::move(fb.Errors());
  result.problems = std::move(fb.Problems());
  return result;
}

BuildResult SceneBuilder::BuildScene(const json& doc, const std::string& file) {
  // The temporary tree lives until the end of this full expression, which covers the call and so
  // the path views used in it.
  return BuildScene(JsonTree::FromJson(doc).Root(), file);
}

BuildResult SceneBuilder::BuildTemplate(const json& doc, const std::string& file) {
  return BuildTemplate(JsonTree::FromJson(doc).Root(), file);
}

namespace {
// Returns nothing after adding an error when the file is missing or is not valid JSON. The ".json"
// ending is added here, so callers pass the path without it.
std::optional<JsonTree> ParseFile(Runtime& rt, const std::string& relative, BuildResult& result) {
  const std::string file = relative + ".json";
  auto text = rt.GetResources().ReadText(file);
  if (!text) {
    result.errors.push_back({file, "", "", "file not found in the content folder"});
    return std::nullopt;
  }
  std::optional<JsonTree> doc = JsonTree::Parse(*text);
  if (!doc) result.errors.push_back({file, "", "", "not valid JSON"});
  return doc;
}
}  // namespace

BuildResult SceneBuilder::BuildSceneFile(const std::string& relativePath) {
  BuildResult result;
  auto doc = ParseFile(m_runtime, relativePath, result);
  if (!doc) return result;
  // The parsed document stays in a local for the whole call because noted references view its
  // strings.
  return BuildScene(doc->Root(), relativePath + ".json");
}

BuildResult SceneBuilder::BuildTemplateFile(const std::string& relativePath) {
  BuildResult result;
  auto doc = ParseFile(m_runtime, relativePath, result);
  if (!doc) return result;
  return BuildTemplate(doc->Root(), relativePath + ".json");
}

// Works in two passes. The first makes all nodes and components and records which copy belongs to
// which source; the second carries each component's fields across as JSON. Fields must wait,
// because a reference can point to a node that comes later in the tree.
Node::Ptr SceneBuilder::Copy(const Node& source) {
  CopyTables tables;
  // Kept beside componentMap because Sort() reorders that map by address, while fields are to be
  // copied in tree order. The source is also not const here, as VisitFields needs.
  std::vector<std::pair<Component*, Component*>> pairs;
  // Mirror the structure and make a fresh component of each registered type.
  std::function<Node::Ptr(const Node&, Node*)> mirror = [&](const Node& src, Node* parent) {
    Node::Ptr n = Node::Create(src.Name());
    n->m_activeSelf = src.ActiveSelf();
    n->SetAnchors(src.AnchorMin(), src.AnchorMax());
    n->SetAnchoredPosition(src.AnchoredPosition());
    n->SetSizeDelta(src.SizeDelta());
    n->SetPivot(src.Pivot());
    n->SetLocalScale(src.LocalScale());
    n->SetLocalRotation(src.LocalRotation());
    if (parent) {
      n->m_parent = parent;
      parent->m_children.push_back(n);
    }
    tables.nodeMap.emplace_back(&src, n.get());
    for (const auto& c : src.Components()) {
      const Component& comp = *c;
      // Looked up by the object's actual type, not by Component. The reference above it gives
      // typeid a plain expression to inspect.
      const ComponentType* type = m_runtime.Registry().Find(std::type_index(typeid(comp)));
      if (!type) {
        // The component is left out and the copy goes on, so the result can have fewer components
        // than the source.
        m_runtime.GetLog().Error("cannot copy unregistered component on " + src.Path());
        continue;
      }
      std::shared_ptr<Component> copy = type->create();
      copy->m_node = n.get();
      copy->SetEnabled(c->Enabled());
      n->m_components.push_back(copy);
      tables.componentMap.emplace_back(c.get(), copy.get());
      pairs.emplace_back(c.get(), copy.get());
    }
    for (const auto& child : src.Children()) mirror(*child, n.get());
    return n;
  };
  Node::Ptr root = mirror(source, nullptr);
  tables.Sort();
  std::vector<LoadError> errors;
  const std::string file = "copy";
  // Passing no problem list or fixup list suits a copy: checks are skipped and references resolve
  // straight from the tables.
  JsonReader reader(m_runtime, file, errors, nullptr, nullptr, &tables);
  // The writer's memory is kept for the next copy: templates are copied often, many times a load.
  static thread_local std::unique_ptr<JsonTreeBuilder> spare;
  // Taking the builder out of the slot leaves it empty, so a copy started while this one runs on
  // the same thread makes its own and cannot overwrite JSON still being read.
  std::unique_ptr<JsonTreeBuilder> out = spare ? std::move(spare) : std::make_unique<JsonTreeBuilder>();
  out->Clear();
  JsonWriter writer(&tables, nullptr, *out);
  // Each component is written and read back before the next Restart(), since the fields returned
  // by Written() are valid only until then.
  for (auto& [src, dst] : pairs) {
    writer.Restart();
    src->VisitFields(writer);
    const JsonValue& fields = writer.Written();
    // A small record around the copy, so it can be read through the same ReadObject as file
    // content.
    struct Fields {
      Component& c;
      void VisitFields(FieldVisitor& v) { c.VisitFields(v); }
    } rec{*dst};
    detail::RecordAccessImpl<Fields> access(rec);
    reader.ReadObject(fields, access, *dst->GetNode(), "", {});
  }
  out->Clear();
  // If a nested copy has already put a builder back, that one stays and this one is freed.
  if (!spare) spare = std::move(out);
  for (const auto& e : errors) m_runtime.GetLog().Error(e.ToString());
  return root;
}

// Writes references as paths, in the form that the file reader accepts. With a root, targets
// outside it come out as empty strings.
json SceneBuilder::FieldsToJson(Component& c, const Node* root) {
  JsonTreeBuilder out;
  JsonWriter writer(nullptr, root, out);
  c.VisitFields(writer);
  return writer.Take().Root().ToJson();
}

}  // namespace platform
