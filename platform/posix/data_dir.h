// Where the game keeps its saves when the command line names no folder.
#pragma once

#include <string>

namespace platform::posix {

// $XDG_DATA_HOME/<appId>, or ~/.local/share/<appId> when that is unset.
std::string DefaultDataDir(const std::string& appId);

}  // namespace platform::posix
