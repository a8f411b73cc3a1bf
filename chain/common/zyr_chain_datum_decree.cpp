/*
 * Decree constructor, signing in turn, record getters and the JSON dumps of a decree and
 * of a signature section (shared with anchors).
 */
#include "chain/common/zyr_chain_datum_decree.h"

#include "chain/common/zyr_chain_dump_text.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// Builds, signs, reads and prints decrees, which live in one block: header, TSD records, signature
// records. A builder allocates the block with its final data size, fills in the records, and only
// then signs, since the signed range covers the header and the data. Signing grows the block at
// its end and may move it, so pointers handed out by the readers go stale. Readers look up a
// record by type and check its size before using it. The JSON dump walks the same records itself,
// limits both sections to the bytes it was given, and passes the rest to the signature dump.
#define LOG_TAG "zyr_chain_datum_decree"

// The fields add up to 2+8+2+8+8+8+2+4+4 = 46 with no padding. The size macro is used for
// allocation, offsets and the signed range, so a changed field must change the macro too.
static_assert(sizeof(zyr_chain_datum_decree_t) == ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE, "decree header is 46 bytes");

namespace {

const zyr_tsd_t *s_find(const zyr_chain_datum_decree_t *d, uint16_t type)
{
    return zyr_tsd_find(d->data_n_signs, d->data_size, type);
}

// 0 and a copy when the record exists with exactly `size` bytes, 1 otherwise.
int s_get_fixed(const zyr_chain_datum_decree_t *d, uint16_t type, void *out, size_t size)
{
    // The size must match exactly, so a longer record is refused rather than cut. The caller sees
    // the same result 1 for a missing record and for one of the wrong size.
    const zyr_tsd_t *r = s_find(d, type);
    if (!r || r->size != size)
        return 1;
    memcpy(out, r->data, size);
    return 0;
}

// Defines one complete getter. The output type also sets the record size that is accepted, so
// changing the type changes which decrees can be read. The expansions stand inside the extern "C"
// block below, which gives them the linkage the header declares.
#define S_GETTER(name, type_id, out_type)                                                        \
    int name(const zyr_chain_datum_decree_t *decree, out_type *out)                              \
    {                                                                                            \
        zyr_return_val_if_fail(decree && out, -1);                                               \
        return s_get_fixed(decree, type_id, out, sizeof(out_type));                              \
    }

void s_add_str(json_object *o, const char *key, const char *text)
{
    // json-c copies the text, so callers may pass short-lived buffers. It also replaces the value
    // of a key that already exists, so when a decree repeats a record type, the last one is what
    // the object shows.
    json_object_object_add(o, key, json_object_new_string(text));
}

// Value records: "WRONG SIZE" when larger than 32 bytes, 0 when smaller.
void s_add_value(json_object *o, const char *key, const zyr_tsd_t *r)
{
    if (r->size > sizeof(uint256_t)) {
        s_add_str(o, key, "WRONG SIZE");
        return;
    }
    // Starts at zero so that a record too short to hold the number prints as 0, which looks the
    // same as a real zero value in the output.
    uint256_t v = {};
    if (r->size == sizeof(uint256_t))
        memcpy(&v, r->data, sizeof(v));
    s_add_str(o, key, zyr_uint256_to_char(v, nullptr));
}

// Address records: "WRONG SIZE" when larger than 77 bytes, "null" when smaller.
bool s_add_addr(json_object *o, const char *key, const zyr_tsd_t *r, zyr_chain_addr_t *out)
{
    if (r->size > ZYR_CHAIN_ADDR_SIZE) {
        s_add_str(o, key, "WRONG SIZE");
        return false;
    }
    if (r->size < ZYR_CHAIN_ADDR_SIZE) {
        s_add_str(o, key, "null");
        return false;
    }
    // The result true means that out was filled. On both false paths above out is left as it was,
    // so a caller must not read it then.
    memcpy(out, r->data, sizeof(*out));
    s_add_str(o, key, zyr_chain_addr_to_str_static_(out).s);
    return true;
}

} // namespace

