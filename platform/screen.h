// The screen size the game lays out for.
#pragma once

namespace platform {

struct Screen {
  int width = 1280;
  int height = 720;
};

}  // namespace platform
