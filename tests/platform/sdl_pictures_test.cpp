/*
 * Follows drawn pictures from their files to the screen. A picture source is loaded and rasterised
 * at the size asked for, a preparer runs such work as jobs and may take finished pixels from a
 * disk cache, and the renderer turns the results into textures and copies them. The first tests
 * take these parts singly; the later ones run whole scenes and compare captured pixels with
 * counters such as jobs run, disk hits and prepared sizes. The counters matter because a picture
 * made needlessly, or drawn the slow way, would look just the same.
 */
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixture.h"
#include "platform/components/image.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/pictures.h"
#include "platform/sdl/renderer.h"

namespace sdl = platform::sdl;
using sdl::PictureDiskCache;
using sdl::RasterPixels;

namespace {

const std::string kPictures = std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures";

// Fills the pixels row by row. At width 37, columns 0 to 17 are one opaque colour and 18 to 36
// have alpha 0x80, so both kinds of data occur in every row and the picture as a whole is not
// opaque.
RasterPixels Sample(int w, int h) {
  RasterPixels px;
  px.width = w;
  px.height = h;
  // Long runs (a flat fill) next to literals (a gradient), as in drawn pictures.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.argb.push_back(x < w / 2 ? 0xff336699u : 0x80000000u | static_cast<uint32_t>(x * 7 + y));
  return px;
}

// Reads in binary mode so that no platform translates line ends. A file that cannot be opened
// yields an empty string.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can read the bytes.
void WriteAll(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Counts regular files of any name directly in the folder, so temporary files left by a writer are
// counted too.
size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

TEST(PictureDiskCache, RoundTripsAndRefusesDamagedFiles) {
  const RasterPixels px = Sample(37, 5);
  const std::vector<uint8_t> encoded = PictureDiskCache::Encode(px);
  const std::string bytes(encoded.begin(), encoded.end());
  // The caller states the size it expects; Decode does not simply accept the one in the data.
  auto back = PictureDiskCache::Decode(bytes, 37, 5);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(px.argb, back->argb);
  EXPECT_FALSE(back->opaque);
  // Raw pixels would take 37 * 5 * 4 = 740 bytes.
  EXPECT_LT(bytes.size(), px.argb.size() * 4) << "flat runs are stored once";

  std::string flipped = bytes;
  // Changes a single bit and leaves the length alone, so the damage has to be found from the
  // content.
  flipped[bytes.size() / 2] ^= 0x10;
  // Each entry spoils one thing. The swapped size 5 x 37 has the same 185 pixels as 37 x 5, so
  // comparing pixel counts would not be enough to refuse it.
  const struct {
    const char* what;
    std::string bytes;
    int w, h;
  } bad[] = {
      {"empty", "", 37, 5},
      {"header only", bytes.substr(0, 20), 37, 5},
      {"cut in the pixels", bytes.substr(0, bytes.size() / 2), 37, 5},
      {"cut before the check", bytes.substr(0, bytes.size() - 3), 37, 5},
      {"one byte changed", flipped, 37, 5},
      {"other size", bytes, 5, 37},
      {"not ours", std::string(200, 'x'), 37, 5},
  };
  for (const auto& c : bad) EXPECT_FALSE(PictureDiskCache::Decode(c.bytes, c.w, c.h).has_value()) << c.what;
}

TEST(PictureDiskCache, DamagedFileIsIgnoredAndRewritten) {
  // The pictures folder below the fresh one is not created here. Loading from it must simply miss,
  // and the first Store must still succeed.
  const PictureDiskCache cache(testing_support::FreshDir("cache") + "/pictures");
  const RasterPixels px = Sample(16, 16);
  EXPECT_FALSE(cache.Load(42, 16, 16).has_value());
  ASSERT_TRUE(cache.Store(42, px));
  const std::string file = cache.FileName(42, 16, 16);
  const std::string good = ReadAll(file);
  WriteAll(file, good.substr(0, good.size() - 40));
  EXPECT_FALSE(cache.Load(42, 16, 16).has_value());
  // The damaged file still exists under the same name, so Store has to write again rather than
  // take its presence as proof that the picture is kept.
  ASSERT_TRUE(cache.Store(42, px));
  ASSERT_TRUE(cache.Load(42, 16, 16).has_value());
  EXPECT_EQ(px.argb, cache.Load(42, 16, 16)->argb);
}

TEST(PictureDiskCache, WritersSharingTheFolderLeaveOneWholeFile) {
  const std::string dir = testing_support::FreshDir("shared");
  const RasterPixels px = Sample(64, 64);
  std::vector<std::thread> writers;
  // Separate cache objects stand for separate runs.
  for (int i = 0; i < 6; ++i)
    writers.emplace_back([&] {
      // The cache objects share nothing in memory, so the writers can only be kept apart by how
      // files are written to the folder.
      const PictureDiskCache cache(dir);
      for (int k = 0; k < 20; ++k) {
        cache.Store(7, px);
        auto seen = cache.Load(7, 64, 64);
        // A miss is allowed while others are writing; a picture that does come back must be
        // complete.
        if (seen) {
          EXPECT_EQ(px.argb, seen->argb);
        }
      }
    });
  // The files are counted after every writer has finished, since one still at work could have a
  // temporary file in the folder.
  for (auto& t : writers) t.join();
  EXPECT_EQ(1u, FilesIn(dir)) << "no temporary file is left behind";
  EXPECT_TRUE(PictureDiskCache(dir).Load(7, 64, 64).has_value());
}

TEST(PictureDiskCache, TrimDropsTheFilesUsedLongestAgo) {
  const std::string dir = testing_support::FreshDir("trim");
  const PictureDiskCache cache(dir);
  const RasterPixels px = Sample(64, 64);
  for (uint64_t key = 1; key <= 8; ++key) ASSERT_TRUE(cache.Store(key, px));
  // The eight files hold the same pixels and so have the same size, which lets the limits below be
  // written as a number of files.
  const uint64_t each = std::filesystem::file_size(cache.FileName(1, 64, 64));
  // Keys 1..8 written in order, then 2 read: 1 is the oldest, then 3.
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  // Sets the times explicitly, one minute apart, because files written in quick succession could
  // share a timestamp.
  for (uint64_t key = 1; key <= 8; ++key)
    std::filesystem::last_write_time(cache.FileName(key, 64, 64), past + std::chrono::minutes(key));
  // A successful Load also marks the file as just used, which moves key 2 from second oldest to
  // newest.
  ASSERT_TRUE(cache.Load(2, 64, 64).has_value());
  WriteAll(dir + "/stale.px.tmp123-0", "half a file");
  // Its age is what makes the temporary file stale; a fresh one could belong to a writer still at
  // work.
  std::filesystem::last_write_time(dir + "/stale.px.tmp123-0", past);
  // The total equals the limit exactly, which does not count as over it.
  cache.Trim(each * 8);
  EXPECT_EQ(8u, FilesIn(dir)) << "under the limit nothing but the stale temporary goes";
  // Eight files exceed a limit of six, so the cache shrinks to three quarters of it, the size of
  // 4.5 files. Five would still be too many, so four remain: 1, 3, 4 and 5 go, while 2, 6, 7 and 8
  // stay.
  cache.Trim(each * 6);
  EXPECT_FALSE(std::filesystem::exists(cache.FileName(1, 64, 64)));
  EXPECT_FALSE(std::filesystem::exists(cache.FileName(3, 64, 64)));
  EXPECT_FALSE(std::filesystem::exists(cache.FileName(4, 64, 64)));
  EXPECT_FALSE(std::filesystem::exists(cache.FileName(5, 64, 64)));
  EXPECT_TRUE(std::filesystem::exists(cache.FileName(2, 64, 64))) << "read just now";
  EXPECT_EQ(4u, FilesIn(dir)) << "down to three quarters of the limit";
}

TEST(PictureSource, MakesPicturesAtTheAskedSize) {
  sdl::PictureSource svg(kPictures + "/star.svg");
  ASSERT_TRUE(svg.Load());
  EXPECT_TRUE(svg.Vector());
  // The size asked for is met exactly even when its proportions differ from the picture's, as with
  // 13 x 40, and down to a single pixel.
  for (auto [w, h] : {std::pair{84, 84}, std::pair{13, 40}, std::pair{1, 1}}) {
    auto px = svg.Make(w, h, nullptr);
    ASSERT_TRUE(px.has_value()) << w << "x" << h;
    EXPECT_EQ(w, px->width);
    EXPECT_EQ(h, px->height);
    EXPECT_EQ(static_cast<size_t>(w * h), px->argb.size());
  }
  EXPECT_FALSE(svg.Make(84, 84, nullptr)->opaque) << "the star has transparent corners";

  sdl::PictureSource photo(kPictures + "/photo.jpg");
  ASSERT_TRUE(photo.Load());
  auto native = photo.Make(photo.NativeWidth(), photo.NativeHeight(), nullptr);
  ASSERT_TRUE(native.has_value());
  // JPEG has no alpha channel, so the photo is opaque throughout, and the renderer can use that to
  // skip blending.
  EXPECT_TRUE(native->opaque);
  EXPECT_EQ(3, photo.Make(3, 2, nullptr)->width);

  sdl::PictureSource missing(kPictures + "/nothing-here.svg");
  EXPECT_FALSE(missing.Load());
  std::string why;
  // Making a picture from a source that failed to load returns nothing and fills in the reason.
  // The other calls pass null where no reason is wanted.
  EXPECT_FALSE(missing.Make(8, 8, &why).has_value());
  EXPECT_FALSE(why.empty());
  // A side of zero is refused even though this source loaded well.
  EXPECT_FALSE(svg.Make(0, 5, &why).has_value());
}

TEST(PicturePreparer, WaitingForAnyRunsOneQueuedJobAndReturnsOnceOneIsDone) {
  // Without workers the waiting caller runs the jobs, so what it ran is plain to see.
  sdl::PicturePreparer preparer("", 0);
  auto star = std::make_shared<sdl::PictureSource>(kPictures + "/star.svg");
  // Submitting only queues the jobs; with no workers none of them runs until somebody waits.
  const std::vector<sdl::PicturePreparer::JobRef> jobs = {preparer.Submit(star, 10, 10, false), preparer.Submit(star, 20, 20, false),
                                                          preparer.Submit(star, 30, 30, false)};
  preparer.WaitAny(jobs);
  EXPECT_EQ(1u, preparer.JobsRun());
  EXPECT_TRUE(preparer.Done(jobs[0]));
  EXPECT_FALSE(preparer.Done(jobs[1]));
  preparer.WaitAny(jobs);
  EXPECT_EQ(1u, preparer.JobsRun()) << "one is done already";
  // The list names only the third job, so that one runs although the second has been queued for
  // longer.
  preparer.WaitAny({jobs[2]});
  EXPECT_TRUE(preparer.Done(jobs[2]));
  EXPECT_FALSE(preparer.Done(jobs[1]));
  // Unlike WaitAny, Wait returns when every job in the list is done; here that leaves just the
  // second to run.
  preparer.Wait(jobs);
  ASSERT_TRUE(jobs[1]->result.has_value());
  EXPECT_EQ(20, jobs[1]->result->width);
}

// A headless drawing run over a scene text, with its own picture cache folder.
struct DrawRun {
  // Builds the backend, then the runtime on its services, then the scene. Passing the same
  // cacheDir to a second run lets it find the pictures the first one stored.
  DrawRun(const std::string& scene, const std::string& cacheDir, int width = 320, int height = 240) {
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dataDir = testing_support::FreshDir("data");
    options.pictureCacheDir = cacheDir;
    backend = std::make_unique<sdl::SdlBackend>(options);
    platform::RuntimeOptions ro;
    // Sprite names in the scenes are relative to this folder and carry no extension: pictures/star
    // is the file star.svg that the tests ask the renderer about.
    ro.contentDir = std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render";
    ro.screen = backend->ScreenSize();
    rt = std::make_unique<platform::Runtime>(ro, sdl::MakeSdlServices(options, *backend));
    auto built = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(scene), "test.json");
    // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a bad
    // scene is recorded here and the run goes on.
    EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
  }
  ~DrawRun() {
    // The runtime holds services made from the backend, so it has to go first.
    rt.reset();
    backend.reset();
  }
  // Swaps the scene while keeping the runtime, the renderer and its textures, which is what lets
  // tests see what survives a change of scene.
  void Load(const std::string& scene) {
    // Loops over a copy of the root list, because destroying a root may change the runtime's own
    // list.
    for (const auto& old : std::vector<platform::Node::Ptr>(rt->SceneRoots())) rt->Destroy(old.get());
    auto built = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(scene), "next.json");
    EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
  }
  // The cast is unchecked and relies on the SDL services having installed an SdlRenderer.
  sdl::SdlRenderer& Renderer() { return static_cast<sdl::SdlRenderer&>(rt->Renderer()); }
  // Advances the scene by a sixtieth of a second and reads the picture. Headless frames are drawn
  // when read, so the capture is also what makes the renderer work. Returns an empty vector if
  // there is nothing to read.
  std::vector<uint8_t> Frame() {
    rt->Frame(1.0f / 60.0f);
    auto image = rt->CaptureFrame();
    return image ? image->rgb : std::vector<uint8_t>{};
  }
  sdl::SdlBackendOptions options;
  std::unique_ptr<sdl::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> rt;
};

