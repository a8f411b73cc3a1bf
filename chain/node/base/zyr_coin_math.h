/*
 * The ground floor's coin arithmetic (the ledger, the services, the DEX and the commands use
 * it): fixed-point 256-bit unsigned amounts in
 * mivanto (1 coin = 10^18), rates in coins with 18 fractional digits. Every operation
 * truncates toward zero and keeps no state (any thread).
 *
 * The service's own spellings stay (compare256, divmod_impl_256, DIV_256_COIN,
 * _MULT_256_COIN, s_calc_pct); the linker sees prefixed names so they cannot clash with
 * another library.
 *
 * A zero divisor never crashes: divmod_impl_256 logs "An error occurred when trying to
 * divide by 0." (tag "zyr_math_ops") and gives quotient and remainder 0; DIV_256_COIN by
 * zero gives 0 the same way (a zero dividend gives 0 without a line).
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/core/zyr_link_name.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_DEX_COIN_TEXT_SIZE 80

/* Two zero-filled, NUL-terminated texts of one value: the mivanto count and the coins. */
typedef struct zyr_dex_uint256_text {
    char int_str[ZYR_DEX_COIN_TEXT_SIZE];  /* integer text, e.g. "1000000000000000000" */
    char coin_str[ZYR_DEX_COIN_TEXT_SIZE]; /* coin text, e.g. "1.0" */
} zyr_dex_uint256_text_t;

/* 1 when a > b, 0 when equal, -1 when a < b. */
int compare256(uint256_t a, uint256_t b) ZYR_LINK_NAME(zyr_dex_compare256);
/* floor(a / b) and a mod b (either out may be NULL); zero divisor: error line, both 0. */
void divmod_impl_256(uint256_t a, uint256_t b, uint256_t *quotient, uint256_t *remainder)
    ZYR_LINK_NAME(zyr_dex_divmod_impl_256);
/* *result = floor(a * 10^18 / b), exact through a wide intermediate, the low 256 bits kept
 * when the quotient reaches 2^256. Zero dividend: 0; zero divisor: error line, 0. */
void DIV_256_COIN(uint256_t a, uint256_t b, uint256_t *result) ZYR_LINK_NAME(zyr_dex_div_256_coin);
/* *result = floor((a * b mod 2^256) / 10^18); returns 1 when the full product a * b reaches
 * 2^256 (overflow), else 0. */
int _MULT_256_COIN(uint256_t a, uint256_t b, uint256_t *result) ZYR_LINK_NAME(zyr_dex_mult_256_coin);
/* floor((value * pct mod 2^256) / 10^(scale_idx + 2)); scale_idx 0..16 (a larger index is
 * taken as 16); 0 when value or pct is 0. */
uint256_t s_calc_pct(uint256_t value, uint64_t pct, uint8_t scale_idx) ZYR_LINK_NAME(zyr_dex_calc_pct);
/*
 * Checked forms for every amount that decides what someone pays or receives: true with *out
 * set when the exact result fits 256 bits, false (and *out untouched) when it does not.
 *   coin_mul: floor(a * b / 10^18), refused when the full product a * b reaches 2^256 (the
 *             overflow flag of _MULT_256_COIN);
 *   coin_div: floor(a * 10^18 / b), refused for b = 0 or a quotient of 2^256 or more;
 *   sum:      a + b, refused on a carry out of 256 bits.
 */
bool zyr_dex_coin_mul_fits(uint256_t a, uint256_t b, uint256_t *out);
bool zyr_dex_coin_div_fits(uint256_t a, uint256_t b, uint256_t *out);
bool zyr_dex_sum_fits(uint256_t a, uint256_t b, uint256_t *out);
/* An order's whole remaining value in base and in quote (side 0, an ask: value in base;
 * side 1, a bid: value in quote). False when the order cannot be priced: a zero rate, or
 * value x rate (ask), value / rate or that base x rate (bid) past 256 bits. Such an order is
 * never matched and cannot be placed. Either out may be NULL. */
bool zyr_dex_order_priced(uint256_t value, uint256_t rate, int side, uint256_t *base, uint256_t *quote);
/* Both texts of the value, by value. */
zyr_dex_uint256_text_t zyr_uint256_to_char_ex(uint256_t value);

#ifdef __cplusplus
}
#endif
