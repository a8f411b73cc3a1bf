/*
 * Store objects, the signed record packet and the legacy element list. A packet is built in one
 * allocation; signing grows it once to append the signature, and the CRC always covers that
 * signature. Every reader of outside bytes is bounded by the length it was given.
 */
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "sdk/core/zyr_crc.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_internal.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

#define LOG_TAG "zyr_global_db_pkt"

// The all-zero hash doubles as "from the beginning" when passed to the driver's counts and reads,
// and as the end-of-group mark in zyr_global_db_legacy_list_get_multiple.
const zyr_global_db_driver_hash_t c_zyr_global_db_driver_hash_blank = {};

namespace {

// Writes the lowest byte last, whatever the host byte order: 0x0102 gives a_out[6] = 1, a_out[7] =
// 2 and zeros before them.
void s_put_be64(uint8_t *a_out, uint64_t a_value) {
    for (int i = 7; i >= 0; i--, a_value >>= 8) a_out[i] = (uint8_t)a_value;
}

// Turns a counted, unterminated field of a packet into an owned C string. The caller must have
// checked that a_len bytes are readable.
char *s_strndup(const uint8_t *a_bytes, size_t a_len) {
    char *l_ret = (char *)malloc(a_len + 1);
    if (l_ret) {
        memcpy(l_ret, a_bytes, a_len);
        l_ret[a_len] = '\0';
    }
    return l_ret;
}

// Copies one element into a_dst (zeroed first); false when an allocation failed, in which case
// a_dst shares nothing with a_src.
bool s_obj_copy_one(zyr_store_obj_t *a_dst, const zyr_store_obj_t *a_src) {
    *a_dst = *a_src;
    // The struct assignment above also copied the source's pointers. They are cleared before
    // anything can fail, so that the cleanup below frees only what this function allocated and
    // never the source's memory.
    a_dst->group = nullptr;
    a_dst->key = nullptr;
    a_dst->value = nullptr;
    a_dst->sign = nullptr;
    a_dst->value_len = 0;
    bool l_ok = true;
    if (a_src->group && !(a_dst->group = strdup(a_src->group))) l_ok = false;
    if (l_ok && a_src->key && !(a_dst->key = strdup(a_src->key))) l_ok = false;
    if (l_ok && a_src->sign) {
        // The copy's size comes from the signature itself. A result shorter than a signature
        // header is handled like a failed allocation, so no truncated signature is copied.
        uint64_t l_size = zyr_sign_get_size(a_src->sign);
        if (l_size < ZYR_SIGN_HEADER_SIZE || !(a_dst->sign = (zyr_sign_t *)malloc(l_size)))
            l_ok = false;
        else
            memcpy(a_dst->sign, a_src->sign, l_size);
    }
    // A length without a value fails the copy. The opposite case, a value with length 0, only logs
    // a warning and leaves the copy's value null.
    if (l_ok && a_src->value_len) {
        if (!a_src->value || !(a_dst->value = (uint8_t *)malloc(a_src->value_len)))
            l_ok = false;
        else {
            memcpy(a_dst->value, a_src->value, a_src->value_len);
            a_dst->value_len = a_src->value_len;
        }
    } else if (l_ok && a_src->value) {
        log_it(ZYR_LOG_WARNING, "Inconsistent global DB object copy requested");
    }
    // After a failure the owned fields are null and value_len is 0, while flags, timestamp and crc
    // keep the source's values. The element can therefore still be passed to zyr_store_obj_free.
    if (!l_ok) {
        zyr_log_alloc_error();
        free(a_dst->group);
        free(a_dst->key);
        free(a_dst->value);
        free(a_dst->sign);
        a_dst->group = a_dst->key = nullptr;
        a_dst->value = nullptr;
        a_dst->sign = nullptr;
        a_dst->value_len = 0;
    }
    return l_ok;
}

}  // namespace

// Timestamp and CRC are stored side by side in big-endian form, so a plain byte comparison orders
// records by time and then by CRC. A null object yields the blank hash.
extern "C" zyr_global_db_driver_hash_t zyr_global_db_driver_hash_get(const zyr_store_obj_t *a_obj) {
    zyr_global_db_driver_hash_t l_hash = {};
    if (a_obj) {
        s_put_be64(l_hash.bets, a_obj->timestamp);
        s_put_be64(l_hash.becrc, a_obj->crc);
    }
    return l_hash;
}

