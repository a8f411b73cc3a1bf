/*
 * Anchor reader: the decree hash record and the signature dump.
 */
#include "chain/common/zyr_chain_datum_anchor.h"

#include "chain/common/zyr_chain_datum_decree.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"

#include <cstring>

// Checks that the lengths in an anchor's header account for the whole buffer, then lets a caller
// look up the decree hash among its TSD records, while signature output goes through the decree
// dump.
#define LOG_TAG "zyr_chain_datum_anchor"

static_assert(sizeof(zyr_chain_datum_anchor_t) == ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE, "anchor header is 18 bytes");

extern "C" {

size_t zyr_chain_datum_anchor_get_size(const zyr_chain_datum_anchor_t *anchor)
{
    // Widening data_size first keeps the sum from wrapping at 32 bits when size_t has 64.
    return anchor ? ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE + (size_t)anchor->data_size + anchor->signs_size : 0;
}

const zyr_chain_datum_anchor_t *zyr_chain_datum_anchor_from_bytes(const void *bytes, size_t size)
{
    if (!bytes || size < ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE)
        return nullptr;
    auto *a = (const zyr_chain_datum_anchor_t *)bytes;
    // The length test above must come first, because the size is computed from header fields:
    // data_size 40 with signs_size 0 is accepted only at 58 bytes.
    return zyr_chain_datum_anchor_get_size(a) == size ? a : nullptr;
}

int zyr_chain_datum_anchor_get_hash_from_data(const zyr_chain_datum_anchor_t *anchor, zyr_hash_fast_t *out)
{
    zyr_return_val_if_fail(anchor && out, -1);
    const zyr_tsd_t *r = zyr_tsd_find(anchor->data_n_sign, anchor->data_size, ZYR_CHAIN_DATUM_ANCHOR_TSD_TYPE_DECREE_HASH);
    if (!r || r->size != sizeof(zyr_hash_fast_t))
        return 1;
    memcpy(out, r->data, sizeof(*out));
    return 0;
}

void zyr_chain_datum_anchor_certs_dump_json(struct json_object *obj, const uint8_t *signs, size_t signs_size,
                                            const char *hash_out_type, int version)
{
    zyr_chain_datum_decree_certs_dump_json(obj, signs, signs_size, hash_out_type, version);
}

} // extern "C"
