#include "platform/posix/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform::posix {

namespace fs = std::filesystem;

std::string DefaultDataDir(const std::string& appId) {
  // Relative values of the variables are to be ignored, as if they were unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / appId).string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  }
  if (home.empty()) return (fs::path(".local/share") / appId).string();
  return (fs::path(home) / ".local/share" / appId).string();
}

}  // namespace platform::posix
