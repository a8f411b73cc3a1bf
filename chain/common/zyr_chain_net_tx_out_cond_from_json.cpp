/*
 * Conditional outputs from their JSON objects: the keys the transaction writer emits per
 * subtype, plus a signing key named by wallet or certificate, a service named by name and an
 * expiry given in seconds. Each subtype's rules end the build with a fixed message.
 */
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Picks a constructor by "subtype" and feeds it from the members of one JSON object. A case reads
// its members in turn, leaves at the first bad one, mostly through s_fail, and hands the new
// output to s_created, which reports a constructor that returned null. Service ids and wallet keys
// come through item_service_uid and wallet_key, so results depend on the lookup and provider
// installed at that moment. The output is a heap block that passes to the caller.
#define LOG_TAG "zyr_chain_net_tx"

using namespace zyr_tx_json;

namespace {

// Leaves *unit untouched when it returns false. The comparison is exact, so "SEC" is not
// recognised.
bool s_json_get_unit(json_object *item, uint32_t *unit)
{
    const char *t = text(item, "price_unit");
    if (!t)
        return false;
    if (!strcmp(t, "sec"))
        *unit = ZYR_CHAIN_SRV_UNIT_SEC;
    else if (!strcmp(t, "b") || !strcmp(t, "bytes"))
        *unit = ZYR_CHAIN_SRV_UNIT_B;
    else if (!strcmp(t, "pcs") || !strcmp(t, "pieces"))
        *unit = ZYR_CHAIN_SRV_UNIT_PCS;
    else
        return false;
    return true;
}

// An id from the item, given directly or through a service name, wins over the table. A stake-lock
// output with neither gets 0x12. There is no failure result: a subtype outside the table gives 0.
uint64_t s_srv_uid(json_object *item, uint8_t subtype)
{
    uint64_t uid = 0;
    if (item_service_uid(item, &uid))
        return uid;
    // Services registered by name live on the node side; the wallet knows none.
    switch (subtype) {
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: return 0x01;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE: return 0x02;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: return 0x07;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX: return 0x0A;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: return 0x12;
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: return 0x13;
    default: return 0;
    }
}

// The parser returns 0 on success, so true means present and readable. *out should be used only
// then.
bool s_net_id(json_object *item, const char *key, uint64_t *out)
{
    const char *t = text(item, key);
    return t && !zyr_id_uint64_parse(t, out);
}

// Returning nullptr_t lets a builder of any pointer type write "return s_fail(...)". log_line
// replaces the text in the log alone, and null errors keeps the message out of the reply.
std::nullptr_t s_fail(json_object *errors, const char *message, const char *log_line = nullptr)
{
    log_it(ZYR_LOG_ERROR, "%s", log_line ? log_line : message);
    if (errors)
        zyr_json_rpc_error_add(errors, -1, "%s", message);
    return nullptr;
}

// Public key of the wallet named by "wallet", else of the certificate named by "cert".
zyr_pkey_t *s_json_get_pkey(json_object *item)
{
    // This is a copy made for the caller, so it is deleted as soon as the public key has been
    // taken from it, whether or not that worked. The returned pkey is a separate block, which the
    // caller frees.
    zyr_enc_key_t *key = wallet_key(text(item, "wallet"));
    zyr_pkey_t *pkey = nullptr;
    if (key) {
        pkey = zyr_pkey_from_enc_key(key);
        zyr_enc_key_delete(key);
        // A wallet key that yields no public key is not final; the certificate is tried next.
        if (pkey)
            return pkey;
    }
    const char *cert_name = text(item, "cert");
    // cert_name may be null, in which case the name check answers false and no search is made. The
    // certificate keeps its key, so nothing is deleted here.
    zyr_cert_t *cert = zyr_chain_wallet_name_is_safe(cert_name) ? zyr_cert_find_by_name(cert_name) : nullptr;
    return cert && cert->enc_key ? zyr_pkey_from_enc_key(cert->enc_key) : nullptr;
}

// Hands the item through unchanged, so a case can end with "return s_created(...)". Only a null
// item produces a record; code, middle and end let a subtype vary it, as the shared wallet does
// with code -10.
zyr_chain_tx_out_cond_t *s_created(zyr_chain_tx_out_cond_t *item, json_object *errors, const char *subtype,
                                   size_t index, int code = -1, const char *middle = "can ", const char *end = "")
{
    if (!item && errors)
        zyr_json_rpc_error_add(errors, code,
                               "Unable to create conditional out for transaction %sof type %s described in item %zu.%s",
                               middle, subtype, index, end);
    return item;
}

// The "flags" member's low 32 bits replace the item's flags field when present.
void s_set_flags(json_object *obj, void *flags_field)
{
    int64_t f = 0; // written signed: flags with the top bit set are negative numbers
    // When the member is absent, the flags set by the constructor stay.
    if (zyr_json_rpc_get_int64(obj, "flags", &f)) {
        // The cast keeps the low 32 bits: -2147483648 becomes 0x80000000, and 4294967297 becomes
        // 1. memcpy then writes to a plain byte address, so the field needs no particular
        // alignment.
        uint32_t v = (uint32_t)f;
        memcpy(flags_field, &v, sizeof(v));
    }
}

} // namespace

