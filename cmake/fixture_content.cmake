# Assembles the content folder of the tests: the game's content with the free-play fixture scenes of
# tests/fixtures/scenes beside its own scenes, listed after the game's in build.json. Everything is a
# symbolic link into the source tree, so edits to either side are seen without a rebuild.
#   cmake -DCONTENT=<repo>/content -DFIXTURES=<repo>/tests/fixtures/scenes -DOUT=<dir> -P fixture_content.cmake
foreach(var CONTENT FIXTURES OUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "fixture_content.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/scenes")
file(GLOB entries RELATIVE "${CONTENT}" "${CONTENT}/*")
foreach(entry ${entries})
  if(NOT entry STREQUAL "scenes" AND NOT entry STREQUAL "build.json")
    file(CREATE_LINK "${CONTENT}/${entry}" "${OUT}/${entry}" SYMBOLIC)
  endif()
endforeach()

file(GLOB game_scenes "${CONTENT}/scenes/*.json")
file(GLOB fixture_scenes "${FIXTURES}/*.json")
foreach(scene ${game_scenes} ${fixture_scenes})
  get_filename_component(name "${scene}" NAME)
  if(EXISTS "${OUT}/scenes/${name}")
    message(FATAL_ERROR "fixture scene ${name} has the name of a scene of the game")
  endif()
  file(CREATE_LINK "${scene}" "${OUT}/scenes/${name}" SYMBOLIC)
endforeach()

file(READ "${CONTENT}/build.json" list)
string(JSON count LENGTH "${list}" scenes)
foreach(scene ${fixture_scenes})
  get_filename_component(name "${scene}" NAME_WE)
  string(JSON list SET "${list}" scenes ${count} "\"${name}\"")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUT}/build.json" "${list}\n")