// A canvas of 320 x 240 units on a screen of the same pixels.
std::string Scene(const std::string& children) {
  return R"({"roots": [{"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [320, 240]}],
             "children": [)" + children + "]}]}";
}

const std::string kStarFile = kPictures + "/star.svg";

TEST(SdlPictures, VectorPicturesArePreparedAtTheirDrawnSizeAndComeFromDiskOnTheNextStart) {
  const std::string cache = testing_support::FreshDir("cache");
  const std::string scene = Scene(R"(
    {"name": "Big", "pos": [-60, 0], "size": [100, 50], "components": [{"type": "Image", "sprite": "pictures/star"}]},
    {"name": "Small", "pos": [60, 0], "size": [21, 30], "components": [{"type": "Image", "sprite": "pictures/star"}]})");
  std::vector<uint8_t> first;
  {
    DrawRun run(scene, cache);
    first = run.Frame();
    // The sizes come back with the narrower first, not in scene order. They equal the node sizes
    // because one canvas unit is one pixel here.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 30}, {100, 50}}), run.Renderer().PreparedSizes(kStarFile));
    EXPECT_EQ(0u, run.Renderer().Preparer().DiskHits());
  }
  {
    // The first run has been torn down by now, so whatever this one does not make itself must come
    // from the folder.
    DrawRun again(scene, cache);
    EXPECT_EQ(first, again.Frame()) << "a picture from the disk is the picture made afresh";
    // The same star at two sizes is two cached pictures, hence two hits.
    EXPECT_EQ(2u, again.Renderer().Preparer().DiskHits());
  }

  // Damaged files are made again.
  for (const auto& e : std::filesystem::directory_iterator(cache)) std::filesystem::resize_file(e.path(), 30);
  // Every cached file has been cut to 30 bytes, so this run must refuse them all and still draw
  // the same frame.
  DrawRun third(scene, cache);
  EXPECT_EQ(first, third.Frame());
  EXPECT_EQ(0u, third.Renderer().Preparer().DiskHits());
}

