# The layer of a file of the source tree, from its path relative to the source folder (design.md "Layers"):
# app, platform, posix, headless, sdl, web (the backends under platform/), or game for every other top-level
# folder with code. Empty for what is not layered code: tests, bench, fuzz, tools, content, build output,
# scripts, cmake, the page files in web/ and hidden folders. Used by the layer check and the header check.
set(SMK_UNLAYERED_FOLDERS tests bench fuzz tools content build scripts cmake web)

function(smk_layer_of rel out)
  if(rel MATCHES "^app/")
    set(${out} app PARENT_SCOPE)
  elseif(rel MATCHES "^platform/(posix|headless|sdl|web)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(rel MATCHES "^platform/")
    set(${out} platform PARENT_SCOPE)
  elseif(rel MATCHES "^([^/]+)/")
    list(FIND SMK_UNLAYERED_FOLDERS "${CMAKE_MATCH_1}" skipped)
    if(skipped EQUAL -1 AND NOT CMAKE_MATCH_1 MATCHES "^\\.")
      set(${out} game PARENT_SCOPE)
    else()
      set(${out} "" PARENT_SCOPE)
    endif()
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
