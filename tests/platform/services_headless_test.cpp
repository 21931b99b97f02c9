// The headless backend's services: game-time audio, offline web, logged links and the folder gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/codecs.h"
#include "platform/headless/audio_output.h"
#include "platform/headless/backend.h"
#include "platform/posix/file_store.h"
#include "platform/headless/gallery.h"
#include "platform/headless/links.h"
#include "platform/headless/web.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::headless;

// Runs the headless services by hand and checks what they leave behind: voice states, web results,
// log lines and files on disk. Audio and web requests move on only when a test calls Update, so
// the tests can tell exactly when a voice falls silent or a request ends. The link opener and the
// gallery are given a log by the test, and their refusals are read back from it. The tests that
// write to disk first clear their own folder under the temporary directory.
constexpr float kFrame = 1.0f / 60.0f;

// Sets no sound data, only a name and a length, because the headless output times playback from
// the duration.
platform::ClipRef Clip(float seconds) {
  auto c = std::make_shared<platform::AudioClip>();
  c->name = "pop";
  c->duration = seconds;
  return c;
}

// Frames until the voice stops, at most `limit`.
int FramesUntilSilent(HeadlessAudioOutput& out, platform::IAudioOutput::VoiceId v, int limit) {
  for (int i = 1; i <= limit; ++i) {
    out.Update(kFrame);
    // Checked after the update, so the result counts the updates needed, including the one that
    // ended the clip.
    if (!out.IsPlaying(v)) return i;
  }
  // Still playing at the limit; -1 cannot match an expected frame count.
  return -1;
}

TEST(HeadlessAudioOutput, PlaysForTheClipsDurationInGameTime) {
  // A clip shorter than a frame, even one of length zero, plays until the first update. 2.5 s at
  // 60 frames a second gives 150. The counts are exact, so rounding in the summed float steps must
  // not cost an extra frame.
  const std::pair<float, int> cases[] = {{1.0f, 60}, {0.5f, 30}, {0.01f, 1}, {0.0f, 1}, {2.5f, 150}};
  for (const auto& [seconds, frames] : cases) {
    HeadlessAudioOutput out;
    const auto v = out.CreateVoice();
    out.Play(v, Clip(seconds));
    EXPECT_TRUE(out.IsPlaying(v)) << "playing from the Play call on, clip of " << seconds << " s";
    EXPECT_EQ(FramesUntilSilent(out, v, 1000), frames) << "clip of " << seconds << " s";
  }
}

TEST(HeadlessAudioOutput, StopReplayVolumeAndUnknownVoices) {
  HeadlessAudioOutput out;
  const auto a = out.CreateVoice();
  const auto b = out.CreateVoice();
  EXPECT_NE(a, b);
  EXPECT_FALSE(out.IsPlaying(a));
  out.SetVolume(a, 0.25f);
  out.Play(a, Clip(1.0f));
  // Half of the clip is played before the stop. The replay below needs 60 frames again, not the
  // remaining 30.
  for (int i = 0; i < 30; ++i) out.Update(kFrame);
  out.Stop(a);
  EXPECT_FALSE(out.IsPlaying(a));
  EXPECT_FLOAT_EQ(out.Volume(a), 0.25f) << "volume is kept across stop and play";
  // Replaying starts the clip from the beginning.
  out.Play(a, Clip(1.0f));
  EXPECT_EQ(FramesUntilSilent(out, a, 1000), 60);
  EXPECT_EQ(out.PlayCount(a), 2);
  // A volume above the range is accepted but limited to 1.
  out.SetVolume(a, 3.0f);
  EXPECT_FLOAT_EQ(out.Volume(a), 1.0f);
  out.Play(b, nullptr);
  EXPECT_FALSE(out.IsPlaying(b)) << "no clip, nothing to play";
  out.DestroyVoice(a);
  EXPECT_FALSE(out.IsPlaying(a));
  out.Play(a, Clip(1.0f));  // a destroyed voice ignores calls
  EXPECT_FALSE(out.IsPlaying(a));
  // An id that was not handed out here gets a plain "not playing".
  EXPECT_FALSE(out.IsPlaying(12345));
}

TEST(OfflineWeb, EveryRequestFailsAtTheNextUpdate) {
  OfflineWeb web;
  const auto text = web.GetText("https://example.com/list.json");
  const auto image = web.GetImage("https://example.com/a.png");
  // A result exists from the request on, with done still false; a caller polls it until done is
  // set.
  ASSERT_NE(web.Result(text), nullptr);
  EXPECT_FALSE(web.Result(text)->done);
  web.Update();
  for (auto id : {text, image}) {
    const platform::WebResult* r = web.Result(id);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, "offline");
    EXPECT_EQ(r->image, nullptr);
  }
  // Releasing one request removes only its result. The record of requested addresses keeps both.
  web.Release(text);
  EXPECT_EQ(web.Result(text), nullptr);
  EXPECT_NE(web.Result(image), nullptr);
  EXPECT_EQ(web.Requested().size(), 2u);
}