TEST(SdlPictures, AWindowPreparesWhatTheSceneShowsLaterAfterItsFirstFrame) {
  DrawRun run(Scene(R"(
    {"name": "Shown", "size": [30, 30], "components": [{"type": "Image", "sprite": "pictures/star"}]},
    {"name": "Later", "active": false, "size": [50, 50], "components": [{"type": "Image", "sprite": "pictures/checker"}]},
    {"name": "Faded", "components": [{"type": "AlphaGroup", "alpha": 0}], "children": [
      {"name": "Photo", "pos": [500, 0], "size": [64, 48], "components": [{"type": "Image", "sprite": "pictures/photo"}]}]})"),
              "");
  // Lays the scene out so that DrawOrder is current. No capture follows, so the run's own renderer
  // draws nothing.
  run.rt->Frame(1.0f / 60.0f);
  sdl::SdlRenderer::Options options;
  options.prepareAhead = true;
  // A second renderer on the same SDL renderer, with its own textures and job count. Preparing
  // ahead is switched on here to get a window's behaviour without opening one.
  sdl::SdlRenderer window(run.backend->Renderer(), false, options);
  window.Draw(run.rt->DrawOrder());
  EXPECT_EQ(1u, window.PictureTextureCount()) << "the first frame waits for its own pictures only";
  window.FinishPreparing();
  // The checker is inactive, and the photo is both faded to alpha 0 and off the canvas; both are
  // still prepared at the size they would be drawn.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{50, 50}}), window.PreparedSizes(kPictures + "/checker.png"));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{64, 48}}), window.PreparedSizes(kPictures + "/photo.jpg"));
  // Shown later, they are drawn without being made again.
  run.rt->Find("Canvas/Later")->SetActive(true);
  window.Draw(run.rt->DrawOrder());
  // Three jobs in total, for the star, the checker and the photo. Showing the checker added none.
  EXPECT_EQ(3u, window.Preparer().JobsRun());
  // The SDL renderer belongs to the run, so this one lets go of it while it is still alive.
  window.Detach();
}

