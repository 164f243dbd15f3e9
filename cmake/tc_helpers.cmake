# tc_layer_include_dir(TARGET LAYER...): gives TARGET an include folder that holds only the named
# layers of src/ (a link per layer), so a header is reachable as "engine/node.h" only from the
# layers that may depend on it. The engine sees only itself; the host the engine and itself; the
# game all three. Including a higher layer's header from a lower one fails to compile.
function(tc_layer_include_dir target)
  set(dir ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${dir})
  foreach(layer ${ARGN})
    set(source ${PROJECT_SOURCE_DIR}/src/${layer})
    if(NOT IS_DIRECTORY ${source})
      set(source ${PROJECT_SOURCE_DIR}/${layer})  # the runners live beside src/
    endif()
    if(NOT EXISTS ${dir}/${layer})
      file(CREATE_LINK ${source} ${dir}/${layer} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# tc_engine_internal_include_dir(TARGET): lets TARGET (the engine itself, and its own tests and
# benchmarks) include the engine's private headers as "engine_internal/..." . The folder is not
# part of any layer's exported include folder, so the host, the game and the runners cannot
# reach those headers, nor the platform types they name.
function(tc_engine_internal_include_dir target)
  set(dir ${CMAKE_BINARY_DIR}/layers/private)
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/engine_internal)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/engine_internal ${dir}/engine_internal SYMBOLIC)
  endif()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# The platform libraries the engine is built on. Private to the engine; code that is platform
# itself (the runner's window tests, the engine's tests) links them by this name.
set(TC_SDL_LIBS SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)

# tc_glob_sources(VAR DIR [RECURSE]): the .cpp files of DIR, re-globbed at every build.
function(tc_glob_sources var dir)
  if(ARGN STREQUAL "RECURSE")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
  else()
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# tc_add_gtest(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# The shared test main sets the dummy SDL drivers and a private writable directory.
function(tc_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tc_test_main ${T_LIBS} GTest::gtest)
  target_compile_definitions(${name} PRIVATE TC_ASSET_DIR="${TC_ASSET_DIR}"
                                             TC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${TC_TEST_TIMEOUT})
endfunction()