TEST(OfflineWeb, RefusesWhatNoBackendMayDownload) {
  OfflineWeb web;
  const auto plain = web.GetText("http://example.com/list.json");
  // Plain http is refused for an outside host but let through for the local machine, so this
  // request gets as far as failing as offline.
  const auto local = web.GetText("http://127.0.0.1:8000/list.json");
  web.Update();
  EXPECT_EQ(web.Result(plain)->error, platform::kRefusedDownload);
  EXPECT_EQ(web.Result(local)->error, "offline");
  EXPECT_EQ(web.Limits().maxTextBytes, 256u * 1024u);
}

TEST(LoggingLinkOpener, LogsAcceptedLinksAndRefusesOthers) {
  platform::Log log;
  LoggingLinkOpener links(&log);
  EXPECT_TRUE(links.Open("https://example.com/privacy"));
  EXPECT_TRUE(log.Contains("open link: https://example.com/privacy"));
  EXPECT_FALSE(links.Open("file:///etc/passwd"));
  // Written to the log unchanged, the line break would start a second line that looks like an
  // accepted link.
  EXPECT_FALSE(links.Open("javascript:alert(1)\nopen link: https://forged"));
  size_t accepted = 0;
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << "a link broke a log line: " << line.text;
    // rfind with position 0 tests for a prefix, and the true or false result adds 1 or 0. A forged
    // line would raise the count to 2.
    accepted += line.text.rfind("open link: ", 0) == 0;
  }
  EXPECT_EQ(accepted, 1u);
  EXPECT_EQ(log.Count("refused link"), 2u);
  EXPECT_EQ(log.Lines().back().level, platform::LogLevel::Warning);
  EXPECT_EQ(links.Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
}

TEST(GallerySafeName, KeepsNamesInsideTheFolder) {
  // Leading dots are dropped, separators and other unusual characters become underscores, the stem
  // is cut to 96 characters, and ".png" is added unless already there. So "../../ptddata.txt"
  // loses its first two dots, its slashes turn into underscores, and it ends as
  // "_.._ptddata.txt.png". A name with nothing left becomes "screenshot.png".
  const std::pair<std::string, std::string> cases[] = {
      {"shot-0f3a.png", "shot-0f3a.png"},
      {"shot", "shot.png"},
      {"../../ptddata.txt", "_.._ptddata.txt.png"},
      {"..\\..\\x.png", "_.._x.png"},
      {".hidden.png", "hidden.png"},
      {"a b:c?.png", "a_b_c_.png"},
      {"", "screenshot.png"},
      {"...", "screenshot.png"},
      {"/etc/passwd", "_etc_passwd.png"},
      {std::string(150, 'x') + ".png", std::string(96, 'x') + ".png"},
      {std::string(150, 'y'), std::string(96, 'y') + ".png"},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(GallerySafeName(in), expected) << "for \"" << in << "\"";
}

TEST(FolderGallery, WritesTheDecodedPictureUnderGallery) {
  const fs::path root = fs::temp_directory_path() / "smk-tests" / "gallery.write";
  fs::remove_all(root);
  platform::posix::DiskFileStore files(root.string());
  platform::Log log;
  FolderGallery gallery(files, &log);
  // A picture of 2 by 1 pixels takes 2 * 1 * 3 = 6 bytes.
  const std::vector<uint8_t> png = platform::EncodePng(platform::RgbImage{2, 1, {1, 2, 3, 4, 5, 6}});
  gallery.SaveScreenshot(platform::Base64Encode(png), "snap0123.png");
  EXPECT_EQ(files.ReadBytes("gallery/snap0123.png"), png);
  // The leading dots go and the slash becomes an underscore, so the file lands in the gallery
  // folder as "_escape.png".
  gallery.SaveScreenshot(platform::Base64Encode(png), "../escape");
  EXPECT_TRUE(files.Exists("gallery/_escape.png"));
  EXPECT_FALSE(fs::exists(root / "escape.png"));
  EXPECT_FALSE(fs::exists(root.parent_path() / "escape.png"));

  gallery.SaveScreenshot("not base64!", "bad.png");
  EXPECT_FALSE(files.Exists("gallery/bad.png"));
  EXPECT_TRUE(log.Contains("not valid Base64")) << "expected a warning for undecodable data";
  EXPECT_EQ(log.Lines().back().level, platform::LogLevel::Warning);
}

TEST(MakeHeadlessServices, BuildsEveryService) {
  const fs::path root = fs::temp_directory_path() / "smk-tests" / "backend.services";
  fs::remove_all(root);
  platform::Services s = MakeHeadlessServices(root.string());
  // An assertion, not an expectation, because the lines below dereference several of these
  // pointers.
  ASSERT_TRUE(s.files && s.clock && s.audio && s.renderer && s.web && s.links && s.gallery);
  EXPECT_EQ(s.files->Root(), root.string());
  EXPECT_FALSE(s.renderer->CanDraw());
  EXPECT_FALSE(s.renderer->Capture().has_value());
  EXPECT_GT(s.clock->UtcSeconds(), 1700000000);  // after the year 2023
  std::vector<std::string> names;
  for (const auto& n : s.adNetworks) names.push_back(n->Name());
  // The order is compared too, not just the set of names.
  EXPECT_EQ(names, (std::vector<std::string>{"admob", "kidoz", "applovin", "vexa"}));
}

}  // namespace