extern "C" {

size_t zyr_chain_datum_decree_get_size(const zyr_chain_datum_decree_t *decree)
{
    // The cast makes the addition run in size_t: with 64 bits, two size fields of 0xFFFFFFFF give
    // 8589934636 instead of wrapping to a small number.
    return decree ? ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + (size_t)decree->data_size + decree->signs_size : 0;
}

const zyr_chain_datum_decree_t *zyr_chain_datum_decree_from_bytes(const void *bytes, size_t size)
{
    // Reading the size fields needs a full header, so this test has to come before the size is
    // computed.
    if (!bytes || size < ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE)
        return nullptr;
    auto *d = (const zyr_chain_datum_decree_t *)bytes;
    // Equality refuses trailing bytes as well as missing ones: data_size 100 and signs_size 20 are
    // accepted only with 166 bytes.
    return zyr_chain_datum_decree_get_size(d) == size ? d : nullptr;
}

zyr_chain_datum_decree_t *zyr_chain_datum_decree_new(uint64_t net_id, uint64_t chain_id, uint64_t cell_id,
                                                     size_t data_size)
{
    // The header keeps the data size in 32 bits, so a larger request is refused here instead of
    // being cut by the cast below.
    if (data_size > UINT32_MAX) {
        zyr_log_alloc_error();
        return nullptr;
    }
    // The zero fill supplies version 0, subtype 0 and signs_size 0, which are not set below. It
    // also leaves the data section zeroed for the caller to write its records into.
    auto *d = (zyr_chain_datum_decree_t *)calloc(1, ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + data_size);
    if (!d) {
        zyr_log_alloc_error();
        return nullptr;
    }
    d->ts_created = (uint64_t)zyr_clock_wall_s();
    d->type = ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON;
    d->net_id = net_id;
    d->chain_id = chain_id;
    d->cell_id = cell_id;
    d->data_size = (uint32_t)data_size;
    return d;
}

// Takes over the decree: after a NULL result the block is already freed, and after success only
// the returned pointer may be used. Certificates are handled in order, and one failure drops the
// whole decree, including signatures added earlier in the same call.
zyr_chain_datum_decree_t *zyr_chain_datum_decree_sign_in_cycle(zyr_cert_t **certs, zyr_chain_datum_decree_t *decree,
                                                               size_t certs_count, size_t *signed_count)
{
    size_t count = 0;
    // Set before any early return, so a failing call reports 0 even if some signatures had been
    // made by then.
    if (signed_count)
        *signed_count = 0;
    zyr_return_val_if_fail(decree, nullptr);
    if (certs_count && !certs) {
        zyr_log_sanity();
        free(decree);
        return nullptr;
    }
    for (size_t i = 0; i < certs_count; i++) {
        // The key is a temporary object that this loop must free on each path. A NULL certificate
        // gives no key and later no signature, so it ends the call with NULL instead of being
        // skipped.
        zyr_pkey_t *pkey = certs[i] ? zyr_cert_to_pkey(certs[i]) : nullptr;
        bool found = false;
        if (!pkey || !pkey->header.size) {
            log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_find_pkey", __LINE__, c_error_sanity_check);
        } else {
            // Worked out again for each certificate, because the previous round may have moved the
            // block and lengthened the section. This is also how a certificate listed twice is
            // noticed: the second pass finds the record the first one appended.
            const uint8_t *signs = decree->data_n_signs + decree->data_size;
            size_t signs_size = decree->signs_size;
            for (size_t off = 0; off + ZYR_SIGN_HEADER_SIZE < signs_size;) {
                zyr_sign_header_t h;
                // Records lie back to back with no alignment, so the header is copied out rather
                // than read in place.
                memcpy(&h, signs + off, sizeof(h));
                uint64_t full = (uint64_t)ZYR_SIGN_HEADER_SIZE + h.sign_pkey_size + h.sign_size;
                // A zero type or a record running past the section ends the search, since the
                // start of the next record can't be relied on. The key then counts as not found.
                if (!h.type || full > signs_size - off)
                    break;
                // The lengths are compared first, so memcmp covers the same number of bytes on
                // both sides. The key bytes follow the record header directly, ahead of the
                // signature bytes.
                if (h.sign_pkey_size == pkey->header.size &&
                    !memcmp(signs + off + ZYR_SIGN_HEADER_SIZE, pkey->pkey, pkey->header.size)) {
                    found = true;
                    break;
                }
                off += full;
            }
        }
        // A key that has already signed is not an error for the call: the certificate is skipped
        // and isn't counted. The hash for the log has to be taken before the key is freed.
        if (found) {
            zyr_hash_fast_t h;
            zyr_pkey_get_hash(pkey, &h);
            char text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&h, text);
            log_it(ZYR_LOG_ERROR, "Sign with %s pkey already exist in decree", text);
            free(pkey);
            continue;
        }
        free(pkey);
        // The range passed for signing ends where the signature section starts, so records of
        // earlier signers are outside it. The signs_size field is inside it, with the value it has
        // at this moment.
        zyr_sign_t *sign = certs[i] ? zyr_cert_sign_with_hash_type(certs[i], decree,
                                                                   ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + decree->data_size,
                                                                   ZYR_SIGN_HASH_TYPE_DEFAULT)
                                    : nullptr;
        if (!sign) {
            log_it(ZYR_LOG_ERROR, "Decree signing failed");
            free(decree);
            return nullptr;
        }
        uint64_t sign_size = zyr_sign_get_size(sign);
        size_t cur = zyr_chain_datum_decree_get_size(decree);
        // The header field must still hold the new total. With signs_size at 4294967000, a record
        // of up to 295 bytes is accepted and one of 296 is refused.
        if (!sign_size || sign_size > UINT32_MAX - decree->signs_size) {
            zyr_log_alloc_error();
            free(sign);
            free(decree);
            return nullptr;
        }
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, and it must still be freed.
        auto *grown = (zyr_chain_datum_decree_t *)realloc(decree, cur + sign_size);
        if (!grown) {
            zyr_log_alloc_error();
            free(sign);
            free(decree);
            return nullptr;
        }
        decree = grown;
        // The old total size is the offset of the first new byte. With 100 data bytes and no
        // signatures cur is 146, so a 500-byte record fills bytes 146 to 645 and the decree
        // becomes 646 bytes long.
        memcpy((uint8_t *)decree + cur, sign, sign_size);
        free(sign);
        // Raised only after cur was taken, since the total size is computed from this field and
        // would otherwise point past the place to write.
        decree->signs_size += (uint32_t)sign_size;
        count++;
        log_it(ZYR_LOG_DEBUG, "<-- Signed with '%s'", certs[i]->name);
    }
    if (signed_count)
        *signed_count = count;
    return decree;
}

