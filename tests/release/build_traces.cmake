# A shipped program must come out byte for byte the same from the same commit, wherever the
# tree lies and whenever it is built: its header carries no link time, and neither the build
# folder nor the source folder is written into it (as 8-bit text or as UTF-16).
#   cmake -DPROGRAM=<exe> -DFOLDERS="<folder>;<folder>" -P build_traces.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${PROGRAM}" image HEX)

# A little-endian 32-bit value at a byte offset of the image.
function(read_u32 offset out)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${image}" ${at} 8 hex)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" big "${hex}")
  math(EXPR value "0x${big}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The hex text of `bytes` found in the image on a whole byte.
function(contains_bytes hex out)
  set(rest "${image}")
  set(${out} FALSE PARENT_SCOPE)
  while(TRUE)
    string(FIND "${rest}" "${hex}" at)
    if(at LESS 0)
      return()
    endif()
    math(EXPR odd "${at} % 2")
    if(odd EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    math(EXPR next "${at} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endwhile()
endfunction()

read_u32(60 header)  # e_lfanew: where the PE header begins
math(EXPR stamp_at "${header} + 8")
read_u32(${stamp_at} stamp)
set(failed FALSE)
if(NOT stamp EQUAL 0)
  message(SEND_ERROR "${PROGRAM} carries a link time in its header: ${stamp}")
  set(failed TRUE)
endif()

foreach(folder IN LISTS FOLDERS)
  string(HEX "${folder}" narrow)
  string(REGEX REPLACE "(..)" "\\100" wide "${narrow}")
  foreach(form narrow wide)
    contains_bytes("${${form}}" found)
    if(found)
      message(SEND_ERROR "${PROGRAM} holds the folder ${folder} (${form} text)")
      set(failed TRUE)
    endif()
  endforeach()
endforeach()
if(NOT failed)
  message(STATUS "${PROGRAM}: no link time, none of ${FOLDERS}")
endif()
