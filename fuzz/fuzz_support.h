// Shared by the fuzz targets: a scratch folder per fuzzing process and a fresh headless runtime over it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"

namespace fuzz {

// A folder of this process under the system's temporary folder; removed at exit.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "smk-fuzz-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      std::perror("smk fuzz: cannot make a scratch folder");
      std::abort();
    }
    static const pid_t owner = getpid();
    static std::string removed = pattern;
    std::atexit([] {
      std::error_code e;
      if (getpid() == owner) std::filesystem::remove_all(removed, e);
    });
    return pattern;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "smk fuzz: cannot write %s\n", p.c_str());
    std::abort();
  }
}

// A content folder whose build list holds the one scene "Fuzz" (scenes/Fuzz.json) and a template
// "templates/fuzz" (templates/fuzz.json), both with the same text.
inline std::string ContentOf(std::string_view text) {
  const std::filesystem::path root = std::filesystem::path(ScratchDir()) / "content";
  static const bool built = [&] {
    WriteFile(root / "build.json", R"({"scenes": ["Fuzz"]})");
    return true;
  }();
  (void)built;
  WriteFile(root / "scenes" / "Fuzz.json", text);
  WriteFile(root / "templates" / "fuzz.json", text);
  return root.string();
}

// A headless runtime over `contentDir` with every component type of the game and an emptied data folder.
inline std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& contentDir, int width = 1280, int height = 720) {
  const std::filesystem::path data = std::filesystem::path(ScratchDir()) / "data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  platform::RuntimeOptions o;
  o.contentDir = contentDir;
  o.seed = 1;
  o.screen = {width, height};
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data.string()));
  RegisterGameComponents(rt->Registry());
  return rt;
}

// Stops the run with a message: libFuzzer keeps the input that led here.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "smk fuzz: invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