// A null pointer is reported as not blank.
extern "C" bool zyr_global_db_driver_hash_is_blank(const zyr_global_db_driver_hash_t *a_hash) {
    return a_hash && !memcmp(a_hash, &c_zyr_global_db_driver_hash_blank, sizeof(*a_hash));
}

// Returns the sign convention of memcmp: negative when a is the earlier record. Both pointers must
// be valid, as there is no null check.
extern "C" int zyr_global_db_driver_hash_compare(const zyr_global_db_driver_hash_t *a,
                                                 const zyr_global_db_driver_hash_t *b) {
    return memcmp(a, b, sizeof(*a));
}

extern "C" zyr_store_obj_t *zyr_store_obj_copy(const zyr_store_obj_t *a_objs, size_t a_count) {
    if (!a_objs || !a_count) return nullptr;
    zyr_store_obj_t *l_ret = (zyr_store_obj_t *)calloc(a_count, sizeof(zyr_store_obj_t));
    if (!l_ret) {
        zyr_log_alloc_error();
        return nullptr;
    }
    for (size_t i = 0; i < a_count; i++) s_obj_copy_one(&l_ret[i], &a_objs[i]);
    return l_ret;
}

// The extra bytes share the object's allocation, so zyr_store_obj_free(obj, 1) releases them as
// well. They are copied as raw bytes: pointers inside them are neither duplicated nor freed. a_ext
// may be null only when a_ext_size is 0.
extern "C" zyr_store_obj_t *zyr_store_obj_copy_ext(const zyr_store_obj_t *a_obj, const void *a_ext, size_t a_ext_size) {
    if (!a_obj || (a_ext_size && !a_ext) || a_ext_size > SIZE_MAX - sizeof(zyr_store_obj_t)) return nullptr;
    zyr_store_obj_t *l_ret = (zyr_store_obj_t *)calloc(1, sizeof(zyr_store_obj_t) + a_ext_size);
    if (!l_ret) {
        zyr_log_alloc_error();
        return nullptr;
    }
    s_obj_copy_one(l_ret, a_obj);
    if (a_ext_size) memcpy(l_ret + 1, a_ext, a_ext_size);
    return l_ret;
}

// a_count must be the number of elements in the array, not the number still of interest; otherwise
// the strings of the remaining elements are lost when the array itself is freed.
extern "C" void zyr_store_obj_free(zyr_store_obj_t *a_objs, size_t a_count) {
    if (!a_objs || !a_count) return;
    for (size_t i = 0; i < a_count; i++) {
        free(a_objs[i].group);
        free(a_objs[i].key);
        free(a_objs[i].value);
        free(a_objs[i].sign);
    }
    free(a_objs);
}

extern "C" size_t zyr_global_db_pkt_get_size(const zyr_global_db_pkt_t *a_pkt) {
    return a_pkt ? sizeof(zyr_global_db_pkt_t) + a_pkt->data_len : 0;
}

// Lays out group, key, value and signature back to back with no terminators, so the header lengths
// are the only way to find each part. A missing group or key is written with length 0; such a
// packet can still feed a CRC, but zyr_global_db_pkt_deserialize refuses it.
extern "C" zyr_global_db_pkt_t *zyr_global_db_pkt_serialize(const zyr_store_obj_t *a_obj) {
    zyr_return_val_if_fail(a_obj, nullptr);
    size_t l_group_len = a_obj->group ? strlen(a_obj->group) : 0, l_key_len = a_obj->key ? strlen(a_obj->key) : 0;
    uint64_t l_sign_len = a_obj->sign ? zyr_sign_get_size(a_obj->sign) : 0;
    // The length fields are 16 and 32 bits wide; a record that does not fit them has no packet.
    if (l_group_len > UINT16_MAX || l_key_len > UINT16_MAX || a_obj->value_len > UINT32_MAX ||
        l_sign_len > UINT32_MAX) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in packet size calculation");
        return nullptr;
    }
    // Each part fits 32 bits by now, so this 64-bit sum cannot wrap, yet the total may still be
    // too large for data_len. A value of 4294967290 bytes with a 10-byte group gives 4294967300,
    // which is refused although both parts passed on their own.
    uint64_t l_total = (uint64_t)l_group_len + l_key_len + a_obj->value_len + l_sign_len;
    if (l_total > UINT32_MAX || l_total > SIZE_MAX - sizeof(zyr_global_db_pkt_t)) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in packet size calculation");
        return nullptr;
    }
    zyr_global_db_pkt_t *l_pkt = (zyr_global_db_pkt_t *)calloc(1, sizeof(zyr_global_db_pkt_t) + l_total);
    if (!l_pkt) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_pkt->crc = a_obj->crc;
    l_pkt->timestamp = a_obj->timestamp;
    l_pkt->group_len = (uint16_t)l_group_len;
    l_pkt->key_len = (uint16_t)l_key_len;
    l_pkt->value_len = (uint32_t)a_obj->value_len;
    l_pkt->data_len = (uint32_t)l_total;
    // The other flags are dropped here. Since signing and CRC work on this packet, changing a flag
    // such as ZYR_GLOBAL_DB_RECORD_PINNED on a stored object does not invalidate either.
    l_pkt->flags = a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL;
    uint8_t *l_p = l_pkt->data;
    if (l_group_len) memcpy(l_p, a_obj->group, l_group_len);
    l_p += l_group_len;
    if (l_key_len) memcpy(l_p, a_obj->key, l_key_len);
    l_p += l_key_len;
    if (a_obj->value_len && a_obj->value) memcpy(l_p, a_obj->value, a_obj->value_len);
    l_p += a_obj->value_len;
    if (l_sign_len) memcpy(l_p, a_obj->sign, l_sign_len);
    return l_pkt;
}

