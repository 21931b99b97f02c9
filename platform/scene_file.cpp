#include "platform/scene_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/runtime.h"

namespace platform {

using nlohmann::json;

std::string LoadError::ToString() const {
  std::string s = file;
  if (!nodePath.empty()) s += ": node \"" + nodePath + "\"";
  if (!field.empty()) s += ", field \"" + field + "\"";
  return s + ": " + message;
}

namespace {

const char* KindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    default: return "a value";
  }
}

bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }

// The value of a number without a fractional part, checked before any conversion to a narrower type.
std::optional<double> WholeNumber(const json& j) {
  if (j.is_number_unsigned()) return static_cast<double>(j.get<uint64_t>());
  if (j.is_number_integer()) return static_cast<double>(j.get<int64_t>());
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::isfinite(d) && d == std::trunc(d)) return d;
  }
  return std::nullopt;
}

std::string NumberText(double d) {
  if (d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream out;
  out << d;
  return out.str();
}

std::string RangeText(double min, double max) {
  if (min == -std::numeric_limits<double>::infinity()) return "the range up to " + NumberText(max);
  if (max == std::numeric_limits<double>::infinity()) return "the range from " + NumberText(min);
  return "the range " + NumberText(min) + " to " + NumberText(max);
}

std::string EnumChoices(std::span<const char* const> names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += i + 1 == names.size() ? " or " : ", ";
    out += std::string(names[i]) + " (" + std::to_string(i) + ")";
  }
  return out.empty() ? "no value" : out;
}

enum class Floats { Ok, WrongKind, NotFinite };

Floats ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return Floats::WrongKind;
  for (const auto& e : j)
    if (!e.is_number()) return Floats::WrongKind;
  for (size_t i = 0; i < j.size(); ++i) {
    const double d = j[i].get<double>();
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
  std::unordered_map<const Node*, Node*> nodeMap;
  std::unordered_map<const Component*, Component*> componentMap;
};

// Writes a component's fields to JSON.
class JsonWriter final : public FieldVisitor {
 public:
  JsonWriter(CopyTables* tables, const Node* root) : m_tables(tables), m_root(root) { m_stack.push_back(&m_out); }
  json Take() { return std::move(m_out); }

  void Field(const char* n, bool& v, const FieldSpec&) override { Put(n, v); }
  void Field(const char* n, int& v, const FieldSpec&) override { Put(n, v); }
  void Field(const char* n, float& v, const FieldSpec&) override { Put(n, v); }
  void Field(const char* n, std::string& v, const FieldSpec&) override { Put(n, v); }
  void Field(const char* n, Vec2& v, const FieldSpec&) override { Put(n, json::array({v.x, v.y})); }
  void Field(const char* n, Color& v, const FieldSpec&) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
  void Field(const char* n, EnumAccess& v, const FieldSpec&) override { Put(n, v.value); }
  void Field(const char* n, NodeRef& v, const FieldSpec&) override {
    Node* target = v.get();
    if (m_tables) {
      m_tables->nodes.push_back(target);
      Put(n, json{{"$i", m_tables->nodes.size() - 1}});
    } else {
      Put(n, PathOf(target));
    }
  }
  void Field(const char* n, ComponentRefBase& v, const FieldSpec&) override {
    Component* target = v.GetBase();
    if (m_tables) {
      m_tables->components.push_back(target);
      Put(n, json{{"$i", m_tables->components.size() - 1}});
    } else {
      Put(n, target ? PathOf(target->GetNode()) : std::string());
    }
  }
  void Field(const char* n, SpriteRef& v, const FieldSpec&) override {
    if (m_tables) {
      m_tables->sprites.push_back(v);
      Put(n, json{{"$i", m_tables->sprites.size() - 1}});
    } else {
      Put(n, v ? v->path : std::string());
    }
  }
  void Field(const char* n, TemplateRef& v, const FieldSpec&) override {
    if (m_tables) {
      m_tables->templates.push_back(v);
      Put(n, json{{"$i", m_tables->templates.size() - 1}});
    } else {
      Put(n, v ? v->path : std::string());
    }
  }
  void Field(const char* n, ListAccess& v, const FieldSpec&) override {
    json arr = json::array();
    for (size_t i = 0; i < v.Size(); ++i) {
      json elem;
      m_stack.push_back(&elem);
      v.VisitElement(i, *this);
      m_stack.pop_back();
      arr.push_back(std::move(elem));
    }
    Put(n, std::move(arr));
  }
  void Field(const char* n, RecordAccess& v, const FieldSpec&) override {
    json obj = json::object();
    m_stack.push_back(&obj);
    v.VisitFields(*this);
    m_stack.pop_back();
    Put(n, std::move(obj));
  }

