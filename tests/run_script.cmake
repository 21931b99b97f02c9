# Runs one scripted headless session: cmake -DEXE=... -DSCRIPT=... -DCONTENT=... -DWORK=... -P run_script.cmake
#
# Directives in comment lines of the script:
#   # args: --scene FreePlay       more options for the run the line belongs to
#   # next run                     ends a run; the lines after it are played by a new run over the same data folder
#   # expect-data: FILE TEXT       after its run, the data folder's FILE must contain TEXT (no brackets or semicolons)
#   # first-start                  the run starts without any data: the privacy panel shows. Without it, the data
#                                  folder starts with the privacy policy accepted, so the panel does not cover the game.
# Each run sees the script with the other runs' lines blanked, so line numbers in messages stay the file's.
foreach(var EXE SCRIPT CONTENT WORK)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_script.cmake needs -D${var}=...")
  endif()
endforeach()

# A fresh folder of its own next to WORK, so that two runs of the suite at once never share one; it is
# kept only when the run fails.
get_filename_component(work_parent "${WORK}" DIRECTORY)
file(MAKE_DIRECTORY "${work_parent}")
execute_process(COMMAND mktemp -d "${WORK}.XXXXXX" OUTPUT_VARIABLE WORK OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made STREQUAL "0" OR WORK STREQUAL "")
  message(FATAL_ERROR "run_script.cmake cannot make a work folder next to ${WORK}")
endif()
file(READ "${SCRIPT}" raw_script)
if(NOT raw_script MATCHES "(^|\n)#[ \t]*first-start[ \t]*(\n|$)")
  file(WRITE "${WORK}/data/privacypolicy.txt" "{\"m_firstStart\":false}")
endif()

file(READ "${SCRIPT}" text)
# Brackets and semicolons would split or join CMake list items: keep them out of the way while splitting.
string(REPLACE "[" "<smk-lb>" text "${text}")
string(REPLACE "]" "<smk-rb>" text "${text}")
string(REPLACE ";" "<smk-sc>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(run 1)
set(runs 1)
foreach(line IN LISTS lines)
  if(line MATCHES "^#[ \t]*next run[ \t]*$")
    math(EXPR runs "${runs} + 1")
  endif()
endforeach()

set(all_output "")
set(failed "")
foreach(run RANGE 1 ${runs})
  set(current 1)
  set(body "")
  set(args "")
  set(expects "")
  foreach(line IN LISTS lines)
    string(REPLACE "<smk-lb>" "[" raw "${line}")
    string(REPLACE "<smk-rb>" "]" raw "${raw}")
    string(REPLACE "<smk-sc>" ";" raw "${raw}")
    if(line MATCHES "^#[ \t]*next run[ \t]*$")
      math(EXPR current "${current} + 1")
      string(APPEND body "\n")
    elseif(NOT current EQUAL run)
      string(APPEND body "\n")
    else()
      string(APPEND body "${raw}\n")
      if(line MATCHES "^#[ \t]*args:[ \t]*(.*)$")
        separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
        list(APPEND args ${more})
      elseif(line MATCHES "^#[ \t]*expect-data:[ \t]*([^ \t]+)[ \t]+(.+)$")
        list(APPEND expects "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
      endif()
    endif()
  endforeach()

  set(part "${WORK}/run-${run}.txt")
  file(WRITE "${part}" "${body}")
  execute_process(
    COMMAND "${EXE}" --headless --content "${CONTENT}" --data-dir "${WORK}/data" --seed 7 --script "${part}" ${args}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 600)
  list(JOIN args " " shown)
  string(APPEND all_output "--- run ${run}: ${shown}\n${output}")
  if(NOT result STREQUAL "0")
    set(failed "run ${run} exited with ${result}")
    break()
  endif()

  foreach(expect IN LISTS expects)
    string(FIND "${expect}" "|" bar)
    string(SUBSTRING "${expect}" 0 ${bar} name)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${expect}" ${from} -1 wanted)
    string(REPLACE "<smk-lb>" "[" wanted "${wanted}")
    string(REPLACE "<smk-rb>" "]" wanted "${wanted}")
    string(REPLACE "<smk-sc>" ";" wanted "${wanted}")
    set(data "${WORK}/data/${name}")
    if(NOT EXISTS "${data}")
      set(failed "run ${run}: expect-data: no file ${name} in the data folder")
      break()
    endif()
    file(READ "${data}" content)
    string(FIND "${content}" "${wanted}" at)
    if(at EQUAL -1)
      set(failed "run ${run}: expect-data: ${name} does not contain ${wanted}; it holds ${content}")
      break()
    endif()
  endforeach()
  if(failed)
    break()
  endif()
endforeach()

file(WRITE "${WORK}/output.txt" "${all_output}")
if(failed)
  # Printed as it is: a fatal message would rewrap the game's lines.
  message(NOTICE "${all_output}")
  message(FATAL_ERROR "scripted run ${SCRIPT} failed (${failed}); output above, also in ${WORK}/output.txt")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "scripted run ${SCRIPT} passed")
