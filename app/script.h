// Scripted input for headless sessions: a text file of commands (waits, taps, presses, drags, keys,
// expectations, screenshots) played one frame at a time through the input seam.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class InputDriver;
class Node;
class Runtime;
}  // namespace platform

namespace app {

enum class ScriptOp {
  Wait,
  Tap,
  Press,
  Drag,
  DragBy,
  Key,
  ExpectScene,
  ExpectLog,
  ExpectActive,
  ExpectText,
  ExpectFile,
  ExpectPos,
  ExpectBehind,
  Screenshot,
  Quit,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;
  std::string path;    // node of tap, press, drag, dragby, expect-active, expect-text
  std::string path2;   // drag target, the node in front for expect-behind
  std::string arg;     // scene name, log text, key name, expected text, file name
  int64_t frames = 0;  // wait length, press length
  float dx = 0.0f;     // dragby, screen pixels, y up
  float dy = 0.0f;
  float tolerance = 0.0f;  // expect-pos, canvas units; dx, dy hold the expected position
  int steps = 10;      // drag moves, one a frame
  bool flag = false;   // expect-active
  bool IsExpectation() const;
};

struct Script {
  std::vector<ScriptCommand> commands;
  bool TakesScreenshots() const;
};

struct ScriptParse {
  Script script;
  std::string error;  // "script line N: ..." for the first bad line
  bool Ok() const { return error.empty(); }
};

// Parses the whole text; nothing runs until every line is good.
ScriptParse ParseScript(std::string_view text);
ScriptParse LoadScript(const std::string& file);

// Frames a pending scene load may take before expect-scene gives up.
inline constexpr int kExpectSceneFrames = 600;

class ScriptRunner {
 public:
  enum class Status { Frame, Finished, Failed };

  ScriptRunner(Script script, platform::Runtime& runtime, platform::InputDriver& driver);
  // Holds a pointer into its own command list.
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs every command due before the next frame and feeds that frame's input. Frame: run one frame now;
  // Finished: the last command has completed (or quit); Failed: see Error().
  Status BeforeFrame();
  const std::string& Error() const { return m_error; }
  // The run stops before the script's end (`why`: "within 120 frames"): fails when an expectation was
  // still ahead or in progress.
  bool CutOff(const std::string& why);
  bool Quit() const { return m_quit; }

 private:
  bool Execute(const ScriptCommand& c);
  bool Fail(const ScriptCommand& c, const std::string& message);
  platform::Node* Resolve(const ScriptCommand& c, const std::string& path);
  bool TakeScreenshot(const ScriptCommand& c);

  Script m_script;
  platform::Runtime& m_rt;
  platform::InputDriver& m_driver;
  size_t m_next = 0;           // first command not begun
  int64_t m_waitFrames = 0;    // frames still to run before the next command
  const ScriptCommand* m_sceneWait = nullptr;  // expect-scene in progress
  int m_sceneFramesLeft = 0;
  bool m_quit = false;
  std::string m_error;
};

}  // namespace app
