// Sound requests and music playlists as the scene editor fills them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/fields.h"

namespace Orvane::Audio {

enum class AudioFadeType { IN = 0, OUT = 1, NONE = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(AudioFadeType) { return {"IN", "OUT", "NONE"}; }

// One sound-effect request.
struct SfxData {
  SfxData() = default;
  // Plays the clip once, at once.
  explicit SfxData(std::string sfxName) : m_sfxName(std::move(sfxName)) {}

  void VisitFields(platform::FieldVisitor& v) {
    platform::Visit(v, "m_sfxName", m_sfxName);
    platform::Visit(v, "m_loopCount", m_loopCount);
    platform::Visit(v, "m_isFadeOnPlay", m_isFadeOnPlay);
    platform::Visit(v, "m_delay", m_delay);
    platform::Visit(v, "m_shouldUnique", m_shouldUnique);
    platform::Visit(v, "m_shouldStop", m_shouldStop);
  }

  std::string m_sfxName;        // empty: nothing is played
  int m_loopCount = 0;          // extra repeats; negative: endless
  bool m_isFadeOnPlay = false;  // every play starts silent and fades in
  float m_delay = 0.0f;         // seconds before the first play
  bool m_shouldUnique = false;  // not started while a clip of this name is playing
  bool m_shouldStop = false;    // stops every channel holding this clip instead of playing
};

// One entry of a music playlist.
struct BgmLevelData {
  BgmLevelData() = default;
  BgmLevelData(std::string name, int loopCount, bool isFadeOnStart, float fadeSpeed)
      : m_name(std::move(name)), m_loopCount(loopCount), m_isFadeOnStart(isFadeOnStart), m_fadeSpeed(fadeSpeed) {}

  void VisitFields(platform::FieldVisitor& v) {
    platform::Visit(v, "m_name", m_name);
    platform::Visit(v, "m_loopCount", m_loopCount);
    platform::Visit(v, "m_isFadeOnStart", m_isFadeOnStart);
    platform::Visit(v, "m_fadeSpeed", m_fadeSpeed);
  }

  std::string m_name;
  int m_loopCount = 1;           // plays of this entry; negative: endless; 0 skips it
  bool m_isFadeOnStart = false;  // each play starts silent and fades in
  float m_fadeSpeed = 0.0f;      // seconds of start delay, despite the name
};

// The playlist of one scene, played in order and then from the start again.
struct BgmLevelsData {
  void VisitFields(platform::FieldVisitor& v) { platform::Visit(v, "m_bgmLevels", m_bgmLevels); }

  std::vector<BgmLevelData> m_bgmLevels;
};

}  // namespace Orvane::Audio
