# Every header compiles on its own: a generated source per header includes it first and twice (so a missing
# include or a missing #pragma once fails the build, naming the header), compiled with the include paths and
# definitions of the library that builds the header's folder:
#   platform, platform/components -> smk_platform     platform/posix    -> smk_posix
#   platform/headless             -> smk_headless     platform/sdl      -> smk_sdl (when it is built)
#   platform/web                  -> smk_sdl of the browser build; it needs the wasm toolchain and
#                                    libraries, so native builds leave it out
#   game folders (every other top-level folder with code) -> smk_game
#   app                           -> smk_app          tests/support     -> smk_tests (its libraries and definitions)
# tests/ other than tests/support, bench/, fuzz/ and tools/ are not checked. The objects hold next to no code
# and no debug information, so the check costs little more than parsing, and the compiler cache keeps it.
# usage: include(cmake/header_check.cmake) after every library and the unit tests are defined.
option(SMK_HEADER_CHECK "Compile every header on its own as part of the build" OFF)
if(NOT SMK_HEADER_CHECK)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
set(SMK_HEADER_CHECK_DIR ${CMAKE_CURRENT_BINARY_DIR}/header-check)

# The layer of the header, or "tests" for the unit tests' support headers.
function(smk_header_group rel out)
  if(rel MATCHES "^tests/support/")
    set(${out} tests PARENT_SCOPE)
  else()
    smk_layer_of("${rel}" layer)
    set(${out} "${layer}" PARENT_SCOPE)
  endif()
endfunction()

set(SMK_HEADER_OWNER_platform smk_platform)
set(SMK_HEADER_OWNER_posix smk_posix)
set(SMK_HEADER_OWNER_headless smk_headless)
set(SMK_HEADER_OWNER_sdl smk_sdl)
set(SMK_HEADER_OWNER_web smk_sdl)
set(SMK_HEADER_OWNER_game smk_game)
set(SMK_HEADER_OWNER_app smk_app)
set(SMK_HEADER_OWNER_tests smk_tests)

file(GLOB_RECURSE SMK_CHECKED_HEADERS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
foreach(rel IN LISTS SMK_CHECKED_HEADERS)
  smk_header_group("${rel}" group)
  if(NOT group OR (group STREQUAL "web" AND NOT EMSCRIPTEN) OR NOT TARGET ${SMK_HEADER_OWNER_${group}})
    continue()
  endif()
  # Downloads (libcurl) and the desktop opener stay native: the browser build leaves their sources out too.
  if(EMSCRIPTEN AND rel MATCHES "^platform/sdl/(web|curl_library)\\.h$")
    continue()
  endif()
  set(source ${SMK_HEADER_CHECK_DIR}/${rel}.cpp)
  # Rewritten only when it changes, so a new configure does not check everything again.
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n")
  list(APPEND SMK_HEADER_CHECK_SOURCES_${group} ${source})
  list(APPEND SMK_HEADER_CHECK_SOURCES ${source})
endforeach()
# Sources of headers that were removed or renamed would only confuse a reader of the build folder.
file(GLOB_RECURSE stale_sources ${SMK_HEADER_CHECK_DIR}/*.cpp)
if(SMK_HEADER_CHECK_SOURCES)
  list(REMOVE_ITEM stale_sources ${SMK_HEADER_CHECK_SOURCES})
endif()
if(stale_sources)
  file(REMOVE ${stale_sources})
endif()

foreach(group platform posix headless sdl web game app tests)
  if(NOT SMK_HEADER_CHECK_SOURCES_${group})
    continue()
  endif()
  set(check smk_header_check_${group})
  set(owner ${SMK_HEADER_OWNER_${group}})
  add_library(${check} OBJECT ${SMK_HEADER_CHECK_SOURCES_${group}})
  target_compile_options(${check} PRIVATE -g0)
  get_target_property(owner_type ${owner} TYPE)
  if(owner_type STREQUAL "EXECUTABLE")
    # An executable passes nothing on to its users: take its own libraries and definitions.
    target_link_libraries(${check} PRIVATE $<TARGET_PROPERTY:${owner},LINK_LIBRARIES>)
    target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${owner},COMPILE_DEFINITIONS>)
  else()
    target_link_libraries(${check} PRIVATE ${owner})
  endif()
endforeach()
