# The browser build: the wasm libraries of scripts/web-deps.sh, the web backend and the page.
set(SMK_WEB_PREFIX "$ENV{SMK_WEB_PREFIX}" CACHE PATH "Prefix of the SDL libraries built for wasm")
if(NOT SMK_WEB_PREFIX)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(SMK_WEB_PREFIX "$ENV{XDG_CACHE_HOME}/supermarket-web/prefix" CACHE PATH "" FORCE)
  else()
    set(SMK_WEB_PREFIX "$ENV{HOME}/.cache/supermarket-web/prefix" CACHE PATH "" FORCE)
  endif()
endif()
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype)
  if(NOT EXISTS ${SMK_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "lib${lib}.a is missing in ${SMK_WEB_PREFIX}/lib: run scripts/web-deps.sh first")
  endif()
endforeach()

# Debian's emscripten only has the experimental coroutine header; exceptions are off by default and are
# turned on as wasm exceptions (smaller and without a JS trampoline around every call that may throw).
# Coroutine resumption needs wasm tail calls with this compiler.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${SMK_WEB_PREFIX}/include)

function(smk_web_backend)
  add_library(smk_web_sdl INTERFACE)
  target_include_directories(smk_web_sdl INTERFACE ${SMK_WEB_PREFIX}/include/SDL2 ${SMK_WEB_PREFIX}/include)
  target_link_libraries(smk_web_sdl INTERFACE
    ${SMK_WEB_PREFIX}/lib/libSDL2_mixer.a ${SMK_WEB_PREFIX}/lib/libSDL2_ttf.a ${SMK_WEB_PREFIX}/lib/libSDL2_image.a
    ${SMK_WEB_PREFIX}/lib/libfreetype.a ${SMK_WEB_PREFIX}/lib/libSDL2.a)
  # The desktop drawing, sound and input; downloads (libcurl) and the desktop opener stay native.
  file(GLOB sdl_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
  list(FILTER sdl_sources EXCLUDE REGEX ".*/platform/sdl/(web|curl_library)\\.cpp$")
  add_library(smk_sdl STATIC ${sdl_sources})
  target_link_libraries(smk_sdl PUBLIC smk_platform smk_headless smk_web_sdl)
  target_compile_definitions(smk_sdl PUBLIC SMK_HAVE_SDL=1)
endfunction()

function(smk_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(web ${PROJECT_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 -sEXIT_RUNTIME=0 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    # The renderer's fonts, at the paths it opens on the desktop.
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
  foreach(file manifest.webmanifest sw.js icon.svg)
    if(EXISTS ${web}/${file})
      configure_file(${web}/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
    endif()
  endforeach()
endfunction()
