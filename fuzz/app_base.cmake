# The application's JSON values, coin amounts and log messages, which many fuzz targets read
# node replies through. The fuzz build has no application libraries: these are compiled once
# here for all of them instead of once in every target.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
add_library(zyr_fuzz_app_base STATIC
    ${PROJECT_SOURCE_DIR}/app/json/json_value.cpp
    ${PROJECT_SOURCE_DIR}/app/json/json_document.cpp
    ${PROJECT_SOURCE_DIR}/app/json/coin.cpp
    ${PROJECT_SOURCE_DIR}/app/json/exp_convert.cpp
    ${PROJECT_SOURCE_DIR}/app/json/rfc2822_date.cpp
    ${PROJECT_SOURCE_DIR}/app/core/zyr_log_message.cpp)
target_include_directories(zyr_fuzz_app_base PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zyr_fuzz_app_base PUBLIC zyr_sdk_core Qt6::Core)
