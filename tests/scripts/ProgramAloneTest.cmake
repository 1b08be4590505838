# The program builds without the test libraries: with BUILD_TESTING off, a build folder of its own
# in WORK, where GoogleTest, Google Benchmark and Eigen are out of reach, configures the tree and
# builds the executable, under the generator the suite's own build uses. Out of reach: CMake
# cannot find their packages, and their plain names find stand-ins first that no compiler or
# linker takes (a header that stops the compiler, a library that names a library nowhere), so
# that a program that includes one of their headers or links one by its plain name ("gtest")
# does not build. The program is built without optimisation: only whether it builds counts.
# With BUILD_TESTING on and the same packages hidden the tree does not configure, and a small
# project that includes and links GoogleTest by its plain names does not build: they are hidden
# indeed.
#   SOURCE: the source tree. WORK: a scratch folder. GENERATOR, CXX: as the suite's own build.
set(_hidden -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
            -DCMAKE_DISABLE_FIND_PACKAGE_Eigen3=ON)

file(REMOVE_RECURSE "${WORK}")
set(_stand_ins "${WORK}/out-of-reach")
foreach(header gtest/gtest.h gmock/gmock.h benchmark/benchmark.h Eigen/Core Eigen/Dense eigen3/Eigen/Core
               eigen3/Eigen/Dense)
  file(WRITE "${_stand_ins}/include/${header}" "#error \"${header}: the test libraries are out of reach here\"\n")
endforeach()
foreach(library gtest gtest_main gmock gmock_main benchmark benchmark_main)
  foreach(suffix .so .a)
    # A text where a library is looked for is read as a linker script.
    file(WRITE "${_stand_ins}/lib/lib${library}${suffix}" "INPUT(-l${library}_is_out_of_reach_here)\n")
  endforeach()
endforeach()
set(_out_of_reach "-DCMAKE_CXX_FLAGS=-I${_stand_ins}/include" "-DCMAKE_EXE_LINKER_FLAGS=-L${_stand_ins}/lib")

function(configure name source testing)
  file(REMOVE_RECURSE "${WORK}/${name}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${WORK}/${name}" -G "${GENERATOR}"
                          "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
                          "-DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG" -DBUILD_TESTING=${testing} ${_hidden}
                          ${_out_of_reach}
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

# Half the machine's cores, at least 2: the suite's other tests run beside this one.
cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR _jobs "${_cores} / 2")
if(_jobs LESS 2)
  set(_jobs 2)
endif()

function(build name target)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/${name}" --target ${target} --parallel ${_jobs}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _error)
  # The end of what the build said, where a failure says why.
  set(_said "${_output}${_error}")
  string(LENGTH "${_said}" _length)
  if(_length GREATER 6000)
    math(EXPR _from "${_length} - 6000")
    string(SUBSTRING "${_said}" ${_from} -1 _said)
  endif()
  set(_error "${_said}")
  set(_result "${_result}" PARENT_SCOPE)
  set(_error "${_error}" PARENT_SCOPE)
endfunction()

# The stand-ins stand first: a program that links GoogleTest by its plain name, or includes its
# header, does not build with them.
file(WRITE "${WORK}/plain-names/CMakeLists.txt"
     "cmake_minimum_required(VERSION 3.25)\nproject(PlainNames LANGUAGES CXX)\n"
     "add_executable(linked linked.cpp)\ntarget_link_libraries(linked PRIVATE gtest)\n"
     "add_executable(included included.cpp)\n")
file(WRITE "${WORK}/plain-names/linked.cpp" "int main() { return 0; }\n")
file(WRITE "${WORK}/plain-names/included.cpp" "#include <gtest/gtest.h>\nint main() { return 0; }\n")
configure(plain "${WORK}/plain-names" OFF)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The project that names GoogleTest by its plain names does not configure:\n${_error}")
endif()
foreach(target linked included)
  build(plain ${target})
  if(_result EQUAL 0)
    message(FATAL_ERROR "A program that ${target} GoogleTest by its plain name built: the test libraries are in reach")
  endif()
endforeach()

configure(program "${SOURCE}" OFF)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "With BUILD_TESTING off and the test libraries out of reach the program does not configure:\n"
                      "${_error}")
endif()
if(EXISTS "${WORK}/program/tests" OR EXISTS "${WORK}/program/bench")
  message(FATAL_ERROR "With BUILD_TESTING off the tests or the benchmarks were configured all the same")
endif()
build(program tervix)
if(NOT _result EQUAL 0 OR NOT EXISTS "${WORK}/program/tervix")
  message(FATAL_ERROR "With BUILD_TESTING off and the test libraries out of reach the program does not build:\n"
                      "${_error}")
endif()

configure(everything "${SOURCE}" ON)
if(_result EQUAL 0)
  message(FATAL_ERROR "With the test libraries hidden the tests configured all the same: nothing was hidden")
endif()
file(REMOVE_RECURSE "${WORK}")
