/*
 * Prepares pictures at exact pixel sizes on worker threads and keeps the results in a folder for
 * later runs. A submitted job is queued, its source is read once and hashed, and the pixels then
 * come from the disk cache or are scaled or rasterised and stored there. Tiles are classified
 * last, and the result is published under the preparer's mutex. That mutex guards the queue and
 * each job's outcome, while the slow work runs outside it. Callers poll with Done() or Collect(),
 * or block in Wait() or WaitAny(), which run their own queued jobs and so also work with no
 * workers.
 */
#include "platform/sdl/pictures.h"

#include <SDL_image.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::sdl {

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'P', 'X'};
// Magic, then version, width, height and flags as 32-bit values, then the 64-bit payload length:
// 28 bytes. An 8-byte checksum follows the payload.
constexpr size_t kHeaderSize = 4 + 4 * 4 + 8;
// The top bit of a token marks a run and the low 31 bits count pixels. 0x80000005 and one pixel
// stand for five copies; 0x00000002 is followed by two separate pixels.
constexpr uint32_t kRunBit = 0x80000000u;
constexpr uint32_t kMaxToken = 0x7fffffffu;
// A picture is never prepared beyond this many pixels a side.
constexpr int kMaxSide = 16384;

// Writes the lowest byte first on any machine, matching GetU32().
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint64_t GetU64(const uint8_t* p) { return uint64_t{GetU32(p)} | (uint64_t{GetU32(p + 4)} << 32); }

bool AllOpaque(const std::vector<uint32_t>& argb) {
  return std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 0xffu; });
}

// The pixels of an ARGB8888 surface, row by row.
RasterPixels PixelsOf(SDL_Surface* s) {
  RasterPixels out;
  out.width = s->w;
  out.height = s->h;
  out.argb.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  // Copies row by row because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(out.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                static_cast<size_t>(s->w) * 4);
  out.opaque = AllOpaque(out.argb);
  return out;
}

// The whole file in one buffer of its size (growing a string as it reads would hold several).
bool ReadFile(const std::string& file, std::string& out) {
  // Opening at the end makes tellg() report the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file counts as read, so PictureSource::Load() can report it as empty rather than
  // unopenable.
  return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

// Looks at the leading bytes, not the file name. Whatever is neither PNG nor JPEG is later treated
// as a vector picture.
bool IsBitmap(std::string_view bytes) {
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return true;
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff && static_cast<unsigned char>(bytes[1]) == 0xd8 &&
         static_cast<unsigned char>(bytes[2]) == 0xff;
}

}  // namespace

uint64_t HashBytes(std::string_view bytes, uint64_t seed) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t h = seed;
  size_t i = 0;
  // Eight bytes a step: a checksum and a key, not a defence.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    // memcpy because the text need not be aligned for a 64-bit read.
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  // Folds the high half into the low half, so that the low bits depend on both.
  return h ^ (h >> 32);
}

void RasterPixels::ClassifyTiles() {
  tiles.clear();
  // An empty tile list means there is no map. Opaque pictures need none, and those below four
  // tiles in area do not get one.
  if (opaque || width * height < 4 * kTile * kTile) return;
  // Rounds up, so a width of kTile + 1 gives two columns, the second one pixel wide.
  const int cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
  tiles.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), kMixed);
  bool useful = false;
  for (int ty = 0; ty < rows; ++ty)
    for (int tx = 0; tx < cols; ++tx) {
      bool clear = true, solid = true;
      // Stops at the first row after which the tile is neither clear nor solid.
      for (int y = ty * kTile; y < std::min(height, (ty + 1) * kTile) && (clear || solid); ++y) {
        const uint32_t* row = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = tx * kTile; x < std::min(width, (tx + 1) * kTile); ++x) {
          const uint32_t a = row[x] >> 24;
          clear = clear && a == 0;
          solid = solid && a == 0xffu;
        }
      }
      // Each tile holds at least one pixel thanks to the rounding and the min() bounds, so clear
      // and solid cannot both be true here.
      const Tile t = clear ? kClear : solid ? kSolid : kMixed;
      tiles[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx)] = t;
      useful = useful || t != kMixed;
    }
  // A map of nothing but mixed tiles tells a reader nothing, so it is dropped.
  if (!useful) tiles.clear();
}

