// Pictures made at the pixel size they are drawn: vector pictures rasterised at that size, bitmaps scaled
// to it once, so that drawing copies them 1:1. Results are kept on disk between runs (one file a picture
// and size, written atomically under a unique name, so runs sharing the folder never see half a file) and
// made on worker threads where the platform has them.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::sdl {

// ARGB8888 words (SDL_PIXELFORMAT_ARGB8888), rows from the top.
struct RasterPixels {
  // Square tiles of a large picture, classed so that drawing skips what is clear and copies what is solid.
  static constexpr int kTile = 64;
  enum Tile : uint8_t { kClear = 0, kSolid = 1, kMixed = 2 };

  int width = 0;
  int height = 0;
  bool opaque = false;
  std::vector<uint32_t> argb;
  // Row by row, (width + kTile - 1) / kTile a row; empty when the picture is small or all of one kind.
  std::vector<uint8_t> tiles;

  void ClassifyTiles();
};

// 64-bit FNV-1a.
uint64_t HashBytes(std::string_view bytes, uint64_t seed = 14695981039346656037ull);

// The prepared pictures folder. Reads and writes may run on any thread at once.
class PictureDiskCache {
 public:
  // Bumped whenever the rasteriser or the file layout changes, so older files are never read.
  static constexpr uint32_t kVersion = 1;
  // What the folder may hold; it is trimmed once a run.
  static constexpr uint64_t kMaxBytes = 256ull << 20;

  // `dir` empty: nothing is read or kept.
  explicit PictureDiskCache(std::string dir) : m_dir(std::move(dir)) {}
  const std::string& Dir() const { return m_dir; }
  std::string FileName(uint64_t key, int width, int height) const;
  // The pixels of `key` at width x height; nothing when missing, truncated or damaged.
  std::optional<RasterPixels> Load(uint64_t key, int width, int height) const;
  bool Store(uint64_t key, const RasterPixels& pixels) const;
  // Keeps the folder under `maxBytes`: the files read or written longest ago go first, down to three
  // quarters of it; temporary files that a stopped run left behind go too.
  void Trim(uint64_t maxBytes) const;

  // The file layout: a header, then runs and literals of pixels, checked by a hash of everything before it.
  static std::vector<uint8_t> Encode(const RasterPixels& pixels);
  static std::optional<RasterPixels> Decode(std::string_view bytes, int width, int height);

 private:
  std::string m_dir;
  mutable std::atomic<uint64_t> m_tempCounter{0};
};

// A picture file and what is read from it once: its bytes and their hash, and for bitmaps the decoded
// pixels at native size. Filled by the first job that needs it, on whichever thread runs it.
class PictureSource {
 public:
  explicit PictureSource(std::string file) : m_file(std::move(file)) {}
  ~PictureSource();
  PictureSource(const PictureSource&) = delete;
  PictureSource& operator=(const PictureSource&) = delete;

  const std::string& File() const { return m_file; }
  // Reads the file once; false with Error() when it cannot be read or decoded.
  bool Load();
  const std::string& Error() const { return m_error; }
  bool Vector() const { return m_vector; }
  uint64_t Key() const { return m_key; }
  // Native pixel size of a bitmap.
  int NativeWidth() const { return m_native ? m_native->w : 0; }
  int NativeHeight() const { return m_native ? m_native->h : 0; }

  // The picture at width x height, made from the file.
  std::optional<RasterPixels> Make(int width, int height, std::string* error) const;

 private:
  std::string m_file;
  std::once_flag m_once;
  bool m_ok = false;
  std::string m_error;
  std::string m_bytes;
  uint64_t m_key = 0;
  bool m_vector = false;
  SDL_Surface* m_native = nullptr;  // ARGB8888
};

// Jobs that make a picture at a size: from the disk cache when it holds it, else from the source (and then
// stored). Urgent jobs go before the others; a caller that waits runs queued jobs itself.
class PicturePreparer {
 public:
  struct Job {
    std::shared_ptr<PictureSource> source;
    int width = 0;
    int height = 0;
    bool fromDisk = false;
    std::optional<RasterPixels> result;
    std::string error;
    bool started = false;
    bool done = false;
  };
  using JobRef = std::shared_ptr<Job>;

  // `workers` threads, started at the first job; 0 runs every job on the thread that waits for it.
  PicturePreparer(std::string cacheDir, int workers);
  ~PicturePreparer();
  PicturePreparer(const PicturePreparer&) = delete;
  PicturePreparer& operator=(const PicturePreparer&) = delete;

  // Workers this platform affords for pictures.
  static int DefaultWorkers();
  const PictureDiskCache& DiskCache() const { return m_disk; }

  JobRef Submit(std::shared_ptr<PictureSource> source, int width, int height, bool urgent);
  // Returns once every job of `jobs` is done, running queued jobs meanwhile.
  void Wait(const std::vector<JobRef>& jobs);
  // Returns once any job of `jobs` is done, running one of them first when it is still queued.
  void WaitAny(const std::vector<JobRef>& jobs);
  bool Done(const JobRef& job);
  // Moves the finished jobs of `pending` to the end of `done`.
  void Collect(std::vector<JobRef>& pending, std::vector<JobRef>& done);
  // Drops queued jobs that nothing waits for any more (their picture left the screen for good).
  void CancelQueued();

  uint64_t JobsRun() const { return m_jobsRun.load(); }
  uint64_t DiskHits() const { return m_diskHits.load(); }

 private:
  void Run(Job& job);
  // Takes a still-queued job of `jobs` and runs it with the lock released (left unlocked); false if none.
  bool RunQueuedOf(const std::vector<JobRef>& jobs, std::unique_lock<std::mutex>& lock);
  void WorkerLoop();
  void StartWorkers();

  PictureDiskCache m_disk;
  int m_workerCount;
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_finished;
  std::deque<JobRef> m_queue;
  bool m_stopping = false;
  std::atomic<uint64_t> m_jobsRun{0};
  std::atomic<uint64_t> m_diskHits{0};
};

// Pixel buffers of pictures are mapped on their own, so that freeing one hands it back to the system rather
// than leaving a hole in the heap that only later allocations of that size could fill. Once a process.
void MapLargeBuffersApart();
// Hands what every thread's allocator holds free back to the system (the workers' heaps keep their peak).
void ReleaseFreeMemory();

// The prepared pictures folder of a run: $XDG_CACHE_HOME/<appId>/pictures, else ~/.cache/<appId>/pictures;
// empty when neither is known.
std::string DefaultPictureCacheDir(const std::string& appId);

}  // namespace platform::sdl
