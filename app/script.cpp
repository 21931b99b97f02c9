/*
 * Plays a scripted-input file against a running game. LoadScript reads the file and ParseScript
 * turns its lines into ScriptCommands, so bad syntax is reported before anything runs. The frame
 * loop then calls ScriptRunner's BeforeFrame ahead of each frame; it executes commands until one
 * needs frames to pass, the script ends or something fails. Gestures go to the InputDriver, which
 * BeforeFrame also steps. The first failure is kept in m_error with its script line and makes
 * later calls report failure too, while CutOff judges a run that is stopped from outside.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <type_traits>

#include "app/screenshot.h"
#include "platform/components/image.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "util/number_chars.h"

namespace app {

namespace {

// At 60 frames a second this is 216000 frames, which fits the int handed to the driver's Press.
constexpr double kMaxPressSeconds = 3600.0;
constexpr int kMaxDragSteps = 10000;

struct CommandInfo {
  const char* name;
  ScriptOp op;
  const char* usage;
};

// Maps names to ops and supplies the usage part of error messages. A new command also needs a case
// in ParseLine and in Execute, and a place in IsExpectation if it checks something.
constexpr CommandInfo kCommands[] = {
    {"wait", ScriptOp::Wait, "wait FRAMES"},
    {"tap", ScriptOp::Tap, "tap PATH"},
    {"press", ScriptOp::Press, "press PATH SECONDS"},
    {"drag", ScriptOp::Drag, "drag PATH PATH [STEPS]"},
    {"dragby", ScriptOp::DragBy, "dragby PATH DX DY [STEPS]"},
    {"key", ScriptOp::Key, "key NAME"},
    {"expect-scene", ScriptOp::ExpectScene, "expect-scene NAME"},
    {"expect-log", ScriptOp::ExpectLog, "expect-log TEXT"},
    {"expect-active", ScriptOp::ExpectActive, "expect-active PATH 0|1"},
    {"expect-text", ScriptOp::ExpectText, "expect-text PATH TEXT"},
    {"expect-file", ScriptOp::ExpectFile, "expect-file NAME"},
    {"expect-pos", ScriptOp::ExpectPos, "expect-pos PATH X Y TOLERANCE"},
    {"expect-behind", ScriptOp::ExpectBehind, "expect-behind PATH PATH"},
    {"screenshot", ScriptOp::Screenshot, "screenshot FILE"},
    {"quit", ScriptOp::Quit, "quit"},
};

const CommandInfo* FindCommand(std::string_view name) {
  for (const auto& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// The fallback is there only so that a reference can be returned; the table lists every op that
// Execute handles.
const CommandInfo& InfoOf(ScriptOp op) {
  for (const auto& c : kCommands)
    if (c.op == op) return c;
  return kCommands[0];
}

// A carriage return counts as a blank, so files with CRLF line ends parse the same. Newline is
// absent because ParseScript has already split the text there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Narrows the view without copying. The parser's views point into the script text, which must
// outlive the parsing; what a command keeps is copied into its own strings.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// For messages only: the default stream format shows six significant digits, while expect-pos
// compares the full values.
std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Takes one word off the front of `rest`: a run of non-blanks, or a "double-quoted" text. Empty when
// nothing is left; `error` is set for an unterminated quote.
std::optional<std::string> NextToken(std::string_view& rest, std::string& error) {
  rest = Trim(rest);
  if (rest.empty()) return std::nullopt;
  if (rest.front() == '"') {
    // There is no escape character, so a quoted word cannot contain a quote. A pair of quotes with
    // nothing between gives an empty word, not the empty optional that marks the end of the line.
    const size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      error = "unterminated quote";
      return std::nullopt;
    }
    std::string word(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    // Catches text glued to the closing quote, as in "a b"c, which would otherwise be read as two
    // words.
    if (!rest.empty() && !IsSpace(rest.front())) {
      error = "a quoted word must be followed by a blank";
      return std::nullopt;
    }
    return word;
  }
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string word(rest.substr(0, end));
  rest.remove_prefix(end);
  return word;
}

// Splits the arguments of a word-only command; a "#" word outside quotes starts a comment.
bool Words(std::string_view rest, std::vector<std::string>& out, std::string& error) {
  for (;;) {
    // Looked at before NextToken strips the quotes: a bare #1 ends the arguments, while "#1" in
    // quotes and a#b remain words.
    std::string_view probe = Trim(rest);
    if (probe.empty() || probe.front() == '#') return true;
    std::optional<std::string> w = NextToken(rest, error);
    if (!error.empty()) return false;
    if (!w) return true;
    out.push_back(std::move(*w));
  }
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  // std::from_chars refuses a leading plus sign, so it is dropped here to allow offsets such as
  // +40.
  if (text.front() == '+') text.remove_prefix(1);
  // Both branches require the number to reach this end, so "5px" fails.
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<T>) {
    auto [ptr, ec] = Orvane::NumberFromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

// Returns an error text, or an empty one on success, with the flag set for a blank or comment line
// that yields no command. Nothing is looked up in the game here, so a wrong node path shows only
// when its command is executed.
std::string ParseLine(std::string_view line, int lineNo, ScriptCommand& c, bool& empty) {
  empty = false;
  std::string_view rest = Trim(line);
  if (rest.empty() || rest.front() == '#') {
    empty = true;
    return "";
  }
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  const std::string_view name = rest.substr(0, end);
  rest.remove_prefix(end);
  const CommandInfo* info = FindCommand(name);
  if (!info) return "unknown command " + Quote(name);
  c.op = info->op;
  c.line = lineNo;
  const std::string usage = std::string(" (usage: ") + info->usage + ")";
  std::string error;

  // Commands whose last argument is the rest of the line, blanks and "#" included.
  if (c.op == ScriptOp::ExpectLog) {
    // Taken literally: quotes around the text would be part of what is searched for.
    c.arg = std::string(Trim(rest));
    if (c.arg.empty()) return "expect-log needs a text" + usage;
    return "";
  }
  if (c.op == ScriptOp::ExpectText) {
    std::optional<std::string> path = NextToken(rest, error);
    if (!error.empty()) return "expect-text: " + error + usage;
    if (!path || path->empty()) return "expect-text needs a node path and a text" + usage;
    c.path = *path;
    // Only the path may be quoted. From expect-text "Top Bar/Coins" 5 # left come the path Top
    // Bar/Coins and the text 5 # left.
    c.arg = std::string(Trim(rest));
    if (c.arg.empty()) return "expect-text needs a text after the node path" + usage;
    return "";
  }

  std::vector<std::string> w;
  if (!Words(rest, w, error)) return std::string(info->name) + ": " + error + usage;
  // The cases below index w directly, so each has to check the count first.
  auto count = [&](size_t min, size_t max) { return w.size() >= min && w.size() <= max; };
  const std::string cmd = info->name;

  switch (c.op) {
    case ScriptOp::Wait:
      if (!count(1, 1)) return "wait needs one frame count" + usage;
      if (!ParseNumber(w[0], c.frames) || c.frames < 0)
        return "wait: " + Quote(w[0]) + " is not a whole number of frames >= 0";
      return "";
    case ScriptOp::Tap:
      if (!count(1, 1)) return "tap needs one node path" + usage;
      c.path = w[0];
      return "";
    case ScriptOp::Press: {
      if (!count(2, 2)) return "press needs a node path and a duration" + usage;
      c.path = w[0];
      double seconds = 0.0;
      // The finite test is needed because NaN would slip through both range checks: every ordered
      // comparison with it is false.
      if (!ParseNumber(w[1], seconds) || !std::isfinite(seconds) || seconds <= 0.0 || seconds > kMaxPressSeconds)
        return "press: " + Quote(w[1]) + " is not a duration in seconds above 0 and up to 3600";
      // Half a second becomes 30 frames. A press of 0.001 seconds rounds to 0 and is raised to 1,
      // so that it lasts at least one frame.
      c.frames = std::max<int64_t>(1, std::llround(seconds * 60.0));
      return "";
    }
    case ScriptOp::Drag:
    case ScriptOp::DragBy: {
      const bool by = c.op == ScriptOp::DragBy;
      // The number of required words is also the index of the optional step count: w[2] for drag,
      // w[3] for dragby.
      const size_t fixed = by ? 3 : 2;
      if (!count(fixed, fixed + 1))
        return cmd + (by ? " needs a node path and a distance DX DY" : " needs two node paths") + usage;
      c.path = w[0];
      if (by) {
        if (!ParseNumber(w[1], c.dx) || !std::isfinite(c.dx)) return cmd + ": " + Quote(w[1]) + " is not a number";
        if (!ParseNumber(w[2], c.dy) || !std::isfinite(c.dy)) return cmd + ": " + Quote(w[2]) + " is not a number";
      } else {
        c.path2 = w[1];
      }
      // Without this word the command keeps the step count it was created with.
      if (w.size() > fixed) {
        if (!ParseNumber(w[fixed], c.steps) || c.steps < 1 || c.steps > kMaxDragSteps)
          return cmd + ": " + Quote(w[fixed]) + " is not a step count from 1 to " + std::to_string(kMaxDragSteps);
      }
      return "";
    }
    case ScriptOp::Key:
    case ScriptOp::ExpectScene:
    case ScriptOp::ExpectFile:
    case ScriptOp::Screenshot:
      if (!count(1, 1) || w[0].empty()) return cmd + " needs one argument" + usage;
      c.arg = w[0];
      return "";
    case ScriptOp::ExpectActive:
      if (!count(2, 2)) return "expect-active needs a node path and 0 or 1" + usage;
      if (w[1] != "0" && w[1] != "1") return "expect-active: " + Quote(w[1]) + " is neither 0 nor 1";
      c.path = w[0];
      c.flag = w[1] == "1";
      return "";
    case ScriptOp::ExpectPos:
      if (!count(4, 4)) return "expect-pos needs a node path, X, Y and a tolerance" + usage;
      c.path = w[0];
      if (!ParseNumber(w[1], c.dx) || !std::isfinite(c.dx)) return cmd + ": " + Quote(w[1]) + " is not a number";
      if (!ParseNumber(w[2], c.dy) || !std::isfinite(c.dy)) return cmd + ": " + Quote(w[2]) + " is not a number";
      if (!ParseNumber(w[3], c.tolerance) || !std::isfinite(c.tolerance) || c.tolerance < 0.0f)
        return cmd + ": " + Quote(w[3]) + " is not a tolerance of 0 or more";
      return "";
    case ScriptOp::ExpectBehind:
      if (!count(2, 2)) return "expect-behind needs two node paths" + usage;
      c.path = w[0];
      c.path2 = w[1];
      return "";
    case ScriptOp::Quit:
      if (!w.empty()) return "quit takes no argument";
      return "";
    // Both have returned before the switch; they are named so that it covers the whole command
    // table.
    case ScriptOp::ExpectLog:
    case ScriptOp::ExpectText:
      break;
  }
  return "";
}

}  // namespace

// CutOff uses this to find checks that were never made. If an expectation were missing from the
// list, a run cut off before reaching it would count as a success.
bool ScriptCommand::IsExpectation() const {
  switch (op) {
    case ScriptOp::ExpectScene:
    case ScriptOp::ExpectLog:
    case ScriptOp::ExpectActive:
    case ScriptOp::ExpectText:
    case ScriptOp::ExpectFile:
    case ScriptOp::ExpectPos:
    case ScriptOp::ExpectBehind:
      return true;
    default:
      return false;
  }
}

// Asked before the backend is made, since a headless run draws only when screenshots are wanted.
bool Script::TakesScreenshots() const {
  for (const auto& c : commands)
    if (c.op == ScriptOp::Screenshot) return true;
  return false;
}

ScriptParse ParseScript(std::string_view text) {
  ScriptParse result;
  int lineNo = 0;
  // The second condition gives an empty text one pass as a blank line, which yields a script
  // without commands and no error. A newline at the very end adds no further line.
  while (!text.empty() || lineNo == 0) {
    ++lineNo;
    const size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // With no newline left, the substr above has taken the whole rest, so the last line needs no
    // line end.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.find('\0') != std::string_view::npos) {
      result.error = "script line " + std::to_string(lineNo) + ": holds a NUL character";
      return result;
    }
    ScriptCommand c;
    bool empty = false;
    const std::string error = ParseLine(line, lineNo, c, empty);
    if (!error.empty()) {
      result.error = "script line " + std::to_string(lineNo) + ": " + error;
      result.script.commands.clear();
      return result;
    }
    if (!empty) result.script.commands.push_back(std::move(c));
  }
  return result;
}

ScriptParse LoadScript(const std::string& file) {
  auto failed = [&](const std::string& why) {
    ScriptParse r;
    r.error = "script file " + Quote(file) + " cannot be read" + (why.empty() ? "" : " (" + why + ")");
    return r;
  };
  std::error_code ec;
  // Opening a folder as a file can succeed on POSIX systems, so it is ruled out beforehand with a
  // clear message. The error_code overload keeps the test itself from throwing.
  if (std::filesystem::is_directory(file, ec)) return failed("it is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed("");
  std::string text;
  // A read error (a folder, a device that fails) surfaces as an exception from the stream buffer.
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    return failed(e.what());
  }
  if (in.bad()) return failed("");
  return ParseScript(text);
}

// --- running -------------------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, platform::Runtime& runtime, platform::InputDriver& driver)
    : m_script(std::move(script)), m_rt(runtime), m_driver(driver) {}

// Executes commands until one needs time, then lets one frame run. "wait 2" sets the counter to 2;
// this call and the next each take one off and return Frame, and the third call executes the
// following command, two frames later.
ScriptRunner::Status ScriptRunner::BeforeFrame() {
  if (!m_error.empty()) return Status::Failed;
  for (;;) {
    // A gesture in progress holds back the next command just as a wait does, so two gestures of a
    // script do not overlap.
    if (m_waitFrames > 0 || m_driver.Busy()) {
      if (m_waitFrames > 0) --m_waitFrames;
      // Each path that returns Frame steps the driver exactly once, because StepFrame leaves that
      // to the runner.
      m_driver.Step();
      return Status::Frame;
    }
    if (m_sceneWait) {
      const auto& scenes = m_rt.Scenes();
      // The name alone is not enough: a pending load may be about to replace the scene that is
      // active now.
      if (scenes.ActiveSceneName() == m_sceneWait->arg && !scenes.Pending()) {
        m_sceneWait = nullptr;
        continue;
      }
      // Tested after the scene itself, so a scene that arrives during the last allowed frame still
      // passes.
      if (m_sceneFramesLeft <= 0) {
        std::string found = "found " + Quote(scenes.ActiveSceneName());
        if (scenes.Pending()) found += " with a load of " + Quote(*scenes.Pending()) + " pending";
        Fail(*m_sceneWait, "expect-scene: expected scene " + Quote(m_sceneWait->arg) + ", " + found + " after " +
                               std::to_string(kExpectSceneFrames) + " frames");
        m_sceneWait = nullptr;
        return Status::Failed;
      }
      --m_sceneFramesLeft;
      m_driver.Step();
      return Status::Frame;
    }
    if (m_quit || m_next >= m_script.commands.size()) return Status::Finished;
    // expect-scene keeps a pointer to its command across frames, so the command list must not
    // change while the script runs.
    const ScriptCommand& c = m_script.commands[m_next];
    // Advanced before the command is executed, so CutOff searches only those not yet started.
    ++m_next;
    if (!Execute(c)) return Status::Failed;
  }
}

// True means failure, with the text in Error(). The first expectation not reached is the one
// reported; leftover commands of other kinds, such as taps and waits, are no reason to fail.
bool ScriptRunner::CutOff(const std::string& why) {
  if (!m_error.empty()) return true;
  // After quit the remaining commands are skipped on purpose, so their expectations do not count.
  if (m_quit) return false;
  const std::string within = " not reached " + why;
  if (m_sceneWait) {
    Fail(*m_sceneWait, "expect-scene " + Quote(m_sceneWait->arg) + within + " (the scene is " +
                           Quote(m_rt.Scenes().ActiveSceneName()) + ")");
    return true;
  }
  for (size_t i = m_next; i < m_script.commands.size(); ++i)
    if (m_script.commands[i].IsExpectation()) {
      Fail(m_script.commands[i], std::string(InfoOf(m_script.commands[i].op).name) + within);
      return true;
    }
  return false;
}

// Returns false so that a caller can record the message and leave in one statement. The script
// line is put in front here, so messages are passed without it.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
  m_error = "script line " + std::to_string(c.line) + ": " + message;
  return false;
}

// Null means the failure is already recorded and the caller only has to return false. The lookup
// happens when the command is executed, so it can find nodes that appeared during the run.
platform::Node* ScriptRunner::Resolve(const ScriptCommand& c, const std::string& path) {
  platform::Node* n = m_rt.Find(path);
  if (!n) Fail(c, std::string(InfoOf(c.op).name) + ": node " + Quote(path) + " not found in the scene or the persistent tree");
  return n;
}

// When the backend does not draw, a warning is logged and the script goes on, so the same script
// works on both kinds of backend.
bool ScriptRunner::TakeScreenshot(const ScriptCommand& c) {
  std::string error;
  switch (WriteScreenshot(m_rt, c.arg, error)) {
    case ShotResult::Written:
      m_rt.GetLog().Info("screenshot written to " + c.arg);
      return true;
    case ShotResult::NoDrawing:
      m_rt.GetLog().Warning("script line " + std::to_string(c.line) + ": screenshot " + c.arg +
                            " skipped, this backend does not draw");
      return true;
    case ShotResult::Failed:
      break;
  }
  return Fail(c, "screenshot: " + error);
}

// Returns false only after Fail has set m_error. Commands that take time merely start here: they
// set a counter or hand a gesture to the driver, and BeforeFrame lets the frames pass.
bool ScriptRunner::Execute(const ScriptCommand& c) {
  using platform::InputDriver;
  switch (c.op) {
    case ScriptOp::Wait:
      m_waitFrames = c.frames;
      return true;
    case ScriptOp::Tap: {
      platform::Node* n = Resolve(c, c.path);
      if (!n) return false;
      // The point is worked out once, now; if the node moves during the gesture, the pointer does
      // not follow it.
      m_driver.Tap(InputDriver::PointOf(*n));
      return true;
    }
    case ScriptOp::Press: {
      platform::Node* n = Resolve(c, c.path);
      if (!n) return false;
      m_driver.Press(InputDriver::PointOf(*n), static_cast<int>(c.frames));
      return true;
    }
    case ScriptOp::Drag: {
      platform::Node* from = Resolve(c, c.path);
      if (!from) return false;
      // Both ends are resolved before the driver is called, so a missing target leaves no
      // half-played drag.
      platform::Node* to = Resolve(c, c.path2);
      if (!to) return false;
      m_driver.Drag(InputDriver::PointOf(*from), InputDriver::PointOf(*to), c.steps);
      return true;
    }
    case ScriptOp::DragBy: {
      platform::Node* from = Resolve(c, c.path);
      if (!from) return false;
      const platform::Vec2 start = InputDriver::PointOf(*from);
      m_driver.Drag(start, start + platform::Vec2{c.dx, c.dy}, c.steps);
      return true;
    }
    case ScriptOp::Key:
      // Down and up are both queued for the next frame: the key counts as gone down during it.
      m_rt.GetInput().KeyDown(c.arg);
      m_rt.GetInput().KeyUp(c.arg);
      // Lets one frame see the key before the next command is executed.
      m_waitFrames = 1;
      return true;
    case ScriptOp::ExpectScene: {
      const auto& scenes = m_rt.Scenes();
      // Passes at once when the scene is already there. Otherwise BeforeFrame takes over the
      // check, and true only means that it has not failed yet.
      if (scenes.ActiveSceneName() == c.arg && !scenes.Pending()) return true;
      m_sceneWait = &c;
      m_sceneFramesLeft = kExpectSceneFrames;
      return true;
    }
    case ScriptOp::ExpectLog: {
      // Checked once, with no waiting as in expect-scene; for a line that comes later the script
      // needs a wait first.
      if (m_rt.GetLog().Contains(c.arg)) return true;
      const auto& lines = m_rt.GetLog().Lines();
      std::string found = lines.empty() ? "the log is empty"
                                        : std::to_string(lines.size()) + " lines, the last is " + Quote(lines.back().text);
      return Fail(c, "expect-log: expected a log line containing " + Quote(c.arg) + ", found " + found);
    }
    case ScriptOp::ExpectActive: {
      platform::Node* n = Resolve(c, c.path);
      if (!n) return false;
      const bool active = n->ActiveInHierarchy();
      if (active == c.flag) return true;
      return Fail(c, "expect-active: expected " + Quote(c.path) + " active in hierarchy = " + (c.flag ? "1" : "0") +
                         ", found " + (active ? "1" : "0"));
    }
    case ScriptOp::ExpectText: {
      platform::Node* n = Resolve(c, c.path);
      if (!n) return false;
      const auto* label = n->GetComponent<platform::TextLabel>();
      if (!label) return Fail(c, "expect-text: node " + Quote(c.path) + " has no TextLabel");
      // The whole text has to match exactly; a part of it is not enough.
      if (label->Text() == c.arg) return true;
      return Fail(c, "expect-text: expected " + Quote(c.path) + " to show " + Quote(c.arg) + ", found " +
                         Quote(label->Text()));
    }
    case ScriptOp::ExpectFile:
      if (m_rt.Files().Exists(c.arg)) return true;
      return Fail(c, "expect-file: expected file " + Quote(c.arg) + " in the data folder " + Quote(m_rt.Files().Root()) +
                         ", found none");
    case ScriptOp::ExpectPos: {
      platform::Node* n = Resolve(c, c.path);
      if (!n) return false;
      const platform::Vec2 p = n->AnchoredPosition();
      // The tolerance holds for each axis on its own and includes its edges: 100 with a tolerance
      // of 0.5 accepts 99.5 to 100.5.
      if (std::fabs(p.x - c.dx) <= c.tolerance && std::fabs(p.y - c.dy) <= c.tolerance) return true;
      return Fail(c, "expect-pos: expected " + Quote(c.path) + " at (" + Number(c.dx) + ", " + Number(c.dy) +
                         ") within " + Number(c.tolerance) + ", found (" + Number(p.x) + ", " + Number(p.y) + ")");
    }
    case ScriptOp::ExpectBehind: {
      platform::Node* back = Resolve(c, c.path);
      // Looked up only if the first node was found, so that a second failure cannot overwrite the
      // first message.
      platform::Node* front = back ? Resolve(c, c.path2) : nullptr;
      if (!back || !front) return false;
      // Sibling indexes say something about order only under one parent.
      if (back->Parent() != front->Parent())
        return Fail(c, "expect-behind: " + Quote(c.path) + " and " + Quote(c.path2) + " have different parents");
      // The lower index counts as behind: 2 against 5 passes, and a node compared with itself
      // fails.
      if (back->SiblingIndex() < front->SiblingIndex()) return true;
      return Fail(c, "expect-behind: expected " + Quote(c.path) + " drawn behind " + Quote(c.path2) +
                         ", found sibling " + std::to_string(back->SiblingIndex()) + " over " +
                         std::to_string(front->SiblingIndex()));
    }
    case ScriptOp::Screenshot:
      return TakeScreenshot(c);
    case ScriptOp::Quit:
      // Only sets the flag; BeforeFrame reports Finished once no wait or gesture is left.
      m_quit = true;
      return true;
  }
  return true;
}

}  // namespace app
