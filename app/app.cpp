/*
 * Turns the command line into help text, a content check or a played run. AppRun holds a run:
 * Start loads the script, picks the backend, boots the runtime and fixes the frame limit; Step
 * advances one frame through StepFrame until that yields an exit status; Finish then writes the
 * closing screenshot and log line. On the desktop a plain loop drives Step, in the browser a
 * callback does, so what must last between frames lives in AppRun. The content check builds its
 * own headless runtime over a temporary data folder.
 */
#include "app/app.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/backend.h"
#include "app/game.h"
#include "app/screenshot.h"
#include "app/script.h"
#include "platform/headless/backend.h"
#include "platform/posix/data_dir.h"
#include "platform/input_driver.h"
#include "platform/runtime.h"
#include "platform/validator.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace app {

namespace {

const char* LevelName(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return "info";
    case platform::LogLevel::Warning: return "warning";
    case platform::LogLevel::Error: return "error";
  }
  return "info";
}

// Shared by played runs and the content check. Start later replaces the screen with the size the
// backend really got.
platform::RuntimeOptions RuntimeOptionsOf(const AppOptions& o) {
  platform::RuntimeOptions r;
  r.contentDir = o.contentDir;
  r.seed = o.seed;
  r.screen = {o.width, o.height};
  return r;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::error_code ec;
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string; on success it is the new folder's path.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "smk-validate-XXXXXX").string();
    // On error temp_directory_path gives an empty path, which would put the folder into the
    // current one.
    if (ec) pattern = "/tmp/smk-validate-XXXXXX";
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  // A copy would remove the same folder while the other object may still be using it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

// Empty means a frame ran and the loop goes on; a value is the exit status. The script goes first,
// so its expectations can still see the state after the last permitted frame: with a limit of 10,
// "wait 10" and then an expectation, the eleventh call checks the expectation and finishes before
// the limit is looked at.
std::optional<int> StepFrame(platform::Runtime& rt, platform::InputDriver& driver, ScriptRunner* runner, int64_t limit,
                             FrameHost& host, std::ostream& err) {
  // A run stopped from outside succeeds unless its script still had an expectation to check.
  auto cutOff = [&](const std::string& why) {
    if (!runner || !runner->CutOff(why)) return 0;
    err << runner->Error() << "\n";
    return 1;
  };
  if (runner) {
    const ScriptRunner::Status s = runner->BeforeFrame();
    if (s == ScriptRunner::Status::Failed) {
      err << runner->Error() << "\n";
      return 1;
    }
    if (s == ScriptRunner::Status::Finished) return 0;
  }
  // A negative limit switches the check off. With 0 no frame runs, though script commands that
  // need no frame have been executed by then.
  if (limit >= 0 && static_cast<int64_t>(rt.FrameCount()) >= limit)
    return cutOff("within " + std::to_string(limit) + " frames");
  if (!host.BeginFrame(rt)) return cutOff("before the window was closed");
  // With a script, BeforeFrame has already stepped the driver for this frame; a second step would
  // play gestures too fast.
  if (!runner) driver.Step();
  rt.Frame(host.FrameDelta());
  host.EndFrame();
  return std::nullopt;
}

int RunFrames(platform::Runtime& rt, platform::InputDriver& driver, ScriptRunner* runner, int64_t limit,
              FrameHost& host, std::ostream& err) {
  for (;;) {
    if (const std::optional<int> status = StepFrame(rt, driver, runner, limit, host, err)) return *status;
  }
}

namespace {

// A booted game with its backend, input and script; lives as long as its frames run.
struct AppRun {
  AppRun(const AppOptions& o, std::ostream& e) : options(o), err(e) {}
  AppOptions options;
  // The log sink writes here as well, so the stream must outlive the run.
  std::ostream& err;
  std::optional<Backend> backend;  // before the runtime, so that it outlives it
  std::unique_ptr<platform::Runtime> rt;
  std::optional<platform::InputDriver> driver;
  std::optional<ScriptRunner> runner;
  int64_t limit = -1;

  // Loads the script, makes the backend and boots; a value is the exit status of a run that cannot start.
  std::optional<int> Start() {
    // Parsed before the backend is made: a mistake then ends the run without opening a window, and
    // the backend choice depends on whether the script takes screenshots.
    std::optional<Script> script;
    if (!options.script.empty()) {
      ScriptParse parsed = LoadScript(options.script);
      if (!parsed.Ok()) {
        err << parsed.error << "\n";
        return 1;
      }
      script = std::move(parsed.script);
    }
    const std::string dataDir =
        options.dataDir.empty() ? platform::posix::DefaultDataDir(kAppId) : options.dataDir;
    if (dataDir.empty()) {
      err << "no persistent data folder is known (XDG_DATA_HOME and HOME are unset); pass --data-dir DIR\n";
      return 1;
    }
    const bool takesScreenshots = !options.screenshot.empty() || (script && script->TakesScreenshots());
    backend = MakeBackend(options, dataDir, takesScreenshots, err);
    if (!backend) return 1;
    // Must come before the services are moved into the runtime.
    ConfigureAdNetworks(backend->services, options.testAds);
    platform::RuntimeOptions runtimeOptions = RuntimeOptionsOf(options);
    runtimeOptions.screen = backend->screen;
    rt = std::make_unique<platform::Runtime>(runtimeOptions, std::move(backend->services));
    // Added before registration and boot, so that log lines from these are shown too. The sink
    // captures this, so an AppRun must stay at one address while its runtime lives.
    rt->GetLog().AddSink([this](const platform::LogLine& line) {
      err << "[" << LevelName(line.level) << "] " << line.text << "\n";
    });
    RegisterGameComponents(rt->Registry());
    if (!rt->Boot(options.scene)) {
      err << "the game could not start from the content folder \"" << options.contentDir << "\"\n";
      return 1;
    }
    driver.emplace(rt->GetInput());
    if (script) runner.emplace(std::move(*script), *rt, *driver);
    // An explicit --frames wins, even with a script or a window. Otherwise these decide the end
    // themselves, and a run with neither stops after 600 frames.
    limit = options.frames ? *options.frames : (runner || backend->window ? -1 : kDefaultHeadlessFrames);
    return std::nullopt;
  }

  std::optional<int> Step() {
    return StepFrame(*rt, *driver, runner ? &*runner : nullptr, limit, *backend->host, err);
  }

  // The closing screenshot and line of a run whose frames are over.
  int Finish(int status) {
    if (!options.screenshot.empty()) {
      std::string error;
      switch (WriteScreenshot(*rt, options.screenshot, error)) {
        case ShotResult::Written:
          rt->GetLog().Info("screenshot written to " + options.screenshot);
          break;
        case ShotResult::NoDrawing:
          rt->GetLog().Warning("screenshot " + options.screenshot + " skipped, this backend does not draw");
          break;
        case ShotResult::Failed:
          err << "--screenshot: " << error << "\n";
          status = 1;
          break;
      }
    }
    rt->GetLog().Info("stopped after " + std::to_string(rt->FrameCount()) + " frames");
    return status;
  }
};

#if defined(__EMSCRIPTEN__)
// The browser calls this once per animation frame; the run is dropped when its frames are over.
void BrowserFrame(void* arg) {
  auto* run = static_cast<AppRun*>(arg);
  if (const std::optional<int> status = run->Step()) {
    // Cancelled before the delete, so that the callback cannot fire again with a dangling pointer.
    emscripten_cancel_main_loop();
    run->Finish(*status);
    delete run;
  }
}
#endif

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  (void)out;
#if defined(__EMSCRIPTEN__)
  // The page must get control back between frames, so the run lives on past this call.
  auto* run = new AppRun(options, err);
  if (const std::optional<int> failed = run->Start()) {
    delete run;
    return *failed;
  }
  // A rate of 0 follows the browser's animation frames, and the final 1 simulates an endless loop
  // by leaving this function's stack. The run is therefore on the heap, and BrowserFrame deletes
  // it.
  emscripten_set_main_loop_arg(BrowserFrame, run, 0, 1);
  return 0;
#else
  AppRun run(options, err);
  if (const std::optional<int> failed = run.Start()) return *failed;
  std::optional<int> status;
  while (!(status = run.Step())) {
  }
  return run.Finish(*status);
#endif
}

int ValidateApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  // Declared before the runtime, so the folder is removed only after the runtime using it is gone.
  TempFolder data;
  if (data.Path().empty()) {
    err << "cannot make a temporary data folder for the validation\n";
    return 1;
  }
  platform::Runtime rt(RuntimeOptionsOf(options), platform::headless::MakeHeadlessServices(data.Path()));
  RegisterGameComponents(rt.Registry());
  const platform::ValidationReport report = platform::ValidateContent(rt);
  for (const auto& e : report.errors) out << e.ToString() << "\n";
  if (report.Ok())
    out << "content ok: " << report.filesChecked << " files\n";
  else
    out << report.errors.size() << " problems\n";
  return report.Ok() ? 0 : 1;
}

// Parse errors come first, so --help together with a bad option gives status 2. Help in turn wins
// over --validate.
int AppMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.Ok()) {
    err << "supermarket: " << parsed.error << "\n";
    return 2;
  }
  if (parsed.options.help) {
    out << HelpText("supermarket");
    return 0;
  }
  if (parsed.options.validate) return ValidateApp(parsed.options, out, err);
  return RunApp(parsed.options, out, err);
}

}  // namespace app
