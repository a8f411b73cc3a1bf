# json-c: the reply objects of the JSON-RPC helpers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_CORE_JSONC REQUIRED IMPORTED_TARGET json-c)
target_link_libraries(${name} PUBLIC PkgConfig::ZYR_CORE_JSONC)
