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
