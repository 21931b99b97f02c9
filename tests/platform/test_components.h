// Small components for engine tests: they record their callbacks and carry one field of each kind.
#pragma once

#include <string>
#include <vector>

#include "platform/components/image.h"
#include "platform/component.h"
#include "platform/node.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace testing_support {

// Every callback appends "<node>:<callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
  // The function is inline, so all files that include this header share one vector. Entries stay
  // until a caller clears them through the returned reference.
  static std::vector<std::string> j;
  return j;
}

// A plain struct, not a component: its own VisitFields lets it be nested, alone as
// Recorder::m_probe and in a list as m_probes.
struct Probe {
  std::string m_label;
  int m_count = 0;
  platform::NodeRef m_node;
  void VisitFields(platform::FieldVisitor& v) {
    platform::Visit(v, "m_label", m_label);
    platform::Visit(v, "m_count", m_count);
    platform::Visit(v, "m_node", m_node);
  }
};

enum class Mood { Calm = 0, Busy = 1 };
// A name's position is its enumerator's value, Calm at 0 and Busy at 1, so a new mood needs its
// name at the matching index and a larger array.
constexpr std::array<const char*, 2> FieldEnumNames(Mood) { return {"Calm", "Busy"}; }

class Recorder : public platform::Component {
 public:
  // The names passed here are the keys of the fields. updates and m_logUpdates are left out, so
  // tests read and set them directly in code.
  void VisitFields(platform::FieldVisitor& v) override {
    platform::Visit(v, "m_text", m_text);
    platform::Visit(v, "m_number", m_number);
    platform::Visit(v, "m_ratio", m_ratio);
    platform::Visit(v, "m_flag", m_flag);
    platform::Visit(v, "m_offset", m_offset);
    platform::Visit(v, "m_tint", m_tint);
    platform::Visit(v, "m_mood", m_mood);
    platform::Visit(v, "m_target", m_target);
    platform::Visit(v, "m_image", m_image);
    platform::Visit(v, "m_targets", m_targets);
    platform::Visit(v, "m_probe", m_probe);
    platform::Visit(v, "m_probes", m_probes);
  }
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  // Each call is counted, but a journal line is written only on request; otherwise every frame
  // would add an entry between the lifecycle callbacks that a test compares.
  void Update(float) override {
    ++updates;
    if (m_logUpdates) Note("update");
  }
  void OnDestroy() override { Note("destroy"); }
  // The node is dereferenced without a check, so the component must be attached to one before this
  // is called.
  void Note(const std::string& what) { Journal().push_back(GetNode()->Name() + ":" + what); }
  void Ping() { Journal().push_back(GetNode()->Name() + ":ping"); }
  void Say(const std::string& s) { Journal().push_back(GetNode()->Name() + ":say " + s); }

  std::string m_text;
  int m_number = 7;
  float m_ratio = 0.5f;
  bool m_flag = false;
  platform::Vec2 m_offset;
  platform::Color m_tint;
  Mood m_mood = Mood::Calm;
  platform::NodeRef m_target;
  platform::Ref<platform::Image> m_image;
  std::vector<platform::NodeRef> m_targets;
  Probe m_probe;
  std::vector<Probe> m_probes;
  int updates = 0;
  bool m_logUpdates = false;
};

// Takes the pointer events it is told to and journals them.
class PointerProbe : public platform::Component, public platform::IPointerHandler {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_types", m_types); }
  bool HandlesPointer(platform::PointerEventType t) const override {
    // m_types holds PointerEventType values as plain ints. An empty list, the default, takes no
    // events.
    for (int x : m_types)
      if (x == static_cast<int>(t)) return true;
    return false;
  }
  // The journal keeps the order of all events, while last is overwritten and keeps the full data
  // of the newest one.
  void OnPointerEvent(const platform::PointerEvent& ev) override {
    Journal().push_back(GetNode()->Name() + ":" + platform::PointerEventName(ev.type));
    last = ev;
  }
  std::vector<int> m_types;
  platform::PointerEvent last;
};

// Call this before loading data that names these types. Ping and Say are registered by name too,
// one without an argument and one taking a string.
inline void RegisterTestComponents(platform::ComponentRegistry& r) {
  r.Add<Recorder>("Recorder").Method("Ping", &Recorder::Ping).Method("Say", &Recorder::Say);
  r.Add<PointerProbe>("PointerProbe");
}

}  // namespace testing_support
