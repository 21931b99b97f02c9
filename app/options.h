// The program's command line: platform options only (the game's tunables are content).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // stop after this many frames
  std::string dataDir;            // empty: the platform's persistent data folder
  std::string contentDir = "./content";
  std::string scene;              // empty: the first scene of the build list
  uint64_t seed = 1;
  std::string script;             // scripted-input file
  std::string screenshot;         // picture of the last frame, written at the end
  int width = 1280;
  int height = 720;
  bool validate = false;
  bool testAds = false;           // simulated ad networks fill and show labelled test adverts
  bool help = false;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line is good
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. "--name value" and "--name=value" are both accepted; the
// last of repeated options wins.
ParseResult ParseOptions(const std::vector<std::string>& args);

// One line per option.
std::string HelpText(const std::string& program);

}  // namespace app
