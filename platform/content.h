// The content reader service: the packaged content (scenes, templates, pictures, sounds, fonts) read by
// relative path ("scenes/Lobby.json"). A folder on the desktop; a pack where there is no folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IContentReader {
 public:
  virtual ~IContentReader() = default;
  // Where the content comes from, for messages.
  virtual std::string Origin() const = 0;
  // Whether the content can be read at all (the folder or pack exists).
  virtual bool Available() const = 0;
  virtual bool IsFile(std::string_view path) const = 0;
  virtual std::optional<std::string> Read(std::string_view path) const = 0;
  // Paths of the files directly in a folder ("" is the top), or of every file below it when `recursive`,
  // relative to the top, in name order. Hidden names (starting with '.') are left out.
  virtual std::vector<std::string> List(std::string_view folder, bool recursive) const = 0;
  // The file on disk behind a path, for decoders that open files by name; empty when there is none.
  virtual std::string DiskFile(std::string_view path) const = 0;
};

// Content that has nothing in it: a runtime whose backend serves no content.
class EmptyContent : public IContentReader {
 public:
  std::string Origin() const override { return "no content"; }
  bool Available() const override { return false; }
  bool IsFile(std::string_view) const override { return false; }
  std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
  std::vector<std::string> List(std::string_view, bool) const override { return {}; }
  std::string DiskFile(std::string_view) const override { return {}; }
};

}  // namespace platform
