/*
 * 256-bit amount types.
 *
 * Every token amount is an unsigned 256-bit count of mivanto (one coin is
 * 10^18 mivanto). The in-memory layout is also the serialised one: the high
 * 128-bit half first, then the low half, each half little-endian. uint128_t is
 * the compiler's native 128-bit integer, which on the supported little-endian
 * targets is stored exactly that way.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned __int128 uint128_t;

typedef struct uint256 {
    uint128_t hi;
    uint128_t lo;
} uint256_t;

/* Double-width type that 256-bit products pass through. */
typedef struct uint512 {
    uint256_t hi;
    uint256_t lo;
} uint512_t;

#define ZYR_UINT128_MAX (~(uint128_t)0)

static const uint128_t uint128_0 = 0;
static const uint128_t uint128_1 = 1;
static const uint128_t uint128_max = ZYR_UINT128_MAX;
static const uint256_t uint256_0 = {0, 0};
static const uint256_t uint256_1 = {0, 1};
static const uint256_t uint256_max = {ZYR_UINT128_MAX, ZYR_UINT128_MAX};
static const uint512_t uint512_0 = {{0, 0}, {0, 0}};

#ifdef __cplusplus
}
#endif