// All length checks come before the first allocation, and the signature has no length field of its
// own: it is whatever data_len leaves after group, key and value.
extern "C" zyr_store_obj_t *zyr_global_db_pkt_deserialize(const void *a_pkt, size_t a_size) {
    if (!a_pkt || a_size < sizeof(zyr_global_db_pkt_t)) return nullptr;
    zyr_global_db_pkt_t l_hdr;
    memcpy(&l_hdr, a_pkt, sizeof(l_hdr));
    const uint8_t *l_data = (const uint8_t *)a_pkt + sizeof(zyr_global_db_pkt_t);
    // Summed in 64 bits so that a large value_len cannot wrap and pass the comparison. With group
    // 5, key 3 and value 10 this is 18; a data_len of 118 then means a 100-byte signature, and
    // a_size must be exactly 29 + 118 = 147.
    uint64_t l_fixed = (uint64_t)l_hdr.group_len + l_hdr.key_len + l_hdr.value_len;
    // The subtraction cannot go below zero because a_size was checked against the header size
    // first. Trailing bytes are refused just like missing ones, and so is any flag other than the
    // deleted mark.
    if (a_size - sizeof(zyr_global_db_pkt_t) != l_hdr.data_len || l_fixed > l_hdr.data_len || !l_hdr.group_len ||
        !l_hdr.key_len || (l_hdr.flags & ~ZYR_GLOBAL_DB_RECORD_DEL))
        return nullptr;
    size_t l_sign_len = l_hdr.data_len - (size_t)l_fixed;
    const uint8_t *l_sign = l_data + l_fixed;
    if (l_sign_len) {
        zyr_sign_header_t l_sh;
        if (l_sign_len < ZYR_SIGN_HEADER_SIZE) return nullptr;
        memcpy(&l_sh, l_sign, sizeof(l_sh));
        // The sizes inside the signature header must account for exactly the bytes left. Later
        // code calls zyr_sign_get_size on the copied signature, so a disagreement here would let
        // it read past the allocation.
        if ((uint64_t)ZYR_SIGN_HEADER_SIZE + l_sh.sign_pkey_size + l_sh.sign_size != l_sign_len ||
            l_sh.type == ZYR_SIGN_TYPE_NULL)
            return nullptr;
    }
    // Group and key become C strings. An embedded zero byte would shorten them, and serializing
    // the object again with strlen would produce a packet other than the one that was signed.
    if (memchr(l_data, 0, l_hdr.group_len + l_hdr.key_len)) return nullptr;
    zyr_store_obj_t *l_obj = (zyr_store_obj_t *)calloc(1, sizeof(zyr_store_obj_t));
    if (!l_obj) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_obj->group = s_strndup(l_data, l_hdr.group_len);
    l_obj->key = s_strndup(l_data + l_hdr.group_len, l_hdr.key_len);
    bool l_ok = l_obj->group && l_obj->key;
    // An empty value stays null with value_len 0. value_len is set only once the buffer exists, so
    // a failed allocation leaves a consistent object for zyr_store_obj_free.
    if (l_ok && l_hdr.value_len) {
        l_ok = (l_obj->value = (uint8_t *)malloc(l_hdr.value_len)) != nullptr;
        if (l_ok) memcpy(l_obj->value, l_data + l_hdr.group_len + l_hdr.key_len, l_hdr.value_len);
        l_obj->value_len = l_ok ? l_hdr.value_len : 0;
    }
    if (l_ok && l_sign_len) {
        l_ok = (l_obj->sign = (zyr_sign_t *)malloc(l_sign_len)) != nullptr;
        if (l_ok) memcpy(l_obj->sign, l_sign, l_sign_len);
    }
    if (!l_ok) {
        zyr_log_alloc_error();
        zyr_store_obj_free(l_obj, 1);
        return nullptr;
    }
    l_obj->timestamp = l_hdr.timestamp;
    l_obj->crc = l_hdr.crc;
    l_obj->flags = l_hdr.flags;
    return l_obj;
}

