# cmake -DDIR=<folder> [-DREACH=<game folder>,...] [-DTOPS=<top folder>,...] [-DLABEL=<name>]
#       [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Fails, naming each file and line, when a source of DIR includes a game folder outside REACH
# (`#include "game/menu/..."` from a folder whose library does not depend on the menu's), or a
# top folder of the project outside TOPS (`#include "platform/..."` from the engine). Writes
# STAMP when every include is allowed. The build runs it before each library it checks.
cmake_minimum_required(VERSION 3.25)
if(NOT DIR OR (NOT DEFINED REACH AND NOT DEFINED TOPS))
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> [-DREACH=<game folders>] [-DTOPS=<top folders>] [-DSTAMP=<file>] -P CheckLayers.cmake")
endif()
string(REPLACE "," ";" reach "${REACH}")
string(REPLACE "," ";" tops "${TOPS}")
# The project's own top folders: an include naming one of them is the project's, not a library's.
set(project_tops app bench desktop engine fuzz game platform protocol tests tools)
get_filename_component(layer ${DIR} NAME)
if(LABEL)
  set(layer ${LABEL})
endif()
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
    if(DEFINED TOPS AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z0-9_]+)/")
      set(top ${CMAKE_MATCH_1})
      if(top IN_LIST project_tops AND NOT top IN_LIST tops)
        string(APPEND faults "${path}:${number}: includes ${top}/, which ${layer}/ may not reach (it reaches ${TOPS})\n")
      endif()
    endif()
    if(DEFINED REACH AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]game/([A-Za-z0-9_]+)/")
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
  message(FATAL_ERROR "${layer} includes folders above or beside it; see the lines above")
endif()
if(STAMP)
  file(WRITE ${STAMP} "")
endif()