 private:
  template <class T>
  void Put(const char* name, T&& value) {
    json& cur = *m_stack.back();
    if (name[0] == '\0')
      cur = json(std::forward<T>(value));
    else
      cur[name] = json(std::forward<T>(value));
  }
  std::string PathOf(const Node* n) const {
    if (!n) return {};
    if (m_root && n != m_root && !m_root->IsAncestorOf(n)) return {};
    return n->Path();
  }
  CopyTables* m_tables;
  const Node* m_root;
  json m_out = json::object();
  std::vector<json*> m_stack;
};

struct Fixup {
  NodeRef* node = nullptr;
  ComponentRefBase* component = nullptr;
  std::string path;
  std::string nodePath;
  std::string field;
};

// Reads a component's fields from JSON, reporting unknown fields, wrong kinds and unresolved references.
class JsonReader final : public FieldVisitor {
 public:
  JsonReader(Runtime& rt, std::string file, std::string nodePath, std::vector<LoadError>& errors,
             std::vector<LoadError>* problems, std::vector<Fixup>* fixups, CopyTables* tables)
      : m_rt(rt), m_file(std::move(file)), m_nodePath(std::move(nodePath)), m_errors(errors),
        m_problems(problems), m_fixups(fixups), m_tables(tables) {}

  // Reads an object's members into a record; members that no field names are reported.
  void ReadObject(const json& obj, RecordAccess& rec, const std::string& fieldPrefix,
                  const std::set<std::string>& alsoAllowed) {
    Ctx ctx{&obj, fieldPrefix, {}};
    m_stack.push_back(std::move(ctx));
    rec.VisitFields(*this);
    Ctx done = std::move(m_stack.back());
    m_stack.pop_back();
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (!done.used.count(it.key()) && !alsoAllowed.count(it.key()))
        Error(Join(fieldPrefix, it.key()), "unknown field");
  }

