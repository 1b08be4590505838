cmake_minimum_required(VERSION 3.25)
# The floors of ARCHITECTURE.md, read from the includes: a file includes only its own floor and
# the floors below it. Floors 3 to 6 build into one target (tervix_ui), so an include that climbs
# among them still compiles; this test is what holds them apart.
#   1 solver/   2 the widget-free libraries (WIDGET_FREE_SOURCES, in any folder)   3 platform/
#   4 core/   5 matrix/ conditions/ results/ charts/ optimisation/ files/ tutors/ addin/ calc/
#   6 shell/
# SOURCE: the source tree. WIDGET_FREE_SOURCES: the widget-free libraries' sources, absolute,
# separated by "|". An include is read as a path from the source tree, or, without a folder, as
# a file beside the including one; one that names no file of the tree (Qt, the standard library)
# is below every floor.
set(_floor_solver 1)
set(_floor_platform 3)
set(_floor_core 4)
foreach(_dir matrix conditions results charts optimisation files tutors addin calc)
  set(_floor_${_dir} 5)
endforeach()
set(_floor_shell 6)
set(_folders solver platform core matrix conditions results charts optimisation files tutors addin calc shell)

string(REPLACE "|" ";" _widget_free "${WIDGET_FREE_SOURCES}")

# The floor of a file of the tree (absolute path) in _floor.
macro(floor_of _file)
  file(RELATIVE_PATH _rel "${SOURCE}" "${_file}")
  string(REGEX REPLACE "/.*" "" _top "${_rel}")
  if("${_file}" IN_LIST _widget_free)
    set(_floor 2)
  else()
    set(_floor "${_floor_${_top}}")
  endif()
endmacro()

set(_climbs)
set(_read 0)
foreach(_dir IN LISTS _folders)
  file(GLOB _files "${SOURCE}/${_dir}/*.h" "${SOURCE}/${_dir}/*.cpp")
  foreach(_file IN LISTS _files)
    math(EXPR _read "${_read} + 1")
    floor_of("${_file}")
    set(_own ${_floor})
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" _name "${_line}")
      get_filename_component(_here "${_file}" DIRECTORY)
      if(EXISTS "${SOURCE}/${_name}" AND NOT IS_DIRECTORY "${SOURCE}/${_name}")
        set(_target "${SOURCE}/${_name}")
      elseif(NOT _name MATCHES "/" AND EXISTS "${_here}/${_name}")
        set(_target "${_here}/${_name}")
      else()
        continue()
      endif()
      get_filename_component(_target "${_target}" ABSOLUTE)
      floor_of("${_target}")
      if("${_floor}" STREQUAL "")
        file(RELATIVE_PATH _rel "${SOURCE}" "${_file}")
        list(APPEND _climbs "${_rel} includes ${_name}, which is on no floor")
      elseif(_floor GREATER _own)
        file(RELATIVE_PATH _rel "${SOURCE}" "${_file}")
        list(APPEND _climbs "${_rel} (floor ${_own}) includes ${_name} (floor ${_floor})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_read LESS 100)
  message(FATAL_ERROR "Only ${_read} files read under ${SOURCE}: the floors were not found")
endif()
if(_climbs)
  list(JOIN _climbs "\n  " _text)
  message(FATAL_ERROR "Includes that climb a floor (ARCHITECTURE.md, Floors):\n  ${_text}")
endif()
message(STATUS "${_read} files, every include on its own floor or below")
