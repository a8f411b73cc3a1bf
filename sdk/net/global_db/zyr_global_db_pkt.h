/*
 * Global-database records in memory and on the wire: the store object, its 16-byte record hash
 * (big-endian timestamp then big-endian CRC, so that byte order is time order), the signed
 * packet and the legacy element list of old peers.
 *
 * Invariants: a store object whose hash is blank (timestamp and CRC both 0) is never written;
 * a record's CRC is the CRC-64 of its packet from byte 8 to the end, signature included.
 * Readers of packets take the byte length and refuse a packet whose length fields disagree
 * with it.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZYR_GLOBAL_DB_RECORD_DEL = 0x01,
    ZYR_GLOBAL_DB_RECORD_PINNED = 0x02,
    ZYR_GLOBAL_DB_RECORD_NEW = 0x40,
    ZYR_GLOBAL_DB_RECORD_ERASE = 0x80
};

typedef struct zyr_store_obj {
    char *group;     // owned
    char *key;       // owned; NULL only for a whole-group erase
    uint8_t *value;  // owned, may be NULL
    size_t value_len;
    uint8_t flags;
    zyr_sign_t *sign;  // owned, may be NULL
    uint64_t timestamp;  // ns since the epoch
    uint64_t crc;
} zyr_store_obj_t;

typedef struct zyr_global_db_driver_hash {
    uint8_t bets[8];   // big-endian timestamp
    uint8_t becrc[8];  // big-endian CRC
} zyr_global_db_driver_hash_t;

extern const zyr_global_db_driver_hash_t c_zyr_global_db_driver_hash_blank __asm__("zyr_global_db_driver_hash_blank");

zyr_global_db_driver_hash_t zyr_global_db_driver_hash_get(const zyr_store_obj_t *a_obj);
bool zyr_global_db_driver_hash_is_blank(const zyr_global_db_driver_hash_t *a_hash);
int zyr_global_db_driver_hash_compare(const zyr_global_db_driver_hash_t *a, const zyr_global_db_driver_hash_t *b);

#define ZYR_GLOBAL_DB_PKT_HDR_SIZE 29

typedef struct __attribute__((packed)) zyr_global_db_pkt {
    uint64_t crc;
    uint64_t timestamp;
    uint16_t group_len;
    uint16_t key_len;
    uint32_t value_len;
    uint32_t data_len;  // group + key + value + signature
    uint8_t flags;      // only the deleted mark travels
    uint8_t data[];
} zyr_global_db_pkt_t;

typedef struct __attribute__((packed)) zyr_global_db_pkt_old {
    uint64_t unused;
    uint64_t elements_size;
    uint32_t element_count;
    uint8_t data[];
} zyr_global_db_pkt_old_t;

#define ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE 20

// Deep copy (caller frees with zyr_store_obj_free) or NULL.
zyr_store_obj_t *zyr_store_obj_copy(const zyr_store_obj_t *a_objs, size_t a_count);
// One deep copy followed in the same allocation by a_ext_size extra bytes (at obj + 1).
zyr_store_obj_t *zyr_store_obj_copy_ext(const zyr_store_obj_t *a_obj, const void *a_ext, size_t a_ext_size);
void zyr_store_obj_free(zyr_store_obj_t *a_objs, size_t a_count);

// Owned packet (free()); its size is sizeof(zyr_global_db_pkt_t) + data_len.
zyr_global_db_pkt_t *zyr_global_db_pkt_serialize(const zyr_store_obj_t *a_obj);
size_t zyr_global_db_pkt_get_size(const zyr_global_db_pkt_t *a_pkt);
// Reads one packet of a_size bytes into a new store object (caller frees with
// zyr_store_obj_free(obj, 1)). NULL when the lengths disagree with a_size, the group or key is
// empty, or the signature record is malformed. Signature and CRC are not checked here.
zyr_store_obj_t *zyr_global_db_pkt_deserialize(const void *a_pkt, size_t a_size);
// Signs with a_key (when given) and fills *a_crc (when given). Returns the new signature,
// owned by the caller (usually stored in the object), or NULL.
zyr_sign_t *zyr_store_obj_sign(const zyr_store_obj_t *a_obj, zyr_enc_key_t *a_key, uint64_t *a_crc);
bool zyr_global_db_pkt_check_sign_crc(const zyr_store_obj_t *a_obj);

// Legacy packets: owned (free()); sizes are ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE + elements_size.
zyr_global_db_pkt_old_t *zyr_global_db_pkt_serialize_old(const zyr_store_obj_t *a_obj);
zyr_global_db_pkt_old_t *zyr_global_db_pkt_pack_old(zyr_global_db_pkt_old_t *a_pkt, const zyr_global_db_pkt_old_t *a_add);
// Reads a legacy packet of a_size bytes; array of unsigned store objects (CRC computed) or NULL.
zyr_store_obj_t *zyr_global_db_pkt_deserialize_old(const zyr_global_db_pkt_old_t *a_pkt, size_t a_size,
                                                   size_t *a_count);

typedef struct zyr_global_db_legacy_list {
    zyr_list_t *groups;  // owned group names
    zyr_global_db_driver_hash_t cursor;
    uint64_t total_count;
    uint64_t remaining;
    zyr_list_t *current;
} zyr_global_db_legacy_list_t;

zyr_global_db_legacy_list_t *zyr_global_db_legacy_list_start(const char *a_net_mnemonic);
// zyr_list_t of owned one-element legacy packets (free the data and the list), or NULL.
zyr_list_t *zyr_global_db_legacy_list_get_multiple(zyr_global_db_legacy_list_t *a_ctx, size_t a_count);
void zyr_global_db_legacy_list_delete(zyr_global_db_legacy_list_t *a_ctx);

#ifdef __cplusplus
}
#endif
