/*
 * Keeps named files below one root folder. PathOf turns a name into a path or refuses it, and both
 * write methods end in WriteAtomic. With FolderLock::Take the constructor tries to lock the
 * folder; if another instance has it, m_heldElsewhere stays set for the life of the store, and
 * file writes, deletes and renames are refused while reads go on. LastError keeps the latest
 * recorded failure and is not cleared by a later success.
 */
#include "platform/posix/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace platform::posix {

namespace fs = std::filesystem;

namespace {

// The suffix must match the one WriteAtomic gives its temporary files. A name that is just ".tmp"
// does not count.
bool IsTemporaryName(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0; }

}  // namespace

DiskFileStore::DiskFileStore(std::string rootDir, FolderLock lock) : m_root(std::move(rootDir)) {
  std::random_device device;
  // Makes temporary names differ between stores and processes that share a folder.
  m_salt = (uint64_t{device()} << 32) ^ device() ^ static_cast<uint64_t>(::getpid());
  if (lock == FolderLock::Take) TakeLock();
}

DiskFileStore::~DiskFileStore() {
  // Closing the descriptor releases the lock. The system does the same when the process dies, so a
  // lock file left on disk blocks nobody.
  if (m_lockFd >= 0) ::close(m_lockFd);
}

// Returns false so that callers can record the error and return in one expression. It is const
// because reads record errors too, hence the mutable m_lastError.
bool DiskFileStore::Fail(const std::string& what, int error) const {
  m_lastError = what + ": " + std::strerror(error);
  return false;
}

void DiskFileStore::TakeLock() {
  if (!EnsureRoot()) return;
  const std::string path = (fs::path(m_root) / kLockName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A folder where no lock file can be made is not shared with anyone who could: write as before.
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since close may change errno.
    const int error = errno;
    ::close(fd);
    // Only this error proves that another holder exists; after others, such as a file system
    // without locks, the store stays writable.
    if (error == EWOULDBLOCK) m_heldElsewhere = true;
    return;
  }
  m_lockFd = fd;
  // Only the lock holder may clean up: without the lock, a temporary file could be another
  // instance's write in progress.
  RemoveStaleTemporaries();
}

// Deletes regular files ending in ".tmp" at every depth under the root, so nothing lasting may be
// stored under such a name.
void DiskFileStore::RemoveStaleTemporaries() {
  std::error_code ec;
  fs::recursive_directory_iterator it(m_root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code statusError;
    if (!it->is_regular_file(statusError) || it->is_symlink(statusError)) continue;
    if (IsTemporaryName(it->path().filename().string())) ::unlink(it->path().c_str());
  }
}

// Looks only at the text of the name. "saves//./a" becomes <root>/saves/a, while ".." as a part is
// refused even where the path would stay inside.
std::optional<fs::path> DiskFileStore::PathOf(std::string_view name) const {
  if (name.empty() || name.front() == '/') return std::nullopt;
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

bool DiskFileStore::EnsureRoot() {
  std::error_code ec;
  if (fs::is_directory(m_root, ec)) return true;
  fs::create_directories(m_root, ec);
  if (ec) {
    m_lastError = m_root + ": " + ec.message();
    return false;
  }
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
  // The check decides, not the error code, so a folder that already exists counts as success.
  return fs::is_directory(*p, ec);
}

std::optional<std::string> DiskFileStore::ReadText(std::string_view name) const {
  auto bytes = ReadBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> DiskFileStore::ReadBytes(std::string_view name) const {
  const auto p = PathOf(name);
  if (!p) {
    m_lastError = std::string(name) + ": refused, outside the data folder";
    return std::nullopt;
  }
  std::error_code ec;
  // Checked before opening, as opening a FIFO could block. Something that exists but is no regular
  // file may give no error code, so ENOENT is reported for it.
  if (!fs::is_regular_file(*p, ec)) {
    Fail(p->string(), ec ? ec.value() : ENOENT);
    return std::nullopt;
  }
  const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(p->string(), errno);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(p->string(), errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool DiskFileStore::WriteText(std::string_view name, std::string_view text) {
  return WriteAtomic(name, text.data(), text.size());
}

bool DiskFileStore::WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) {
  return WriteAtomic(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Readers see either the old content or the new, never a part: the data goes to a temporary file,
// is synced, and then renamed over the target. Only the root is created here, so a name in a
// subfolder needs CreateDirectory first.
bool DiskFileStore::WriteAtomic(std::string_view name, const char* data, size_t size) {
  const auto target = PathOf(name);
  if (!target) {
    m_lastError = std::string(name) + ": refused, outside the data folder";
    return false;
  }
  if (m_heldElsewhere) {
    m_lastError = target->string() + ": not written, another instance of the game holds " + m_root;
    return false;
  }
  if (!EnsureRoot()) return false;
  // A fresh name each time, created here and nowhere else: another writer or a planted link cannot
  // share or redirect it.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(m_salt + ++m_written * 0x9e3779b97f4a7c15ull));
    // Placed beside the target because rename cannot cross file systems.
    tmp = target->string() + suffix;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A name already taken is worth another try with the next counter value; other errors would
    // only repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(tmp, errno);
  int error = 0;
  size_t done = 0;
  // write may accept only part of the data, so it continues from `done`. Zero bytes accepted
  // counts as an error, or the loop might never end.
  while (!error && done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    else if (n == 0) error = EIO;
    else done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file.
  if (!error && ::fsync(fd) != 0) error = errno;
  // Close runs even after an error, to free the descriptor, but the first error is the one kept.
  if (::close(fd) != 0 && !error) error = errno;
  std::string failed = tmp;
  if (!error && ::rename(tmp.c_str(), target->c_str()) != 0) {
    error = errno;
    // From here the message names the target instead of the temporary file.
    failed = target->string();
  }
  if (error) {
    ::unlink(tmp.c_str());
    return Fail(failed, error);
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
  if (m_heldElsewhere) {
    m_lastError = p->string() + ": not deleted, another instance of the game holds " + m_root;
    return false;
  }
  // Fail returns false, so a failed unlink records its error and yields false.
  return ::unlink(p->c_str()) == 0 || Fail(p->string(), errno);
}

bool DiskFileStore::Rename(std::string_view from, std::string_view to) {
  const auto a = PathOf(from);
  const auto b = PathOf(to);
  std::error_code ec;
  if (!a || !b || !fs::is_regular_file(*a, ec)) return false;
  if (m_heldElsewhere) {
    m_lastError = a->string() + ": not renamed, another instance of the game holds " + m_root;
    return false;
  }
  // An existing regular file at the new name is replaced in one step, and the new name's folder
  // must already exist.
  return ::rename(a->c_str(), b->c_str()) == 0 || Fail(a->string(), errno);
}

}  // namespace platform::posix
