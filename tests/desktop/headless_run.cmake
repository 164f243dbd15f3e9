# Runs the game headless for a few frames with screenshots and checks what it leaves:
# a clean exit, the PNGs at the expected frames and the store in the data directory.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${EXE} --headless --frames 65 --frame-size 320x480 --screenshots ${OUT}/shots
          --data-dir ${OUT}/data --seed 7
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tavrin-cricket exited with ${rc}\n${out}\n${err}")
endif()
foreach(f frame_000060.png frame_000065.png)
  if(NOT EXISTS ${OUT}/shots/${f})
    message(FATAL_ERROR "missing screenshot ${f}")
  endif()
endforeach()
if(NOT EXISTS ${OUT}/data/UserDefault.sqlite)
  message(FATAL_ERROR "no store in the data directory")
endif()
execute_process(COMMAND ${EXE} --frames nope RESULT_VARIABLE rc2 OUTPUT_QUIET ERROR_VARIABLE err2)
if(NOT rc2 EQUAL 2 OR NOT err2 MATCHES "--frames wants")
  message(FATAL_ERROR "a bad option must fail with status 2 and say why; got ${rc2}: ${err2}")
endif()
execute_process(COMMAND ${EXE} --headless --frames 1 --data-dir ${OUT}/data --config ${OUT}/no-such.json
                RESULT_VARIABLE rc3 OUTPUT_QUIET ERROR_VARIABLE err3)
if(NOT rc3 EQUAL 2 OR NOT err3 MATCHES "no-such.json: cannot be read")
  message(FATAL_ERROR "a configuration file that cannot be read must fail with status 2 and say so; got ${rc3}: ${err3}")
endif()
# A data directory that cannot be made (a file stands in its way) stops the run with a reason.
file(WRITE ${OUT}/not-a-directory "")
execute_process(COMMAND ${EXE} --headless --frames 1 --data-dir ${OUT}/not-a-directory/data
                RESULT_VARIABLE rc4 OUTPUT_QUIET ERROR_VARIABLE err4)
if(rc4 EQUAL 0 OR NOT err4 MATCHES "data directory cannot be written")
  message(FATAL_ERROR "an unwritable data directory must fail and say so; got ${rc4}: ${err4}")
endif()