// The object itself is not changed: the caller stores the returned signature and *a_crc. Without a
// key only the CRC is computed and nullptr is the normal result, so nullptr means failure only
// when a key was given. *a_crc is left untouched on failure.
extern "C" zyr_sign_t *zyr_store_obj_sign(const zyr_store_obj_t *a_obj, zyr_enc_key_t *a_key, uint64_t *a_crc) {
    zyr_return_val_if_fail(a_obj, nullptr);
    // A signature the object already carries is not part of what is signed: the new one
    // replaces it, and the CRC covers only the new one, as the check expects.
    zyr_store_obj_t l_unsigned = *a_obj;
    // l_unsigned is a shallow copy whose pointers still belong to a_obj, so it must not be passed
    // to zyr_store_obj_free.
    l_unsigned.sign = nullptr;
    zyr_global_db_pkt_t *l_pkt = zyr_global_db_pkt_serialize(&l_unsigned);
    if (!l_pkt) {
        log_it(ZYR_LOG_ERROR, "Can't serialize global DB object");
        return nullptr;
    }
    if (!a_key) {
        // The first 8 bytes are the crc field itself, which cannot be part of its own checksum.
        if (a_crc) *a_crc = crc64((uint8_t *)l_pkt + 8, zyr_global_db_pkt_get_size(l_pkt) - 8);
        free(l_pkt);
        return nullptr;
    }
    // The 21 header bytes after crc, plus the body: with group 5, key 3 and value 10, 39 bytes are
    // signed. data_len is among them and holds 18 at this moment, a value that
    // zyr_global_db_pkt_check_sign_crc has to reproduce.
    size_t l_signed_len = ZYR_GLOBAL_DB_PKT_HDR_SIZE - 8 + (size_t)l_pkt->group_len + l_pkt->key_len + l_pkt->value_len;
    zyr_sign_t *l_sign = zyr_sign_create_with_hash_type(a_key, (uint8_t *)l_pkt + 8, l_signed_len,
                                                        ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign) {
        log_it(ZYR_LOG_ERROR, "Can't sign serialized global DB object");
        free(l_pkt);
        return nullptr;
    }
    if (a_crc) {
        // The CRC covers the packet as it travels: header, group, key, value and the new signature.
        uint64_t l_sign_size = zyr_sign_get_size(l_sign);
        size_t l_body = (size_t)l_pkt->group_len + l_pkt->key_len + l_pkt->value_len;
        zyr_global_db_pkt_t *l_grown =
            (zyr_global_db_pkt_t *)realloc(l_pkt, sizeof(zyr_global_db_pkt_t) + l_body + l_sign_size);
        // A failed realloc leaves the old block allocated, so l_pkt still has to be freed here.
        if (!l_grown) {
            zyr_log_alloc_error();
            free(l_pkt);
            free(l_sign);
            return nullptr;
        }
        l_pkt = l_grown;
        memcpy(l_pkt->data + l_body, l_sign, l_sign_size);
        // Must be updated before the CRC is taken: zyr_global_db_pkt_get_size derives the length
        // from data_len, and data_len is itself among the bytes covered.
        l_pkt->data_len = (uint32_t)(l_body + l_sign_size);
        *a_crc = crc64((uint8_t *)l_pkt + 8, zyr_global_db_pkt_get_size(l_pkt) - 8);
    }
    free(l_pkt);
    return l_sign;
}