// --- disk cache ---------------------------------------------------------------------------------------

std::string PictureDiskCache::FileName(uint64_t key, int width, int height) const {
  char name[64];
  // Key 0x1a at 64 by 32 gives 000000000000001a-64x32.px. The size is in the name, so one picture
  // can be cached at several sizes.
  std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(key), width, height);
  return m_dir + "/" + name;
}

// Run-length coding by whole pixels. A A A A B C becomes the token 0x80000004 and A, then the
// token 2 with B and C: 20 payload bytes instead of 24.
std::vector<uint8_t> PictureDiskCache::Encode(const RasterPixels& px) {
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + px.argb.size() + 64);
  for (char c : kMagic) out.push_back(static_cast<uint8_t>(c));
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(px.width));
  PutU32(out, static_cast<uint32_t>(px.height));
  PutU32(out, px.opaque ? 1u : 0u);
  // The payload length is unknown until the tokens are written, so eight zero bytes hold its
  // place.
  const size_t sizeAt = out.size();
  PutU64(out, 0);
  const size_t payloadStart = out.size();
  const std::vector<uint32_t>& p = px.argb;
  size_t i = 0;
  size_t literalStart = 0;
  // Writes the pixels from literalStart up to end as literals, split if they exceed what a token
  // can count.
  auto flushLiterals = [&](size_t end) {
    while (literalStart < end) {
      const size_t n = std::min<size_t>(end - literalStart, kMaxToken);
      PutU32(out, static_cast<uint32_t>(n));
      for (size_t k = 0; k < n; ++k) PutU32(out, p[literalStart + k]);
      literalStart += n;
    }
  };
  while (i < p.size()) {
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == p[i] && run < kMaxToken) ++run;
    // A run costs 8 bytes. Two equal pixels take the same 8 as literals and would also break up
    // the literal block; three would take 12, so runs start there.
    if (run >= 3) {
      flushLiterals(i);
      PutU32(out, kRunBit | static_cast<uint32_t>(run));
      PutU32(out, p[i]);
      i += run;
      literalStart = i;
    } else {
      i += run;
    }
  }
  flushLiterals(p.size());
  const uint64_t payload = out.size() - payloadStart;
  // Must come before the checksum, which covers the header with its final length.
  for (int k = 0; k < 8; ++k) out[sizeAt + static_cast<size_t>(k)] = static_cast<uint8_t>(payload >> (8 * k));
  const uint64_t check = HashBytes(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
  PutU64(out, check);
  return out;
}

// Rejects rather than repairs: a mismatch anywhere gives nullopt, and PicturePreparer::Run() then
// makes the picture again.
std::optional<RasterPixels> PictureDiskCache::Decode(std::string_view bytes, int width, int height) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  // The length test comes first because the fixed offsets below rely on it, as does the
  // subtraction in the payload check.
  if (bytes.size() < kHeaderSize + 8 || std::memcmp(b, kMagic, 4) != 0) return std::nullopt;
  if (GetU32(b + 4) != kVersion) return std::nullopt;
  if (GetU32(b + 8) != static_cast<uint32_t>(width) || GetU32(b + 12) != static_cast<uint32_t>(height)) return std::nullopt;
  const uint32_t flags = GetU32(b + 16);
  const uint64_t payload = GetU64(b + 20);
  // A payload in multiples of four, read in steps of four, guarantees that each token read below
  // is complete.
  if (payload != bytes.size() - kHeaderSize - 8 || payload % 4 != 0) return std::nullopt;
  const std::string_view checked = bytes.substr(0, bytes.size() - 8);
  if (HashBytes(checked) != GetU64(b + bytes.size() - 8)) return std::nullopt;
  RasterPixels px;
  px.width = width;
  px.height = height;
  px.opaque = (flags & 1u) != 0;
  const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
  px.argb.reserve(total);
  const uint8_t* p = b + kHeaderSize;
  const uint8_t* end = p + payload;
  while (p < end) {
    const uint32_t token = GetU32(p);
    p += 4;
    const size_t count = token & kMaxToken;
    // Pixels never exceed total, so the subtraction cannot wrap. With total 6 and 4 pixels
    // decoded, a count of 3 is refused. This also bounds the memory a run can ask for.
    if (count == 0 || count > total - px.argb.size()) return std::nullopt;
    if (token & kRunBit) {
      if (end - p < 4) return std::nullopt;
      px.argb.insert(px.argb.end(), count, GetU32(p));
      p += 4;
    } else {
      if (static_cast<size_t>(end - p) < count * 4) return std::nullopt;
      for (size_t k = 0; k < count; ++k, p += 4) px.argb.push_back(GetU32(p));
    }
  }
  // Tokens that end early would leave the picture short.
  if (px.argb.size() != total) return std::nullopt;
  return px;
}

