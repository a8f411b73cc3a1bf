# zyr_layer_library(NAME DEPS...)
# One static library per layer folder. Sources are every .c/.cpp below the folder,
# so adding a module means adding its files; no list to keep in step.
function(zyr_layer_library name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    # An empty layer still exists as a target so the layers above can link it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  # Listed for the exported-symbol check (zyr_add_symbol_check).
  set_property(GLOBAL APPEND PROPERTY ZYR_LAYER_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  # Optional per-layer additions (compile flags for a group of files, extra system libraries).
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/layer.cmake)
    include(${CMAKE_CURRENT_SOURCE_DIR}/layer.cmake)
  endif()
  # Files with flags of their own (set above) are left out of the groups by CMake.
  zyr_layer_unity(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  # Once the folder has set the library's options (a deferred call reads its variables when
  # it runs, so the name is written into it now).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zyr_layer_pch [[${name}]])")
endfunction()

# zyr_fast_kernels(FILES...)
# With ZYR_FAST_KERNELS, a layer's hot kernels compile at -O2 whatever the build's own level (a
# sanitizer build at -O0 spent most of its fuzzing and benchmark time in them), without the
# layers' precompiled header, which is made at the build's level.
function(zyr_fast_kernels)
  if(NOT ZYR_FAST_KERNELS)
    return()
  endif()
  set(_files)
  foreach(_f ${ARGN})
    list(APPEND _files ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
  set_property(SOURCE ${_files} APPEND PROPERTY COMPILE_OPTIONS -O2)
  set_property(SOURCE ${_files} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zyr_layer_pch(TARGET)
# The standard headers most files of the SDK and chain layers read (through their own headers:
# <atomic>, <string> and <system_error> alone were about a fifth of those files' compile time),
# parsed once in a precompiled header shared as zyr_shared_pch shares them. With Clang only: the
# ThreadSanitizer build (GCC, every file alone) keeps checking each file's own includes, as
# ZYR_LAYER_PCH=OFF does.
function(zyr_layer_pch target)
  if(NOT ZYR_LAYER_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(_headers)
  foreach(_h atomic string string_view system_error stdexcept memory vector ostream mutex unordered_map
             algorithm map tuple limits)
    list(APPEND _headers "$<$<COMPILE_LANGUAGE:CXX>:<${_h}>>")
  endforeach()
  zyr_shared_pch(${target} layers ${_headers})
endfunction()

# zyr_test_suite(NAME DIR LIBS...)
# One GoogleTest executable per library, from every *.cpp below tests/DIR, except the files
# below a folder with a CMakeLists.txt of its own (a program the suite's tests start).
function(zyr_test_suite name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
  file(GLOB_RECURSE _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  foreach(_o ${_own})
    get_filename_component(_odir ${_o} DIRECTORY)
    set(_kept)
    foreach(_s ${_srcs})
      string(FIND "${_s}" "${_odir}/" _at)
      if(NOT _at EQUAL 0)
        list(APPEND _kept ${_s})
      endif()
    endforeach()
    set(_srcs ${_kept})
  endforeach()
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # The tree's folders: zyr_test_paths (tests/support/zyr_test_paths.h), linked by every test
  # executable.
  zyr_gtest_suites(${name})
endfunction()

# zyr_qt_test_without_paths()
# Qt Test gives every compile that links it the target's own source and build folders
# (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR, for QFINDTESTDATA and QTEST_MAIN, which the
# GoogleTest suites do not use): with them every such unit's text named the clone's path and
# missed the compiler cache in a clone at another path. Called after each find_package of Qt's
# Test module, in the folder that found it.
function(zyr_qt_test_without_paths)
  if(TARGET Qt6::Test)
    get_target_property(_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    if(_defs)
      list(FILTER _defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
      set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS "${_defs}")
    endif()
  endif()
endfunction()

# zyr_add_symbol_check()
# A test that lists the defined global symbols of every layer library (nm, demangled) and
# fails on any without the project's prefix: such a symbol can clash with another library
# at link time. A second test runs the checker on a small archive that exports unprefixed
# names and expects exactly those to be reported.
function(zyr_add_symbol_check)
  set(_nm ${CMAKE_NM})
  if(NOT _nm)
    set(_nm nm)
  endif()
  get_property(_libs GLOBAL PROPERTY ZYR_LAYER_LIBRARIES)
  set(_files)
  foreach(_l ${_libs})
    list(APPEND _files $<TARGET_FILE:${_l}>)
  endforeach()
  set(_script ${PROJECT_SOURCE_DIR}/cmake/check_exported_symbols.py)
  add_test(NAME zyr_exported_symbols COMMAND Python3::Interpreter ${_script} --nm ${_nm} ${_files})

  add_library(zyr_symbol_check_fixture STATIC ${PROJECT_SOURCE_DIR}/tests/fixtures/symbols/exported_names.cpp)
  # Unoptimised, as the light builds of the application and the node side keep some of the
  # standard library's templates out of line.
  target_compile_options(zyr_symbol_check_fixture PRIVATE -O0)
  add_test(NAME zyr_exported_symbols_checker
           COMMAND Python3::Interpreter ${_script} --nm ${_nm} $<TARGET_FILE:zyr_symbol_check_fixture>)
  # Exactly the three unprefixed names are reported, nothing that carries the prefix.
  set_tests_properties(zyr_exported_symbols_checker PROPERTIES
      PASS_REGULAR_EXPRESSION "SHA3_256_clash\n[^\n]*unprefixed_kernel[(]int[)]\n[^\n]*g_unprefixed_table\n3 exported symbol"
      FAIL_REGULAR_EXPRESSION "exported symbol: [^\n]*(zyr|Zyr|ZYR|std::)")
endfunction()

# zyr_qt_modules_of(TARGET OUT)
# The Qt modules (and GoogleTest targets) whose usage requirements reach a target's compiles
# (what it links, and what those libraries pass on publicly), sorted. Each one adds a QT_<MODULE>_LIB definition to its compiles,
# and some Qt headers read those definitions, so a precompiled header made for one set of
# modules cannot serve a compile with another set.
function(_zyr_qt_walk item root)
  # A static library's private dependencies show up as $<LINK_ONLY:...>: they are linked
  # but give the consumer none of their definitions, so they are not followed.
  # Qt's imported targets are seen only in the folders that looked them up; the names
  # found still tell one set of modules from another.
  if(item MATCHES "^(Qt6|GTest)::")
    set_property(GLOBAL APPEND PROPERTY _ZYR_QT_WALK_FOUND ${item})
  endif()
  if(item MATCHES "^\\$<" OR NOT TARGET ${item})
    return()
  endif()
  get_property(_seen GLOBAL PROPERTY _ZYR_QT_WALK_SEEN)
  if(item IN_LIST _seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _ZYR_QT_WALK_SEEN ${item})
  get_target_property(_aliased ${item} ALIASED_TARGET)
  if(_aliased)
    _zyr_qt_walk(${_aliased} ${root})
    return()
  endif()
  # The target itself uses all it links; what it links uses only their interfaces.
  if(root)
    get_target_property(_deps ${item} LINK_LIBRARIES)
  else()
    get_target_property(_deps ${item} INTERFACE_LINK_LIBRARIES)
  endif()
  if(NOT _deps)
    return()
  endif()
  foreach(_d ${_deps})
    _zyr_qt_walk("${_d}" FALSE)
  endforeach()
endfunction()

function(zyr_qt_modules_of target out)
  set_property(GLOBAL PROPERTY _ZYR_QT_WALK_SEEN "")
  set_property(GLOBAL PROPERTY _ZYR_QT_WALK_FOUND "")
  _zyr_qt_walk(${target} TRUE)
  get_property(_found GLOBAL PROPERTY _ZYR_QT_WALK_FOUND)
  list(REMOVE_DUPLICATES _found)
  list(SORT _found)
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# zyr_shared_pch(TARGET GROUP HEADERS... [READS MODULES...])
# Gives TARGET a precompiled header of HEADERS, shared by every target of the same GROUP,
# the same headers and compile options. (One header per target cost a minute of compile
# time and 150 MB of disk each.)
# GCC refuses a header when a macro its files test is defined differently in the compile
# that uses it, or when a macro defined while making it is not defined in that compile;
# macros the header never mentions may be added freely. So each shared header is made by a
# target of its own (zyr_pch_<group>_<key>) with the fewest definitions: none of the
# project's own (ZYR_*, ZX_*), which the standard, GoogleTest and Qt headers of a
# precompiled header never read, and only the Qt modules its headers come from (Core, and
# Test when they include QtTest) and those listed after READS, whose QT_<MODULE>_LIB
# definitions the headers read (QtTest's read QT_GUI_LIB, QT_WIDGETS_LIB, QT_NETWORK_LIB).
# The Qt modules named must be found in the calling folder. A wrong share is not silent:
# -Winvalid-pch is an error in these builds.
# In a clone at another path, a compile that reads a precompiled header hits what an earlier
# clone's compile left in the compiler cache, with two things here:
# - With Clang, CMake has every such compile include the header again by its absolute path
#   (-Xclang -include -Xclang <path>), which the cache hashes as it is (its base folder makes
#   only the paths of options it knows relative). Loading the precompiled header with
#   -include-pch alone brings in all the header holds, and the cache makes that path relative.
# - The precompiled header itself records the absolute paths of the files it was made of, so
#   its bytes differ from one clone to the next, and one taken from another clone's entry in
#   the cache is refused once that clone is gone. It is made in each clone (its own compile
#   names the header by its absolute path, so the cache gives it back only at the same path),
#   and the cache hashes, in its place, a file written beside it (<header>.pch.sum or .gch.sum,
#   CCACHE_PCH_EXTSUM): the key of what it is made of (the headers' list, options,
#   definitions, Qt modules) and the compiler. The headers it reads are hashed anyway: the
#   dependency list of a compile that reads it names them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()
function(zyr_shared_pch target group)
  cmake_parse_arguments(arg "" "" "READS" ${ARGN})
  set(_headers ${arg_UNPARSED_ARGUMENTS})
  zyr_qt_modules_of(${target} _all_qt)
  set(_uses)
  foreach(_m ${_all_qt})
    string(REGEX REPLACE "^Qt6::" "" _name "${_m}")
    if(_m MATCHES "^Qt6::" AND NOT _name IN_LIST arg_READS AND NOT _name MATCHES "^(Core|Test)$")
      continue()
    elseif(_m MATCHES "^GTest::(gtest_main|gmock|gmock_main)$")
      continue()  # GoogleTest's main and mock libraries add no definitions
    endif()
    list(APPEND _uses ${_m})
  endforeach()
  get_target_property(_opts ${target} COMPILE_OPTIONS)
  get_target_property(_defs ${target} COMPILE_DEFINITIONS)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_directory_property(_dir_defs DIRECTORY ${_dir} COMPILE_DEFINITIONS)
  set(_all_defs)
  foreach(_d ${_defs} ${_dir_defs})
    if(NOT _d MATCHES "(-NOTFOUND$|^(ZYR|ZX)_)")
      list(APPEND _all_defs ${_d})
    endif()
  endforeach()
  # Warning options do not change a precompiled header (GCC does not check them, and the
  # header reads only system headers, which warn about nothing): a suite that adds -Wshadow
  # or the unity groups' -Wno-subobject-linkage shares the header of the suites without it.
  # -Wp, hands its options to the preprocessor (a -D there changes the header), so it stays.
  set(_kept)
  foreach(_o ${_opts})
    if(_o MATCHES "-NOTFOUND$")
      continue()
    endif()
    if(NOT _o MATCHES "(^|:)-W" OR _o MATCHES "(^|:)-Wp,")
      list(APPEND _kept "${_o}")
    endif()
  endforeach()
  set(_opts ${_kept})
  if(_opts)
    list(REMOVE_DUPLICATES _opts)
  endif()
  string(SHA1 _key "${group}|${_headers}|${_opts}|${_all_defs}|${_uses}")
  get_property(_donor GLOBAL PROPERTY ZYR_PCH_DONOR_${_key})
  if(NOT _donor)
    string(SUBSTRING ${_key} 0 8 _short)
    set(_donor zyr_pch_${group}_${_short})
    set(_stub ${CMAKE_BINARY_DIR}/zyr_pch_stub.cpp)
    if(NOT EXISTS ${_stub})
      file(WRITE ${_stub} "// The unit that makes a shared precompiled header; it has no code of its own.\n")
    endif()
    add_library(${_donor} OBJECT ${_stub})
    set_target_properties(${_donor} PROPERTIES COMPILE_OPTIONS "${_opts}" COMPILE_DEFINITIONS "${_all_defs}")
    target_link_libraries(${_donor} PRIVATE ${_uses})
    target_precompile_headers(${_donor} PRIVATE ${_headers})
    # Clang writes the headers' modification times into a precompiled header and refuses it
    # when one differs, though the content is the same (a system's headers stamped anew by an
    # upgrade or a restored image): a header from the compiler cache then broke every unit
    # that used it, and the build, which holds the header current, did not make it again.
    # Without the times it is checked by size, and the cache by content.
    target_compile_options(${_donor} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
    # What the compiler cache hashes for a compile that reads this header, in place of the
    # header itself (see above): what it is made of, by whom.
    set(_sum "${_key} ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}\n")
    foreach(_ext pch gch)
      set(_sum_file ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${_donor}.dir/cmake_pch.hxx.${_ext}.sum)
      set(_old "")
      if(EXISTS ${_sum_file})
        file(READ ${_sum_file} _old)
      endif()
      if(NOT _old STREQUAL _sum)
        file(WRITE ${_sum_file} "${_sum}")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ZYR_PCH_DONOR_${_key} ${_donor})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_donor})
endfunction()
