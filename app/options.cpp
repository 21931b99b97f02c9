/*
 * Reads the command line into AppOptions and prints the help. One table, kOptions, says which
 * names exist and whether each takes a value; ParseOptions splits the arguments by it, and Apply
 * checks a value and stores it. Parsing stops at the first mistake, whose text becomes the
 * result's error, so the options count only while that is empty.
 */
#include "app/options.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace app {

namespace {

constexpr int kMaxScreenSide = 16384;

struct OptionInfo {
  const char* name;
  const char* value;  // null for flags
  const char* help;
};

// An option listed here also needs a branch in Apply: ParseOptions accepts any name in the table,
// and Apply passes over a non-empty value it has no branch for.
constexpr OptionInfo kOptions[] = {
    {"--headless", nullptr, "run without a window, with a fixed frame of 1/60 s"},
    {"--frames", "N", "stop after N frames (headless default without a script: 600)"},
    {"--data-dir", "DIR", "persistent data folder (default: the platform's data folder for the game)"},
    {"--content", "DIR", "content folder holding build.json, scenes/ and templates (default: ./content)"},
    {"--scene", "NAME", "start in this scene instead of the first one of the build list"},
    {"--seed", "N", "seed of the random source (default: 1)"},
    {"--script", "FILE", "play a scripted-input file (taps, drags, keys, expectations, screenshots)"},
    {"--screenshot", "FILE", "write a PNG picture of the last frame at the end (backends that draw)"},
    {"--size", "WxH", "screen size in pixels (default: 1280x720)"},
    {"--ads", "MODE", "simulated ad networks: \"none\" (default: no adverts) or \"test\" (labelled test adverts)"},
    {"--validate", nullptr, "check every scene and template of the content folder, then exit"},
    {"--help", nullptr, "show this list"},
};

const OptionInfo* FindOption(std::string_view name) {
  for (const auto& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// The whole text must be the number. from_chars takes no leading blank or plus sign, and a minus
// only for signed types; overflow fails too. So "-1" is refused for the unsigned seed and "10s"
// for a frame count.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSize(std::string_view text, int& w, int& h) {
  // "1280x720" splits into 1280 and 720. "1x2x3" fails, because the part after the first x, "2x3",
  // is not a number.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int pw = 0;
  int ph = 0;
  if (!ParseInteger(text.substr(0, x), pw) || !ParseInteger(text.substr(x + 1), ph)) return false;
  if (pw < 1 || ph < 1 || pw > kMaxScreenSide || ph > kMaxScreenSide) return false;
  // Stored only after both sides have passed, so a bad size changes neither field.
  w = pw;
  h = ph;
  return true;
}

// Stores one option's value; returns an error text or "".
std::string Apply(AppOptions& o, std::string_view name, const std::string& value) {
  const std::string quoted = "\"" + value + "\"";
  if (name == "--headless") {
    o.headless = true;
  } else if (name == "--validate") {
    o.validate = true;
  } else if (name == "--help") {
    o.help = true;
  } else if (name == "--frames") {
    int64_t n = 0;
    if (!ParseInteger(value, n) || n < 0) return "option --frames needs a whole number of frames >= 0, got " + quoted;
    o.frames = n;
  } else if (name == "--seed") {
    uint64_t n = 0;
    if (!ParseInteger(value, n)) return "option --seed needs a whole number >= 0, got " + quoted;
    o.seed = n;
  } else if (name == "--size") {
    if (!ParseSize(value, o.width, o.height))
      return "option --size needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxScreenSide) + " each), got " +
             quoted;
  } else if (name == "--ads") {
    if (value != "none" && value != "test") return "option --ads needs \"none\" or \"test\", got " + quoted;
    o.testAds = value == "test";
  } else {
    // Empty means "not given" in fields such as scene and script, so "--scene=" is an error
    // instead of a silent default.
    if (value.empty()) return "option " + std::string(name) + " needs a non-empty value";
    if (name == "--data-dir") o.dataDir = value;
    else if (name == "--content") o.contentDir = value;
    else if (name == "--scene") o.scene = value;
    else if (name == "--script") o.script = value;
    else if (name == "--screenshot") o.screenshot = value;
  }
  return "";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      r.error = "unexpected argument \"" + arg + "\" (options start with --; see --help)";
      return r;
    }
    // Only the first equals sign splits: "--scene=a=b" has the value "a=b". Without one, find
    // returns npos and the whole argument is the name.
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionInfo* info = FindOption(name);
    if (!info) {
      r.error = "unknown option " + name + " (see --help)";
      return r;
    }
    std::string value;
    if (info->value) {
      // The next argument serves as the value unless it starts with two dashes; such a value needs
      // the equals form. "--frames -5" therefore hands -5 to Apply, which rejects it.
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        value = args[++i];
      } else {
        r.error = "option " + name + " needs a value " + info->value;
        return r;
      }
    } else if (eq != std::string::npos) {
      // A flag cannot be switched off by value: "--headless=0" ends here.
      r.error = "option " + name + " takes no value";
      return r;
    }
    r.error = Apply(r.options, name, value);
    if (!r.error.empty()) return r;
  }
  return r;
}

std::string HelpText(const std::string& program) {
  std::ostringstream out;
  out << "usage: " << program << " [options]\n";
  for (const auto& o : kOptions) {
    std::string head = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    // Lines up the help texts: "  --seed N" has 10 characters and gets 12 blanks. A head of 22 or
    // more still gets one blank.
    if (head.size() < 22) head.resize(22, ' ');
    else head += ' ';
    out << head << o.help << "\n";
  }
  return out.str();
}

}  // namespace app
