/*
 * Damage-detecting checksums: CRC-32C (Castagnoli, as in iSCSI) for wallet
 * files and CRC-64/GO-ISO for global-database records.
 *
 * crc32c() continues a running checksum: crc32c(crc32c(0, a), b) equals the
 * checksum of a followed by b. The hardware (SSE4.2) or table path is chosen
 * once per process; both give identical results. All functions are thread-safe.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdbool.h>

#include "sdk/core/zyr_link_name.h"

#ifdef __cplusplus
extern "C" {
#endif

uint32_t crc32c(uint32_t crc, const void *data, size_t length) ZYR_LINK_NAME(zyr_crc32c);
uint64_t crc64(const void *data, size_t length) ZYR_LINK_NAME(zyr_crc64);

/* The two CRC-32C paths, exposed so that each can be checked on its own.
 * zyr_crc32c_hw() must only be called when zyr_crc32c_hw_supported() is true. */
bool zyr_crc32c_hw_supported(void);
uint32_t zyr_crc32c_hw(uint32_t crc, const void *data, size_t length);
uint32_t zyr_crc32c_sw(uint32_t crc, const void *data, size_t length);

#ifdef __cplusplus
}
#endif
