# Runs one scripted headless session: cmake -DEXE=... -DSCRIPT=... -DCONTENT=... -DWORK=... -P run_script.cmake
foreach(var EXE SCRIPT CONTENT WORK)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_script.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(
  COMMAND "${EXE}" --headless --content "${CONTENT}" --data-dir "${WORK}/data" --seed 7 --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 600)

file(WRITE "${WORK}/output.txt" "${output}")
if(NOT result STREQUAL "0")
  # Printed as it is: a fatal message would rewrap the game's lines.
  message(NOTICE "${output}")
  message(FATAL_ERROR "scripted run ${SCRIPT} failed (exit ${result}); output above, also in ${WORK}/output.txt")
endif()
message(STATUS "scripted run ${SCRIPT} passed")
