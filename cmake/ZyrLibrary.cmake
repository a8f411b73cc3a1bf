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
endfunction()

# zyr_test_suite(NAME DIR LIBS...)
# One GoogleTest executable per library, from every *.cpp below tests/DIR.
function(zyr_test_suite name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
      ZYR_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
      ZYR_TEST_VECTORS="${CMAKE_CURRENT_SOURCE_DIR}/vectors")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# zyr_add_symbol_check()
# A test that lists the defined global symbols of every layer library (nm, demangled) and
# fails on any without the project's prefix: such a symbol can clash with another library
# at link time. A second test runs the checker on a small archive that exports unprefixed
# names and expects exactly those to be reported.
function(zyr_add_symbol_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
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

# zyr_shared_pch(TARGET GROUP HEADERS...)
# Gives TARGET a precompiled header of HEADERS, shared by every target of the same GROUP,
# the same headers, compile options and Qt modules: the first such target builds it, the
# others reuse it. (One header per target cost a minute of compile time and 150 MB of disk
# each; a header made under other Qt module definitions would be refused by the compiler.)
function(zyr_shared_pch target group)
  set(_headers ${ARGN})
  zyr_qt_modules_of(${target} _qt)
  # The compiler refuses a header made under other definitions or options; the target's
  # own definitions are part of the key (a header made with one it lacks is refused).
  get_target_property(_opts ${target} COMPILE_OPTIONS)
  get_target_property(_defs ${target} COMPILE_DEFINITIONS)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_directory_property(_dir_defs DIRECTORY ${_dir} COMPILE_DEFINITIONS)
  string(SHA1 _key "${group}|${_headers}|${_opts}|${_defs}|${_dir_defs}|${_qt}")
  get_property(_donor GLOBAL PROPERTY ZYR_PCH_DONOR_${_key})
  if(_donor)
    target_precompile_headers(${target} REUSE_FROM ${_donor})
  else()
    set_property(GLOBAL PROPERTY ZYR_PCH_DONOR_${_key} ${target})
    target_precompile_headers(${target} PRIVATE ${_headers})
  endif()
endfunction()
