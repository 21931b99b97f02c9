// Packaged resources under the content folder, loaded by path without extension: node templates
// ("templates/engine/Engine" -> templates/engine/Engine.json), pictures (.png, .jpg, .svg) and audio clips
// (.wav, .ogg), one by path or all of a folder in name order. A loaded asset is shared for the run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/content.h"

namespace platform {

class Runtime;
struct LoadError;

class Resources {
 public:
  // Everything is read through `content`, which outlives the resources.
  Resources(Runtime& runtime, IContentReader& content);

  IContentReader& Content() const { return m_content; }
  // Where the content comes from, for messages.
  std::string ContentDir() const { return m_content.Origin(); }
  // The file on disk of a content path, or empty when it does not exist or the content is not on disk.
  std::string FileOf(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  std::optional<std::string> ReadText(std::string_view relative) const;

  // A template by path; empty when missing or broken (the error is logged once).
  TemplateRef LoadTemplate(std::string_view path);
  // A picture by path; empty when missing.
  SpriteRef LoadSprite(std::string_view path);
  // Every picture directly in a folder, ordered by name.
  std::vector<SpriteRef> LoadSprites(std::string_view folder);
  ClipRef LoadClip(std::string_view path);
  // Every clip directly in a folder, ordered by name.
  std::vector<ClipRef> LoadClips(std::string_view folder);

  // The build list: content/build.json {"scenes": [names in build index order]}.
  std::optional<std::vector<std::string>> LoadBuildList(std::vector<LoadError>* errors = nullptr);
  // The scene file of a scene name: scenes/<name>.json.
  std::string ScenePath(std::string_view sceneName) const;

  // Native pixel size of a picture (PNG, JPEG or SVG bytes), read from its header.
  static std::optional<Vec2> PictureSize(std::string_view bytes);
  // Duration in seconds of a WAV or OGG clip, read from its headers.
  static std::optional<float> ClipDuration(std::string_view bytes);

 private:
  std::string FindWithExtensions(std::string_view path, const std::vector<std::string>& exts) const;
  Runtime& m_runtime;
  IContentReader& m_content;
  std::map<std::string, TemplateRef, std::less<>> m_templates;
  std::map<std::string, SpriteRef, std::less<>> m_sprites;
  std::map<std::string, ClipRef, std::less<>> m_clips;
  std::map<std::string, bool, std::less<>> m_failedTemplates;
};

}  // namespace platform
