# cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<this folder> -P CheckLayersTest.cmake
#
# The layer check on a fixture folder "play" whose files include the game state (allowed), the
# menu beside the play and the story above it (not allowed), behind comments and lines a CMake
# list would split.
cmake_minimum_required(VERSION 3.25)

# Runs the check with the given -D arguments; `expect_fail` is "fails" or "passes". What it
# printed is left in fails_out / passes_out for the expectations below.
function(run_check expect_fail)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  set(${expect_fail}_out "${all}" PARENT_SCOPE)
  if(expect_fail STREQUAL "fails" AND rc EQUAL 0)
    message(SEND_ERROR "with ${ARGN} the check passed:\n${all}")
  elseif(expect_fail STREQUAL "passes" AND NOT rc EQUAL 0)
    message(SEND_ERROR "with ${ARGN} the check failed:\n${all}")
  endif()
endfunction()
function(check reach expect_fail)
  run_check(${expect_fail} -DDIR=${FIXTURE}/play -DREACH=${reach})
  set(${expect_fail}_out "${${expect_fail}_out}" PARENT_SCOPE)
endfunction()

macro(expect text)
  string(FIND "${fails_out}" "${text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the check's output lacks \"${text}\":\n${fails_out}")
  endif()
endmacro()
macro(expect_not text)
  string(FIND "${fails_out}" "${text}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "the check's output names \"${text}\":\n${fails_out}")
  endif()
endmacro()

# The play reaching only the state: the menu and the story includes fail, each with its line.
check("play,state" fails)
expect("play/Borrower.cpp:9: includes game/menu")
expect("play/Borrower.h:3: includes game/story")
expect_not("game/state,")
expect_not("includes game/state")
expect_not("includes game/tutorial")
expect_not("includes game/play")

# Reaching the menu and the story too, the same files pass.
check("play,state,menu,story" passes)
# Reaching the menu only, the story's include still fails.
check("play,state,menu" fails)
expect("play/Borrower.h:3: includes game/story")
expect_not("includes game/menu")

# The top folders: an engine folder reaching only the engine fails on the platform's include and
# the game's, each with its line, and not on SDL's, a comment or a folder that is not ours.
function(check_tops tops expect_fail)
  run_check(${expect_fail} -DDIR=${FIXTURE}/engine -DTOPS=${tops} -DLABEL=engine/render)
  set(${expect_fail}_out "${${expect_fail}_out}" PARENT_SCOPE)
endfunction()
check_tops("engine" fails)
expect("engine/Drawer.cpp:6: includes platform/, which engine/render/ may not reach")
expect("engine/Drawer.cpp:9: includes game/")
expect_not("Drawer.cpp:2:")
expect_not("Drawer.cpp:4:")
expect_not("Drawer.cpp:7:")
expect_not("Drawer.cpp:8:")
check_tops("engine,platform" fails)
expect("engine/Drawer.cpp:9: includes game/")
expect_not("Drawer.cpp:6:")
check_tops("engine,platform,game" passes)
