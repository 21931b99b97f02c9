// The program: backend choice, boot, the frame loop (with an optional script) and content validation.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"

namespace platform {
class InputDriver;
class Runtime;
}  // namespace platform

namespace app {

inline constexpr const char* kAppId = "quillberry-supermarket";
// Runs without a window, without --frames and without a script stop after this many frames.
inline constexpr int64_t kDefaultHeadlessFrames = 600;

class FrameHost;
class ScriptRunner;

// The frame loop of a booted runtime: the script's commands (if any) before each frame, then the frame,
// until the script ends, quits or fails, the window is closed, or `limit` frames have run (a negative
// limit: no limit). Returns the exit status; a script failure is written to `err`.
int RunFrames(platform::Runtime& rt, platform::InputDriver& driver, ScriptRunner* runner, int64_t limit,
              FrameHost& host, std::ostream& err);

// Plays the game with parsed options. Log lines and script failures go to `err`. Exit status: 0 when the
// run (and every expectation of its script) succeeded, 1 otherwise.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// Checks the content folder; prints each problem and a summary to `out`. Exit status 0 or 1.
int ValidateApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// The whole command line: parse, then help, validation or a run. Bad options give status 2.
int AppMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
