# The program folder beside the executable holds the settings file, the README (the very file
# of the project, which the help window names) and every one of the program's read-only files.
if(NOT EXISTS "${FOLDER}/Tervix.ini")
  message(FATAL_ERROR "Tervix.ini is missing from the program folder ${FOLDER}")
endif()
file(GLOB _files "${SOURCE}/programfiles/*")
list(APPEND _files "${SOURCE}/README.md")
foreach(_file ${_files})
  get_filename_component(_name "${_file}" NAME)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${_file}" "${FOLDER}/${_name}" RESULT_VARIABLE _differs)
  if(_differs)
    message(FATAL_ERROR "${_name} in the program folder ${FOLDER} is missing or not the project's")
  endif()
endforeach()
