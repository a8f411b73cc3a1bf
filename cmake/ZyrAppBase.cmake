# zyr_app_json_base: the application's JSON values and parse count, coin amounts, dates, log messages,
# display texts and owner-only files, for builds without the application libraries (the fuzz targets, and the thread
# tests of the ThreadSanitizer build), which read node replies through them: compiled once here instead of
# once in every target that needs them.
find_package(Qt6 6.4 QUIET COMPONENTS Core)
if(NOT TARGET Qt6::Core)
  return()
endif()
add_library(zyr_app_json_base STATIC
    ${PROJECT_SOURCE_DIR}/app/json/json_value.cpp
    ${PROJECT_SOURCE_DIR}/app/json/json_document.cpp
    ${PROJECT_SOURCE_DIR}/app/json/json_variant.cpp
    ${PROJECT_SOURCE_DIR}/app/json/coin.cpp
    ${PROJECT_SOURCE_DIR}/app/json/exp_convert.cpp
    ${PROJECT_SOURCE_DIR}/app/json/rfc2822_date.cpp
    ${PROJECT_SOURCE_DIR}/app/core/zyr_display_text.cpp
    ${PROJECT_SOURCE_DIR}/app/core/zyr_json_parses.cpp
    ${PROJECT_SOURCE_DIR}/app/core/zyr_log_message.cpp
    ${PROJECT_SOURCE_DIR}/app/core/zyr_private_files.cpp
    # the owner-only files report a failed write there
    ${PROJECT_SOURCE_DIR}/app/core/zyr_storage_alerts.cpp ${PROJECT_SOURCE_DIR}/app/core/zyr_storage_alerts.h)
set_target_properties(zyr_app_json_base PROPERTIES AUTOMOC ON)
target_include_directories(zyr_app_json_base PUBLIC ${PROJECT_SOURCE_DIR})
# The display text's look-alike host check is ICU's spoof checker.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_ICU_BASE REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(zyr_app_json_base PUBLIC zyr_sdk_core Qt6::Core PkgConfig::ZYR_ICU_BASE)
