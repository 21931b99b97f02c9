/*
 * Checks that a voice keeps its timing whether or not sound can be heard. With no device, or with
 * a file that cannot be loaded, a voice still counts as playing until the time passed to Update
 * exceeds the clip's duration. With SDL's dummy driver, voices sharing a clip start, stop and
 * change volume independently. Log counts show that a failure is reported once and a good run
 * reports nothing.
 */
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/sdl/audio_output.h"

namespace sdl = platform::sdl;

namespace {

platform::ClipRef Clip(const std::string& file, float duration) {
  auto clip = std::make_shared<platform::AudioClip>();
  clip->name = "tone";
  clip->file = file;
  clip->duration = duration;
  return clip;
}

const std::string kTone = std::string(SMK_SOURCE_DIR) + "/tests/fixtures/audio/tone_half_second.ogg";

}  // namespace

TEST(SdlAudioOutput, NoDeviceFallsBackToSilentGameTime) {
  platform::Log log;
  sdl::SdlAudioOutput audio("no-such-driver", &log);
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(1u, log.Count("no sound device")) << (log.Lines().empty() ? "" : log.Lines().front().text);
  const auto voice = audio.CreateVoice();
  audio.Play(voice, Clip(kTone, 0.5f));
  EXPECT_TRUE(audio.IsPlaying(voice));
  // The two steps straddle the end of the 0.5 s clip: 0.3 s is still inside it, 0.6 s is past it.
  audio.Update(0.3f);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Update(0.3f);
  EXPECT_FALSE(audio.IsPlaying(voice));
  // Volumes above 1 are clamped, so 2.0 reads back as 1.0.
  audio.SetVolume(voice, 2.0f);
  EXPECT_FLOAT_EQ(1.0f, audio.Volume(voice));
  EXPECT_EQ(1u, log.Count("no sound device"));
}

TEST(SdlAudioOutput, VoicesPlayFromTheSameFrameUntilStop) {
  platform::Log log;
  sdl::SdlAudioOutput audio("dummy", &log);
  if (!audio.HasDevice()) GTEST_SKIP() << "the dummy audio driver is not available";
  const auto a = audio.CreateVoice();
  const auto b = audio.CreateVoice();
  const auto clip = Clip(kTone, 0.5f);
  EXPECT_FALSE(audio.IsPlaying(a));
  audio.Play(a, clip);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
  audio.Play(b, clip);
  // Both voices play the same clip, and its file is loaded once for the two.
  EXPECT_EQ(1u, audio.LoadedClipCount());
  audio.Update(0.0f);
  EXPECT_TRUE(audio.IsPlaying(a));
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  audio.SetVolume(b, 0.25f);
  EXPECT_FLOAT_EQ(0.25f, audio.Volume(b));
  // NaN passes through ordinary comparisons as false, so it needs handling of its own; it reads
  // back as silence.
  audio.SetVolume(b, std::nanf(""));
  EXPECT_FLOAT_EQ(0.0f, audio.Volume(b));
  audio.DestroyVoice(b);
  EXPECT_FALSE(audio.IsPlaying(b));
  // A freed channel is reused by the next voice, which starts silent.
  const auto c = audio.CreateVoice();
  EXPECT_FALSE(audio.IsPlaying(c));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SdlAudioOutput, UnreadableClipPlaysSilentlyForItsDuration) {
  platform::Log log;
  sdl::SdlAudioOutput audio("dummy", &log);
  if (!audio.HasDevice()) GTEST_SKIP() << "the dummy audio driver is not available";
  const auto voice = audio.CreateVoice();
  const auto broken = Clip(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/audio/missing.ogg", 0.2f);
  audio.Play(voice, broken);
  // The second attempt fails as well but adds no second log line.
  audio.Play(voice, broken);
  EXPECT_EQ(1u, log.Count("cannot load sound \"tone\""));
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Update(0.25f);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

#endif  // SMK_HAVE_SDL
