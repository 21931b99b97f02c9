// Opens accepted links with the desktop's opener, started directly (no shell) so that the link is one
// argument and never a command line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/links.h"
#include "platform/log.h"

namespace platform::sdl {

class DesktopLinkOpener : public ILinkOpener {
 public:
  // Starts a program with arguments (argv[0] is looked up in PATH); false when it could not be started.
  using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

  // `spawn` empty: posix_spawnp of "xdg-open". Lines go to `log`, or to the live runtime's log.
  explicit DesktopLinkOpener(Spawn spawn = {}, Log* log = nullptr);
  ~DesktopLinkOpener() override;
  bool Open(const std::string& url) override;

 private:
  bool SpawnDetached(const std::vector<std::string>& argv);
  void Reap();

  Spawn m_spawn;
  Log* m_log;
  std::vector<pid_t> m_children;
};

}  // namespace platform::sdl