TEST(SdlPictures, ANewScenesFirstFrameDropsWhatOnlyTheSceneBeforeDrew) {
  const std::string shop = Scene(R"(
    {"name": "Photo", "size": [200, 150], "components": [{"type": "Image", "sprite": "pictures/photo"}]},
    {"name": "Star", "pos": [100, 0], "size": [40, 40], "components": [{"type": "Image", "sprite": "pictures/star"}]},
    {"name": "Price", "pos": [0, -100], "size": [100, 20], "components": [{"type": "TextLabel", "text": "3 coins"}]})");
  const std::string street = Scene(R"(
    {"name": "Star", "pos": [-100, 0], "size": [40, 40], "components": [{"type": "Image", "sprite": "pictures/star"}]},
    {"name": "Checker", "size": [50, 50], "components": [{"type": "Image", "sprite": "pictures/checker"}]})");
  const std::string cache = testing_support::FreshDir("cache");
  DrawRun run(shop, cache);
  const std::vector<uint8_t> shopFrame = run.Frame();
  // Taken after the shop has been drawn, so that later jobs can be counted from here.
  const uint64_t made = run.Renderer().Preparer().JobsRun();
  run.Load(street);
  run.Frame();
  EXPECT_TRUE(run.Renderer().PreparedSizes(kPictures + "/photo.jpg").empty()) << "gone at the first frame of the next scene";
  // The street has no label, so the texture made for the price must be gone.
  EXPECT_EQ(0u, run.Renderer().TextTextureCount());
  // The star keeps its 40 x 40 size in both scenes, so the checker is the one new job.
  EXPECT_EQ(made + 1, run.Renderer().Preparer().JobsRun()) << "the star both scenes draw is not made again";
  // Four bytes per pixel for the two pictures left: (1600 + 2500) * 4 = 16400. Anything kept from
  // the shop would raise the sum.
  EXPECT_EQ(static_cast<size_t>(40 * 40 + 50 * 50) * 4, run.Renderer().TextureBytes());
  run.Load(shop);
  EXPECT_EQ(shopFrame, run.Frame()) << "pictures made again, from the disk, are the same pixels";
}

