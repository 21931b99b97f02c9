/*
 * Helpers for pictures: they load sprites into a map by name, clone an image into a pool, size a
 * picture, and report bad folder names and name clashes. LoadSpriteFolders builds the map that
 * FindSprite searches. CheckSpriteFolders walks the folders in the same order and lists as
 * problems the clashes that the loader settles by keeping the first picture. Nothing is remembered
 * between calls, and without a current runtime no sprites are loaded and no copies are made.
 */
#include "pretend/behaviours/pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/runtime.h"

namespace Orvane::Pretend {

void WarnContent(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

SpriteMap LoadSpriteFolders(const std::vector<std::string>& folders, std::string_view owner) {
  SpriteMap out;
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return out;
  for (const std::string& folder : folders) {
    for (platform::SpriteRef& sprite : rt->GetResources().LoadSprites(folder)) {
      if (!sprite) continue;
      // Folder order decides which picture wins, and a name repeated inside one folder counts as
      // taken too.
      if (out.count(sprite->name)) {
        WarnContent(std::string(owner) + ": picture name \"" + sprite->name + "\" of folder \"" + folder +
                    "\" is taken already; the first one is kept");
        continue;
      }
      out.emplace(sprite->name, std::move(sprite));
    }
  }
  return out;
}

platform::SpriteRef FindSprite(const SpriteMap& sprites, std::string_view name) {
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : it->second;
}

std::vector<platform::Image*> MakeImagePool(platform::Image* reference, platform::Node* parent, int count) {
  std::vector<platform::Image*> out;
  platform::Node* refNode = reference ? reference->GetNode() : nullptr;
  if (!refNode) return out;
  out.push_back(reference);
  platform::Runtime* rt = platform::Runtime::Current();
  // The reference is already in the list, so a count of 4 adds copies 1, 2 and 3, while a count of
  // 0 or less still returns the reference.
  for (int i = 1; i < count && rt; ++i) {
    platform::Node* copy = rt->Instantiate(*refNode, parent ? parent : refNode->Parent());
    if (!copy) break;
    copy->SetName(refNode->Name() + std::to_string(i));
    // A copy without an image is left out, so the result can be shorter than count; callers should
    // go by its size.
    if (auto* img = copy->GetComponent<platform::Image>()) out.push_back(img);
  }
  return out;
}

void ApplyPictureSize(platform::Image& image, float maxSize, float ratio) {
  platform::Node* node = image.GetNode();
  if (!node || !(maxSize > 0.0f || ratio > 0.0f)) return;
  image.SetNativeSize();
  platform::Vec2 size = node->Size();
  const bool ratioApplied = ratio > 0.0f;
  if (ratioApplied) size = size * ratio;
  const float larger = std::max(size.x, size.y);
  // A 400 by 200 picture with ratio 0.5 becomes 200 by 100: maxSize 300 leaves that, maxSize 150
  // scales it by 0.75 to 150 by 75. Without a ratio, maxSize 600 enlarges it to 600 by 300. The
  // last test avoids dividing by zero.
  if (maxSize > 0.0f && !(ratioApplied && larger < maxSize) && larger > 0.0f) size = size * (maxSize / larger);
  node->SetSize(size);
}

void CheckResourceName(const std::string& field, const std::string& name, std::vector<std::string>& problems) {
  bool bad = !name.empty() && (name.front() == '/' || name.find('\\') != std::string::npos ||
                               name.find(':') != std::string::npos || name.find('\0') != std::string::npos);
  size_t start = 0;
  while (!bad && start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole segments between slashes are compared, so "a/../b" is bad but "a..b" passes.
    bad = name.compare(start, end - start, "..") == 0;
    start = end + 1;
  }
  if (bad) problems.push_back(field + ": resource name \"" + name + "\" would reach outside the content folder");
}

void CheckSpriteFolders(const std::string& field, const std::vector<std::string>& folders,
                        std::vector<std::string>& problems) {
  platform::Runtime* rt = platform::Runtime::Current();
  std::map<std::string, std::string, std::less<>> seen;
  for (const std::string& folder : folders) {
    CheckResourceName(field, folder, problems);
    if (!rt) continue;
    for (const platform::SpriteRef& sprite : rt->GetResources().LoadSprites(folder)) {
      if (!sprite) continue;
      // The first folder stays in the map, so a third folder with the same name is reported
      // against the first, not the second.
      auto [it, added] = seen.emplace(sprite->name, folder);
      if (!added)
        problems.push_back(field + ": picture name \"" + sprite->name + "\" is in \"" + it->second + "\" and in \"" +
                           folder + "\"");
    }
  }
}

}  // namespace Orvane::Pretend
