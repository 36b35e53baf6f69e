# cmake -DDIR=<game folder> -DREACH=<folder>,<folder>... [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Fails, naming each file and line, when a source of DIR includes a game folder outside REACH
# (`#include "game/menu/..."` from a folder whose library does not depend on the menu's). Writes
# STAMP when every include is allowed. seekscape_game_library runs it before each game library.
cmake_minimum_required(VERSION 3.25)
if(NOT DIR OR NOT DEFINED REACH)
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> -DREACH=<folders, comma-separated> [-DSTAMP=<file>] -P CheckLayers.cmake")
endif()
string(REPLACE "," ";" reach "${REACH}")
get_filename_component(layer ${DIR} NAME)
file(GLOB_RECURSE files ${DIR}/*.cpp ${DIR}/*.h)
list(SORT files)
set(faults "")
foreach(path IN LISTS files)
  # One list item per line: the characters a CMake list gives meaning to are blanked first (only
  # include lines matter here, and none of them holds one).
  file(READ ${path} content)
  string(REGEX REPLACE "[][;\\]" "_" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]game/([A-Za-z0-9_]+)/")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST reach)
        string(APPEND faults "${path}:${number}: includes game/${target}, which is not below game/${layer} (it reaches ${REACH})\n")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  # Plain lines, one per include, so that an editor can jump to each.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "game/${layer} includes game folders above or beside it; see the lines above")
endif()
if(STAMP)
  file(WRITE ${STAMP} "")
endif()