TEST(SdlPictures, AWindowKeepsAcrossScenesWhatTheNextSceneShowsLater) {
  const std::string hidden = R"(
    {"name": "Later", "active": false, "size": [50, 50], "components": [{"type": "Image", "sprite": "pictures/checker"}]})";
  DrawRun run(Scene(R"({"name": "Shown", "size": [50, 50], "components": [{"type": "Image", "sprite": "pictures/checker"}]})"), "");
  sdl::SdlRenderer::Options options;
  options.prepareAhead = true;
  sdl::SdlRenderer window(run.backend->Renderer(), false, options);
  run.rt->Frame(1.0f / 60.0f);
  window.Draw(run.rt->DrawOrder());
  window.FinishPreparing();
  // The new scene draws nothing, so the checker texture survives only because a hidden node will
  // want it at the same size.
  run.Load(Scene(hidden));
  run.rt->Frame(1.0f / 60.0f);
  window.Draw(run.rt->DrawOrder());
  window.FinishPreparing();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{50, 50}}), window.PreparedSizes(kPictures + "/checker.png"));
  // One job over both scenes shows that the picture was kept, not dropped and made again.
  EXPECT_EQ(1u, window.Preparer().JobsRun());
  window.Detach();
}

TEST(SdlPictures, GrowingPictureIsStretchedUntilItsSizeHolds) {
  DrawRun run(Scene(R"({"name": "Pop", "size": [40, 40], "components": [{"type": "Image", "sprite": "pictures/star"}]})"), "");
  platform::Node* pop = run.rt->Find("Canvas/Pop");
  run.Frame();
  for (int i = 1; i <= 10; ++i) {
    // The drawn side grows from 44 to 80 pixels in steps of 4, so no size is seen in two frames
    // running during the loop.
    pop->SetLocalScale({1.0f + 0.1f * i, 1.0f + 0.1f * i});
    run.Frame();
  }
  EXPECT_EQ((std::vector<std::pair<int, int>>{{40, 40}}), run.Renderer().PreparedSizes(kStarFile))
      << "no picture is made for a size shown once";
  // The second frame at scale 2 shows that the size now holds, so 80 x 80 is prepared. The 40 x 40
  // picture is still kept.
  run.Frame();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{40, 40}, {80, 80}}), run.Renderer().PreparedSizes(kStarFile));
}