// The last argument of each line fixes the accepted record size: 1 byte for the action, 4 for the
// signature type, 8 for the node address, 2 for the block period. A 4-byte period record therefore
// gives 1, not a shortened number.
S_GETTER(zyr_chain_datum_decree_get_value, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE, uint256_t)
S_GETTER(zyr_chain_datum_decree_get_fee, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, uint256_t)
S_GETTER(zyr_chain_datum_decree_get_min_owners, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_MIN_OWNER, uint256_t)
S_GETTER(zyr_chain_datum_decree_get_fee_addr, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET, zyr_chain_addr_t)
S_GETTER(zyr_chain_datum_decree_get_hash, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH, zyr_hash_fast_t)
S_GETTER(zyr_chain_datum_decree_get_stake_value, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE, uint256_t)
S_GETTER(zyr_chain_datum_decree_get_stake_signing_addr, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR,
         zyr_chain_addr_t)
S_GETTER(zyr_chain_datum_decree_get_action, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION, uint8_t)
S_GETTER(zyr_chain_datum_decree_get_signature_type, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGNATURE_TYPE, uint32_t)
S_GETTER(zyr_chain_datum_decree_get_stake_signer_node_addr, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, uint64_t)
S_GETTER(zyr_chain_datum_decree_get_stake_min_value, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE, uint256_t)
S_GETTER(zyr_chain_datum_decree_get_stake_min_signers_count, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_SIGNERS_COUNT,
         uint256_t)
S_GETTER(zyr_chain_datum_decree_get_empty_block_every_times, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_BLOCKGEN_PERIOD, uint16_t)

int zyr_chain_datum_decree_get_ban_addr(const zyr_chain_datum_decree_t *decree, const char **out)
{
    zyr_return_val_if_fail(decree && out, -1);
    // The string record is tried only when there is no host record at all. A host record without a
    // final zero byte is reported as corrupted and does not fall back to the string.
    const zyr_tsd_t *r = s_find(decree, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST);
    if (!r)
        r = s_find(decree, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STRING);
    if (!r)
        return 1;
    // The size test guards the index, which would wrap for an empty record. A text of three
    // characters needs a record of 4 bytes whose byte 3 is zero.
    if (r->size && !r->data[r->size - 1]) {
        *out = (const char *)r->data;
        return 0;
    }
    *out = "<CORRUPTED STRING>";
    return 1;
}

