# zyr_unity_groups(TARGET UNDER DIR [BATCH N] [BY_FOLDER] [NO_SHADOW] [SKIP FILES...])
# Compiles TARGET's .cpp files below DIR in unity groups of up to N (default 8) files, one
# unit each: most of a file's compile time goes to parsing and instantiating the same Qt,
# standard-library and project templates. cmake/unity_groups.py keeps files that define the
# same file-private name apart, and builds a file whose first line is "// unity: alone" on
# its own; so do the SKIP files (e.g. a file compiled into several targets, which keeps one
# set of properties). Files elsewhere (generated code) are left as they are. BY_FOLDER keeps
# each group to the files of one folder (the rooms of chain/node). NO_SHADOW: the target
# compiles without -Wshadow, so a file may use a name another file of its group keeps private
# (it may not without the option).
function(zyr_unity_groups tgt)
  cmake_parse_arguments(arg "BY_FOLDER;NO_SHADOW" "UNDER;BATCH" "SKIP" ${ARGN})
  if(NOT arg_BATCH)
    set(arg_BATCH 8)
  endif()
  get_target_property(_srcs ${tgt} SOURCES)
  get_target_property(_dir ${tgt} SOURCE_DIR)
  set(_own)
  foreach(_s ${_srcs})
    if(NOT IS_ABSOLUTE ${_s})
      set(_s ${_dir}/${_s})
    endif()
    if(_s MATCHES "\\.cpp$" AND _s MATCHES "^${arg_UNDER}/" AND EXISTS ${_s})
      if(NOT _s IN_LIST arg_SKIP)
        list(APPEND _own ${_s})
      endif()
    endif()
  endforeach()
  list(LENGTH _own _n)
  if(_n LESS 2)
    return()
  endif()
  # A struct of one file holding a type from that file's unnamed namespace is fine in a
  # unit: every file of a group is a main file, not a header. GCC warns about it for every
  # file but the first.
  target_compile_options(${tgt} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The groups follow the files' contents: an edited file regroups at the next build.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${_own} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py)
  # Queued: every target is grouped by one run of the script at the end of the configure
  # step (the interpreter's start alone took most of a second per target).
  set_property(GLOBAL APPEND PROPERTY ZYR_UNITY_QUEUE ${tgt})
  if(arg_BY_FOLDER)
    set(arg_BATCH "${arg_BATCH} by-folder")
  endif()
  if(arg_NO_SHADOW)
    set(arg_BATCH "${arg_BATCH} no-shadow")
  endif()
  set_property(GLOBAL PROPERTY ZYR_UNITY_BATCH_${tgt} ${arg_BATCH})
  set_property(GLOBAL PROPERTY ZYR_UNITY_FILES_${tgt} ${_own})
  get_property(_scheduled GLOBAL PROPERTY ZYR_UNITY_SCHEDULED)
  if(NOT _scheduled)
    set_property(GLOBAL PROPERTY ZYR_UNITY_SCHEDULED ON)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zyr_unity_groups_all)
  endif()
endfunction()

function(_zyr_unity_groups_all)
  get_property(_queue GLOBAL PROPERTY ZYR_UNITY_QUEUE)
  set(_requests "")
  foreach(_tgt ${_queue})
    get_property(_batch GLOBAL PROPERTY ZYR_UNITY_BATCH_${_tgt})
    get_property(_files GLOBAL PROPERTY ZYR_UNITY_FILES_${_tgt})
    string(REPLACE ";" "\n" _lines "${_files}")
    string(APPEND _requests "TARGET ${_tgt} ${_batch}\n${_lines}\n")
  endforeach()
  set(_file ${CMAKE_BINARY_DIR}/CMakeFiles/zyr_unity_requests.txt)
  file(WRITE ${_file} "${_requests}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
                          "ZYR_UNITY_INCLUDE_ROOTS=${PROJECT_SOURCE_DIR}:${PROJECT_SOURCE_DIR}/tests"
                          ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py ${_file}
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmake/unity_groups.py failed (${_rc})")
  endif()
  # The units are written here rather than by CMake's own unity build, which includes each file
  # by its absolute path: a unit's text then differed from one clone to the next, and the
  # compiler cache, which hashes the text, missed every unit in a clone at another path. These
  # include each file by its path relative to the unit, so the same tree gives the same text
  # wherever it lies. A unit is rewritten only when its text changes (a configure step leaves
  # the objects alone). Units sit in <target's binary folder>/zyr_unity/<target>/, and their
  # files are marked header-only in the target, so each is compiled once, in its unit.
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_units)
  foreach(_line ${_lines})
    if(_line MATCHES "^([^ ]+) (-?[0-9]+) (.+)$" AND NOT CMAKE_MATCH_2 STREQUAL "-1")
      set(_key "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
      if(NOT _key IN_LIST _units)
        list(APPEND _units "${_key}")
      endif()
      set_property(GLOBAL APPEND PROPERTY ZYR_UNITY_UNIT_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    endif()
  endforeach()
  foreach(_key ${_units})
    string(REPLACE "|" ";" _parts "${_key}")
    list(GET _parts 0 _tgt)
    list(GET _parts 1 _n)
    get_property(_all GLOBAL PROPERTY ZYR_UNITY_UNIT_${_tgt}_${_n})
    # A file with flags of its own is compiled on its own, with them.
    set(_files)
    foreach(_f ${_all})
      set(_own_flags "")
      foreach(_p COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(_v ${_f} TARGET_DIRECTORY ${_tgt} ${_p})
        if(_v)
          set(_own_flags ON)
        endif()
      endforeach()
      if(NOT _own_flags)
        list(APPEND _files ${_f})
      endif()
    endforeach()
    list(LENGTH _files _count)
    if(_count LESS 2)
      continue()  # one file is its own unit
    endif()
    get_target_property(_bdir ${_tgt} BINARY_DIR)
    set(_udir ${_bdir}/zyr_unity/${_tgt})
    set(_unit ${_udir}/unity_g${_n}_cxx.cxx)
    # Each file defines the log tag it writes under.
    set(_text "/* generated by cmake/ZyrUnity.cmake */\n")
    foreach(_f ${_files})
      file(RELATIVE_PATH _rel ${_udir} ${_f})
      string(APPEND _text "\n#undef LOG_TAG\n#include \"${_rel}\"\n")
    endforeach()
    set(_old "")
    if(EXISTS ${_unit})
      file(READ ${_unit} _old)
    endif()
    if(NOT _old STREQUAL _text)
      file(WRITE ${_unit} "${_text}")
    endif()
    set_source_files_properties(${_files} TARGET_DIRECTORY ${_tgt} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${_tgt} PRIVATE ${_unit})
  endforeach()
endfunction()
