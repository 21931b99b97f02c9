// Registration of the audio components by name.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterAudioComponents(platform::ComponentRegistry& registry);