TEST(SdlPictures, OffScreenPicturesAreSkippedAndHugeOnesCutToTheScreen) {
  // The canvas reaches 160 units to either side of its centre. Away begins at 380, and Inside
  // spans 180 to 220 while its mask ends at 20, so neither can show a pixel.
  DrawRun run(Scene(R"(
    {"name": "Away", "pos": [400, 0], "size": [40, 40], "components": [{"type": "Image", "sprite": "pictures/checker"}]},
    {"name": "Huge", "size": [9000, 9000], "components": [{"type": "Image", "sprite": "pictures/photo"}]},
    {"name": "Masked", "size": [40, 40], "components": [{"type": "RectMask"}], "children": [
      {"name": "Inside", "pos": [200, 0], "size": [40, 40], "components": [{"type": "Image", "color": [1, 0, 0, 1]}]}]})"),
              "");
  // Recording must be on before the frame is drawn for its copies to be listed.
  run.Renderer().RecordOps(true);
  run.Frame();
  EXPECT_TRUE(run.Renderer().PreparedSizes(kPictures + "/checker.png").empty()) << "never drawn, never prepared";
  const auto& ops = run.Renderer().RecordedOps();
  ASSERT_EQ(1u, ops.size()) << "only the huge photo shows";
  const auto sizes = run.Renderer().PreparedSizes(kPictures + "/photo.jpg");
  ASSERT_EQ(1u, sizes.size());
  EXPECT_LE(sizes[0].first, sdl::SdlRenderer::kMaxRasterSide);
  // Only the part over the screen is scaled.
  EXPECT_GT(ops[0].src.w, 0);
  // The screen shows about 320 of 9000 units, under four percent of the width, so the source part
  // must be far narrower than the whole picture.
  EXPECT_LT(ops[0].src.w, sizes[0].first / 2);
  // The source part consists of whole pixels, and one of them covers 9000 / width screen pixels.
  // It may therefore stick out by up to one such pixel at either edge of the screen.
  EXPECT_LE(ops[0].dst.w, 320.0f + 2 * 9000.0f / sizes[0].first);
}