// Rebuilds the packet from the object instead of using received bytes, so serialization has to
// stay byte-for-byte reproducible. An object without a signature is judged by its CRC alone.
extern "C" bool zyr_global_db_pkt_check_sign_crc(const zyr_store_obj_t *a_obj) {
    zyr_return_val_if_fail(a_obj, false);
    zyr_global_db_pkt_t *l_pkt = zyr_global_db_pkt_serialize(a_obj);
    if (!l_pkt) return false;
    bool l_ok = true;
    if (a_obj->sign) {
        size_t l_signed_len =
            ZYR_GLOBAL_DB_PKT_HDR_SIZE - 8 + (size_t)l_pkt->group_len + l_pkt->key_len + l_pkt->value_len;
        const zyr_sign_t *l_sign =
            (const zyr_sign_t *)(l_pkt->data + l_pkt->group_len + l_pkt->key_len + l_pkt->value_len);
        // The signature was made before it was appended, when data_len did not count it yet.
        uint32_t l_data_len = l_pkt->data_len;
        // In the example of an 18-byte body and a 100-byte signature, data_len goes from 118 to 18
        // for the verification and back to 118 afterwards. The CRC below was computed with the
        // full value, so skipping the restore would make every signed record fail.
        l_pkt->data_len = (uint32_t)(l_signed_len - (ZYR_GLOBAL_DB_PKT_HDR_SIZE - 8));
        l_ok = zyr_sign_verify(l_sign, (uint8_t *)l_pkt + 8, l_signed_len) == 0;
        l_pkt->data_len = l_data_len;
    }
    if (l_ok) l_ok = crc64((uint8_t *)l_pkt + 8, zyr_global_db_pkt_get_size(l_pkt) - 8) == a_obj->crc;
    free(l_pkt);
    return l_ok;
}

// ---- legacy element list ----

extern "C" zyr_global_db_pkt_old_t *zyr_global_db_pkt_serialize_old(const zyr_store_obj_t *a_obj) {
    zyr_return_val_if_fail(a_obj, nullptr);
    size_t l_group_len = a_obj->group ? strlen(a_obj->group) : 0, l_key_len = a_obj->key ? strlen(a_obj->key) : 0;
    // The cap on value_len keeps the size sum below from wrapping; the two names add at most 65535
    // bytes each.
    if (l_group_len > UINT16_MAX || l_key_len > UINT16_MAX || a_obj->value_len > SIZE_MAX / 2) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in packet size calculation");
        return nullptr;
    }
    // The 32 fixed bytes are type 4, group length 2, id 8, timestamp 8, key length 2 and value
    // length 8. zyr_global_db_pkt_deserialize_old relies on the same minimum to bound its element
    // count.
    size_t l_elements = 32 + l_group_len + l_key_len + a_obj->value_len;
    zyr_global_db_pkt_old_t *l_pkt = (zyr_global_db_pkt_old_t *)calloc(1, sizeof(zyr_global_db_pkt_old_t) + l_elements);
    if (!l_pkt) {
        log_it(ZYR_LOG_CRITICAL, "Insufficient memory");
        return nullptr;
    }
    l_pkt->element_count = 1;
    l_pkt->elements_size = l_elements;
    uint8_t *l_p = l_pkt->data;
    uint32_t l_type = (a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) ? 'd' : 'a';
    uint16_t l_g16 = (uint16_t)l_group_len, l_k16 = (uint16_t)l_key_len;
    // The id is written as 0 to keep the layout; the reader in this file skips it. The lengths and
    // the timestamp go through locals so that each memcpy has the exact field width.
    uint64_t l_id = 0, l_ts = a_obj->timestamp, l_vlen = a_obj->value_len;
    memcpy(l_p, &l_type, 4), l_p += 4;
    memcpy(l_p, &l_g16, 2), l_p += 2;
    if (l_group_len) memcpy(l_p, a_obj->group, l_group_len);
    l_p += l_group_len;
    memcpy(l_p, &l_id, 8), l_p += 8;
    memcpy(l_p, &l_ts, 8), l_p += 8;
    memcpy(l_p, &l_k16, 2), l_p += 2;
    if (l_key_len) memcpy(l_p, a_obj->key, l_key_len);
    l_p += l_key_len;
    memcpy(l_p, &l_vlen, 8), l_p += 8;
    if (a_obj->value_len && a_obj->value) memcpy(l_p, a_obj->value, a_obj->value_len);
    l_p += a_obj->value_len;
    // A mismatch between the bytes written and the size computed is only logged; the packet is
    // still returned.
    if ((size_t)(l_p - l_pkt->data) != l_elements)
        log_it(ZYR_LOG_MSG, "! Inconsistent global_db packet! %zu != %zu", (size_t)(l_p - l_pkt->data), l_elements);
    return l_pkt;
}

