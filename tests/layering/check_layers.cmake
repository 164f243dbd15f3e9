# Fails when a layer includes a header of a layer above it: engine < host < game < desktop.
# Also keeps the engine free of the game's names and the host free of the game's store keys,
# and the engine's platform out of sight: the engine's private headers (engine_internal/) are
# included by the engine alone, the game includes no platform (SDL) header, and no public
# engine header includes or names a platform type.
set(bad "")
# Refuses the lines of the files under ROOT matching `globs` (a ;-list) that match `regex`.
function(refuse globs regex why)
  set(files "")
  foreach(g ${globs})
    file(GLOB_RECURSE found ${ROOT}/${g})
    list(APPEND files ${found})
  endforeach()
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "${regex}")
    foreach(l ${lines})
      file(RELATIVE_PATH rel ${ROOT} ${f})
      string(APPEND bad "  ${rel}: ${l}${why}\n")
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

# Includes of a header under one of the folders in `forbidden_regex` from the sources of `dir`.
function(check dir forbidden_regex)
  refuse("${dir}/*.h;${dir}/*.cpp" "^[ \t]*#[ \t]*include[ \t]+\"(${forbidden_regex})/" "")
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

# Includes of the platform's own headers (<SDL.h>, <SDL_ttf.h>, "SDL_mixer.h", <SDL2/SDL.h>).
function(check_no_platform_include globs)
  refuse("${globs}" "^[ \t]*#[ \t]*include[ \t]+[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]"
         " (platform header)")
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

# Platform type names in code (comments aside): SDL_Surface, TTF_Font, Mix_Chunk and the like.
function(check_no_platform_names glob)
  file(GLOB files ${ROOT}/${glob})
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "(SDL|TTF|Mix|IMG)_[A-Za-z]")
    foreach(l ${lines})
      string(REGEX REPLACE "//.*" "" code "${l}")
      if(code MATCHES "(^|[^A-Za-z0-9_])_?(SDL|TTF|Mix|IMG)_[A-Za-z]")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        string(APPEND bad "  ${rel}: ${l} (platform type in a public header)\n")
      endif()
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

check(src/engine "host|game|desktop")
check(src/engine_internal "host|game|desktop")
check(src/host "game|desktop|engine_internal")
check(src/game "desktop|engine_internal")
check(desktop "engine_internal")
check_no_platform_include("src/game/*.h;src/game/*.cpp")
check_no_platform_include("src/engine/*.h")
check_no_platform_names("src/engine/*.h")
if(bad)
  message(FATAL_ERROR "includes against the layers (engine < host < game < desktop; "
                      "engine_internal/ and the platform are the engine's own):\n${bad}")
endif()