TEST(SdlPictures, OpaqueDrawingSkipsBlendingOnlyWhereNothingShowsThrough) {
  DrawRun run(Scene(R"(
    {"name": "Back", "size": [320, 240], "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]}]},
    {"name": "Photo", "pos": [-80, 0], "size": [64, 48], "components": [{"type": "Image", "sprite": "pictures/photo"}]},
    {"name": "Faded", "pos": [80, 0], "size": [64, 48], "components": [{"type": "Image", "sprite": "pictures/photo", "color": [1, 1, 1, 0.5]}]},
    {"name": "Star", "pos": [0, 80], "size": [64, 64], "components": [{"type": "Image", "sprite": "pictures/star"}]})"),
              "");
  run.Renderer().RecordOps(true);
  run.Frame();
  const auto& ops = run.Renderer().RecordedOps();
  // One copy for each node, in scene order, so the indices below match the nodes.
  ASSERT_EQ(4u, ops.size());
  EXPECT_EQ(SDL_BLENDMODE_NONE, ops[0].blend) << "opaque fill";
  EXPECT_EQ(SDL_BLENDMODE_NONE, ops[1].blend) << "opaque photo";
  EXPECT_EQ(SDL_BLENDMODE_BLEND, ops[2].blend) << "the same photo at half alpha";
  // Half of 255 is 127.5, which is rounded up.
  EXPECT_EQ(128, ops[2].color.a);
  EXPECT_EQ(SDL_BLENDMODE_BLEND, ops[3].blend) << "a picture with transparent parts";
}

TEST(SdlPictures, LargePicturesSkipClearTilesAndCopySolidOnesWithTheSamePixels) {
  DrawRun run(Scene(R"(
    {"name": "Back", "size": [320, 240], "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]}]},
    {"name": "Checker", "size": [256, 192], "components": [{"type": "Image", "sprite": "pictures/checker"}]})"), "");
  run.Renderer().RecordOps(true);
  const std::vector<uint8_t> frame = run.Frame();
  const auto& ops = run.Renderer().RecordedOps();
  ASSERT_GT(ops.size(), 2u);
  // Operation 0 is the background fill; the picture's tiles follow it.
  SDL_Texture* picture = ops[1].texture;
  // Starts x and y far above any screen position so that the first tile replaces them.
  int x = 1 << 20, y = 1 << 20, solid = 0;
  size_t covered = 0;
  for (size_t i = 1; i < ops.size(); ++i) {
    ASSERT_EQ(picture, ops[i].texture) << "one picture, in tiles";
    // Destination minus source gives where the whole picture's corner lies, whichever tile is
    // looked at. Centred on the screen it should be (320 - 256) / 2 = 32 across and (240 - 192) /
    // 2 = 24 down.
    x = std::min(x, static_cast<int>(ops[i].dst.x) - ops[i].src.x);
    y = std::min(y, static_cast<int>(ops[i].dst.y) - ops[i].src.y);
    solid += ops[i].blend == SDL_BLENDMODE_NONE;
    // Adds up the copied source area; without skipped tiles it would reach 256 * 192 = 49152.
    covered += static_cast<size_t>(ops[i].src.w) * static_cast<size_t>(ops[i].src.h);
  }
  EXPECT_GT(solid, 0) << "the checker's cells are solid";
  EXPECT_LT(covered, size_t{256} * 192) << "its clear quadrant is not copied at all";
  // The whole picture blended in one copy gives the very same frame.
  SDL_Renderer* r = run.backend->Renderer();
  // Drawing the scene may have left a clip, blend mode or colour set on this shared renderer, so
  // each is set anew before the comparison frame is drawn.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, ops[0].color.r, ops[0].color.g, ops[0].color.b, 255);
  SDL_RenderClear(r);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  const SDL_Rect whole{x, y, 256, 192};
  SDL_RenderCopy(r, picture, nullptr, &whole);
  std::vector<uint8_t> direct(frame.size());
  // Uses the same tightly packed RGB layout as the capture, three bytes per pixel and 320 pixels
  // per row, so the buffers can be compared directly.
  ASSERT_EQ(0, SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, direct.data(), 320 * 3));
  EXPECT_EQ(frame, direct);
}

TEST(SdlPictures, LargeStillTurnedPictureIsTurnedOnceToTheSamePixels) {
  DrawRun run(Scene(R"(
    {"name": "Back", "size": [320, 240], "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]}]},
    {"name": "Sign", "pos": [13.3, -7.6], "rotation": 17.5, "size": [150.6, 90.3],
     "components": [{"type": "Image", "sprite": "pictures/checker", "color": [1, 0.8, 0.8, 0.9]}]})"), "");
  // The odd position, size, angle and tint make small differences between the two ways of drawing
  // likely to show up in the pixels.
  const std::vector<uint8_t> direct = run.Frame();
  EXPECT_EQ(0u, run.Renderer().TurnedCopyCount()) << "first seen: turned by SDL as it is drawn";
  // Seeing the same angle a second time is what makes the renderer keep a turned copy; the third
  // frame then draws from it.
  EXPECT_EQ(direct, run.Frame());
  EXPECT_EQ(1u, run.Renderer().TurnedCopyCount());
  EXPECT_EQ(direct, run.Frame()) << "copied from the turned picture";
  // Spinning, it is never kept.
  for (int i = 1; i <= 5; ++i) {
    // Angles run from 24.5 to 52.5 degrees and none repeats, so no further copy is worth keeping.
    run.rt->Find("Canvas/Sign")->SetLocalRotation(17.5f + 7.0f * i);
    run.Frame();
  }
  EXPECT_EQ(1u, run.Renderer().TurnedCopyCount());
}

TEST(SdlPictures, SmallSpinningPicturesAreTurnedOncePerAngleStep) {
  DrawRun run(Scene(R"(
    {"name": "Back", "size": [320, 240], "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
    {"name": "Spin", "size": [40, 40], "components": [{"type": "Image", "sprite": "pictures/photo"}]})"), "");
  platform::Node* spin = run.rt->Find("Canvas/Spin");
  std::vector<uint8_t> at45;
  // Two full turns in steps of one degree: the first may add a copy per angle step, the second
  // must find them all.
  for (int degrees = 0; degrees < 720; ++degrees) {
    spin->SetLocalRotation(static_cast<float>(degrees % 360));
    const std::vector<uint8_t> frame = run.Frame();
    if (degrees == 45) at45 = frame;
    if (degrees == 46) {
      EXPECT_EQ(at45, frame) << "45 and 46 degrees share a step";
    }
  }
  // The count equals the number of angle steps in one turn, not the 720 frames drawn.
  EXPECT_EQ(360u / sdl::SdlRenderer::kTurnedAngleStep, run.Renderer().TurnedCopyCount()) << "the second turn reuses the first";
  // At 45 degrees the corners of the photo's square are cut off and its middle shows.
  const auto px = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 3;
    return at45[i] + at45[i + 1] + at45[i + 2];
  };
  EXPECT_GT(px(160, 120), 0);
  // The point lies 19 * 1.41, about 26.9 pixels, from the centre along the diagonal. A square
  // turned by 45 degrees reaches only half its side, 20, in that direction.
  EXPECT_EQ(0, px(160 - 19, 120 - 19)) << "a corner of the unturned square";
  // The turned corner points straight up and reaches 20 * 1.41, about 28.3 pixels, so 26 is inside
  // it though beyond the unturned side at 20.
  EXPECT_GT(px(160, 120 - 26), 0) << "a turned corner reaches beyond the square's side";
}

}  // namespace

#endif  // SMK_HAVE_SDL