std::optional<RasterPixels> PictureDiskCache::Load(uint64_t key, int width, int height) const {
  if (m_dir.empty()) return std::nullopt;
  const std::string file = FileName(key, width, height);
  std::string bytes;
  if (!ReadFile(file, bytes)) return std::nullopt;
  auto pixels = Decode(bytes, width, height);
  // The time of last use decides what a full folder drops first.
  std::error_code ec;
  // A failure to update the time is ignored, since the pixels are already good.
  if (pixels) std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return pixels;
}

// Does nothing until the finished files exceed maxBytes, then deletes the least recently used.
// With a limit of 400, a total of 401 is cut to 300 or less, which leaves room before the next
// trim has work.
void PictureDiskCache::Trim(uint64_t maxBytes) const {
  if (m_dir.empty()) return;
  namespace fs = std::filesystem;
  struct Entry {
    fs::path path;
    fs::file_time_type time;
    uint64_t size;
  };
  std::vector<Entry> files;
  uint64_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string name = it->path().filename().string();
    const auto time = it->last_write_time(e);
    if (e) continue;
    // Store() appends .tmp and a suffix to a name ending in .px, which is what this matches. Such
    // files do not count towards the total.
    if (name.find(".px.tmp") != std::string::npos) {
      // A writer that has not renamed its file within an hour has stopped.
      if (now - time > std::chrono::hours(1)) fs::remove(it->path(), e);
      continue;
    }
    if (name.size() < 3 || name.compare(name.size() - 3, 3, ".px") != 0) continue;
    const uint64_t size = it->file_size(e);
    if (e) continue;
    files.push_back({it->path(), time, size});
    total += size;
  }
  if (total <= maxBytes) return;
  std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& f : files) {
    if (total <= maxBytes / 4 * 3) break;
    std::error_code e;
    // Only files this call really removed are subtracted.
    if (fs::remove(f.path, e)) total -= f.size;
  }
}

bool PictureDiskCache::Store(uint64_t key, const RasterPixels& pixels) const {
  if (m_dir.empty()) return false;
  std::error_code ec;
  // An error here is not checked, because opening the temporary file then fails and ends the call.
  std::filesystem::create_directories(m_dir, ec);
  const std::string target = FileName(key, pixels.width, pixels.height);
  // A name of its own for every writer: runs sharing the folder never write into each other's file.
  const std::string temp = target + ".tmp" + std::to_string(static_cast<long>(getpid())) + "-" +
                           std::to_string(m_tempCounter.fetch_add(1));
  const std::vector<uint8_t> bytes = Encode(pixels);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so a full disk may show only now; the stream is tested after
    // it.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // Within one folder the rename replaces the target in one step, so a reader finds the old file
  // or the complete new one.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// --- sources ------------------------------------------------------------------------------------------

PictureSource::~PictureSource() {
  if (m_native) SDL_FreeSurface(m_native);
}

// Several jobs may share a source. The first caller does the work while others block, and then all
// read the same m_ok. A failure is kept too, so the file is not tried again.
bool PictureSource::Load() {
  std::call_once(m_once, [this] {
    if (!ReadFile(m_file, m_bytes)) {
      m_error = "cannot open the file";
      return;
    }
    if (m_bytes.empty()) {
      m_error = "the file is empty";
      return;
    }
    // Another rasteriser may draw the same file differently.
    const SDL_version* image = IMG_Linked_Version();
    const uint64_t version = PictureDiskCache::kVersion * 1000003ull + image->major * 10000u + image->minor * 100u + image->patch;
    // The key comes from the contents, not the path: an edited file gets a new key, and equal
    // files share cache entries. The seed mixes in the cache format and the SDL_image version, so
    // changing either leaves old entries unmatched.
    m_key = HashBytes(m_bytes, HashBytes("picture", version));
    m_vector = !IsBitmap(m_bytes);
    // Vector bytes are kept because Make() rasterises from them for each size. A malformed one is
    // therefore noticed there, not here.
    if (m_vector) {
      m_ok = true;
      return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    // The 1 makes SDL_image close the stream, on failure as well.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
      m_error = IMG_GetError();
      return;
    }
    m_native = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!m_native) {
      m_error = SDL_GetError();
      return;
    }
    // The encoded bytes are not needed once decoded.
    std::string().swap(m_bytes);
    m_ok = true;
  });
  return m_ok;
}

