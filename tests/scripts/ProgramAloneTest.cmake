# The program configures without the test libraries: with BUILD_TESTING off, a build folder of its
# own in WORK, where GoogleTest, Google Benchmark and Eigen cannot be found, configures the tree
# and holds the executable's target, whose build plan ninja (or make) lays out without running it.
# With BUILD_TESTING on and the same packages hidden the tree does not configure: they are hidden
# indeed, and the tests need them.
#   SOURCE: the source tree. WORK: a scratch folder. GENERATOR, CXX: as the suite's own build.
set(_hidden -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
            -DCMAKE_DISABLE_FIND_PACKAGE_Eigen3=ON)

function(configure name testing)
  file(REMOVE_RECURSE "${WORK}/${name}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/${name}" -G "${GENERATOR}"
                          "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
                          -DBUILD_TESTING=${testing} ${_hidden}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _error)
  # The errors alone, from the first.
  string(FIND "${_output}${_error}" "CMake Error" _at)
  if(_at EQUAL -1)
    set(_at 0)
  endif()
  string(SUBSTRING "${_output}${_error}" ${_at} -1 _error)
  set(_result "${_result}" PARENT_SCOPE)
  set(_error "${_error}" PARENT_SCOPE)
endfunction()

configure(program OFF)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "With BUILD_TESTING off and the test libraries hidden the program does not configure:\n${_error}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/program" --target tervix -- -n
                RESULT_VARIABLE _result OUTPUT_QUIET ERROR_VARIABLE _error)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The program's build folder has no plan to build tervix:\n${_error}")
endif()
if(EXISTS "${WORK}/program/tests" OR EXISTS "${WORK}/program/bench")
  message(FATAL_ERROR "With BUILD_TESTING off the tests or the benchmarks were configured all the same")
endif()

configure(everything ON)
if(_result EQUAL 0)
  message(FATAL_ERROR "With the test libraries hidden the tests configured all the same: nothing was hidden")
endif()
file(REMOVE_RECURSE "${WORK}")
