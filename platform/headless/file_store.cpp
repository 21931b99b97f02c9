/*
 * Maps names to paths under one root folder and does the file work there. Names pass through
 * PathOf first, and a refused one makes the call return false or nothing. Both kinds of write
 * share WriteAtomic, which fills a temporary file and then renames it over the target.
 * DefaultDataDir stands apart and picks a data folder from the environment.
 */
#include "platform/headless/file_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace platform::headless {

namespace fs = std::filesystem;

DiskFileStore::DiskFileStore(std::string rootDir) : m_root(std::move(rootDir)) {}

// Checks part by part: "a/../b" is refused for its ".." although it would stay inside, while
// "a..b" is an ordinary name. "saves/./a.txt" becomes saves/a.txt under the root.
std::optional<fs::path> DiskFileStore::PathOf(std::string_view name) const {
  if (name.empty() || name.front() == '/') return std::nullopt;
  // System calls stop at a NUL, so they would open a shorter name than the one checked here.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  bool anyPart = false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") anyPart = true;
    start = end + 1;
  }
  // "." or "/" alone would name the folder itself.
  if (!anyPart) return std::nullopt;
  return (fs::path(m_root) / fs::path(std::string(name))).lexically_normal();
}

// The folder is tested again after creation because create_directories also returns false when
// there was nothing to create.
bool DiskFileStore::EnsureRoot() {
  std::error_code ec;
  if (fs::is_directory(m_root, ec)) return true;
  fs::create_directories(m_root, ec);
  return fs::is_directory(m_root, ec);
}

bool DiskFileStore::Exists(std::string_view name) const {
  const auto p = PathOf(name);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

bool DiskFileStore::DirectoryExists(std::string_view name) const {
  const auto p = PathOf(name);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}

bool DiskFileStore::CreateDirectory(std::string_view name) {
  const auto p = PathOf(name);
  if (!p || !EnsureRoot()) return false;
  std::error_code ec;
  fs::create_directories(*p, ec);
  return fs::is_directory(*p, ec);
}

std::optional<std::string> DiskFileStore::ReadText(std::string_view name) const {
  auto bytes = ReadBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> DiskFileStore::ReadBytes(std::string_view name) const {
  const auto p = PathOf(name);
  std::error_code ec;
  // Turns folders away before the open, which on POSIX can succeed for a folder.
  if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, which differs from the nothing returned on failure.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool DiskFileStore::WriteText(std::string_view name, std::string_view text) {
  return WriteAtomic(name, text.data(), text.size());
}

bool DiskFileStore::WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) {
  return WriteAtomic(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool DiskFileStore::WriteAtomic(std::string_view name, const char* data, size_t size) {
  const auto target = PathOf(name);
  // Only the root is created here: writing "a/b.txt" fails while the folder "a" is missing.
  if (!target || !EnsureRoot()) return false;
  // Sits beside the target, since a rename replaces a file in one step only within a file system.
  // O_TRUNC clears a leftover from an interrupted write.
  const std::string tmp = target->string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  // One write may take only part of the data: if 4096 of 5000 bytes go first, the next call starts
  // at 4096. An interrupted call is repeated from the same place.
  while (ok && done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file.
  if (ok && ::fsync(fd) != 0) ok = false;
  // Runs after a failure too, so the descriptor is not leaked, and a late write error reported by
  // close counts.
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), target->c_str()) != 0) ok = false;
  // The old target is still whole here, as the rename did not happen; only the temporary file
  // goes.
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable; a folder that cannot be synced does not undo the write.
  const int dir = ::open(target->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool DiskFileStore::Delete(std::string_view name) {
  const auto p = PathOf(name);
  std::error_code ec;
  if (!p || !fs::is_regular_file(*p, ec)) return false;
  return fs::remove(*p, ec) && !ec;
}

bool DiskFileStore::Rename(std::string_view from, std::string_view to) {
  const auto a = PathOf(from);
  const auto b = PathOf(to);
  std::error_code ec;
  if (!a || !b || !fs::is_regular_file(*a, ec)) return false;
  // An existing file at the destination is replaced, but a missing destination folder is not
  // created.
  return ::rename(a->c_str(), b->c_str()) == 0;
}

// For the id "game", XDG_DATA_HOME=/data gives /data/game, and otherwise HOME=/home/u gives
// /home/u/.local/share/game. The user database is asked only when HOME is unusable.
std::string DefaultDataDir(const std::string& appId) {
  // Relative values of the variables are to be ignored, as if they were unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / appId).string();
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  }
  // With no home known, the path is relative to the working directory.
  if (home.empty()) return (fs::path(".local/share") / appId).string();
  return (fs::path(home) / ".local/share" / appId).string();
}

}  // namespace platform::headless