// Needs a successful Load() first. The result has exactly the requested size, and error is written
// only on failure.
std::optional<RasterPixels> PictureSource::Make(int width, int height, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<RasterPixels> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!m_ok) return fail(m_error.empty() ? "the picture is not loaded" : m_error);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return fail("bad picture size");
  SDL_Surface* made = nullptr;
  if (m_vector) {
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    // The SVG loader does not close the stream.
    if (rw) SDL_RWclose(rw);
    if (!raw) return fail(IMG_GetError());
    made = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!made) return fail(SDL_GetError());
    // The rasteriser rounds its own size up now and then; the copy must be exact.
    if (made->w != width || made->h != height) {
      SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!exact || SDL_SoftStretchLinear(made, nullptr, exact, nullptr) != 0) {
        if (exact) SDL_FreeSurface(exact);
        SDL_FreeSurface(made);
        return fail(SDL_GetError());
      }
      SDL_FreeSurface(made);
      made = exact;
    }
  } else if (width == m_native->w && height == m_native->h) {
    // At its own size a bitmap is copied without scaling; m_native stays for other sizes.
    return PixelsOf(m_native);
  } else {
    made = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!made) return fail(SDL_GetError());
    if (SDL_SoftStretchLinear(m_native, nullptr, made, nullptr) != 0) {
      SDL_FreeSurface(made);
      return fail(SDL_GetError());
    }
  }
  RasterPixels out = PixelsOf(made);
  SDL_FreeSurface(made);
  return out;
}

// --- preparer -----------------------------------------------------------------------------------------

PicturePreparer::PicturePreparer(std::string cacheDir, int workers) : m_disk(std::move(cacheDir)), m_workerCount(workers) {}

// Queued jobs are dropped and never become done, while a job already running is finished first.
// The joins happen outside the lock because Run() needs the mutex to publish its result.
PicturePreparer::~PicturePreparer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  for (std::thread& t : m_workers) t.join();
}

int PicturePreparer::DefaultWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // Without threads, jobs run only inside Wait() and WaitAny().
  return 0;
#else
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0, which gives -1 and is raised to 1. Four cores give 3
  // workers and sixteen give 4.
  return std::clamp(static_cast<int>(cores) - 1, 1, 4);
#endif
}

// Called with m_mutex held. Threads start with the first Submit(), so a preparer that gets no work
// costs none.
void PicturePreparer::StartWorkers() {
  if (!m_workers.empty() || m_workerCount <= 0) return;
  for (int i = 0; i < m_workerCount; ++i)
    m_workers.emplace_back([this, i] {
      // One worker looks after the folder once a run, beside the pictures.
      if (i == 0) m_disk.Trim(PictureDiskCache::kMaxBytes);
      WorkerLoop();
    });
}

PicturePreparer::JobRef PicturePreparer::Submit(std::shared_ptr<PictureSource> source, int width, int height, bool urgent) {
  auto job = std::make_shared<Job>();
  job->source = std::move(source);
  job->width = width;
  job->height = height;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    StartWorkers();
    // Urgent jobs go to the very front, so the latest urgent one runs before earlier ones still
    // queued.
    if (urgent) m_queue.push_front(job);
    else m_queue.push_back(job);
  }
  m_wake.notify_one();
  return job;
}

