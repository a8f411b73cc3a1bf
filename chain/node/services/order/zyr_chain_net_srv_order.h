/*
 * Service orders of a network: composition and signing, the region extension, the check, and
 * the store in the network's two database groups, "<net>.orders" (common: stake delegation
 * orders) and "<net>.service.orders" (service: validator fee orders). An order's key is the
 * text of the SHA3-256 hash of its bytes, so any node can check a stored order is intact.
 *
 * A signed order must also verify with the key inside it; unsigned records (sign type 0) keep
 * the plain size and hash rule. Records returned by compose, the lookups and the listing are
 * new allocations the caller frees; so are the key texts of save and create.
 *
 * No state of its own; the calls run on the caller's thread over the global database.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;
typedef struct zyr_enc_key zyr_enc_key_t;

/* The order as an order when the stored bytes are a valid one under that key text, else NULL:
 * at least 270 bytes, version 3, direction at most 2, stored size equal to the order size, the
 * hash of the bytes equal to the key, and a signature (when present) that verifies. */
const zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_check(const char *hash_text, const void *value,
                                                                size_t size);

/* A new signed order (caller frees), or NULL. ext of ext_size bytes, or (ext_size 0) a region
 * extension from continent and region when either is given. A ticker is cut to 9 characters. */
zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_compose(const zyr_chain_net_t *net, uint8_t direction,
                                                           uint64_t srv_uid, uint64_t node_addr,
                                                           const zyr_hash_fast_t *tx_cond_hash, const uint256_t *price,
                                                           uint32_t price_unit, const char *price_ticker,
                                                           const void *ext, uint32_t ext_size, uint64_t units,
                                                           const char *region, int8_t continent, zyr_enc_key_t *key);
/* Composes, saves into the service group and gives the key text, or NULL. */
char *zyr_chain_net_srv_order_create(const zyr_chain_net_t *net, uint8_t direction, uint64_t srv_uid,
                                     uint64_t node_addr, zyr_hash_fast_t tx_cond_hash, const uint256_t *price,
                                     uint32_t price_unit, const char *price_ticker, const void *ext,
                                     uint32_t ext_size, uint64_t units, const char *region, int8_t continent,
                                     zyr_enc_key_t *key);
/* Writes the order (pinned) into the common or the service group; the key text, or NULL. */
char *zyr_chain_net_srv_order_save(const zyr_chain_net_t *net, const zyr_chain_net_srv_order_t *order, bool common);

/* The valid, unexpired order under the key (the service group's when both hold one), or NULL. */
zyr_chain_net_srv_order_t *zyr_chain_net_srv_order_find_by_hash_str(const zyr_chain_net_t *net,
                                                                    const char *hash_text);
/* Deletes the key from both groups; the service group's result; -2 for a missing network or key. */
int zyr_chain_net_srv_order_delete_by_hash_str_sync(const zyr_chain_net_t *net, const char *hash_text);

/* Valid, unexpired orders of both groups (common first) that pass the filters (0 / NULL: not
 * applied) into a new list of copies (zyr_list_free_full with free) and their count. Invalid
 * records are deleted from their group, except one whose signature does not verify: that one is
 * skipped and logged once, and stays. 0; -1 for a missing argument or no memory. */
int zyr_chain_net_srv_order_find_all_by(const zyr_chain_net_t *net, uint8_t direction, uint64_t srv_uid,
                                        uint32_t price_unit, const char *price_ticker, uint256_t price_min,
                                        uint256_t price_max, zyr_list_t **out_list, size_t *out_count);

/* Writes a region extension ('R', continent, region text with its NUL) over any other; keeps the
 * old continent for 0 and the old region for NULL. The order may move. True when written. */
bool zyr_chain_net_srv_order_set_continent_region(zyr_chain_net_srv_order_t **order_ref, int8_t continent,
                                                  const char *region);
/* The continent name and region text of a region extension, "None" for either part absent. */
void zyr_chain_net_srv_order_get_continent_region(const zyr_chain_net_srv_order_t *order, char *continent_out,
                                                  size_t continent_size, char *region_out, size_t region_size);

/* Adds the description keys of an order held in size bytes to the JSON object (nothing is
 * read past size). hash_out_type "hex" or else Base58; version 1 the spaced keys. */
void zyr_chain_net_srv_order_dump_to_json(const zyr_chain_net_srv_order_t *order, size_t size,
                                          struct json_object *json, const char *hash_out_type,
                                          const char *native_ticker, int version);

/* The service group name "<prefix>.service.orders" / common "<name>.orders" (new texts). */
char *zyr_chain_net_srv_order_get_gdb_group(const zyr_chain_net_t *net);
char *zyr_chain_net_srv_order_get_common_group(const zyr_chain_net_t *net);

#ifdef __cplusplus
}
#endif