// kind matters here to the fee case alone, and net is accepted but not used.
zyr_chain_tx_out_cond_t *zyr_chain_net_tx_out_cond_from_json(json_object *item, json_object *errors, int kind,
                                                             size_t index, zyr_chain_net_t *net)
{
    (void)net;
    if (!item)
        return nullptr;
    const char *subtype_text = text(item, "subtype");
    uint8_t subtype = zyr_chain_tx_out_cond_subtype_from_str_short(subtype_text);
    // Stands in for a missing subtype in messages, since a null must not reach "%s".
    const char *st = subtype_text ? subtype_text : "";
    std::vector<uint8_t> params;
    // Decoded ahead of the switch because several subtypes take these bytes. The vector is sized
    // for the largest decode and then cut to the real length. It is local, so pdata is valid only
    // until this function returns.
    if (const char *p = text(item, "params")) {
        params.resize(ZYR_ENC_BASE58_DECODE_SIZE(strlen(p)));
        params.resize(zyr_enc_base58_decode(p, params.data()));
    }
    // Empty params reach the constructors as a null pointer with size 0.
    const void *pdata = params.empty() ? nullptr : params.data();
    switch (subtype) {
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY: {
        uint256_t value = amount(item, "value"), max_per_unit = uint256_0;
        if (is_zero(value))
            return s_fail(errors, "Json TX: bad value in OUT_COND_SUBTYPE_SRV_PAY");
        // This member has to be present but may be 0, whereas "value" must be above 0.
        const char *mpu = text(item, "value_max_per_unit");
        if (!mpu)
            return s_fail(nullptr, "Json TX: bad value_max_per_unit in OUT_COND_SUBTYPE_SRV_PAY");
        max_per_unit = amount_from_str(mpu);
        uint32_t unit = 0;
        if (!s_json_get_unit(item, &unit))
            return s_fail(nullptr, "Json TX: bad price_unit in OUT_COND_SUBTYPE_SRV_PAY");
        uint64_t uid = s_srv_uid(item, subtype);
        // A key found through "wallet" or "cert" takes precedence; "pkey_hash" is read only when
        // there is none.
        zyr_pkey_t *pkey = s_json_get_pkey(item);
        zyr_chain_tx_out_cond_t *out;
        if (pkey) {
            out = zyr_chain_datum_tx_item_out_cond_create_srv_pay(pkey, uid, value, max_per_unit, unit, pdata,
                                                                  params.size());
            // The key belongs to this case and is released whether or not the output was created.
            free(pkey);
        } else {
            zyr_hash_fast_t h;
            const char *ht = text(item, "pkey_hash");
            if (!ht || zyr_chain_hash_fast_from_str(ht, &h))
                return s_fail(errors, "Json TX: bad pkey in OUT_COND_SUBTYPE_SRV_PAY");
            out = zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&h, uid, value, max_per_unit, unit,
                                                                            pdata, params.size());
        }
        return s_created(out, errors, st, index, -1, "can ", "\n");
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE:
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX: {
        // The two exchange subtypes share their members and checks up to the seller address. After
        // that xchange returns, and the rest of the case reads members that belong to dex alone.
        bool dex = subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX;
        const char *name = dex ? "OUT_COND_SUBTYPE_SRV_DEX" : "OUT_COND_SUBTYPE_SRV_XCHANGE";
        // Owns the joined message, so the pointer from c_str() stays valid for the whole s_fail
        // call.
        std::string m;
        uint64_t uid = s_srv_uid(item, subtype), buy_net = 0, sell_net = 0;
        if (!s_net_id(item, "buy_net_id", &buy_net))
            return s_fail(errors, (m = std::string("Json TX: buy_net_id net in ") + name).c_str());
        if (!s_net_id(item, "sell_net_id", &sell_net))
            return s_fail(errors, (m = std::string("Json TX: sell_net_id net in ") + name).c_str());
        const char *buy_token = text(item, "buy_token");
        if (!buy_token)
            return s_fail(errors, (m = std::string("Json TX: bad buy_token in ") + name).c_str());
        // amount gives 0 for a missing member, a member that is not a string and unreadable text,
        // so the zero tests below catch those cases too.
        uint256_t value = amount(item, "value"), rate = amount(item, "rate");
        if (is_zero(value))
            return s_fail(errors, (m = std::string("Json TX: bad value in ") + name).c_str());
        if (is_zero(rate))
            return s_fail(errors, (m = std::string("Json TX: bad value rate in ") + name).c_str());
        const char *seller_text = text(item, "seller_addr");
        if (dex && !seller_text)
            return s_fail(errors, (m = std::string("Json TX: bad seller_addr in ") + name).c_str());
        zyr_chain_addr_t seller = {};
        // xchange may leave the seller out, which gives a zeroed address. Clearing again after a
        // failed parse keeps a half-written address from being used.
        if (!seller_text || zyr_chain_addr_from_str_ex(&seller, seller_text, 0))
            memset(&seller, 0, sizeof(seller));
        if (!dex)
            return s_created(zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                                 uid, sell_net, value, buy_net, buy_token, rate, &seller, pdata, params.size()),
                             errors, st, index);
        // 0 stands for no expiry: with a missing, empty or "never" member, the ts_expires set by
        // the constructor is left alone.
        uint64_t expires = 0;
        const char *exp = text(item, "ts_expires");
        unsigned long long secs = 0;
        char tail = 0;
        if (exp && *exp && strcmp(exp, "never")) {
            // %c picks up whatever follows the number, so a result of 1 means a number and nothing
            // else. "1700000000" gives 1 and is taken as seconds. A date beginning with a day
            // number gives 2, one beginning with a letter gives 0, and both go to the date parser.
            if (sscanf(exp, "%llu%c", &secs, &tail) == 1)
                expires = secs;
            else
                expires = zyr_time_from_str_rfc822(exp);
        }
        zyr_hash_fast_t root = {};
        const char *rt = text(item, "order_root_hash");
        // Remembers whether root was parsed, so that the constructor gets a null pointer instead
        // of a zeroed hash when there is none.
        bool has_root = rt && !zyr_chain_hash_fast_from_str(rt, &root);
        json_object *v = nullptr;
        // Packs two settings into one byte, the from-origin flag and a percentage.
        uint8_t fill = 0;
        if (json_object_object_get_ex(item, "min_from_origin", &v) && json_object_get_boolean(v))
            fill |= ZYR_CHAIN_DEX_FILL_FROM_ORIGIN;
        if (json_object_object_get_ex(item, "min_fill_pct", &v)) {
            // Clamped before the cast to 8 bits: 250 becomes 100 and -5 becomes 0. As 100 is 0x64,
            // the percentage needs no more than the low seven bits of fill.
            int64_t pct = json_object_get_int64(v);
            fill |= (uint8_t)(pct < 0 ? 0 : pct > 100 ? 100 : pct);
        }
        // Starting values for members that may be absent. The results of the three reads are not
        // tested, so these must be set beforehand.
        int64_t version = 0, flags = 0, tx_type = 1;
        zyr_json_rpc_get_int64(item, "version", &version);
        zyr_json_rpc_get_int64(item, "flags", &flags);
        zyr_json_rpc_get_int64(item, "tx_type", &tx_type);
        zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            uid, sell_net, value, buy_net, buy_token, rate, &seller, has_root ? &root : nullptr, fill,
            (uint8_t)version, (uint32_t)flags, (uint8_t)tx_type, pdata, params.size());
        // Written after creation because the constructor call carries no expiry. out may still be
        // null here, and s_created deals with that below.
        if (out && expires)
            out->ts_expires = expires;
        return s_created(out, errors, st, index);
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE: {
        uint64_t uid = s_srv_uid(item, subtype);
        uint256_t value = amount(item, "value");
        if (is_zero(value))
            return s_fail(errors, "Json TX: bad value in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        zyr_chain_addr_t signing;
        const char *sa = text(item, "signing_addr");
        if (!sa || zyr_chain_addr_from_str_ex(&signing, sa, 0))
            return s_fail(errors, "Json TX: bad signing_addr in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        const char *na = text(item, "signer_node_addr");
        unsigned short g[4];
        unsigned long long node = 0;
        // The four-group form is tried first and needs all four groups: "0001::0002::0003::0004"
        // gives 0x0001000200030004. The casts widen each group before its shift, as moving a
        // 32-bit int by 48 bits would be undefined. Text that does not fit is read as a "0x" hex
        // number, and the test of na ahead of that sscanf keeps a null away from it.
        if (na && sscanf(na, "%04hX::%04hX::%04hX::%04hX", &g[0], &g[1], &g[2], &g[3]) == 4)
            node = ((uint64_t)g[0] << 48) | ((uint64_t)g[1] << 32) | ((uint64_t)g[2] << 16) | g[3];
        else if (!na || sscanf(na, "0x%016llx", &node) != 1)
            return s_fail(errors, "Json TX: bad node_addr in OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE");
        zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_srv_stake_delegate(
            uid, value, &signing, node, pdata, params.size());
        // The flags belong to the subtype's own struct, which begins at subtype_body, so their
        // address is the sum of two offsets. s_set_flags writes without a null check, so out is
        // tested first.
        if (out)
            s_set_flags(item, (uint8_t *)out + offsetof(zyr_chain_tx_out_cond_t, subtype_body) +
                                   offsetof(zyr_chain_tx_out_cond_srv_stake_pos_delegate_t, flags));
        return s_created(out, errors, st, index);
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE: {
        uint256_t value = amount(item, "value");
        // The validators' minimum fee is known on the node side only; the wallet's is 0.
        if (is_zero(value)) {
            // Both numbers in the record are fixed text, because this branch is reached only with
            // a value of 0 and the minimum here is 0.
            if (errors)
                zyr_json_rpc_error_add(errors, -1, "Fee value %s less than minimum value %s", "0", "0");
            log_it(ZYR_LOG_ERROR, "Json TX: low value (0) in OUT_COND_SUBTYPE_FEE (min = 0)");
            return nullptr;
        }
        zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_fee(value);
        return kind == 2 ? out : s_created(out, errors, st, index);
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK: {
        uint64_t uid = s_srv_uid(item, subtype);
        uint256_t value = amount(item, "value");
        if (is_zero(value))
            return s_fail(errors, "Json TX: bad value in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
        const char *ts = text(item, "time_staking");
        unsigned long long staking = 0;
        // A staking time of 0 is refused in the same way as a missing or unreadable one.
        if (!ts || sscanf(ts, "%llu", &staking) != 1 || !staking)
            return s_fail(errors, "Json TX: bad time staking in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
        uint256_t reinvest = uint256_0;
        // The percentage is optional; without it reinvest stays 0.
        if (const char *rp = text(item, "reinvest_percent")) {
            // Built once, by the first item that carries the member, and reused by later calls.
            // C++ makes the initialisation of a function-level static thread-safe.
            static const uint256_t hundred = zyr_uint256_scan_decimal("100.0");
            reinvest = zyr_uint256_scan_decimal(rp);
            // The limit is inclusive: 100.0 passes and 100.1 is refused.
            if (compare(reinvest, hundred) > 0)
                return s_fail(errors, "Json TX: bad reinvest percent in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
            // A zero may be a real zero or text that the decimal reader did not take, so the text
            // is read again as a whole number. If "25" came out as 0, atoi gives 25 and reinvest
            // becomes the decimal 25, while "0.0" simply gives 0 again.
            if (is_zero(reinvest)) {
                // The cast makes one test cover both ends of the range: -1 turns into 4294967295,
                // which is above 100 and refused.
                unsigned n = (unsigned)atoi(rp);
                if (n > 100)
                    return s_fail(errors,
                                  "Json TX: bad reinvest percent in ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK");
                reinvest = zyr_uint256_decimal_from_uint64(n);
            }
        }
        zyr_chain_tx_out_cond_t *out =
            zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(uid, value, staking, reinvest);
        if (out)
            s_set_flags(item, (uint8_t *)out + offsetof(zyr_chain_tx_out_cond_t, subtype_body) +
                                   offsetof(zyr_chain_tx_out_cond_srv_stake_lock_t, flags));
        return s_created(out, errors, st, index);
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED: {
        const char *vt = text(item, "value");
        if (!vt)
            return s_fail(errors, "Bad value in OUT_COND_SUBTYPE_WALLET_SHARED",
                          "Json TX: bad value in OUT_COND_SUBTYPE_WALLET_SHARED");
        uint64_t min_sig = 0;
        if (!zyr_json_rpc_get_uint64(item, "min_sig_count", &min_sig))
            return s_fail(errors, "Bad min_sig_count in OUT_COND_SUBTYPE_WALLET_SHARED",
                          "Json TX: bad min_sig_count in OUT_COND_SUBTYPE_WALLET_SHARED");
        json_object *hashes = nullptr;
        if (!json_object_object_get_ex(item, "owner_pkey_hashes", &hashes) ||
            !json_object_is_type(hashes, json_type_array))
            return s_fail(errors, "Bad owner_pkey_hashes in OUT_COND_SUBTYPE_WALLET_SHARED",
                          "Json TX: bad owner_pkey_hashes in OUT_COND_SUBTYPE_WALLET_SHARED");
        // An empty array is refused before the vector is sized, so hv has at least one element
        // from here on.
        size_t hcount = json_object_array_length(hashes);
        if (!hcount)
            return s_fail(errors, "Empty owner_pkey_hashes array in OUT_COND_SUBTYPE_WALLET_SHARED",
                          "Json TX: empty owner_pkey_hashes array in OUT_COND_SUBTYPE_WALLET_SHARED");
        std::vector<zyr_hash_fast_t> hv(hcount);
        // One entry that is not text or not a readable hash ends the whole build, so every element
        // of hv is filled when the loop completes.
        for (size_t i = 0; i < hcount; i++) {
            json_object *e = json_object_array_get_idx(hashes, i);
            if (!json_object_is_type(e, json_type_string)) {
                log_it(ZYR_LOG_ERROR, "Json TX: invalid pkey hash at index %zu", i);
                if (errors)
                    zyr_json_rpc_error_add(errors, -1, "Invalid pkey hash at index %zu", i);
                return nullptr;
            }
            if (zyr_chain_hash_fast_from_str(json_object_get_string(e), &hv[i])) {
                log_it(ZYR_LOG_ERROR, "Json TX: can't parse pkey hash '%s' at index %zu", json_object_get_string(e), i);
                if (errors)
                    zyr_json_rpc_error_add(errors, -1, "Can't parse pkey hash '%s' at index %zu",
                                           json_object_get_string(e), i);
                return nullptr;
            }
        }
        std::string tags;
        bool has_tags = false;
        json_object *ta = nullptr;
        if (json_object_object_get_ex(item, "tags", &ta) && json_object_is_type(ta, json_type_array) &&
            json_object_array_length(ta)) {
            // Records that the array had entries, not that any was text: an array of numbers alone
            // passes an empty string to the constructor, not null.
            has_tags = true;
            for (size_t i = 0; i < json_object_array_length(ta); i++) {
                json_object *e = json_object_array_get_idx(ta, i);
                // Entries that are not strings are skipped and the others are joined with single
                // spaces, so ["a", 5, "b"] gives "a b".
                if (!json_object_is_type(e, json_type_string))
                    continue;
                if (!tags.empty())
                    tags += ' ';
                tags += json_object_get_string(e);
            }
        }
        std::vector<zyr_chain_addr_t> addrs;
        json_object *aa = nullptr;
        if (json_object_object_get_ex(item, "owner_addrs", &aa) && json_object_is_type(aa, json_type_array) &&
            json_object_array_length(aa)) {
            // Unlike a bad hash, a bad owner address does not end the build. It is zeroed but
            // keeps its slot, because the number of addresses decides below how many hashes are
            // skipped.
            addrs.resize(json_object_array_length(aa));
            for (size_t i = 0; i < addrs.size(); i++) {
                json_object *e = json_object_array_get_idx(aa, i);
                if (!json_object_is_type(e, json_type_string) ||
                    zyr_chain_addr_from_str_ex(&addrs[i], json_object_get_string(e), 0))
                    memset(&addrs[i], 0, sizeof(addrs[i]));
            }
        }
        // Drops as many leading hashes as there are addresses, by position and without comparing
        // them. With 5 hashes and 2 addresses skip is 2, and the 3 hashes from index 2 on are
        // passed. With 2 of each, skip is 2 and the constructor gets a null pointer and count 0.
        // With 2 hashes and 3 addresses skip is 0, which keeps hcount - skip from going below
        // zero, and both hashes are passed.
        size_t skip = hcount >= addrs.size() ? addrs.size() : 0;
        zyr_chain_tx_out_cond_t *out = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
            s_srv_uid(item, subtype), amount_from_str(vt), (uint32_t)min_sig, addrs.empty() ? nullptr : addrs.data(),
            addrs.size(), hcount > skip ? hv.data() + skip : nullptr, hcount - skip,
            has_tags ? tags.c_str() : nullptr);
        return s_created(out, errors, st, index, -10, "");
    }
    case ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK: return nullptr;
    default:
        log_it(ZYR_LOG_WARNING, "Undefined subtype: '%s' of 'out_cond' item %zu ", st, index);
        if (errors)
            zyr_json_rpc_error_add(errors, -1, "Specified unknown sub type %s of conditional out on item %zu.", st,
                                   index);
        return nullptr;
    }
}
