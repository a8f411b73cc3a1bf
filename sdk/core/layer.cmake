# json-c: the reply objects of the JSON-RPC helpers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_CORE_JSONC REQUIRED IMPORTED_TARGET json-c)
target_link_libraries(${name} PUBLIC PkgConfig::ZYR_CORE_JSONC)
# The hot kernels keep -O2 in an unoptimised build (ZYR_FAST_KERNELS).
if(ZYR_FAST_KERNELS)
  # (Without the layers' precompiled header, which was made at the build's own level.)
  set(_zyr_kernels
      ${CMAKE_CURRENT_SOURCE_DIR}/zyr_keccak_f1600.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/json/zyr_json_stage1.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/json/zyr_json_parse_fast.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/json/zyr_json_tape.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/zyr_base58.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/zyr_math_convert.cpp
  )
  set_property(SOURCE ${_zyr_kernels} APPEND PROPERTY COMPILE_OPTIONS -O2)
  set_property(SOURCE ${_zyr_kernels} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endif()
