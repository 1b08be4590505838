# ARCHITECTURE.md is a map read in one sitting, and a map that names what is not there misleads:
# the page stays short (at most 25 000 bytes, no line over 1 200), names every top-level folder,
# and every path it names in backticks is in the tree (a name without its extension, such as
# platform/Values, stands for the files of that name; a "*" matches as a file name pattern does).
set(_page "${SOURCE}/ARCHITECTURE.md")
file(READ "${_page}" _text)
string(LENGTH "${_text}" _size)
if(_size GREATER 25000)
  message(FATAL_ERROR "ARCHITECTURE.md is ${_size} bytes, more than 25 000: the detail belongs beside its code")
endif()

# As UTF-8: read without an encoding, file(STRINGS) ends a string at every byte beyond ASCII, and
# a long line naming Nivå12 would be measured in pieces (ArchitectureMapUtf8Test.cmake).
file(STRINGS "${_page}" _lines ENCODING UTF-8)
foreach(_line IN LISTS _lines)
  string(LENGTH "${_line}" _length)
  if(_length GREATER 1200)
    string(SUBSTRING "${_line}" 0 60 _start)
    message(FATAL_ERROR "ARCHITECTURE.md: a line of ${_length} bytes, more than 1 200: ${_start}...")
  endif()
endforeach()

# Every path in backticks: a word with a "/" in it, up to its first blank.
string(REGEX MATCHALL "`[^`]+`" _quoted "${_text}")
set(_missing)
foreach(_item IN LISTS _quoted)
  string(REGEX REPLACE "^`([^` ]*).*`$" "\\1" _path "${_item}")
  if(NOT _path MATCHES "/" OR _path MATCHES "[<>=:]")
    continue()
  endif()
  if(EXISTS "${SOURCE}/${_path}")
    continue()
  endif()
  file(GLOB _found "${SOURCE}/${_path}" "${SOURCE}/${_path}.*")
  if(NOT _found)
    list(APPEND _missing "${_path}")
  endif()
endforeach()
if(_missing)
  list(REMOVE_DUPLICATES _missing)
  message(FATAL_ERROR "ARCHITECTURE.md names paths that are not in the tree: ${_missing}")
endif()

# Every top-level folder of the project is on the map (build folders and hidden ones aside).
file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(_entry IN LISTS _entries)
  if(NOT IS_DIRECTORY "${SOURCE}/${_entry}" OR _entry MATCHES "^(build|\\.)")
    continue()
  endif()
  string(FIND "${_text}" "`${_entry}/`" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "ARCHITECTURE.md has no paragraph for the folder ${_entry}/")
  endif()
endforeach()