zyr_list_t *zyr_chain_datum_decree_get_owners(const zyr_chain_datum_decree_t *decree, uint16_t *owners_count)
{
    zyr_return_val_if_fail(decree && owners_count, nullptr);
    // The list entries point at records inside the decree, so the list has to be used up before
    // the decree is signed again or freed.
    zyr_list_t *list = zyr_tsd_find_all(decree->data_n_signs, decree->data_size, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER);
    *owners_count = (uint16_t)zyr_list_length(list);
    return list;
}

zyr_pkey_t *zyr_chain_datum_decree_get_pkey(const zyr_chain_datum_decree_t *decree)
{
    zyr_return_val_if_fail(decree, nullptr);
    const zyr_tsd_t *r = s_find(decree, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY);
    // Ensures that the length field at bytes 4 to 7 lies inside the record before it is read.
    if (!r || r->size < ZYR_PKEY_HEADER_SIZE)
        return nullptr;
    uint32_t key_size;
    memcpy(&key_size, r->data + 4, 4);
    // The sum is made in 64 bits, so a huge key length can't wrap round to match the record size.
    // The result points into the decree and must not be freed, unlike the key that signing gets
    // from a certificate.
    return (uint64_t)key_size + ZYR_PKEY_HEADER_SIZE == r->size ? (zyr_pkey_t *)r->data : nullptr;
}

void *zyr_chain_datum_decree_get_policy(const zyr_chain_datum_decree_t *decree)
{
    zyr_return_val_if_fail(decree, nullptr);
    const zyr_tsd_t *r = s_find(decree, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_POLICY_EXECUTE);
    if (!r || r->size < ZYR_CHAIN_POLICY_HEAD_SIZE)
        return nullptr;
    uint64_t data_size;
    memcpy(&data_size, r->data + 10, 8);
    // The stored size must account for the rest of the record exactly: a 50-byte record passes
    // only if the number at byte 10 is 32.
    return data_size <= UINT32_MAX && data_size + ZYR_CHAIN_POLICY_HEAD_SIZE == r->size ? (void *)r->data : nullptr;
}

uint8_t *zyr_chain_datum_decree_get_signs(const zyr_chain_datum_decree_t *decree, size_t *signs_size)
{
    zyr_return_val_if_fail(decree && signs_size, nullptr);
    *signs_size = decree->signs_size;
    // With no signatures this is still a non-null pointer, just past the last byte of the decree,
    // so callers must go by the size and not by the pointer.
    return (uint8_t *)decree->data_n_signs + decree->data_size;
}

const char *zyr_chain_datum_decree_type_to_str(uint16_t type)
{
    switch (type) {
    case ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON: return "DECREE_TYPE_COMMON";
    case ZYR_CHAIN_DATUM_DECREE_TYPE_SERVICE: return "DECREE_TYPE_SERVICE";
    default: return "DECREE_TYPE_UNKNOWN";
    }
}

const char *zyr_chain_datum_decree_subtype_to_str(uint16_t sub_type)
{
    // The numbers repeat the subtype enum of the header. Values it leaves out, such as 4, 15 and
    // 17, get the unknown name, and so would a new subtype until it is added here.
    switch (sub_type) {
    case 1: return "DECREE_COMMON_SUBTYPE_FEE";
    case 2: return "DECREE_COMMON_SUBTYPE_OWNERS";
    case 3: return "DECREE_COMMON_SUBTYPE_OWNERS_MIN";
    case 5: return "DECREE_COMMON_SUBTYPE_STAKE_APPROVE";
    case 6: return "DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE";
    case 7: return "DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE";
    case 8: return "COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT";
    case 9: return "DECREE_COMMON_SUBTYPE_BAN";
    case 10: return "DECREE_COMMON_SUBTYPE_UNBAN";
    case 11: return "DECREE_COMMON_SUBTYPE_REWARD";
    case 12: return "DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT";
    case 13: return "DECREE_COMMON_SUBTYPE_EMERGENCY_VALIDATORS";
    case 14: return "DECREE_COMMON_SUBTYPE_CHECK_SIGNS_STRUCTURE";
    case 16: return "DECREE_COMMON_SUBTYPE_STAKE_UPDATE";
    case 18: return "DECREE_COMMON_SUBTYPE_POLICY";
    case 19: return "DECREE_COMMON_SUBTYPE_EVENT_PKEY_ADD";
    case 20: return "DECREE_COMMON_SUBTYPE_EVENT_PKEY_REMOVE";
    case 32: return "DECREE_COMMON_SUBTYPE_BLOCKGEN";
    default: return "DECREE_SUBTYPE_UNKNOWN";
    }
}

