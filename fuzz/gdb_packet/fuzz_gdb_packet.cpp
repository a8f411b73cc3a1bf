// Arbitrary bytes against the global-database packet readers.
//
// The first byte picks the reader: even, a record packet (then its signature and CRC check and
// a re-serialisation, which must give back the same bytes); odd, a legacy element list.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_init = (zyr_log_level_set(ZYR_LOG_CRITICAL), true);
    (void)s_init;
    if (!size) return 0;
    const uint8_t *body = data + 1;
    size_t body_size = size - 1;
    // The readers may assume nothing about alignment: hand them an exact-size heap copy so any
    // read past the end is caught.
    uint8_t *copy = (uint8_t *)malloc(body_size ? body_size : 1);
    if (!copy) return 0;
    if (body_size) memcpy(copy, body, body_size);
    if (!(data[0] & 1)) {
        zyr_store_obj_t *obj = zyr_global_db_pkt_deserialize(copy, body_size);
        if (obj) {
            zyr_global_db_pkt_check_sign_crc(obj);
            zyr_global_db_pkt_t *pkt = zyr_global_db_pkt_serialize(obj);
            if (!pkt || zyr_global_db_pkt_get_size(pkt) != body_size || memcmp(pkt, copy, body_size)) abort();
            free(pkt);
            zyr_store_obj_free(obj, 1);
        }
    } else {
        size_t count = 0;
        zyr_store_obj_t *objs = zyr_global_db_pkt_deserialize_old((const zyr_global_db_pkt_old_t *)copy, body_size,
                                                                  &count);
        zyr_store_obj_free(objs, count);
    }
    free(copy);
    return 0;
}
