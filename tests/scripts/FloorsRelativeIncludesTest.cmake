# The floors test (FLOORS_TEST) finds an include written relative to the including file, with
# "../" or "./", as the compiler does, and holds it to the floors: such an include compiles in
# the one target of floors 3 to 6 whatever floor it reaches. Here the floors test runs on a copy
# of the tree's sources in WORK, one include added to a file at a time: each one that climbs is
# refused by name, and the ones that stay on their floor or below pass.
file(REMOVE_RECURSE "${WORK}")
file(GLOB _folders LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(_folder IN LISTS _folders)
  if(IS_DIRECTORY "${SOURCE}/${_folder}" AND NOT _folder MATCHES "^(build|\\.)")
    file(GLOB _sources "${SOURCE}/${_folder}/*.h" "${SOURCE}/${_folder}/*.cpp")
    if(_sources)
      file(COPY ${_sources} DESTINATION "${WORK}/${_folder}")
    endif()
  endif()
endforeach()
# The widget-free libraries' sources, as the copy's.
string(REPLACE "${SOURCE}/" "${WORK}/" _widget_free "${WIDGET_FREE_SOURCES}")

# Runs the floors test with the line added at the top of the file (relative to WORK); refused:
# the text the refusal must hold, or empty where the line stays on its floor.
function(floors_with file line refused)
  file(READ "${WORK}/${file}" _original)
  file(WRITE "${WORK}/${file}" "${line}\n${_original}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${WORK}" "-DWIDGET_FREE_SOURCES=${_widget_free}"
                  -P "${FLOORS_TEST}" RESULT_VARIABLE _result ERROR_VARIABLE _error OUTPUT_QUIET)
  file(WRITE "${WORK}/${file}" "${_original}")
  string(REGEX REPLACE "[ \n]+" " " _error "${_error}")
  if(refused STREQUAL "")
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "${file} with ${line} stays on its floor, yet was refused: ${_error}")
    endif()
  else()
    string(FIND "${_error}" "${refused}" _at)
    if(_result EQUAL 0 OR _at EQUAL -1)
      message(FATAL_ERROR "${file} with ${line} climbs, yet was not refused as \"${refused}\": ${_error}")
    endif()
  endif()
endfunction()

# The copy as it is passes: what a case refuses is its own line.
floors_with(core/Settings.cpp "" "")
floors_with(core/Settings.cpp [[#include "../shell/MainEQZ.h"]]
            "core/Settings.cpp (floor 4) includes ../shell/MainEQZ.h (floor 6)")
floors_with(core/Settings.cpp [[#include "../core/../calc/CalculationRun.h"]]
            "core/Settings.cpp (floor 4) includes ../core/../calc/CalculationRun.h (floor 5)")
floors_with(platform/Values.cpp [[#include "./Chart.h"]]
            "platform/Values.cpp (floor 2) includes ./Chart.h (floor 3)")
floors_with(core/Settings.cpp [[#include "../bench/bench_calculation.cpp"]]
            "core/Settings.cpp includes ../bench/bench_calculation.cpp, which is on no floor")
floors_with(core/Settings.cpp [[#include "../platform/Chart.h"]] "")
floors_with(core/Settings.cpp [[#include "./Settings.h"]] "")