const char *zyr_chain_datum_decree_tsd_type_to_str(uint16_t tsd_type)
{
    // Repeats the TSD enum of the header by value, so a new record type needs a line here as well.
    // The JSON dump prints these names for versions other than 1.
    switch (tsd_type) {
    case 0x0100: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE";
    case 0x0101: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGN";
    case 0x0102: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE";
    case 0x0103: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER";
    case 0x0104: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_MIN_OWNER";
    case 0x0106: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET";
    case 0x0107: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH";
    case 0x0108: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE";
    case 0x0109: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR";
    case 0x010A: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION";
    case 0x010B: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGNATURE_TYPE";
    case 0x010D: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY";
    case 0x010E: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_POLICY_EXECUTE";
    case 0x0110: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR";
    case 0x0111: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE";
    case 0x0112: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_SIGNERS_COUNT";
    case 0x0113: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST";
    case 0x0115: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STRING";
    case 0x0118: return "ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_BLOCKGEN_PERIOD";
    default: return "DECREE_TSD_TYPE_UNKNOWN";
    }
}

void zyr_chain_datum_decree_dump_json(json_object *obj, const zyr_chain_datum_decree_t *decree, size_t decree_size,
                                      const char *hash_out_type, int version)
{
    zyr_return_if_fail(obj && decree && decree_size >= ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE);
    // Version 1 selects one set of key names, and any other number selects the second set. The
    // record checks are the same for both.
    const bool v1 = version == 1;
    s_add_str(obj, v1 ? "type" : "decree_type", zyr_chain_datum_decree_type_to_str(decree->type));
    s_add_str(obj, "subtype", zyr_chain_datum_decree_subtype_to_str(decree->sub_type));
    s_add_str(obj, v1 ? "TSD" : "tsd", "");

    // Sections as far as the bytes we were given reach.
    size_t room = decree_size - ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE;
    // Cuts the section to what was supplied. With decree_size 100 there is room for 54 bytes, so a
    // data_size field of 80 becomes 54, nothing is left for signatures, and the dump ends with the
    // status NONE.
    size_t data_size = decree->data_size < room ? decree->data_size : room;
    const uint8_t *data = decree->data_n_signs;
    // The offset never passes data_size, because each record is checked before it is added, so the
    // subtraction can't wrap. The walk needs at least one byte beyond a record header to go on.
    for (size_t off = 0; data_size - off > ZYR_TSD_HEADER_SIZE;) {
        const zyr_tsd_t *r = (const zyr_tsd_t *)(data + off);
        // A record that claims more than what remains ends the walk silently. Keys added before it
        // stay in the object, and the signatures are still printed.
        if (r->size > data_size - off - ZYR_TSD_HEADER_SIZE)
            break;
        // Advanced before the switch, so a break in any case leaves only the switch and the walk
        // goes on with the next record.
        off += ZYR_TSD_HEADER_SIZE + r->size;
        if (!v1)
            s_add_str(obj, "tsd_type", zyr_chain_datum_decree_tsd_type_to_str(r->type));
        switch (r->type) {
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE: s_add_value(obj, v1 ? "Value" : "value", r); break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE: s_add_value(obj, v1 ? "Fee" : "fee", r); break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER: {
            const char *key = v1 ? "Owner fingerprint" : "owner_pkey_hash";
            // Eight bytes are needed for the key length at bytes 4 to 7 to be readable.
            if (r->size <= 7) {
                s_add_str(obj, key, "WRONG SIZE");
                break;
            }
            uint32_t key_size;
            memcpy(&key_size, r->data + 4, 4);
            // Hash only the key bytes inside the record.
            size_t avail = r->size - ZYR_PKEY_HEADER_SIZE;
            zyr_hash_fast_t h;
            // A stored length larger than the record is cut to the bytes present, and a smaller
            // one leaves the tail out of the hash. This fingerprint is printed in hex whatever
            // hash_out_type says.
            zyr_hash_fast(r->data + ZYR_PKEY_HEADER_SIZE, key_size < avail ? key_size : avail, &h);
            char text[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&h, text);
            s_add_str(obj, key, text);
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_MIN_OWNER: s_add_value(obj, v1 ? "Owner min" : "owner_min", r); break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET: {
            zyr_chain_addr_t a;
            s_add_addr(obj, v1 ? "Wallet for fee" : "fee_wallet", r, &a);
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH: {
            const char *key = v1 ? "Stake tx" : "stake_tx";
            if (r->size > 32) {
                s_add_str(obj, key, "WRONG SIZE");
            } else if (r->size < 32) {
                s_add_str(obj, key, ""); // too short to be a hash
            } else {
                zyr_hash_fast_t h;
                memcpy(&h, r->data, 32);
                s_add_str(obj, key, zyr_chain_dump_hash_str(&h, hash_out_type).s);
            }
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE: s_add_value(obj, v1 ? "Stake value" : "stake_value", r); break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR: {
            zyr_chain_addr_t a;
            // The fingerprint is taken from the address just decoded, so it is added only when the
            // address was filled in.
            if (s_add_addr(obj, v1 ? "Signing addr" : "sig_addr", r, &a))
                s_add_str(obj, v1 ? "Signing pkey fingerprint" : "sig_pkey_hash",
                          zyr_chain_dump_hash_str(&a.hash, hash_out_type).s);
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION:
            // The size is tested first, so the byte is read only from a 1-byte record. Any nonzero
            // value counts as enabling.
            s_add_str(obj, v1 ? "Action" : "action",
                      r->size != 1 ? "WRONG SIZE" : r->data[0] ? "add (enable)" : "delete (disable)");
            break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGNATURE_TYPE: {
            uint32_t t = 0;
            if (r->size == 4)
                memcpy(&t, r->data, 4);
            s_add_str(obj, v1 ? "Signature type" : "sig_type", r->size != 4 ? "WRONG SIZE" : zyr_sign_type_to_str(t));
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY: {
            bool ok = false;
            uint16_t kind = 0;
            if (r->size >= ZYR_PKEY_HEADER_SIZE) {
                uint32_t key_size;
                memcpy(&key_size, r->data + 4, 4);
                memcpy(&kind, r->data, 2);
                // The same length rule as in the key getter, so a key that the getter refuses
                // shows up here as a wrong size.
                ok = (uint64_t)key_size + ZYR_PKEY_HEADER_SIZE == r->size;
            }
            s_add_str(obj, v1 ? "pkey type" : "pkey_type", ok ? zyr_chain_dump_pkey_type_str(kind) : "WRONG SIZE");
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_POLICY_EXECUTE: {
            bool ok = false;
            if (r->size >= ZYR_CHAIN_POLICY_HEAD_SIZE) {
                uint64_t psize;
                memcpy(&psize, r->data + 10, 8);
                ok = psize <= UINT32_MAX && psize + ZYR_CHAIN_POLICY_HEAD_SIZE == r->size;
            }
            // The flag byte is looked at only when the sizes agree. The key name is the same in
            // both versions.
            s_add_str(obj, "policy_type",
                      !ok ? "WRONG SIZE"
                          : (r->data[2] & 1) ? "ZYR_CHAIN_POLICY_ACTIVATE" : "ZYR_CHAIN_POLICY_DEACTIVATE");
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR: {
            const char *key = v1 ? "Node addr" : "node_addr";
            // The copy below writes into an 8-byte variable, so longer records have to be turned
            // away first.
            if (r->size > 8) {
                s_add_str(obj, key, "WRONG SIZE");
                break;
            }
            uint64_t node = 0;
            memcpy(&node, r->data, r->size); // a short record reads as its bytes, zero-filled
            s_add_str(obj, key, zyr_chain_dump_node_addr_str(node).s);
            break;
        }
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE: s_add_value(obj, v1 ? "Min value" : "min_value", r); break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_SIGNERS_COUNT:
            s_add_value(obj, v1 ? "Min signers count" : "min_sig_count", r);
            break;
        // Both record types write the same key, so if a decree has both, the later one is shown.
        // The ban address getter differs here: it prefers the host record wherever it stands.
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST:
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STRING:
            s_add_str(obj, v1 ? "Host address" : "host_addr",
                      r->size && !r->data[r->size - 1] ? (const char *)r->data : "<CORRUPTED STRING>");
            break;
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_BLOCKGEN_PERIOD:
            if (r->size == 2) {
                uint16_t p;
                memcpy(&p, r->data, 2);
                // A valid period is added as a JSON number, while a wrong size puts a string under
                // the same key, so a consumer has to accept both kinds.
                json_object_object_add(obj, "blockgen_period", json_object_new_int(p));
            } else {
                s_add_str(obj, "blockgen_period", "WRONG SIZE");
            }
            break;
        // Has a case of its own so that version 1 doesn't mark it as unknown. It adds no value of
        // its own.
        case ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_SIGN: break;
        default:
            if (v1)
                s_add_str(obj, "UNKNOWN_TYPE_TSD_SECTION", "");
            break;
        }
    }
    // Uses the data size after cutting, so the signature part starts where the walked section ends
    // and stays within decree_size.
    size_t signs_room = room - data_size;
    size_t signs_size = decree->signs_size < signs_room ? decree->signs_size : signs_room;
    zyr_chain_datum_decree_certs_dump_json(obj, decree->data_n_signs + data_size, signs_size, hash_out_type, version);
}

void zyr_chain_datum_decree_certs_dump_json(json_object *obj, const uint8_t *signs, size_t signs_size,
                                            const char *hash_out_type, int version)
{
    zyr_return_if_fail(obj);
    const bool v1 = version == 1;
    if (v1)
        s_add_str(obj, "signatures", "");
    // Returns without adding the signature array, so a consumer sees either the NONE status or the
    // array, not both.
    if (!signs_size || !signs) {
        s_add_str(obj, v1 ? "Cert status" : "cert_status", "NONE");
        return;
    }
    json_object *array = json_object_new_array();
    const char *status_key = v1 ? "sign status" : "sig_status";
    size_t off = 0;
    // The number counts positions in the section, including damaged records: if the second of
    // three has a zero-length signature, the third is still printed as 3.
    for (uint64_t n = 1; off < signs_size; n++) {
        json_object *item = json_object_new_object();
        // The array takes ownership of the item at once, so the item is kept on each path below,
        // including the one that leaves the loop.
        json_object_array_add(array, item);
        zyr_sign_header_t h;
        uint64_t full = 0;
        // If less than a header remains, full stays 0 and the next test reports the record without
        // touching the unset header copy.
        if (signs_size - off >= ZYR_SIGN_HEADER_SIZE) {
            memcpy(&h, signs + off, sizeof(h));
            full = (uint64_t)ZYR_SIGN_HEADER_SIZE + h.sign_pkey_size + h.sign_size;
        }
        if (!full || full > signs_size - off) {
            s_add_str(item, status_key, "CORRUPTED - record out of section");
            // The end of this record is unknown, so no later one can be located. Leaving the loop
            // still reaches the line that attaches the array with what was gathered.
            break;
        }
        zyr_hash_fast_t pkey_hash;
        // This record has a usable length even though its signature is empty, so it is only marked
        // and the walk goes on. The hash is read only in the last branch, after the call that
        // fills it has succeeded.
        if (!h.sign_size) {
            s_add_str(item, status_key, "CORRUPTED - 0 size signature");
        } else if (!h.type || !zyr_sign_get_pkey_hash((const zyr_sign_t *)(signs + off), &pkey_hash)) {
            s_add_str(item, status_key, "CORRUPTED - can't calc hash");
        } else {
            json_object_object_add(item, v1 ? "sign #" : "sig_num", json_object_new_uint64(n));
            s_add_str(item, v1 ? "hash" : "sig_pkey_hash", zyr_chain_dump_hash_str(&pkey_hash, hash_out_type).s);
            s_add_str(item, v1 ? "type" : "sig_type", zyr_sign_type_to_str(h.type));
            json_object_object_add(item, v1 ? "sign size" : "sig_size", json_object_new_uint64(h.sign_size));
        }
        // At least a header's length is added each time, so the loop always ends.
        off += full;
    }
    json_object_object_add(obj, v1 ? "SIGNS" : "signs", array);
}

} // extern "C"