// Appends the element bytes of a_add, which stays the caller's. On success a_pkt has been consumed
// by realloc, so only the returned pointer may be used. A null a_pkt starts a new packet.
extern "C" zyr_global_db_pkt_old_t *zyr_global_db_pkt_pack_old(zyr_global_db_pkt_old_t *a_pkt,
                                                               const zyr_global_db_pkt_old_t *a_add) {
    if (!a_add) return a_pkt;
    size_t l_old = a_pkt ? a_pkt->elements_size : 0;
    if (a_add->elements_size > SIZE_MAX - sizeof(zyr_global_db_pkt_old_t) - l_old) {
        zyr_log_alloc_error();
        return nullptr;
    }
    zyr_global_db_pkt_old_t *l_pkt = (zyr_global_db_pkt_old_t *)realloc(
        a_pkt, sizeof(zyr_global_db_pkt_old_t) + l_old + a_add->elements_size);
    if (!l_pkt) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // realloc of a null pointer returns uninitialised memory, and the element count is incremented
    // below, so a new header has to be zeroed first.
    if (!a_pkt) memset(l_pkt, 0, sizeof(zyr_global_db_pkt_old_t));
    memcpy(l_pkt->data + l_old, a_add->data, a_add->elements_size);
    l_pkt->elements_size = l_old + a_add->elements_size;
    // a_add counts as one element whatever its own element_count says, so it must hold exactly
    // one, as zyr_global_db_pkt_serialize_old builds it. Joining one of 50 bytes and one of 40
    // gives elements_size 90 and element_count 2.
    l_pkt->element_count++;
    return l_pkt;
}

// Parsing stops at the first broken element, but the complete ones before it are still returned. A
// non-null result therefore does not mean that the whole packet was read; *a_count tells how many
// objects there are.
extern "C" zyr_store_obj_t *zyr_global_db_pkt_deserialize_old(const zyr_global_db_pkt_old_t *a_pkt, size_t a_size,
                                                              size_t *a_count) {
    if (a_count) *a_count = 0;
    if (!a_pkt || a_size < ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE) return nullptr;
    zyr_global_db_pkt_old_t l_hdr;
    memcpy(&l_hdr, a_pkt, sizeof(l_hdr));
    // The element bytes must lie inside what was received.
    if (l_hdr.elements_size < ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE || !l_hdr.element_count ||
        l_hdr.elements_size > a_size - ZYR_GLOBAL_DB_PKT_OLD_HDR_SIZE)
        return nullptr;
    // Each element takes at least 32 bytes, so the declared count cannot outgrow the data.
    size_t l_max = (size_t)(l_hdr.elements_size / 32);
    // Keeps a declared count from driving the allocation: with 100 element bytes and a count of
    // 1000000, room is made for 3 objects.
    size_t l_want = l_hdr.element_count < l_max ? l_hdr.element_count : l_max;
    // Between 20 and 31 element bytes make l_want 0. Asking calloc for one slot avoids a zero-size
    // request, whose null result would look like lack of memory.
    zyr_store_obj_t *l_objs = (zyr_store_obj_t *)calloc(l_want ? l_want : 1, sizeof(zyr_store_obj_t));
    if (!l_objs) {
        zyr_log_alloc_error();
        return nullptr;
    }
    const uint8_t *l_p = a_pkt->data, *l_end = a_pkt->data + l_hdr.elements_size;
    size_t l_n = 0;
    const char *l_err = nullptr;
    while (l_n < l_hdr.element_count) {
        // Compares against the bytes remaining instead of advancing l_p first, so a huge length
        // from the packet cannot push the pointer past the end or wrap it. Each read below needs
        // its own check beforehand.
        auto l_fits = [&](size_t a_len) { return (size_t)(l_end - l_p) >= a_len; };
        uint32_t l_type;
        uint16_t l_glen, l_klen;
        uint64_t l_ts, l_vlen;
        if (!l_fits(4)) { l_err = "Broken GDB element: can't read 'type' field"; break; }
        memcpy(&l_type, l_p, 4), l_p += 4;
        if (!l_fits(2)) { l_err = "Broken GDB element: can't read 'group_length' field"; break; }
        memcpy(&l_glen, l_p, 2), l_p += 2;
        if (!l_glen || !l_fits(l_glen)) { l_err = "Broken GDB element: can't read 'group' field"; break; }
        // Group, key and value are only remembered as positions in the packet until the whole
        // element has been checked, so breaking off at a bad field leaves nothing to free.
        const uint8_t *l_group = l_p;
        l_p += l_glen;
        if (!l_fits(8)) { l_err = "Broken GDB element: can't read 'id' field"; break; }
        l_p += 8;
        if (!l_fits(8)) { l_err = "Broken GDB element: can't read 'timestamp' field"; break; }
        memcpy(&l_ts, l_p, 8), l_p += 8;
        if (!l_fits(2)) { l_err = "Broken GDB element: can't read 'key_length' field"; break; }
        memcpy(&l_klen, l_p, 2), l_p += 2;
        if (!l_klen || !l_fits(l_klen)) { l_err = "Broken GDB element: 'key' field"; break; }
        const uint8_t *l_key = l_p;
        l_p += l_klen;
        if (!l_fits(8)) { l_err = "Broken GDB element: can't read 'value_length' field"; break; }
        memcpy(&l_vlen, l_p, 8), l_p += 8;
        if (!l_fits(l_vlen)) { l_err = "Broken GDB element: can't read 'value' field"; break; }
        const uint8_t *l_value = l_p;
        l_p += l_vlen;
        if (l_n >= l_want) break;  // cannot happen: every element read took at least 32 bytes
        zyr_store_obj_t *l_obj = &l_objs[l_n];
        l_obj->group = s_strndup(l_group, l_glen);
        l_obj->key = s_strndup(l_key, l_klen);
        if (l_vlen && (l_obj->value = (uint8_t *)malloc(l_vlen))) {
            memcpy(l_obj->value, l_value, l_vlen);
            l_obj->value_len = l_vlen;
        }
        // The unfinished slot is released and cleared, and l_n is not advanced, so the caller gets
        // only complete objects.
        if (!l_obj->group || !l_obj->key || (l_vlen && !l_obj->value)) {
            zyr_log_alloc_error();
            free(l_obj->group), free(l_obj->key), free(l_obj->value);
            *l_obj = {};
            break;
        }
        l_obj->timestamp = l_ts;
        // Any type other than 'd' is taken as an added record.
        l_obj->flags = l_type == 'd' ? ZYR_GLOBAL_DB_RECORD_DEL : 0;
        // The legacy element carries no CRC, so it is computed over the object's current packet
        // form. Group, key, value, timestamp and flags must all be set before this call. With no
        // key the returned nullptr is expected and ignored.
        zyr_store_obj_sign(l_obj, nullptr, &l_obj->crc);
        l_n++;
    }
    if (l_err) log_it(ZYR_LOG_ERROR, "%s", l_err);
    // Bytes can be left over after a broken element, but also when element_count is lower than the
    // number of elements present.
    if (l_p < l_end) log_it(ZYR_LOG_WARNING, "Unprocessed %zu bytes left in GDB packet", (size_t)(l_end - l_p));
    if (!l_n) {
        free(l_objs);
        return nullptr;
    }
    if (a_count) *a_count = l_n;
    return l_objs;
}

