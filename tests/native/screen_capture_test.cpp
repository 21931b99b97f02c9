// Screen capture: each capture event leaves a PNG of the screen's size in the gallery, named by the prefix
// and a fresh unique id; headless it lands in the data folder's gallery, on the desktop in the pictures
// folder of the desktop gallery with what was drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "native/register.h"
#include "native/screen_capture.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

#ifdef SMK_HAVE_SDL
#include <nlohmann/json.hpp>

#include "platform/scene_file.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/gallery.h"
#endif

namespace behaviour_test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which PngSize then turns into {0, 0}.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a PNG header; {0, 0} when it is none.
std::pair<int, int> PngSize(const std::vector<uint8_t>& png) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are the signature (8), the first chunk's length and type (4 + 4), then width and
  // height (4 + 4). The size test comes first because std::equal reads eight bytes without
  // checking that they exist.
  if (png.size() < 24 || !std::equal(kSig, kSig + 8, png.begin())) return {0, 0};
  // PNG stores numbers with the high byte first: 00 00 07 80 becomes 7 * 256 + 128 = 1920.
  auto be = [&](size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  return {be(16), be(20)};
}

std::vector<fs::path> Pictures(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With the error code a folder that does not exist yields no entries instead of throwing, so
  // callers may ask before anything was written. The order of the entries is unspecified; callers
  // must not rely on it.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".png") out.push_back(e.path());
  return out;
}

class ScreenCaptureTest : public BehaviourTest {
 protected:
  // The prefix goes into the JSON text unescaped, so it must hold no quotes or backslashes. The
  // native components are registered before Boot because the scene names one of them by type.
  void BootCamera(const std::string& prefix) {
    game->Register(RegisterNativeComponents);
    Boot(Obj("Camera", "[0, 0]", "[50, 50]",
             R"({"type": "PtdScreenCapture", "m_fileName": ")" + prefix + R"(", "m_captureEvs": [)" +
                 Recv(1, "ev_photo", "watcher") + "]}") +
         ", " + Watcher());
  }
};

TEST_F(ScreenCaptureTest, TwoCapturesInOneFrameLeaveTwoPicturesOfTheScreensSize) {
  BootCamera("shop_");
  // Both events arrive before the one Step, so the two pictures belong to the same frame and only
  // their ids keep them from sharing a file name.
  Broadcast("watcher", "ev_photo");
  Broadcast("watcher", "ev_photo");
  EXPECT_TRUE(Pictures(fs::path(game->DataDir()) / "gallery").empty()) << "written at the end of the frame";
  Step();
  const auto pictures = Pictures(fs::path(game->DataDir()) / "gallery");
  ASSERT_EQ(pictures.size(), 2u) << game->LogText();
  for (const fs::path& p : pictures) {
    const std::string name = p.filename().string();
    // rfind with position 0 looks at the start only, which makes it a prefix test.
    EXPECT_EQ(name.rfind("shop_", 0), 0u) << name;
    // 36 characters of id and 4 of ".png" follow the prefix: 5 + 36 + 4 = 45.
    EXPECT_EQ(name.size(), std::string("shop_").size() + 36 + 4) << name;
    EXPECT_EQ(PngSize(ReadBytes(p)), (std::pair<int, int>{1920, 1080}));
  }
}

TEST_F(ScreenCaptureTest, AnEmptyPrefixNamesThePictureByItsIdAlone) {
  BootCamera("");
  Broadcast("watcher", "ev_photo");
  Step();
  const auto pictures = Pictures(fs::path(game->DataDir()) / "gallery");
  ASSERT_EQ(pictures.size(), 1u);
  const std::string name = pictures[0].filename().string();
  ASSERT_EQ(name.size(), 36u + 4u);
  // Hyphens at these places are the 8-4-4-4-12 grouping of a UUID in text form.
  for (size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ(name[at], '-') << name;
}

#ifdef SMK_HAVE_SDL
TEST(DesktopScreenCaptureTest, CaptureWritesTheDrawnFrameIntoThePicturesFolder) {
  // The process id keeps two runs at the same time out of each other's folder; the removal below
  // clears what an earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("smk-capture-" + std::to_string(::getpid()));
  fs::remove_all(root);
  platform::sdl::SdlBackendOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 200;
  o.dataDir = (root / "data").string();
  // Declared before the services and the runtime, so it is destroyed after both.
  platform::sdl::SdlBackend backend(o);
  ASSERT_TRUE(backend.Ok()) << backend.Error();
  platform::Services services = platform::sdl::MakeSdlServices(o, backend);
  // The gallery must be replaced before the services are moved into the runtime; it sends the
  // pictures to the test's own folder.
  services.gallery = std::make_unique<platform::sdl::DesktopGallery>((root / "Pictures").string());
  platform::RuntimeOptions ro;
  ro.screen = backend.ScreenSize();
  platform::Runtime rt(ro, std::move(services));
  RegisterNativeComponents(rt.Registry());
  platform::RegisterPlatformComponents(rt.Registry());
  // The reference resolution and the size of Red both equal the 320 x 200 screen, so the red image
  // covers every pixel.
  auto built = platform::SceneBuilder(rt).BuildScene(nlohmann::json::parse(R"({"roots": [{"name": "Canvas",
      "components": [{"type": "ScreenScaler", "referenceResolution": [320, 200], "screenMatchMode": 1}],
      "children": [{"name": "Red", "size": [320, 200], "components": [{"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "PtdScreenCapture", "m_fileName": "desk_"}]}]}]})"),
                                                     "capture.json");
  ASSERT_TRUE(built.Ok());
  for (auto& r : built.roots) rt.AddSceneRoot(r);
  rt.Frame(1.0f / 60.0f);
  // Called directly instead of through an event; the frame after it gives the capture its chance
  // to be written before the folder is read.
  rt.Find("Canvas/Red")->GetComponent<Orvane::Pretend::PtdScreenCapture>()->Capture();
  rt.Frame(1.0f / 60.0f);
  const auto pictures = Pictures(root / "Pictures");
  ASSERT_EQ(pictures.size(), 1u) << "nothing in " << (root / "Pictures");
  EXPECT_EQ(PngSize(ReadBytes(pictures[0])), (std::pair<int, int>{320, 200}));
  const platform::RgbImage screen = Orvane::Native::ReadScreen();
  ASSERT_EQ(screen.rgb.size(), 320u * 200u * 3u);
  // The first two bytes are red and green of the first pixel. The image colour [1, 0, 0, 1] makes
  // them 255 and 0, while a black or white frame would fail one of the two checks.
  EXPECT_EQ(screen.rgb[0], 255) << "the drawn frame, not a blank one";
  EXPECT_EQ(screen.rgb[1], 0);
  fs::remove_all(root);
}
#endif

}  // namespace
}  // namespace behaviour_test
