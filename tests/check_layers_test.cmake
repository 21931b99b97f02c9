# Runs the layer check on a small tree with known crossings: every one is reported, the allowed ones are not.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECKER} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that crosses the layers:\n${all}")
endif()
set(expected
  "ads/climbs_to_backend.h: the game layer may not include \"../platform/sdl/web.h\" (sdl)"
  "kernel/uses_backend.h: the game layer may not include \"platform/sdl/web.h\" (sdl)"
  "kernel/uses_backend.h: the game layer may not include <SDL.h>, a backend header"
  "kernel/uses_backend.h: game code reaches files through the engine layer, not <filesystem>"
  "platform/uses_game.h: the platform layer may not include \"kernel/uses_backend.h\" (game)")
foreach(line IN LISTS expected)
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing report: ${line}\n--- output ---\n${all}")
  endif()
endforeach()
foreach(clean "app/" "platform/sdl/" "platform/posix/" "platform/log.h")
  string(FIND "${all}" "\n${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "allowed include reported under ${clean}\n--- output ---\n${all}")
  endif()
endforeach()
