# Signature schemes must give the same bytes on every build and machine:
# binary64 with round-to-nearest and no fused multiply-add.
target_compile_options(${name} PRIVATE -ffp-contract=off -fno-fast-math)
# Key-type rows name only the slots their type fills (designated initializers);
# the rest are meant to be empty.
file(GLOB _zyr_key_rows CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/key_types/*.cpp)
set_source_files_properties(${_zyr_key_rows} PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
# Blowfish and SEED key types: OpenSSL's libcrypto; Salsa20/12: libsodium.
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZYR_CRYPTO_SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(${name} PUBLIC OpenSSL::Crypto PkgConfig::ZYR_CRYPTO_SODIUM)
# The hot kernels keep -O2 in an unoptimised build (ZYR_FAST_KERNELS).
zyr_fast_kernels(sig/dilithium/dilithium_poly.cpp sig/sphincsplus/spx_sha256.cpp cipher/zyr_aes.cpp)
