// The scene names of a content folder's build list, read without booting a game (for tests and benchmarks
// that go through every scene).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game_test {

// In build order; empty when the list cannot be read.
inline std::vector<std::string> BuildList(const std::string& contentDir) {
  std::ifstream in(contentDir + "/build.json");
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> scenes;
  if (doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array())
    for (const auto& s : doc["scenes"])
      if (s.is_string()) scenes.push_back(s.get<std::string>());
  return scenes;
}

}  // namespace game_test
