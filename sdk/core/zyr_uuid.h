/*
 * Identifiers: 64-bit unique identifiers, nonces and 128-bit cluster
 * identifiers (GUUIDs) with their text form "0x%016llX%016llX".
 * The generators are safe from any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_guuid {
    uint64_t first;
    uint64_t second;
} zyr_guuid_t;

/* "0x", 32 upper-case hexadecimal digits and a terminator. */
typedef struct zyr_guuid_str {
    char s[35];
} zyr_guuid_str_t;

uint64_t zyr_uuid_generate_uint64(void);
/* Fills size bytes at out; nothing for NULL out or size 0. */
void zyr_uuid_generate_nonce(void *out, size_t size);

zyr_guuid_str_t zyr_guuid_to_hex_str_(zyr_guuid_t value);
/* Exactly "0x" and 32 hexadecimal digits (either case); zero halves and false otherwise. */
zyr_guuid_t zyr_guuid_from_hex_str(const char *text, bool *ok);

#ifdef __cplusplus
}
#endif
