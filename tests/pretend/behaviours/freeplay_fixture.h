// Helpers of the free-play behaviour tests on top of the behaviour scenes: taps and holds on objects,
// pictures of a given size in the content folder, leaving and re-entering the scene, and the event ids the
// watcher saw.
#pragma once

#include <string>
#include <vector>

#include "platform/codecs.h"
#include "platform/log.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace behaviour_test {

class FreePlayTest : public BehaviourTest {
 protected:
  // Press and release on the node's centre in one frame.
  void TapOn(const std::string& path) {
    game->Input().Tap(platform::InputDriver::PointOf(*game->Find(path)));
    Run();
  }
  void TapAt(Vec2 screen) {
    game->Input().Tap(screen);
    Run();
  }
  // Holds the node for `seconds` of 1/60 s frames.
  void Hold(const std::string& path, float seconds) {
    game->Input().Press(platform::InputDriver::PointOf(*game->Find(path)), static_cast<int>(seconds * 60.0f + 0.5f));
    Run();
  }
  // A PNG of w x h pixels under the content folder.
  void Picture(const std::string& path, int w, int h) {
    const auto bytes = platform::EncodePng(
        platform::RgbImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 200)});
    game->WriteContent(path + ".png", std::string(bytes.begin(), bytes.end()));
  }
  // Leaves the scene through the controller (saving it) and comes back.
  void Reenter() {
    Controller()->ToScene("Play");
    Step(2);
    ptd_test::Journal().clear();
  }
  // The event ids the watcher was offered, in order.
  static Strings Events() {
    Strings out;
    for (const std::string& line : ptd_test::Journal()) {
      const std::string head = "watch:got ";
      if (line.rfind(head, 0) != 0) continue;
      const size_t end = line.rfind(" scope ");
      out.push_back(line.substr(head.size(), end - head.size()));
    }
    return out;
  }
  int Warnings(const std::string& part) const {
    int n = 0;
    for (const auto& l : game->Rt().GetLog().Lines())
      n += l.level == platform::LogLevel::Warning && l.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::string Saved(const std::string& id, const std::string& key) const {
    std::string v;
    Object(id)->ObjectData().TryGetString(key, v);
    return v;
  }
};

}  // namespace behaviour_test
