# json-c: the reply objects of the JSON-RPC helpers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_CORE_JSONC REQUIRED IMPORTED_TARGET json-c)
target_link_libraries(${name} PUBLIC PkgConfig::ZYR_CORE_JSONC)
# The hot kernels keep -O2 in an unoptimised build (ZYR_FAST_KERNELS).
zyr_fast_kernels(zyr_keccak_f1600.cpp json/zyr_json_stage1.cpp json/zyr_json_parse_fast.cpp
                 json/zyr_json_tape.cpp zyr_base58.cpp zyr_math_convert.cpp)