  void Field(const char* n, bool& v, const FieldSpec&) override {
    if (const json* j = Get(n)) {
      if (j->is_boolean()) v = j->get<bool>();
      else Wrong(n, "a boolean", *j);
    }
  }
  void Field(const char* n, int& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j || m_tables) {
      if (j) v = j->get<int>();
      else if (!m_tables) DefaultInRange(n, v, checks);
      return;
    }
    const std::optional<double> whole = WholeNumber(*j);
    if (!whole) return Wrong(n, "an integer", *j);
    if (!InRange(n, *j, *whole, INT32_MIN, INT32_MAX) || !InRange(n, *j, *whole, checks.min, checks.max)) return;
    v = static_cast<int>(*whole);
  }
  void Field(const char* n, float& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j || m_tables) {
      if (j) v = j->get<float>();
      else if (!m_tables) DefaultInRange(n, v, checks);
      return;
    }
    if (!j->is_number()) return Wrong(n, "a number", *j);
    const double d = j->get<double>();
    if (!FitsFloat(d)) return Problem(FieldPath(n), j->dump() + " is not a finite single-precision number");
    if (!InRange(n, *j, d, checks.min, checks.max)) return;
    v = static_cast<float>(d);
  }
  void Field(const char* n, std::string& v, const FieldSpec&) override {
    if (const json* j = Get(n)) {
      if (j->is_string()) v = j->get<std::string>();
      else Wrong(n, "a string", *j);
    }
  }
  void Field(const char* n, Vec2& v, const FieldSpec&) override {
    if (const json* j = Get(n)) {
      float f[2];
      switch (ReadFloats(*j, f, 2, 2)) {
        case Floats::Ok: v = {f[0], f[1]}; break;
        case Floats::NotFinite: NotFinite(n, *j); break;
        case Floats::WrongKind: Wrong(n, "a vector [x, y]", *j); break;
      }
    }
  }
  void Field(const char* n, Color& v, const FieldSpec&) override {
    if (const json* j = Get(n)) {
      float f[4] = {1, 1, 1, 1};
      switch (ReadFloats(*j, f, 3, 4)) {
        case Floats::Ok: v = {f[0], f[1], f[2], f[3]}; break;
        case Floats::NotFinite: NotFinite(n, *j); break;
        case Floats::WrongKind: Wrong(n, "a colour [r, g, b, a]", *j); break;
      }
    }
  }
  void Field(const char* n, EnumAccess& v, const FieldSpec&) override {
    const json* j = Get(n);
    if (!j || m_tables) {
      if (j) v.value = j->get<int>();
      return;
    }
    if (j->is_string()) {
      const std::string name = j->get<std::string>();
      for (size_t i = 0; i < v.names.size(); ++i)
        if (name == v.names[i]) {
          v.value = static_cast<int>(i);
          return;
        }
      return Problem(FieldPath(n), "\"" + name + "\" is not one of " + EnumChoices(v.names));
    }
    const std::optional<double> whole = WholeNumber(*j);
    if (!whole) return Wrong(n, "an enumeration name or number", *j);
    if (*whole < 0 || *whole >= static_cast<double>(v.names.size()))
      return Problem(FieldPath(n), j->dump() + " is not one of " + EnumChoices(v.names));
    v.value = static_cast<int>(*whole);
  }
  void Field(const char* n, NodeRef& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      v = Ref<Node>();
      if (Node* src = TableEntry(*j, m_tables->nodes)) {
        auto it = m_tables->nodeMap.find(src);
        Node* target = it != m_tables->nodeMap.end() ? it->second : src;
        v = target->Handle();
      }
      return;
    }
    if (!j->is_string()) return Wrong(n, "a node path", *j);
    if (j->get<std::string>().empty()) {
      v = Ref<Node>();
      return Unset(n, checks);
    }
    if (m_fixups) m_fixups->push_back({&v, nullptr, j->get<std::string>(), m_nodePath, FieldPath(n)});
  }
  void Field(const char* n, ComponentRefBase& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      v.SetBase(nullptr);
      if (Component* src = TableEntry(*j, m_tables->components)) {
        auto it = m_tables->componentMap.find(src);
        v.SetBase(it != m_tables->componentMap.end() ? it->second : src);
      }
      return;
    }
    if (!j->is_string()) return Wrong(n, "a node path", *j);
    if (j->get<std::string>().empty()) {
      v.SetBase(nullptr);
      return Unset(n, checks);
    }
    if (m_fixups) m_fixups->push_back({nullptr, &v, j->get<std::string>(), m_nodePath, FieldPath(n)});
  }
  void Field(const char* n, SpriteRef& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      if (j->is_object() && j->contains("$i")) v = m_tables->sprites.at(j->at("$i").get<size_t>());
      return;
    }
    if (!j->is_string()) return Wrong(n, "a picture path", *j);
    const std::string path = j->get<std::string>();
    if (path.empty()) {
      v = nullptr;
      return Unset(n, checks);
    }
    v = m_rt.GetResources().LoadSprite(path);
    if (!v) Error(FieldPath(n), "picture \"" + path + "\" not found");
  }
  void Field(const char* n, TemplateRef& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j) return Unset(n, checks);
    if (m_tables) {
      if (j->is_object() && j->contains("$i")) v = m_tables->templates.at(j->at("$i").get<size_t>());
      return;
    }
    if (!j->is_string()) return Wrong(n, "a template path", *j);
    const std::string path = j->get<std::string>();
    if (path.empty()) {
      v = nullptr;
      return Unset(n, checks);
    }
    v = m_rt.GetResources().LoadTemplate(path);
    if (!v) Error(FieldPath(n), "template \"" + path + "\" not found or not loadable");
  }
  void Field(const char* n, ListAccess& v, const FieldSpec& checks) override {
    const json* j = Get(n);
    if (!j) return Unset(n, checks);
    if (!j->is_array()) return Wrong(n, "an array", *j);
    if (j->empty() && checks.required && !m_tables) Problem(FieldPath(n), "needs one entry or more");
    const std::string base = FieldPath(n);
    v.Resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      m_stack.push_back(Ctx{&(*j)[i], base + "[" + std::to_string(i) + "]", {}});
      v.VisitElement(i, *this);
      m_stack.pop_back();
    }
  }
  void Field(const char* n, RecordAccess& v, const FieldSpec&) override {
    const json* j = Get(n);
    if (!j) return;
    if (m_tables) {
      m_stack.push_back(Ctx{j, FieldPath(n), {}});
      v.VisitFields(*this);
      m_stack.pop_back();
      return;
    }
    if (!j->is_object()) return Wrong(n, "an object", *j);
    ReadObject(*j, v, FieldPath(n), {});
  }

 private:
  struct Ctx {
    const json* value;
    std::string path;
    std::set<std::string> used;
  };
  static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
  std::string FieldPath(const char* n) const {
    const std::string& base = m_stack.empty() ? std::string() : m_stack.back().path;
    return n[0] ? Join(base, n) : base;
  }
  const json* Get(const char* n) {
    if (m_stack.empty()) return nullptr;
    Ctx& ctx = m_stack.back();
    if (n[0] == '\0') return ctx.value;
    if (!ctx.value->is_object()) return nullptr;
    auto it = ctx.value->find(n);
    if (it == ctx.value->end()) return nullptr;
    ctx.used.insert(n);
    return &*it;
  }
  template <class T>
  static T* TableEntry(const json& j, const std::vector<T*>& table) {
    if (!j.is_object() || !j.contains("$i")) return nullptr;
    const size_t i = j.at("$i").get<size_t>();
    return i < table.size() ? table[i] : nullptr;
  }
  // A required field that content leaves unset.
  void Unset(const char* n, const FieldSpec& checks) {
    if (checks.required && !m_tables) Problem(FieldPath(n), "is required but not set");
  }
  bool InRange(const char* n, const json& j, double value, double min, double max) {
    if (value >= min && value <= max) return true;
    Problem(FieldPath(n), j.dump() + " is outside " + RangeText(min, max));
    return false;
  }
  // An absent field keeps its default, which content must then set if the default is not a valid value.
  void DefaultInRange(const char* n, double value, const FieldSpec& checks) {
    if (!checks.Ranged() || (value >= checks.min && value <= checks.max)) return;
    if (m_problems)
      m_problems->push_back({m_file, m_nodePath, FieldPath(n),
                             "is not set, and its default " + NumberText(value) + " is outside " +
                                 RangeText(checks.min, checks.max)});
  }
  void NotFinite(const char* n, const json& j) {
    Problem(FieldPath(n), j.dump() + " holds a number that is not a finite single-precision number");
  }
  // A value the field's entry refuses: the field keeps its default and the file still loads.
  void Problem(const std::string& field, const std::string& message) {
    if (m_problems) m_problems->push_back({m_file, m_nodePath, field, message + "; the field keeps its default"});
  }
  void Wrong(const char* n, const char* expected, const json& got) {
    Error(FieldPath(n), std::string("expected ") + expected + ", got " + KindOf(got));
  }
  void Error(const std::string& field, const std::string& message) {
    m_errors.push_back({m_file, m_nodePath, field, message});
  }

  Runtime& m_rt;
  std::string m_file;
  std::string m_nodePath;
  std::vector<LoadError>& m_errors;
  std::vector<LoadError>* m_problems;
  std::vector<Fixup>* m_fixups;
  CopyTables* m_tables;
  std::vector<Ctx> m_stack;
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
  void Apply() {
    node.SetName(name);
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
  Component& c;
  bool enabled;
  void VisitFields(FieldVisitor& v) {
    Visit(v, "enabled", enabled);
    c.VisitFields(v);
  }
};

