/*
 * Datums: the unit a chain stores in its blocks and a mempool holds. A datum is a
 * 15-byte packed little-endian header (version, type id, payload size, creation time)
 * followed by the payload, byte for byte. The whole datum is always 15 + data size
 * bytes; nothing else tells its length.
 *
 * Datums built here are one heap block owned by the caller (free()). Readers of outside
 * bytes take the byte count and refuse a datum whose size field disagrees with it.
 * No state, no locks: every call may run on any thread.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_DATUM_VERSION 0x00

#define ZYR_CHAIN_DATUM_TX 0x0100
#define ZYR_CHAIN_DATUM_DECREE 0x0200
#define ZYR_CHAIN_DATUM_WASM_CODE_OLD 0x0300
#define ZYR_CHAIN_DATUM_WASM_CODE 0x0900
#define ZYR_CHAIN_DATUM_WASM_DATA 0x0901
#define ZYR_CHAIN_DATUM_EVM_CODE 0x0910
#define ZYR_CHAIN_DATUM_EVM_DATA 0x0911
#define ZYR_CHAIN_DATUM_ANCHOR 0x0A00
#define ZYR_CHAIN_DATUM_CA 0x0C00
#define ZYR_CHAIN_DATUM_SIGNER 0x0C01
#define ZYR_CHAIN_DATUM_TOKEN 0xF000
#define ZYR_CHAIN_DATUM_TOKEN_EMISSION 0xF100
#define ZYR_CHAIN_DATUM_CUSTOM 0xFFFF

typedef struct __attribute__((packed)) zyr_chain_datum_header {
    uint8_t version;
    uint16_t type_id;
    uint32_t data_size;
    uint64_t ts_create; /* seconds since the Unix epoch */
} zyr_chain_datum_header_t;

typedef struct __attribute__((packed)) zyr_chain_datum {
    zyr_chain_datum_header_t header;
    uint8_t data[];
} zyr_chain_datum_t;

#define ZYR_CHAIN_DATUM_HEADER_SIZE 15
#define ZYR_CHAIN_DATUM_DATA_SIZE_MAX 0xFFFFFFFFull

/* New datum of 15 + data_size bytes (owned by the caller, free()): version 0, the type id,
 * the size and the current time. The payload is copied when data is given and data_size is
 * not 0, otherwise left zero. NULL when data_size does not fit 32 bits or memory runs out. */
zyr_chain_datum_t *zyr_chain_datum_create(uint16_t type_id, const void *data, uint64_t data_size);

/* 15 + data size of a datum; 0 for NULL. */
uint64_t zyr_chain_datum_size(const zyr_chain_datum_t *datum);

/* Checks outside bytes: at least a header, and 15 + the data size field equal to size.
 * Returns the bytes viewed as a datum (borrowed, no copy) or NULL. */
const zyr_chain_datum_t *zyr_chain_datum_from_bytes(const void *bytes, size_t size);

/* Short name of a type id ("transaction", "decree", "anchor", "ca", "signer", "token",
 * "emission"; "custom" for everything else). Constant text. */
const char *zyr_datum_type_to_str(uint16_t type_id);
/* Constant name ("DATUM_TX", ... "DATUM_UNKNOWN"). Constant text. */
const char *zyr_datum_type_to_const_str(uint16_t type_id);

#ifdef __cplusplus
}
#endif
