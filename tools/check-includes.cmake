# Fails when a source file includes what its layer must not see:
#  - the game (shell/, scenes/, puzzle/, audio/) sees the platform's
#    interfaces, its process and assets, and none of SDL, X11, Wayland or the
#    mixer (only main.cpp, which puts the game together, names the desktop
#    on SDL);
#  - gfx/ may have SDL read its BMP files;
#  - in platform/, each folder sees the interfaces, the folders below it and
#    its own; no include runs back up.
# Usage: cmake -DSOURCE_DIR=<tree> -P check-includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P check-includes.cmake")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

# What each part may include. A part of the platform is named by its folder
# ("platform" for the interfaces themselves, "platform/x11" and so on); the
# libraries' own headers are named in angle brackets, so that a folder and a
# library of one name ("wayland") are never taken for each other.
set(allow_platform platform)
set(allow_platform/process platform platform/process)
set(allow_platform/assets platform platform/process platform/assets <SDL>)
set(allow_platform/x11 platform platform/process platform/x11 <X11>)
set(allow_platform/wayland platform platform/process platform/wayland <wayland>)
set(allow_platform/session platform platform/process platform/x11 platform/session <X11>)
set(allow_platform/audio platform platform/process platform/assets platform/audio <SDL> <SDL_mixer>)
set(allow_platform/sdl platform platform/process platform/assets platform/x11 platform/wayland platform/session
    platform/audio platform/sdl <SDL> <X11> <wayland> <SDL_mixer>)
set(allow_game platform platform/process platform/assets)
set(allow_gfx platform platform/process platform/assets <SDL>)
set(allow_main platform platform/process platform/assets platform/x11 platform/session platform/sdl)

# The part a source file belongs to.
function(part_of file out)
  if(file MATCHES "^platform/([a-z0-9]+)/")
    set(${out} platform/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(file MATCHES "^platform/")
    set(${out} platform PARENT_SCOPE)
  elseif(file STREQUAL "shell/main.cpp")
    set(${out} main PARENT_SCOPE)
  elseif(file MATCHES "^gfx/")
    set(${out} gfx PARENT_SCOPE)
  else()
    set(${out} game PARENT_SCOPE)
  endif()
endfunction()

# What an included header belongs to; empty for anything not checked (the
# C++ library, GL, the game's own layers). `header` is as the tree names it:
# a quoted include that names a file beside the includer ("Window.h",
# "../sdl/SdlWindow.h") has been resolved to its path in the tree.
function(kind_of header out)
  set(kind "")
  if(header MATCHES "^platform/([a-z0-9]+)/")
    set(kind platform/${CMAKE_MATCH_1})
  elseif(header MATCHES "^platform/")
    set(kind platform)
  elseif(header MATCHES "^(SDL2/)?SDL_mixer")
    set(kind <SDL_mixer>)
  elseif(header MATCHES "^(SDL2/)?SDL")
    set(kind <SDL>)
  elseif(header MATCHES "^X11/" OR header MATCHES "^GL/glx")
    set(kind <X11>)
  elseif(header MATCHES "^wayland-" OR header MATCHES "-client-protocol\\.h$")
    set(kind <wayland>)
  endif()
  set(${out} "${kind}" PARENT_SCOPE)
endfunction()

# A quoted include as a path in the tree: one that names a file beside the
# including file is taken from there (as the compiler looks there first),
# any other as it stands.
function(resolve file line out)
  set(header "")
  if(line MATCHES "include[ \t]*\"([^\"]+)\"")
    get_filename_component(dir ${SOURCE_DIR}/${file} DIRECTORY)
    get_filename_component(beside ${dir}/${CMAKE_MATCH_1} ABSOLUTE)
    if(EXISTS ${beside})
      file(RELATIVE_PATH header ${SOURCE_DIR} ${beside})
    else()
      set(header ${CMAKE_MATCH_1})
    endif()
  elseif(line MATCHES "include[ \t]*<([^>]+)>")
    set(header ${CMAKE_MATCH_1})
  endif()
  set(${out} "${header}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/shell/*.h ${SOURCE_DIR}/shell/*.cpp
  ${SOURCE_DIR}/scenes/*.h ${SOURCE_DIR}/scenes/*.cpp
  ${SOURCE_DIR}/puzzle/*.h ${SOURCE_DIR}/puzzle/*.cpp
  ${SOURCE_DIR}/audio/*.h ${SOURCE_DIR}/audio/*.cpp
  ${SOURCE_DIR}/gfx/*.h ${SOURCE_DIR}/gfx/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
set(faults 0)
foreach(file IN LISTS files)
  part_of(${file} part)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    resolve(${file} "${line}" header)
    if(header STREQUAL "")
      continue()
    endif()
    kind_of(${header} kind)
    if(kind STREQUAL "" OR kind IN_LIST allow_${part})
      continue()
    endif()
    message("${file}: includes ${header}, which ${part} code must not see")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) across the layers (tools/check-includes.cmake says which may see which)")
endif()