// The nodes of a file by path, for resolving references in one pass. It finds what a walk down the roots
// finds: the roots of a name are tried in order, and each step takes the first child of its name.
class PathIndex {
 public:
  explicit PathIndex(const std::vector<Node::Ptr>& roots) {
    std::string path;
    for (const auto& r : roots) {
      if (r->Name().find('/') != std::string::npos) continue;
      path = r->Name();
      Add(*r, path);
    }
  }
  Node* Find(std::string_view path) const {
    // Empty steps ("a//b", a trailing slash) are skipped, as Node::Find does.
    const size_t slash = path.find('/');
    std::string key(path.substr(0, slash));
    if (slash != std::string_view::npos) {
      std::string_view rest = path.substr(slash + 1);
      while (!rest.empty()) {
        const size_t next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        if (part.empty()) continue;
        key.push_back('/');
        key.append(part);
      }
    }
    auto it = m_nodes.find(key);
    return it == m_nodes.end() ? nullptr : it->second;
  }

 private:
  void Add(Node& node, std::string& path) {
    m_nodes.emplace(path, &node);
    if (node.ChildCount() == 0) return;
    std::unordered_set<std::string_view> names;
    const size_t length = path.size();
    for (const auto& child : node.Children()) {
      const std::string& name = child->Name();
      // A later child of a taken name is never reached, nor is a name that cannot be one step.
      if (name.empty() || name.find('/') != std::string::npos || !names.insert(name).second) continue;
      path.push_back('/');
      path.append(name);
      Add(*child, path);
      path.resize(length);
    }
  }

