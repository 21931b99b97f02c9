// Picture helpers shared by the behaviour families: pictures of resource folders keyed by name, copies of
// a reference image made into a pool, and the size rule of placed and cloned pictures.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/components/image.h"

namespace platform {
class Node;
}

namespace Orvane::Pretend {

using SpriteMap = std::map<std::string, platform::SpriteRef, std::less<>>;

// Every picture of every folder by picture name; a name met again keeps the first picture and logs one
// warning naming `owner`.
SpriteMap LoadSpriteFolders(const std::vector<std::string>& folders, std::string_view owner);

// The picture with this name, or none.
platform::SpriteRef FindSprite(const SpriteMap& sprites, std::string_view name);

// Copies of `reference`'s node under `parent` (local values kept), named the reference's name followed by
// 1, 2, ... up to count - 1; the reference itself comes first. Empty without a reference.
std::vector<platform::Image*> MakeImagePool(platform::Image* reference, platform::Node* parent, int count);

// With maxSize or ratio above 0: native size, times the ratio when above 0, then the larger side made equal
// to maxSize unless the ratio already brought it below maxSize. Both 0 or less: the size stays.
void ApplyPictureSize(platform::Image& image, float maxSize, float ratio);

// Content checks: a resource name that could reach outside the content folder, and picture names that
// occur in more than one of the folders.
void CheckResourceName(const std::string& field, const std::string& name, std::vector<std::string>& problems);
void CheckSpriteFolders(const std::string& field, const std::vector<std::string>& folders,
                        std::vector<std::string>& problems);

// Logs a content warning through the running runtime.
void WarnContent(const std::string& text);

}  // namespace Orvane::Pretend
