/*
 * TSD records: type (u16), size (u32), then size bytes of data; packed,
 * little-endian, stored back to back without separators. Keys, tokens, decrees
 * and transactions embed them in their binary forms.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((packed)) zyr_tsd {
    uint16_t type;
    uint32_t size;
    uint8_t data[];
} zyr_tsd_t;

#define ZYR_TSD_HEADER_SIZE 6

/* New zero-filled record of 6 + size bytes (caller frees); the data copied when given.
 * NULL when memory runs out or size does not fit the 32-bit size field. */
zyr_tsd_t *zyr_tsd_create(uint16_t type, const void *data, size_t size);
/* Writes a record at position; returns position + 6 + size with data, else position + 6
 * (header only, the data area left to the caller). NULL for a NULL position or an
 * oversized size. */
uint8_t *zyr_tsd_write(uint8_t *position, uint16_t type, const void *data, size_t size);
/* First record of that type among the records of a buffer of total bytes, or NULL.
 * The walk stops at the first record that runs past total. */
zyr_tsd_t *zyr_tsd_find(const uint8_t *buffer, size_t total, uint16_t type);
/* New list of pointers to every record of that type (records stay in the buffer). */
zyr_list_t *zyr_tsd_find_all(const uint8_t *buffer, size_t total, uint16_t type);

#ifdef __cplusplus
}
#endif
