/*
 * Checks a link, hands it to a starter function or to xdg-open as a child process, and logs the
 * outcome. Open() returns without waiting for the child, so finished children are collected at the
 * next Open() or on destruction.
 */
#include "platform/sdl/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/sdl/log.h"

extern char** environ;

namespace platform::sdl {

DesktopLinkOpener::DesktopLinkOpener(Spawn spawn, Log* log) : m_spawn(std::move(spawn)), m_log(log) {}

DesktopLinkOpener::~DesktopLinkOpener() { Reap(); }

void DesktopLinkOpener::Reap() {
  for (auto it = m_children.begin(); it != m_children.end();) {
    int status = 0;
    const pid_t done = ::waitpid(*it, &status, WNOHANG);
    // Zero means still running, so the pid is kept; a collected child or an error drops it.
    it = done == 0 ? it + 1 : m_children.erase(it);
  }
}

bool DesktopLinkOpener::SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // These pointers borrow from argv, which must outlive the spawn call; the list must end in a
  // null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  m_children.push_back(pid);
  return true;
}

bool DesktopLinkOpener::Open(const std::string& url) {
  Reap();
  if (!IsOpenableLink(url)) {
    WriteLog(m_log, LogLevel::Warning, "refused link: " + PrintableForLog(url));
    return false;
  }
  const std::vector<std::string> argv{"xdg-open", url};
  const bool started = m_spawn ? m_spawn(argv) : SpawnDetached(argv);
  if (!started) {
    WriteLog(m_log, LogLevel::Warning, "cannot open link: " + PrintableForLog(url));
    return false;
  }
  WriteLog(m_log, LogLevel::Info, "open link: " + PrintableForLog(url));
  return true;
}

}  // namespace platform::sdl