// ---- legacy synchronisation list ----

extern "C" zyr_global_db_legacy_list_t *zyr_global_db_legacy_list_start(const char *a_net_mnemonic) {
    if (g_zyr_global_db_debug_more) log_it(ZYR_LOG_DEBUG, "Start loading db list_write...");
    // Collects the groups of every cluster linked to the named network, filters them, and keeps
    // the names for zyr_global_db_legacy_list_get_multiple. An unknown network leaves the list
    // empty and ends in nullptr.
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    if (!l_dbi || !a_net_mnemonic) return nullptr;
    zyr_cluster_t *l_links = zyr_cluster_by_mnemonim(a_net_mnemonic);
    zyr_list_t *l_groups = nullptr;
    {
        // The inner braces tie l_use to the walk over l_dbi->clusters; code that reads that list
        // belongs inside them.
        zyr_global_db_clusters_use l_use;
        for (zyr_global_db_cluster_t *l_c = l_dbi->clusters; l_links && l_c; l_c = l_c->next)
            if (l_c->links_cluster == l_links)
                l_groups = zyr_list_concat(l_groups, zyr_global_db_driver_get_groups_by_mask(l_c->group_mask));
    }
    zyr_list_t *l_next = nullptr;
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_next) {
        // Taken before the filter, because the current link may be deleted at the end of this
        // pass.
        l_next = l_it->next;
        const char *l_name = (const char *)l_it->data;
        bool l_keep = true;
        // A white list takes precedence: a group must match one of its masks, and the black list
        // is then not consulted at all.
        if (l_dbi->white_list) {
            l_keep = false;
            for (zyr_list_t *l_m = l_dbi->white_list; l_m && !l_keep; l_m = l_m->next)
                l_keep = zyr_global_db_group_match_mask(l_name, (const char *)l_m->data);
        } else {
            for (zyr_list_t *l_m = l_dbi->black_list; l_m && l_keep; l_m = l_m->next)
                l_keep = !zyr_global_db_group_match_mask(l_name, (const char *)l_m->data);
        }
        if (l_keep && !zyr_global_db_driver_count(l_name, c_zyr_global_db_driver_hash_blank, true)) {
            log_it(ZYR_LOG_WARNING, "[!] Group %s is empty on our side, skip it", l_name);
            l_keep = false;
        }
        if (!l_keep) {
            // The list owns its names, so the string is freed while the link holding it is still
            // valid.
            free(l_it->data);
            l_groups = zyr_list_delete_link(l_groups, l_it);
        }
    }
    uint64_t l_total = 0;
    for (zyr_list_t *l_it = l_groups; l_it; l_it = l_it->next)
        l_total += zyr_global_db_driver_count((const char *)l_it->data, c_zyr_global_db_driver_hash_blank, true);
    // Having nothing to send also returns nullptr, but only a real allocation failure is logged.
    zyr_global_db_legacy_list_t *l_ctx = l_total ? (zyr_global_db_legacy_list_t *)calloc(1, sizeof(*l_ctx)) : nullptr;
    if (!l_ctx) {
        if (l_total) zyr_log_alloc_error();
        zyr_list_free_full(l_groups, free);
        return nullptr;
    }
    l_ctx->groups = l_groups;
    // current merely points into groups and owns nothing. The cursor needs no setup, since calloc
    // already left it equal to the blank hash.
    l_ctx->current = l_groups;
    l_ctx->total_count = l_ctx->remaining = l_total;
    return l_ctx;
}

