# Shared helpers: every module is a static library made from the sources of its folder, so a
# module's files can be added without touching the build.

add_library(seekscape_options INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(seekscape_options INTERFACE -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor
    # g++ 12 reports overflows in std::vector growth that cannot happen (its known false positive).
    -Wno-stringop-overflow)
else()
  target_compile_options(seekscape_options INTERFACE -Wall -Wextra -Wnon-virtual-dtor)
endif()
if(SEEKSCAPE_WERROR)
  target_compile_options(seekscape_options INTERFACE -Werror)
endif()
if(SEEKSCAPE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SEEKSCAPE_FUZZ needs clang (CXX=clang++-14); fuzz/run.sh sets it up")
  endif()
  # Everything the harnesses reach is instrumented for coverage and checked by the sanitizers.
  # clang 14 cannot emit its function-type check for coroutine frames: that one check is left out.
  target_compile_options(seekscape_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(seekscape_options INTERFACE -fsanitize=address,undefined)
elseif(SEEKSCAPE_SANITIZE)
  target_compile_options(seekscape_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(seekscape_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(seekscape_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(seekscape_options INTERFACE
  SEEKSCAPE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  SEEKSCAPE_CONTENT_DIR="${PROJECT_BINARY_DIR}/content")

# The project's top folders each library of a top folder may include, its own first: the engine
# knows nothing of the platforms, the desktop stand-ins or the game; the platforms build on the
# engine, the stand-ins on both, the game on the engine alone. Folders without a line here (the
# host, tests, benchmarks, tools) may include anything.
set(SEEKSCAPE_TOPS_engine engine)
set(SEEKSCAPE_TOPS_protocol protocol)
set(SEEKSCAPE_TOPS_platform platform engine protocol)
set(SEEKSCAPE_TOPS_desktop desktop platform engine protocol)
set(SEEKSCAPE_TOPS_game game engine protocol)

# seekscape_module(NAME DIR [DEPS ...]): a static library of DIR/*.cpp. Before it compiles, a
# check reads its includes and fails the build, naming the file and line, on one of a top folder
# its own may not reach (above).
function(seekscape_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC seekscape_options ${M_DEPS})
  else()
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE seekscape_options ${M_DEPS})
  endif()

  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "/.*" "" top "${relative}")
  if(DEFINED SEEKSCAPE_TOPS_${top})
    string(REPLACE ";" "," tops "${SEEKSCAPE_TOPS_${top}}")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.tops)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DTOPS=${tops} -DLABEL=${relative} -DSTAMP=${stamp}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
      COMMENT "Checking the includes of ${relative}"
      VERBATIM)
    add_custom_target(${name}_tops ALL DEPENDS ${stamp})
    if(sources)
      add_dependencies(${name} ${name}_tops)
    endif()
  endif()
endfunction()

# seekscape_tests(NAME DIR [DEPS ...]): one GoogleTest program of DIR/*.cpp, registered with ctest.
function(seekscape_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE seekscape_options ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SEEKSCAPE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()

# seekscape_game_library(FOLDER [DEPS LIBRARY ...]): the game folder game/FOLDER as the static
# library game_FOLDER. A game library may include, of the game, only its own folder and the folders
# of the game libraries it depends on, directly or through them: the layers' order is the order of
# these calls and their DEPS, and nothing else. A check before the library compiles reads every
# `#include "game/..."` of the folder and fails the build, naming the file and line, on an include
# of a folder the DEPS do not reach.
function(seekscape_game_library folder)
  cmake_parse_arguments(G "" "" "DEPS" ${ARGN})
  set(name game_${folder})
  set(dir ${PROJECT_SOURCE_DIR}/game/${folder})
  seekscape_module(${name} ${dir} DEPS ${G_DEPS})

  # The game folders this one may reach: its own and those of every game library below it.
  set(reach ${folder})
  foreach(dep IN LISTS G_DEPS)
    get_property(below GLOBAL PROPERTY SEEKSCAPE_GAME_REACH_${dep} SET)
    if(below)
      get_property(below GLOBAL PROPERTY SEEKSCAPE_GAME_REACH_${dep})
      list(APPEND reach ${below})
    elseif(dep MATCHES "^game_")
      message(FATAL_ERROR "${name}: the game library ${dep} must be declared before the libraries above it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY SEEKSCAPE_GAME_REACH_${name} ${reach})

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.layers)
  string(REPLACE ";" "," reach_arg "${reach}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DREACH=${reach_arg} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of game/${folder}"
    VERBATIM)
  add_custom_target(${name}_layers DEPENDS ${stamp})
  add_dependencies(${name} ${name}_layers)
endfunction()
