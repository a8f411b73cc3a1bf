# SQLite: the storage engine of the global database's persistent driver
# (global_db/zyr_global_db_driver_sqlite.cpp). Private: no header of this layer names it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_NET_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
target_link_libraries(${name} PRIVATE PkgConfig::ZYR_NET_SQLITE)
