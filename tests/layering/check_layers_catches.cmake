# The layer check itself: each case writes one small source tree holding one offending line
# and runs the check on it, which must refuse it (a clean tree must pass). Without this, a
# mistyped pattern would let every include through and the check would stay green.
cmake_policy(SET CMP0007 NEW)
set(work ${OUT}/layering_cases)
set(cases
  "clean|src/game/menus/a.cpp|#include \"engine/sprite.h\"|0"
  "game includes SDL|src/game/menus/a.cpp|#include <SDL.h>|1"
  "game header includes SDL_ttf|src/game/match/a.h|#include <SDL_ttf.h>|1"
  "game includes SDL2/SDL.h|src/game/a.cpp|  #  include \"SDL2/SDL.h\"|1"
  "game includes the engine's private folder|src/game/a.cpp|#include \"engine_internal/image.h\"|1"
  "host includes the engine's private folder|src/host/a.cpp|#include \"engine_internal/font.h\"|1"
  "runner includes the engine's private folder|desktop/a.cpp|#include \"engine_internal/render_device.h\"|1"
  "public engine header includes SDL|src/engine/a.h|#include <SDL.h>|1"
  "public engine header names an SDL type|src/engine/a.h|struct SDL_Surface* surface()|1"
  "public engine header names a font type|src/engine/a.h|TTF_Font* font()|1"
  "public engine header names a mixer type|src/engine/a.h|struct _Mix_Music* m_music|1"
  "public engine header mentions SDL_Surface in a comment|src/engine/a.h|int w = 0 // as SDL_Surface::w|0"
  "engine source may include SDL|src/engine/a.cpp|#include <SDL.h>|0"
  "engine includes the game|src/engine/a.cpp|#include \"game/match/match_codes.h\"|1"
  "host includes the game|src/host/a.cpp|#include \"game/manager/game_manager.h\"|1"
  "host may include SDL|src/host/a.cpp|#include <SDL.h>|0"
)
set(failures "")
set(i 0)
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 line)
  list(GET parts 3 refused)
  math(EXPR i "${i} + 1")
  set(root ${work}/${i})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(got 0)
  else()
    set(got 1)
  endif()
  if(NOT got EQUAL refused)
    string(APPEND failures "  ${name}: ${file}: '${line}' (refused expected ${refused}, got ${got})\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the layer check judged these wrongly:\n${failures}")
endif()
