/*
 * Anchors (datum 0x0A00): signed records pointing at a decree by its hash. An 18-byte
 * packed little-endian header (10 bytes covered by the signatures but not interpreted
 * here, data_size, signs_size), then data_size bytes of TSD records, then signs_size bytes
 * of signature records. Nothing here builds an anchor. No state, no locks.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE 18
#define ZYR_CHAIN_DATUM_ANCHOR_TSD_TYPE_DECREE_HASH 0x0001

typedef struct __attribute__((packed)) zyr_chain_datum_anchor {
    uint8_t head[10];
    uint32_t data_size;
    uint32_t signs_size;
    uint8_t data_n_sign[];
} zyr_chain_datum_anchor_t;

/* 18 + data_size + signs_size; 0 for NULL. */
size_t zyr_chain_datum_anchor_get_size(const zyr_chain_datum_anchor_t *anchor);
/* Checks outside bytes: a header and 18 + data_size + signs_size equal to size. The bytes
 * viewed as an anchor (borrowed) or NULL. */
const zyr_chain_datum_anchor_t *zyr_chain_datum_anchor_from_bytes(const void *bytes, size_t size);
/* 0 and the decree hash when the first 0x0001 record holds exactly 32 bytes; 1 when there is
 * none or it has another size (out untouched); -1 for a missing argument. */
int zyr_chain_datum_anchor_get_hash_from_data(const zyr_chain_datum_anchor_t *anchor, zyr_hash_fast_t *out);

struct json_object;
/* The same keys as zyr_chain_datum_decree_certs_dump_json. */
void zyr_chain_datum_anchor_certs_dump_json(struct json_object *obj, const uint8_t *signs, size_t signs_size,
                                            const char *hash_out_type, int version);

#ifdef __cplusplus
}
#endif