  std::unordered_map<std::string, Node*> m_nodes;
};

class FileBuilder {
 public:
  FileBuilder(Runtime& rt, std::string file) : m_rt(rt), m_file(std::move(file)) {}

  Node::Ptr BuildNode(const json& j, Node* parent, const std::string& parentPath, int depth = 1) {
    if (depth > kMaxNodeDepth) {
      // Deeper trees are not content we make, and every tree walk below would recurse that deep.
      m_errors.push_back({m_file, parentPath, "children",
                          "nodes are nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"});
      return nullptr;
    }
    if (!j.is_object()) {
      m_errors.push_back({m_file, parentPath, "", std::string("expected a node object, got ") + KindOf(j)});
      return nullptr;
    }
    const std::string provisional = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Node";
    const std::string path = parentPath.empty() ? provisional : parentPath + "/" + provisional;
    Node::Ptr node;
    if (j.contains("template")) {
      if (!j["template"].is_string()) {
        m_errors.push_back({m_file, path, "template", std::string("expected a template path, got ") + KindOf(j["template"])});
        return nullptr;
      }
      const std::string tpath = j["template"].get<std::string>();
      TemplateRef t = m_rt.GetResources().LoadTemplate(tpath);
      if (!t || !t->root) {
        m_errors.push_back({m_file, path, "template", "template \"" + tpath + "\" not found or not loadable"});
        return nullptr;
      }
      if (depth - 1 + Height(*t->root) > kMaxNodeDepth) {
        m_errors.push_back({m_file, path, "template", "template \"" + tpath + "\" nests the nodes deeper than " +
                                                          std::to_string(kMaxNodeDepth) + " levels"});
        return nullptr;
      }
      node = SceneBuilder(m_rt).Copy(*t->root);
      for (const char* k : {"components", "children"})
        if (j.contains(k))
          m_errors.push_back({m_file, path, k, "a template instance cannot add components or children"});
    } else {
      node = Node::Create(provisional);
    }
    if (parent) parent->AddChild(node);
    NodeRectRecord rect(*node);
    detail::RecordAccessImpl<NodeRectRecord> rectAccess(rect);
    JsonReader reader(m_rt, m_file, path, m_errors, &m_problems, &m_fixups, nullptr);
    reader.ReadObject(j, rectAccess, "", {"components", "children", "template"});
    rect.Apply();

    if (j.contains("components") && !j.contains("template")) {
      const json& comps = j["components"];
      if (!comps.is_array()) {
        m_errors.push_back({m_file, path, "components", std::string("expected an array, got ") + KindOf(comps)});
      } else {
        for (size_t i = 0; i < comps.size(); ++i) BuildComponent(comps[i], *node, path, i);
      }
    }
    if (j.contains("children") && !j.contains("template")) {
      const json& kids = j["children"];
      if (!kids.is_array()) {
        m_errors.push_back({m_file, path, "children", std::string("expected an array, got ") + KindOf(kids)});
      } else {
        for (const auto& k : kids) BuildNode(k, node.get(), path, depth + 1);
      }
    }
    return node;
  }

  void BuildComponent(const json& j, Node& node, const std::string& path, size_t index) {
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      m_errors.push_back({m_file, path, where, "a component needs a \"type\" string"});
      return;
    }
    const std::string type = j["type"].get<std::string>();
    std::shared_ptr<Component> c = m_rt.Registry().Create(type);
    if (!c) {
      m_errors.push_back({m_file, path, where, "unknown component type \"" + type + "\""});
      return;
    }
    node.AddComponent(c);
    ComponentRecord rec{*c, true};
    detail::RecordAccessImpl<ComponentRecord> access(rec);
    JsonReader reader(m_rt, m_file, path, m_errors, &m_problems, &m_fixups, nullptr);
    reader.ReadObject(j, access, type, {"type"});
    c->SetEnabled(rec.enabled);
  }

  void Resolve(const std::vector<Node::Ptr>& roots) {
    if (m_fixups.empty()) return;
    const PathIndex index(roots);
    for (const Fixup& f : m_fixups) {
      Node* target = index.Find(f.path);
      if (!target) {
        m_errors.push_back({m_file, f.nodePath, f.field, "reference \"" + f.path + "\" does not resolve"});
        continue;
      }
      if (f.node) {
        *f.node = target->Handle();
        continue;
      }
      Component* found = nullptr;
      for (const auto& c : target->Components())
        if (f.component->Accepts(c.get())) {
          found = c.get();
          break;
        }
      if (!found) {
        m_errors.push_back({m_file, f.nodePath, f.field,
                            "node \"" + f.path + "\" has no component of the referenced kind"});
        continue;
      }
      f.component->SetBase(found);
    }
  }

  std::vector<LoadError>& Errors() { return m_errors; }
  std::vector<LoadError>& Problems() { return m_problems; }

 private:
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
};

}  // namespace

