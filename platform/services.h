// The services the engine layer offers the game, as small interfaces with a headless and a desktop
// implementation each. Nothing here throws: calls that can fail return a status or an empty value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"

namespace platform {

class Node;

// --- log -----------------------------------------------------------------------------------------------
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Information, warning and error lines. Every line is kept (tests and scripts read them back) and passed
// to the sinks.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);
  void AddSink(Sink sink) { m_sinks.push_back(std::move(sink)); }
  const std::vector<LogLine>& Lines() const { return m_lines; }
  // Whether some line so far contains `text`.
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { m_lines.clear(); }

 private:
  std::vector<LogLine> m_lines;
  std::vector<Sink> m_sinks;
};

// --- files ---------------------------------------------------------------------------------------------
// Files under the persistent data folder. Names are relative ("ptddata.txt", "crosspromo/a.png"); a name
// that is absolute or climbs out of the folder ("..") is refused. Writes are atomic: a temporary file in
// the same folder is written, flushed and renamed over the old one, so a cut-off write keeps the old file.
class IFileStore {
 public:
  virtual ~IFileStore() = default;
  virtual std::string Root() const = 0;
  virtual bool Exists(std::string_view name) const = 0;
  virtual bool DirectoryExists(std::string_view name) const = 0;
  virtual bool CreateDirectory(std::string_view name) = 0;
  virtual std::optional<std::string> ReadText(std::string_view name) const = 0;
  virtual bool WriteText(std::string_view name, std::string_view text) = 0;
  virtual std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const = 0;
  virtual bool WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) = 0;
  virtual bool Delete(std::string_view name) = 0;
  // Renames a file inside the folder, replacing the target.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
};

// --- clock ---------------------------------------------------------------------------------------------
class IClock {
 public:
  virtual ~IClock() = default;
  // Whole UTC seconds since 1970.
  virtual int64_t UtcSeconds() const = 0;
};

// --- random --------------------------------------------------------------------------------------------
// A pseudo-random generator: uniform integers in [a, b) and doubles in [0, 1).
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed) : m_engine(seed) {}
  // Uniform integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  // Uniform double in [0, 1).
  double NextDouble();
  float Range(float min, float max) { return min + static_cast<float>(NextDouble()) * (max - min); }
  uint64_t NextU64() { return m_engine(); }

 private:
  std::mt19937_64 m_engine;
};

// The platform's random source: a shared generator for unspecified draws, fresh independent generators,
// and version-4 unique identifiers. Seedable, so that headless runs repeat exactly.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) : m_shared(seed), m_seeder(seed ^ 0x9e3779b97f4a7c15ull) {}
  RandomGenerator& Shared() { return m_shared; }
  // A new generator seeded from a fresh unique identifier.
  RandomGenerator NewGenerator();
  // Random version-4 identifier, 16 bytes.
  std::array<uint8_t, 16> NewUuid();
  // Lowercase, hyphenated 8-4-4-4-12.
  std::string NewUuidString();
  void Reseed(uint64_t seed);

 private:
  RandomGenerator m_shared;
  RandomGenerator m_seeder;
};

// --- screen --------------------------------------------------------------------------------------------
struct Screen {
  int width = 1280;
  int height = 720;
};

// --- audio output --------------------------------------------------------------------------------------
// One playback voice per audio source node. Looping is done by the game (replay), so a voice plays a
// clip once.
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  using VoiceId = uint32_t;
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  virtual void Play(VoiceId voice, const ClipRef& clip) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0..1
  // True from Play until the clip has ended or Stop.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Advances game time (the headless output plays in game time).
  virtual void Update(float dt) = 0;
};

// --- drawing and capture -------------------------------------------------------------------------------
// A 24-bit RGB frame, rows from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Draws the given roots in order (later roots above earlier ones).
  virtual void Draw(const std::vector<Node*>& roots) = 0;
  // The last drawn frame, if this backend draws.
  virtual std::optional<RgbImage> Capture() = 0;
  virtual bool CanDraw() const = 0;
};

// PNG encoding and decoding, and Base64.
std::vector<uint8_t> EncodePng(const RgbImage& image);
std::string Base64Encode(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// --- web -----------------------------------------------------------------------------------------------
struct WebResult {
  bool done = false;
  bool ok = false;
  int status = 0;
  std::string error;  // network or HTTP error text when !ok
  std::string body;   // text, or the raw bytes of an image
  std::shared_ptr<PixelImage> image;  // decoded picture for image requests
};

// Asynchronous GET, polled once per frame; completion is seen on the main thread.
class IWeb {
 public:
  virtual ~IWeb() = default;
  using RequestId = uint32_t;
  virtual RequestId GetText(const std::string& url) = 0;
  virtual RequestId GetImage(const std::string& url) = 0;
  // The result so far; `done` turns true once.
  virtual const WebResult* Result(RequestId id) const = 0;
  virtual void Release(RequestId id) = 0;
  virtual void Update() = 0;
};

// --- links ---------------------------------------------------------------------------------------------
// Opens a link in the browser or store. Only http, https and store schemes are accepted; the browser is
// started without a shell.
class ILinkOpener {
 public:
  virtual ~ILinkOpener() = default;
  virtual bool Open(const std::string& url) = 0;
};
// Whether a link may leave the program (http, https, market, itms-apps, amzn).
bool IsOpenableLink(std::string_view url);
// The text with control bytes replaced by '?', so that outside text cannot forge log lines.
std::string PrintableForLog(std::string_view text);

// --- gallery -------------------------------------------------------------------------------------------
// The device gallery plugin's "SaveScreenshot" call, fire and forget.
class IGalleryBridge {
 public:
  virtual ~IGalleryBridge() = default;
  virtual void SaveScreenshot(const std::string& base64Png, const std::string& fileName) = 0;
};

// --- ad networks ---------------------------------------------------------------------------------------
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

// Child-directed request settings applied to every ad request.
struct AdRequestSettings {
  bool childDirected = true;
  bool underAgeOfConsent = true;
  std::string maxContentRating = "G";
};

enum class AdEvent { Initialized, InitFailed, Loaded, LoadFailed, Shown, ShowFailed, Clicked, Closed, Rewarded };

struct AdReport {
  std::string network;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  AdEvent event = AdEvent::Loaded;
  std::string message;
};

// One ad network SDK behind an adapter. Reports are queued and handed over on the main thread.
class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual std::string Name() const = 0;
  virtual void Initialize(const std::string& appKey, const AdRequestSettings& settings) = 0;
  virtual void Load(AdFormat format, const std::string& unitId) = 0;
  virtual bool IsLoaded(AdFormat format, const std::string& unitId) const = 0;
  virtual void Show(AdFormat format, const std::string& unitId) = 0;
  virtual void Hide(AdFormat format, const std::string& unitId) = 0;
  // Reports since the last call, oldest first.
  virtual std::vector<AdReport> TakeReports() = 0;
  virtual void Update(float dt) = 0;
};

}  // namespace platform
