/*
 * Decodes a Base64 picture and stores it through the file store under a cleaned name.
 * SaveScreenshot returns nothing, so a failed step shows only as a warning in the log, if there is
 * one.
 */
#include "platform/headless/gallery.h"

#include "platform/runtime.h"

namespace platform::headless {

namespace {
constexpr size_t kMaxName = 100;
constexpr std::string_view kExtension = ".png";
constexpr std::string_view kFolder = "gallery";
}  // namespace

// "../my pic.png" becomes ".._my_pic.png", then "_my_pic.png" once the leading dots go.
std::string GallerySafeName(std::string_view fileName) {
  std::string name;
  name.reserve(fileName.size());
  for (char c : fileName) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    name.push_back(keep ? c : '_');
  }
  const size_t firstKept = name.find_first_not_of('.');
  name.erase(0, firstKept == std::string::npos ? name.size() : firstKept);
  // The extension comes off before the cut and goes back on after it, so a long name keeps it. The
  // match is case-sensitive: "a.PNG" ends as "a.PNG.png".
  if (name.size() >= kExtension.size() && name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
    name.resize(name.size() - kExtension.size());
  if (name.empty()) name = "screenshot";
  // Leaves 96 characters, 100 with the extension.
  if (name.size() > kMaxName - kExtension.size()) name.resize(kMaxName - kExtension.size());
  return name + std::string(kExtension);
}

void FolderGallery::SaveScreenshot(const std::string& base64Png, const std::string& fileName) {
  Log* log = m_log;
  // Looked up on each call, so a gallery built before the runtime still finds its log.
  if (!log && Runtime::Current()) log = &Runtime::Current()->GetLog();
  const std::string name = GallerySafeName(fileName);
  const auto bytes = Base64Decode(base64Png);
  if (!bytes) {
    if (log) log->Warning("gallery: picture \"" + name + "\" is not valid Base64, nothing saved");
    return;
  }
  if (!m_files.DirectoryExists(kFolder) && !m_files.CreateDirectory(kFolder)) {
    if (log) log->Warning("gallery: cannot create the folder \"" + std::string(kFolder) + "\"");
    return;
  }
  const std::string path = std::string(kFolder) + "/" + name;
  // A picture saved under the same cleaned name replaces the earlier one.
  if (!m_files.WriteBytes(path, *bytes)) {
    if (log) log->Warning("gallery: cannot write \"" + path + "\"");
    return;
  }
  if (log) log->Info("gallery: saved \"" + path + "\"");
}

}  // namespace platform::headless
