/*
 * Serves content files by their path relative to one folder. IsFile and Read both go through
 * DiskFile, which refuses bad paths and yields an empty string for anything that is not a regular
 * file, so the two agree on what exists. List returns names in the same relative form, ready to be
 * passed back to Read.
 */
#include "platform/posix/content_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace platform::posix {

namespace fs = std::filesystem;

namespace {

// Works on the text alone, part by part: "a/../b" is refused although it stays inside, while
// "a..b" passes.
bool Escapes(std::string_view path) {
  if (!path.empty() && path.front() == '/') return true;
  if (path.find('\0') != std::string_view::npos) return true;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool FolderContent::Available() const {
  std::error_code ec;
  return fs::is_directory(m_folder, ec);
}

bool FolderContent::IsFile(std::string_view path) const { return !DiskFile(path).empty(); }

std::string FolderContent::DiskFile(std::string_view path) const {
  if (path.empty() || Escapes(path)) return {};
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(m_folder) / std::string(path), ec);
  if (ec || !fs::is_regular_file(full, ec)) return {};
  return full.lexically_normal().string();
}

std::optional<std::string> FolderContent::Read(std::string_view path) const {
  const std::string file = DiskFile(path);
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the size the file has; a file that grew meanwhile is read to its end.
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  std::string text;
  // An unknown, zero or very large size skips this step and leaves all the reading to the loop
  // below.
  if (!ec && size > 0 && size < (uintmax_t{1} << 32)) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  char chunk[4096];
  // After a full first read the stream is still good, so this loop runs at least once to meet the
  // end of the file.
  while (in) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets only the eof and fail bits; bad means a real read error, and partial
  // text is not returned.
  if (in.bad()) return std::nullopt;
  return text;
}

std::vector<std::string> FolderContent::List(std::string_view folder, bool recursive) const {
  std::vector<std::string> out;
  if (Escapes(folder)) return out;
  const fs::path top(m_folder);
  const fs::path dir = folder.empty() ? top : top / std::string(folder);
  auto add = [&](const fs::directory_entry& entry) {
    std::error_code ec;
    // A linked file counts by its own name in the folder, not by the name of the file it points to.
    if (!entry.is_regular_file(ec)) return;
    const fs::path rel = entry.path().lexically_relative(top);
    // A dot at the start of any part below the content folder hides the file, so files in hidden
    // folders are left out too.
    for (const fs::path& part : rel) {
      if (!part.empty() && part.string().front() == '.') return;
    }
    out.push_back(rel.generic_string());
  };
  std::error_code ec;
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      add(*it);
  } else {
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) add(*it);
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform::posix
