// Heap allocations of a steady frame, counted by replacing the global allocation functions. Built as its own
// binary (smk_alloc_tests) so that the replacement touches no other test.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"

namespace {

// Atomic because operator new may be called from any thread. Both are constant-initialised, so
// they are ready even for allocations made by static constructors before main.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
  // Relaxed order is enough: the counter orders no other data.
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment, so the size is rounded up: 20 bytes at
  // alignment 16 become (20 + 15) / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

// All the allocating forms end in the two helpers above, so none can slip past the counter.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// The non-throwing forms too: every allocation and release then goes through malloc and free, also where a
// sanitizer supplies its own allocation functions.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // Allocate throws on failure, but this form is noexcept and promises null; an exception that
    // got out would end the program.
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
// Memory from malloc and from aligned_alloc is released by free alike, so every form of delete can
// ignore the size and alignment it is given.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for every scene's opening tweens, routines and idle hints to have started once.
constexpr int kWarmUpFrames = 900;
// 600 frames of 1/60 s are ten seconds of game time, after a warm-up of fifteen.
constexpr int kCountedFrames = 600;

// The game's scenes and the free-play fixture scenes beside them.
std::string ContentDir() { return SMK_FIXTURE_CONTENT; }

// A data folder of this process only, so that two runs of the suite never share one.
std::filesystem::path DataDir(const std::string& name) {
  // Emptied on each call, so every runtime starts without saved data, and a second call with the
  // same name wipes the first one's files.
  const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("smk-alloc-tests-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

// Uses a runtime of its own, gone before any frame is counted. A failed boot returns an empty
// list, which the test then refuses, so it cannot pass by checking no scene.
std::vector<std::string> BuildList() {
  const std::filesystem::path data = DataDir("list");
  platform::RuntimeOptions o;
  o.contentDir = ContentDir();
  platform::Runtime rt(o, platform::headless::MakeHeadlessServices(data.string()));
  RegisterGameComponents(rt.Registry());
  if (!rt.Boot()) return {};
  return rt.Scenes().BuildList();
}

TEST(FrameAllocTest, IdleFramesOfEveryBundledSceneAllocateNothing) {
  const std::vector<std::string> scenes = BuildList();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    // One folder per scene, so nothing saved while one scene ran can change how the next one
    // starts.
    const std::filesystem::path data = DataDir(scene);
    platform::RuntimeOptions o;
    o.contentDir = ContentDir();
    platform::Runtime rt(o, platform::headless::MakeHeadlessServices(data.string()));
    RegisterGameComponents(rt.Registry());
    ASSERT_TRUE(rt.Boot(scene));
    for (int i = 0; i < kWarmUpFrames; ++i) rt.Frame(kFrame);
    // If another scene had taken over during the warm-up, its frames would be counted under this
    // scene's name.
    ASSERT_EQ(rt.Scenes().ActiveSceneName(), scene) << "the scene moved on by itself while idle";
    std::vector<long> perFrame;
    perFrame.reserve(kCountedFrames);
    for (int i = 0; i < kCountedFrames; ++i) {
      // The count starts from zero for each frame so that the first offending one can be named.
      // Counting is on only around Frame, which keeps the test's own allocations out.
      g_allocations = 0;
      g_counting = true;
      rt.Frame(kFrame);
      g_counting = false;
      perFrame.push_back(g_allocations.load());
    }
    long total = 0;
    // Stays -1 when no frame allocated; the message below checks for that before using it as an
    // index.
    int first = -1;
    for (int i = 0; i < kCountedFrames; ++i) {
      total += perFrame[static_cast<size_t>(i)];
      if (first < 0 && perFrame[static_cast<size_t>(i)] > 0) first = i;
    }
    // An EXPECT, so one failing scene does not keep the others from being measured.
    EXPECT_EQ(total, 0) << "first allocating frame: " << first << " ("
                        << (first >= 0 ? perFrame[static_cast<size_t>(first)] : 0) << " allocations)";
  }
  // The parent of any data folder is the folder of this process, so this clears the data of all
  // scenes at once.
  std::filesystem::remove_all(DataDir("").parent_path());
}

}  // namespace