// Returns up to about a_count records as packets and keeps its place in current and cursor, so
// repeated calls walk all groups in order. nullptr comes back when the groups are exhausted, when
// a_count is 0, or on failure.
extern "C" zyr_list_t *zyr_global_db_legacy_list_get_multiple(zyr_global_db_legacy_list_t *a_ctx, size_t a_count) {
    zyr_return_val_if_fail(a_ctx, nullptr);
    zyr_list_t *l_ret = nullptr;
    while (a_count && a_ctx->current) {
        size_t l_n = a_count;
        zyr_store_obj_t *l_objs =
            zyr_global_db_driver_cond_read((const char *)a_ctx->current->data, a_ctx->cursor, &l_n, true);
        // l_read remembers how many objects were returned, because l_n may be lowered below while
        // the whole array still has to be freed.
        size_t l_read = l_objs ? l_n : 0;
        bool l_end = !l_read;
        if (!l_end) {
            a_ctx->cursor = zyr_global_db_driver_hash_get(&l_objs[l_n - 1]);
            // A last object with a blank hash marks the end of the group and is not sent. If 4
            // objects are read and the last is blank, 3 packets are built, a_count drops by 3 and
            // all 4 objects are freed.
            if (zyr_global_db_driver_hash_is_blank(&a_ctx->cursor)) {
                l_end = true;
                l_n--;
            }
        }
        for (size_t i = 0; i < l_n; i++) {
            zyr_global_db_pkt_old_t *l_pkt = zyr_global_db_pkt_serialize_old(&l_objs[i]);
            if (!l_pkt) {
                log_it(ZYR_LOG_ERROR, "Can't process all database, internal problems occured");
                zyr_store_obj_free(l_objs, l_read);
                zyr_list_free_full(l_ret, free);
                return nullptr;
            }
            l_ret = zyr_list_append(l_ret, l_pkt);
        }
        zyr_store_obj_free(l_objs, l_read);
        // Clamped so that the unsigned a_count stops at 0 even if the read returned more than was
        // asked for.
        a_count -= l_n < a_count ? l_n : a_count;
        // The cursor is a position within one group, so it is reset whenever the walk moves to the
        // next one. A group whose last read ended without a blank mark is closed by the following,
        // empty read.
        if (l_end) {
            a_ctx->current = a_ctx->current->next;
            a_ctx->cursor = c_zyr_global_db_driver_hash_blank;
        }
    }
    return l_ret;
}

// Packets already handed out by zyr_global_db_legacy_list_get_multiple belong to its caller and
// are not released here.
extern "C" void zyr_global_db_legacy_list_delete(zyr_global_db_legacy_list_t *a_ctx) {
    if (!a_ctx) return;
    zyr_list_free_full(a_ctx->groups, free);
    free(a_ctx);
}