// Must be called without m_mutex, which it takes at the end. Callers then notify m_finished
// themselves.
void PicturePreparer::Run(Job& job) {
  std::string error;
  std::optional<RasterPixels> result;
  bool fromDisk = false;
  if (job.source->Load()) {
    result = m_disk.Load(job.source->Key(), job.width, job.height);
    fromDisk = result.has_value();
    if (!result) {
      result = job.source->Make(job.width, job.height, &error);
      // A failed store is ignored: the picture is still delivered and is just made again another
      // time.
      if (result) m_disk.Store(job.source->Key(), *result);
    }
  } else {
    error = job.source->Error();
  }
  // The cache file holds no tiles, so they are worked out for loaded and made pictures alike.
  if (result) result->ClassifyTiles();
  m_jobsRun.fetch_add(1);
  if (fromDisk) m_diskHits.fetch_add(1);
  // The outcome is moved in under the lock, so whoever sees done under the same lock sees the
  // result with it.
  std::lock_guard<std::mutex> lock(m_mutex);
  job.result = std::move(result);
  job.error = std::move(error);
  job.fromDisk = fromDisk;
  job.done = true;
}

void PicturePreparer::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    JobRef job = std::move(m_queue.front());
    m_queue.pop_front();
    job->started = true;
    // Released while the job runs, so other workers and callers can use the queue.
    lock.unlock();
    Run(*job);
    m_finished.notify_all();
    lock.lock();
  }
}

bool PicturePreparer::Done(const JobRef& job) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return job->done;
}

void PicturePreparer::Collect(std::vector<JobRef>& pending, std::vector<JobRef>& done) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Keeps the order on both sides: with a, b, c pending and b done, a and c stay and b is appended
  // to done.
  auto split = std::stable_partition(pending.begin(), pending.end(), [](const JobRef& j) { return !j->done; });
  std::move(split, pending.end(), std::back_inserter(done));
  pending.erase(split, pending.end());
}

// Runs at most one job, the first in queue order that belongs to the caller. On true the lock has
// been released; on false it is still held. Both waiting methods depend on this.
bool PicturePreparer::RunQueuedOf(const std::vector<JobRef>& jobs, std::unique_lock<std::mutex>& lock) {
  auto own = std::find_if(m_queue.begin(), m_queue.end(),
                          [&](const JobRef& q) { return std::find(jobs.begin(), jobs.end(), q) != jobs.end(); });
  if (own == m_queue.end()) return false;
  JobRef job = std::move(*own);
  m_queue.erase(own);
  job->started = true;
  lock.unlock();
  Run(*job);
  m_finished.notify_all();
  return true;
}

void PicturePreparer::Wait(const std::vector<JobRef>& jobs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (std::all_of(jobs.begin(), jobs.end(), [](const JobRef& j) { return j->done; })) return;
    // A waiting caller runs its own queued jobs itself.
    if (RunQueuedOf(jobs, lock)) {
      // The loop tests all jobs again, since workers may have finished some meanwhile.
      lock.lock();
      continue;
    }
    // None of these jobs is queued now, so the unfinished ones are running elsewhere. done is set
    // under this mutex, so a finish between the test and the wait cannot be missed.
    m_finished.wait(lock);
  }
}

void PicturePreparer::WaitAny(const std::vector<JobRef>& jobs) {
  // With no jobs nothing could ever be done, and the wait below would not end.
  if (jobs.empty()) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (std::any_of(jobs.begin(), jobs.end(), [](const JobRef& j) { return j->done; })) return;
    // The job just run is done, so there is no need to lock and look again.
    if (RunQueuedOf(jobs, lock)) return;
    m_finished.wait(lock);
  }
}

// Cancelled jobs count as done but carry no result. Jobs already started run on. No wake-up is
// needed, because a blocked waiter has none of its jobs in the queue.
void PicturePreparer::CancelQueued() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (JobRef& job : m_queue) {
    job->error = "cancelled";
    job->done = true;
  }
  m_queue.clear();
}

void MapLargeBuffersApart() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it after each large free, which is what lets
  // full-screen pictures land inside the heap.
  static std::once_flag once;
  // Blocks of 256 KiB and more get a mapping of their own, which goes back to the system when
  // freed.
  std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 256 * 1024); });
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  // Asks glibc to return unused heap pages to the system.
  malloc_trim(0);
#endif
}

std::string DefaultPictureCacheDir(const std::string& appId) {
#if defined(__EMSCRIPTEN__)
  (void)appId;
  return {};
#else
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative value is skipped in favour of HOME. An empty result, given to PictureDiskCache as
  // its folder, turns loading, storing and trimming off.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + appId + "/pictures";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/" + appId + "/pictures";
  return {};
#endif
}

}  // namespace platform::sdl
