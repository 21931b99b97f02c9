// The scene and template reader and the content validator on one file read as both a scene and a template.
#include "fuzz/fuzz_support.h"
#include "platform/scene_file.h"
#include "platform/validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content = fuzz::ContentOf(std::string_view(reinterpret_cast<const char*>(data), size));
  auto rt = fuzz::MakeRuntime(content);
  platform::SceneBuilder builder(*rt);
  const platform::BuildResult scene = builder.BuildSceneFile("scenes/Fuzz.json");
  const platform::BuildResult templ = builder.BuildTemplateFile("templates/fuzz");
  for (const auto* r : {&scene, &templ})
    for (const auto& e : r->errors) (void)e.ToString();
  // A copy of what was built must be buildable too.
  for (const auto& root : scene.roots)
    if (root) (void)builder.Copy(*root);
  const platform::ValidationReport report = platform::ValidateContent(*rt);
  if (report.filesChecked < 1) fuzz::Broken("the validator checked no file");
  return 0;
}
