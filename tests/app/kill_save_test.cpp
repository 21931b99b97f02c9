// The game killed with SIGKILL at random moments while it saves in a loop: the save file is always whole
// and either the version from before the run or the one the run writes, and the next start is clean.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_runtime.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kExe = std::string(SMK_BINARY_DIR) + "/supermarket";
// The game's content with the free-play fixture scenes (Start, FreePlay, ...) beside it.
const std::string kFixtureContent = SMK_FIXTURE_CONTENT;
constexpr int kKills = 100;
constexpr int kSavesPerRun = 40;
// The killed runs play a longer loop, so that a kill within the calibrated time always finds them running.
constexpr int kSavesPerKilledRun = 5 * kSavesPerRun;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Starts the game with `args`; its output goes to `log` (or nowhere). -1 when it cannot be started.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
  std::vector<std::string> all{kExe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = log.empty() ? "/dev/null" : log;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, kExe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the game to its end; the exit status, with its output in `output`.
int RunGame(const std::vector<std::string>& args, const std::string& log, std::string& output) {
  const pid_t pid = Start(args, log);
  if (pid < 0) return -1;
  const int status = Wait(pid);
  output = ReadFile(log);
  return status;
}

class KillWhileSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kExe)) << kExe;
    m_dir = game_test::TestDir("kill");
    m_data = m_dir + "/data";
    WriteFile(m_dir + "/seed.txt", "wait 3\nkey S\n");
    std::string loop;
    for (int i = 0; i < kSavesPerRun; ++i) loop += "key S\n";
    WriteFile(m_dir + "/loop.txt", loop);
    std::string longLoop;
    for (int i = 0; i < kSavesPerKilledRun; ++i) longLoop += "key S\n";
    WriteFile(m_dir + "/long-loop.txt", longLoop);
  }
  std::vector<std::string> Args(const std::vector<std::string>& more) const {
    std::vector<std::string> a{"--headless", "--content", kFixtureContent, "--data-dir", m_data};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  // Files in the data folder that a clean start leaves behind none of.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_data, ec)) {
      const std::string name = e.path().filename().string();
      if (name.find(".tmp") != std::string::npos || name.find(".corrupt") != std::string::npos) out.push_back(name);
    }
    return out;
  }

  std::string m_dir;
  std::string m_data;
};

TEST_F(KillWhileSaving, TheSaveFileIsAlwaysWholeAndTheNextStartIsClean) {
  std::string output;
  // The version before the loop: saved by a visit of another scene.
  ASSERT_EQ(RunGame(Args({"--scene", "FreePlay", "--script", m_dir + "/seed.txt"}), m_dir + "/run.log", output), 0) << output;
  const std::string before = ReadFile(m_data + "/ptddata.txt");
  ASSERT_FALSE(before.empty());
  // The version the loop writes, and how long the loop takes when left alone.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunGame(Args({"--scene", "Start", "--script", m_dir + "/loop.txt"}), m_dir + "/run.log", output), 0) << output;
  const auto loopTime = std::chrono::steady_clock::now() - start;
  std::cout << "a loop of " << kSavesPerRun << " saves takes "
            << std::chrono::duration_cast<std::chrono::milliseconds>(loopTime).count() << " ms\n";
  const std::string after = ReadFile(m_data + "/ptddata.txt");
  ASSERT_NE(after, before) << "the loop adds the start scene's objects";

  std::mt19937 random(8);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(loopTime).count();
  std::uniform_int_distribution<long long> moment(0, nanos);
  int killedMidRun = 0;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i + 1));
    WriteFile(m_data + "/ptddata.txt", before);
    const pid_t pid = Start(Args({"--scene", "Start", "--script", m_dir + "/long-loop.txt"}), "");
    ASSERT_GT(pid, 0);
    const long long wait = moment(random);
    const timespec pause{static_cast<time_t>(wait / 1000000000LL), static_cast<long>(wait % 1000000000LL)};
    nanosleep(&pause, nullptr);
    kill(pid, SIGKILL);
    if (Wait(pid) == 128 + SIGKILL) ++killedMidRun;

    const std::string saved = ReadFile(m_data + "/ptddata.txt");
    ASSERT_TRUE(saved == before || saved == after) << "the save file is neither version (" << saved.size()
                                                   << " bytes):\n" << saved;
    ASSERT_EQ(RunGame(Args({"--scene", "Start", "--frames", "2"}), m_dir + "/next.log", output), 0) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[warning]"), std::string::npos) << output;
    ASSERT_EQ(Leftovers(), std::vector<std::string>{}) << "after the next start";
    const std::string next = ReadFile(m_data + "/ptddata.txt");
    ASSERT_TRUE(next == before || next == after) << "after the next start:\n" << next;
  }
  EXPECT_GT(killedMidRun, kKills / 2) << "most kills land while the game runs";
}

}  // namespace
