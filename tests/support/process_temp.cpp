// Every test process gets its own temporary folder (TMPDIR points into it), so that two runs of the suite
// on one machine never share the fixed folder names the tests use; it is removed when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ProcessTempFolder {
 public:
  ProcessTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/smk-test-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    m_path = pattern;
    m_owner = getpid();
    setenv("TMPDIR", m_path.c_str(), 1);
  }
  ~ProcessTempFolder() {
    // A forked child that exits must not take its parent's folder with it.
    if (m_path.empty() || getpid() != m_owner) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ProcessTempFolder(const ProcessTempFolder&) = delete;
  ProcessTempFolder& operator=(const ProcessTempFolder&) = delete;

 private:
  std::string m_path;
  pid_t m_owner = 0;
};

const ProcessTempFolder g_folder;

}  // namespace
