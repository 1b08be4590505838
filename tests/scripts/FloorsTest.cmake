cmake_minimum_required(VERSION 3.25)
# The floors of ARCHITECTURE.md, read from the includes: a file includes only its own floor and
# the floors below it. Floors 3 to 6 build into one target (tervix_ui), so an include that climbs
# among them still compiles; this test is what holds them apart.
#   1 solver/   2 the widget-free libraries (WIDGET_FREE_SOURCES, in any folder)   3 platform/
#   4 core/   5 matrix/ conditions/ results/ charts/ optimisation/ files/ tutors/ addin/ calc/
#   6 shell/
# SOURCE: the source tree. WIDGET_FREE_SOURCES: the widget-free libraries' sources, absolute,
# separated by "|". An include is found as the compiler finds it: a quoted one first beside the
# including file (a path that climbs with "../" or starts with "./" too), then, as an angled one,
# from the source tree. One that names no file (Qt, the standard library) is below every floor;
# one that names a file outside the floors' folders is on none.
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
    get_filename_component(_here "${_file}" DIRECTORY)
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1;\\2" _parts "${_line}")
      list(GET _parts 0 _quote)
      list(GET _parts 1 _name)
      if(_quote STREQUAL "\"" AND EXISTS "${_here}/${_name}" AND NOT IS_DIRECTORY "${_here}/${_name}")
        set(_target "${_here}/${_name}")
      elseif(EXISTS "${SOURCE}/${_name}" AND NOT IS_DIRECTORY "${SOURCE}/${_name}")
        set(_target "${SOURCE}/${_name}")
      else()
        continue()
      endif()
      cmake_path(NORMAL_PATH _target)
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