BuildResult SceneBuilder::BuildScene(const json& doc, const std::string& file) {
  BuildResult result;
  FileBuilder fb(m_runtime, file);
  if (!doc.is_object() || !doc.contains("roots") || !doc["roots"].is_array()) {
    result.errors.push_back({file, "", "", "a scene file needs a \"roots\" array"});
    return result;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "roots") fb.Errors().push_back({file, "", it.key(), "unknown member"});
  for (const auto& r : doc["roots"])
    if (Node::Ptr n = fb.BuildNode(r, nullptr, "")) result.roots.push_back(n);
  fb.Resolve(result.roots);
  result.errors = std::move(fb.Errors());
  result.problems = std::move(fb.Problems());
  return result;
}

BuildResult SceneBuilder::BuildTemplate(const json& doc, const std::string& file) {
  BuildResult result;
  FileBuilder fb(m_runtime, file);
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    result.errors.push_back({file, "", "", "a template file needs a \"root\" node object"});
    return result;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "root") fb.Errors().push_back({file, "", it.key(), "unknown member"});
  if (Node::Ptr n = fb.BuildNode(doc["root"], nullptr, "")) result.roots.push_back(n);
  fb.Resolve(result.roots);
  result.errors = std::move(fb.Errors());
  result.problems = std::move(fb.Problems());
  return result;
}

namespace {
std::optional<json> ParseFile(Runtime& rt, const std::string& relative, BuildResult& result) {
  const std::string file = relative + ".json";
  auto text = rt.GetResources().ReadText(file);
  if (!text) {
    result.errors.push_back({file, "", "", "file not found in the content folder"});
    return std::nullopt;
  }
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    result.errors.push_back({file, "", "", "not valid JSON"});
    return std::nullopt;
  }
  return doc;
}
}  // namespace

BuildResult SceneBuilder::BuildSceneFile(const std::string& relativePath) {
  BuildResult result;
  auto doc = ParseFile(m_runtime, relativePath, result);
  if (!doc) return result;
  return BuildScene(*doc, relativePath + ".json");
}

BuildResult SceneBuilder::BuildTemplateFile(const std::string& relativePath) {
  BuildResult result;
  auto doc = ParseFile(m_runtime, relativePath, result);
  if (!doc) return result;
  return BuildTemplate(*doc, relativePath + ".json");
}

Node::Ptr SceneBuilder::Copy(const Node& source) {
  CopyTables tables;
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
    tables.nodeMap[&src] = n.get();
    for (const auto& c : src.Components()) {
      const Component& comp = *c;
      const ComponentType* type = m_runtime.Registry().Find(std::type_index(typeid(comp)));
      if (!type) {
        m_runtime.GetLog().Error("cannot copy unregistered component on " + src.Path());
        continue;
      }
      std::shared_ptr<Component> copy = type->create();
      copy->m_node = n.get();
      copy->SetEnabled(c->Enabled());
      n->m_components.push_back(copy);
      tables.componentMap[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
    }
    for (const auto& child : src.Children()) mirror(*child, n.get());
    return n;
  };
  Node::Ptr root = mirror(source, nullptr);
  std::vector<LoadError> errors;
  for (auto& [src, dst] : pairs) {
    JsonWriter writer(&tables, nullptr);
    src->VisitFields(writer);
    const json fields = writer.Take();
    JsonReader reader(m_runtime, "copy", dst->GetNode()->Path(), errors, nullptr, nullptr, &tables);
    struct Fields {
      Component& c;
      void VisitFields(FieldVisitor& v) { c.VisitFields(v); }
    } rec{*dst};
    detail::RecordAccessImpl<Fields> access(rec);
    reader.ReadObject(fields, access, "", {});
  }
  for (const auto& e : errors) m_runtime.GetLog().Error(e.ToString());
  return root;
}

json SceneBuilder::FieldsToJson(Component& c, const Node* root) {
  JsonWriter writer(nullptr, root);
  c.VisitFields(writer);
  return writer.Take();
}

}  // namespace platform
