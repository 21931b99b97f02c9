# Fails when a source file includes a header of a layer it may not use (see design.md "Layers"):
#   platform (the engine layer)  -> platform
#   platform/posix               -> platform, posix
#   platform/headless            -> platform, posix, headless
#   platform/sdl                 -> platform, posix, headless, sdl
#   platform/web                 -> platform, posix, headless, sdl, web (it is built on the desktop drawing)
#   game folders (every other top-level folder with code) -> platform, game
#   app                          -> everything
# SDL and curl headers belong to the sdl and web backends only; game folders do not use <filesystem>.
# tests/, bench/, fuzz/ and tools/ are not checked.
# usage: cmake -DROOT=<source folder> [-DSTAMP=<file to touch when clean>] -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source folder>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(ALLOWED_platform platform)
set(ALLOWED_posix platform posix)
set(ALLOWED_headless platform posix headless)
set(ALLOWED_sdl platform posix headless sdl)
set(ALLOWED_web platform posix headless sdl web)
set(ALLOWED_game platform game)
set(ALLOWED_app platform posix headless sdl web game app)

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(problems "")
foreach(rel IN LISTS sources)
  smk_layer_of("${rel}" layer)
  if(NOT layer)
    continue()
  endif()
  get_filename_component(dir "${rel}" DIRECTORY)
  file(STRINGS "${ROOT}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      # A name next to the including file, else a path from the source folder.
      if(EXISTS "${ROOT}/${dir}/${target}")
        file(RELATIVE_PATH resolved "${ROOT}" "${ROOT}/${dir}/${target}")
      elseif(EXISTS "${ROOT}/${target}")
        set(resolved "${target}")
      else()
        continue()
      endif()
      smk_layer_of("${resolved}" used)
      if(NOT used)
        string(APPEND problems "${rel}: includes \"${target}\", which is outside the layered code\n")
        continue()
      endif()
      list(FIND ALLOWED_${layer} "${used}" ok)
      if(ok EQUAL -1)
        string(APPEND problems "${rel}: the ${layer} layer may not include \"${target}\" (${used})\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "^(SDL|SDL2/|curl/)" AND NOT layer MATCHES "^(sdl|web)$")
        string(APPEND problems "${rel}: the ${layer} layer may not include <${target}>, a backend header\n")
      elseif(target STREQUAL "filesystem" AND layer STREQUAL "game")
        string(APPEND problems "${rel}: game code reaches files through the engine layer, not <filesystem>\n")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message("${problems}")
  message(FATAL_ERROR "check_layers: includes that cross the layers (see design.md \"Layers\")")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
