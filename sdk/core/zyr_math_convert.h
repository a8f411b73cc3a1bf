/*
 * Conversions of 256-bit amounts to and from text, and their checked sum.
 *
 * Two text forms: the integer form (mivanto, plain decimal digits, optionally
 * "<digits>.<digits>e<exp>" that must come out whole) and the coin form
 * (decimal text with a point and at most 18 fractional digits). Every refused
 * text gives zero after exactly one logged message; "0" and "0.0" are the valid
 * zeros. Returned texts without "new" in their description live in per-thread
 * buffers, valid until the same function runs again on the same thread.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Length limits of the two text forms, without the terminator. */
#define ZYR_UINT256_DEC_DIGITS_MAX 78 /* digits of 2^256 - 1 */
#define ZYR_UINT256_COIN_TEXT_MAX 79  /* 60 whole digits, the point, 18 fractional digits */

uint256_t zyr_uint256_scan_uninteger(const char *text);
uint256_t zyr_uint256_scan_decimal(const char *text);

/* Integer text (per-thread); when coin_text_out is given it receives the coin text (per-thread). */
const char *zyr_uint256_to_char(uint256_t value, const char **coin_text_out);
/* New copies that the caller frees. */
char *zyr_uint256_uninteger_to_char(uint256_t value);
char *zyr_uint256_decimal_to_char(uint256_t value);

/* Coin text rounded half up at `position` fractional digits (per-thread buffer).
 * The flag has no effect. NULL for a NULL text or a text of 80 characters or more. */
const char *zyr_uint256_decimal_to_round_char(uint256_t value, int position, bool flag);
const char *zyr_uint256_char_to_round_char(const char *text, int position, bool flag);

/* a + b into *out: 0, or -1 when the sum needs more than 256 bits (*out untouched). Every
 * sum of amounts or fees goes through it: a wrapped sum would pass any balance check. */
int zyr_uint256_add_checked(uint256_t a, uint256_t b, uint256_t *out);

uint256_t zyr_uint256_decimal_from_uint64(uint64_t coins);
/* Low 64 bits; logs an error when higher bits are set. */
uint64_t zyr_uint256_to_uint64(uint256_t value);

/* "0x" and 1 to 16 hexadecimal digits, or 1 to 20 decimal digits within 64 bits.
 * 0 and the value through out; -1 otherwise. */
int zyr_id_uint64_parse(const char *text, uint64_t *out);

#ifdef __cplusplus
}
#endif
