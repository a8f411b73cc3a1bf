/*
 * Validator stake delegation and staker orders.
 *
 * A delegation locks an amount of the delegated token ("m" and the native ticker) in a
 * stake-delegation output that names the validator's signing address and node address, and
 * optionally a sovereign address with a tax share. The key comes from a certificate, a public
 * key text or a validator's service order; a staker's order instead names a prepared
 * transaction whose output carries the value, the reward address and the tax. A staker order's
 * own transaction is a delegation naming no validator yet.
 *
 * The node address must be given and not be 0 unless an order supplies it: a stake delegated
 * to no node could never be validated.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "chain/common/zyr_chain_net_srv.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

constexpr uint64_t c_srv_uid_stake = 0x13;
// The exact size of the record area in a staker order's output: one address record and one value
// record, each with its header. s_apply_order refuses any other size, so adding a record to that
// output means changing this sum.
constexpr size_t c_staker_tsd_size = 2 * ZYR_TSD_HEADER_SIZE + sizeof(zyr_chain_addr_t) + sizeof(uint256_t);

std::string s_delegated_ticker(const char *native)
{
    // The result is kept one character below the limit, leaving room for the terminating zero; a
    // native ticker ABC gives mABC, and a longer result is cut at the end.
    return (std::string("m") + native).substr(0, ZYR_CHAIN_TICKER_SIZE_MAX - 1);
}

// "coins(mivanto)" of an amount, as the limit messages show it.
std::string s_coins_and_mivanto(uint256_t value)
{
    const char *coins = nullptr;
    const char *mivanto = zyr_uint256_to_char(value, &coins);
    return std::string(coins ? coins : "0") + "(" + (mivanto ? mivanto : "0") + ")";
}

// Node address: "XXXX::XXXX::XXXX::XXXX" (first group most significant) or "0x" and 16 digits.
bool s_node_addr_from_str(const char *text, uint64_t *out)
{
    unsigned short g[4];
    // tail catches text after the address: a full match fills 4 fields, and one more character
    // makes it 5 and is refused. 0001::0002::0003::0004 gives 0x0001000200030004.
    char tail;
    if (sscanf(text, "%4hX::%4hX::%4hX::%4hX%c", &g[0], &g[1], &g[2], &g[3], &tail) == 4) {
        *out = ((uint64_t)g[0] << 48) | ((uint64_t)g[1] << 32) | ((uint64_t)g[2] << 16) | g[3];
        return true;
    }
    unsigned long long v;
    // The same tail test limits this form to 16 digits, as a 17th would be read into tail; 0x1f
    // gives 31. 0x0 is accepted too, and the zero is refused later by the delegation call.
    if (sscanf(text, "0x%16llx%c", &v, &tail) == 1) {
        *out = v;
        return true;
    }
    return false;
}

// Signature type that belongs to a public key's type (0 when none does).
zyr_sign_type_t s_sign_type_of(zyr_pkey_type_t type)
{
    switch (type) {
    case ZYR_PKEY_TYPE_SIGN_BLISS: return ZYR_SIGN_TYPE_BLISS;
    case ZYR_PKEY_TYPE_SIGN_TESLA: return ZYR_SIGN_TYPE_TESLA;
    case ZYR_PKEY_TYPE_SIGN_DILITHIUM: return ZYR_SIGN_TYPE_DILITHIUM;
    case ZYR_PKEY_TYPE_SIGN_PICNIC: return ZYR_SIGN_TYPE_PICNIC;
    case ZYR_PKEY_TYPE_SIGN_FALCON: return ZYR_SIGN_TYPE_FALCON;
    case ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS: return ZYR_SIGN_TYPE_SPHINCSPLUS;
    case ZYR_PKEY_TYPE_SIGN_ECDSA: return ZYR_SIGN_TYPE_ECDSA;
    case ZYR_PKEY_TYPE_SIGN_SHIPOVNIK: return ZYR_SIGN_TYPE_SHIPOVNIK;
    case ZYR_PKEY_TYPE_MULTI_CHAINED: return ZYR_SIGN_TYPE_MULTI_CHAINED;
    default: return ZYR_SIGN_TYPE_NULL;
    }
}

// Tax in percent (18 fractional digits) within [1.0e-16, 100.0], turned into the share.
bool s_tax_share(uint256_t tax, uint256_t *share)
{
    // One percent is 10^18 units, so the lower bound of 100 units is 1.0e-16 percent. It is the
    // smallest tax whose share is not cut to zero: 100 / 100 gives 1. For 12.5 percent, 12.5 *
    // 10^18 / 100 is 0.125 * 10^18, a share of 0.125.
    uint256_t low = uint256_0, high = zyr_uint256_scan_decimal("100.0");
    low.lo = 100;
    if (compare(tax, low) < 0 || compare(tax, high) > 0)
        return false;
    *share = div_small(tax, 100);
    return true;
}

// A tax text in percent: "12.5", or a whole number of percent ("5", "100"), which the
// decimal reader alone would take for zero.
uint256_t s_tax_percent(const char *text)
{
    if (!text)
        return uint256_0;
    if (strchr(text, '.'))
        return zyr_uint256_scan_decimal(text);
    return zyr_uint256_scan_decimal((std::string(text) + ".0").c_str());
}

// The percent signs are doubled because the text is passed to fail as a format string.
const char *const c_tax_message = "Tax must be lower or equal than 100%% and higher or equal than 1.0e-16%%";

// What the delegation call gathers before the worker runs.
struct delegation {
    zyr_chain_addr_t signing = {};
    zyr_chain_addr_t sovereign = {};
    uint256_t value = uint256_0;
    uint256_t tax = uint256_0;
    uint64_t node_addr = 0;
    bool node_given = false;
    bool tax_is_share = false;  // a staker order's output already holds the share

    // Released with free, whichever source the key came from; a later reset, as with the key of a
    // validator order, releases the earlier one.
    std::unique_ptr<zyr_pkey_t, decltype(&free)> pkey{nullptr, &free};
};

// The order's bytes from the node; empty after the entries (each followed by -9).
std::vector<uint8_t> s_fetch_order(zyr_chain_tx_compose_config_t *config, const char *order_hash)
{
    std::vector<uint8_t> none;
    // Writes two entries, the cause and the general one. The message goes through a %s format
    // because it can contain text from the node, in which a percent sign must not be taken for a
    // directive.
    auto refuse = [&](int code, const std::string &message) {
        fail(config, code, "%s", message.c_str());
        fail(config, -9, "Error: Failed to get order from remote node");
        return none;
    };
    const char *words[] = {"order", "dump", "-hash", order_hash, "-tx_to_json", "-net", config->net_name};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "net_srv", words, 7);
    if (!result)
        return refuse(-1, "Error: Failed to get response from remote node");
    // Releases the reply on each return below. order, type, data and expected all point into it,
    // so only the decoded bytes, a copy, may leave the function.
    std::unique_ptr<json_object, decltype(&json_object_put)> hold(result, &json_object_put);
    json_object *order = first(result), *size_json = nullptr;
    if (!order)
        return refuse(-2, "No items found in response\n");
    const char *type = zyr_tx_json::text(order, "data_type");
    if (!type || strcmp(type, "order"))
        return refuse(-3, std::string("Current type is '") + (type ? type : "") + "', not 'order'");
    uint64_t data_size =
        json_object_object_get_ex(order, "data_size", &size_json) ? (uint64_t)json_object_get_int64(size_json) : 0;
    if (!data_size)
        return refuse(-4, "Json order: bad data_size");
    const char *data = zyr_tx_json::text(order, "data");
    if (!data)
        return refuse(-5, "Json order: bad data");
    // Room for the whole decoded text and at least the fixed part and a validator extension,
    // zero-filled, so neither decoding nor reading the fields passes the buffer.
    size_t room = ZYR_ENC_BASE58_DECODE_SIZE(strlen(data));
    if (room < sizeof(zyr_chain_net_srv_order_t) + 2 * sizeof(uint256_t))
        room = sizeof(zyr_chain_net_srv_order_t) + 2 * sizeof(uint256_t);
    // The vector has room + 1 bytes, not the decoded length, and s_apply_order takes one off again
    // to get room back. Code that needs the order's real length has to ask
    // zyr_chain_net_srv_order_get_size.
    std::vector<uint8_t> bytes(room + 1, 0);
    size_t got = zyr_enc_base58_decode(data, bytes.data());
    // The decoded length must equal the node's data_size exactly: 298 bytes against 300 is
    // refused, since a cut order would otherwise be read on into the zero filling.
    if (got != data_size) {
        char message[128];
        snprintf(message, sizeof(message), "Json order: data size - %zu, expected - %" PRIu64, got, data_size);
        return refuse(-4, message);
    }
    const char *expected = zyr_tx_json::text(order, "data_hash");
    size_t order_size = zyr_chain_net_srv_order_get_size((const zyr_chain_net_srv_order_t *)bytes.data(), got);
    if (expected && order_size) {
        zyr_hash_fast_t h;
        zyr_hash_fast(bytes.data(), order_size, &h);
        std::string computed = hash_hex(h);
        if (computed != expected)
            return refuse(-6, "Order has invalid hash '" + computed + "', expected hash '" + expected + "'");
    }
    return bytes;
}

// Reads the order into d; false after the entry.
bool s_apply_order(zyr_chain_tx_compose_config_t *config, const std::vector<uint8_t> &bytes, delegation &d,
                   const zyr_chain_addr_t *wallet_addr, const char *sign_cert_name, const char *value_text,
                   const char *sovereign_text)
{
    // The direction decides which fields of d the order fills. A buy order comes from a staker and
    // gives value, sovereign address and tax share, while key and node address stay the caller's.
    // The other kind comes from a validator and gives key, signing address, node address and tax
    // percentage, and sets limits for the caller's value. In the failing returns the comma drops
    // what fail returns, so that the result is false.
    const auto *order = (const zyr_chain_net_srv_order_t *)bytes.data();
    std::string delegated = s_delegated_ticker(config->native_ticker);
    if (order->direction == SERV_DIR_BUY) {
        // The certificate is required because this order names no validator: the signing address
        // and key have to be those already read from it.
        if (!sign_cert_name)
            return fail(config, -11, "Command 'delegate' requires parameter -cert with this order type"), false;
        if (order->ext_size)
            return fail(config, -10, "Specified order has invalid size"), false;
        std::string cond_hash = hash_hex(order->tx_cond_hash);
        datum_info info;
        fetch_datum(config, cond_hash, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, true, true, false, info);
        if (!info.found)
            return false;
        const zyr_chain_tx_out_cond_t *cond = info.cond;
        const std::string &tx_ticker = info.ticker;
        if (tx_ticker != delegated)
            return fail(config, -13, "Requested conditional transaction have another ticker (not %s)",
                        delegated.c_str()),
                   false;
        if (cond->tsd_size != c_staker_tsd_size)
            return fail(config, -14, "The order's conditional transaction has invalid format"), false;
        if (compare(cond->value, order->price))
            return fail(config, -16, "The order's conditional transaction has different value"), false;
        // An output that already names a signer or a node is no longer an open offer, so both
        // still have to be blank. The staker's own call below writes them that way.
        const auto &body = cond->subtype_body.srv_stake_pos_delegate;
        if (!zyr_chain_addr_is_blank(&body.signing_addr) || body.signer_node_addr)
            return fail(config, -18, "The order's conditional transaction gas not blank address or key"), false;
        d.value = order->price;
        // The record's size is tested before the copy so that memcpy reads no further than the
        // record. If one is not found, its field keeps its zero default; a zero tax is then
        // refused by the caller with -26.
        if (zyr_tsd_t *a = zyr_tsd_find(cond->tsd, cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
            a && a->size >= sizeof(zyr_chain_addr_t))
            memcpy(&d.sovereign, a->data, sizeof(zyr_chain_addr_t));
        if (zyr_tsd_t *t = zyr_tsd_find(cond->tsd, cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
            t && t->size >= sizeof(uint256_t))
            memcpy(&d.tax, t->data, sizeof(uint256_t));
        d.tax_is_share = true;
        return true;
    }
    if (!value_text)
        return fail(config, -12, "Command 'delegate' requires parameter -value with this order type"), false;
    uint256_t value_max = uint256_0;
    // Fills the tax in percent and the upper limit; the lower limit is the order's price. Both
    // ends are allowed: with a price of 10 and a maximum of 50, 9 gives -22, 51 gives -23, and 10
    // and 50 pass.
    if (zyr_chain_net_srv_stake_get_validator_ext(order, &d.tax, &value_max))
        return fail(config, -25, "Failed to get validator ext"), false;
    if (sovereign_text) {
        if (zyr_chain_addr_from_str_ex(&d.sovereign, sovereign_text, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK))
            return fail(config, -20, "Specified address is invalid"), false;
    } else {
        d.sovereign = *wallet_addr;
    }
    if (compare(d.value, order->price) < 0)
        return fail(config, -22, "Number in '-value' param %s is lower than order minimum allowed value %s", value_text,
                    s_coins_and_mivanto(order->price).c_str()),
               false;
    if (compare(d.value, value_max) > 0)
        return fail(config, -23, "Number in '-value' param %s is higher than order maximum allowed value %s",
                    value_text, s_coins_and_mivanto(value_max).c_str()),
               false;
    size_t size = zyr_chain_net_srv_order_get_size(order, bytes.size() - 1);
    // The signature follows the extension, so its position depends on ext_size. It is read only if
    // size is non-zero; otherwise pkey stays null and the order is refused.
    const auto *sign = (const zyr_sign_t *)(order->ext_n_sign + order->ext_size);
    zyr_pkey_t *pkey = size && sign->header.type ? zyr_pkey_get_from_sign(sign) : nullptr;
    if (!pkey || zyr_chain_addr_fill_from_sign(&d.signing, sign, config->net_id)) {
        // d does not own the key yet, so it is freed by hand here; after the reset below, the
        // ticker check can simply return.
        free(pkey);
        return fail(config, -25, "Specified order is invalid"), false;
    }
    d.pkey.reset(pkey);
    // The order has to be priced in the delegated token. The comparison is limited to the field's
    // size so that it does not read past the field.
    if (strncmp(order->price_ticker, delegated.c_str(), sizeof(order->price_ticker)))
        return fail(config, -25, "Specified order is invalid"), false;
    // Replaces a node address the caller may have given, as the signing address and key were
    // replaced above.
    d.node_addr = order->node_addr;
    d.node_given = true;
    return true;
}

}  // namespace

zyr_chain_datum_tx_t *
zyr_chain_tx_compose_datum_srv_stake_delegate(const zyr_chain_addr_t *wallet_addr, uint256_t value, uint256_t fee,
                                              const zyr_chain_addr_t *signing_addr, uint64_t node_addr,
                                              const zyr_chain_addr_t *sovereign_addr, uint256_t sovereign_tax,
                                              const zyr_pkey_t *pkey, zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!wallet_addr || is_zero(value))
        return fail(config, -28, "Invalid parameters for transaction creation");
    std::string delegated = s_delegated_ticker(config->native_ticker);
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, fee, &fee_total))
        return rc > 0 ? fail(config, -29, "Not enough funds to pay fee") : nullptr;
    // w holds whatever is passed to keep, so the returns below need no clean-up of their own; only
    // cond is freed by hand.
    scratch w(config);
    // Two sets of outputs are needed: native ones for the fees and delegated-token ones for the
    // stake. They are chosen and given change separately, and a surplus in one cannot cover a lack
    // in the other.
    json_object *native_outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config));
    if (!native_outs)
        return w.bail(-29, "Not enough funds to pay fee");
    json_object *delegated_outs = w.keep(zyr_get_remote_tx_outs(delegated.c_str(), wallet_addr, config));
    if (!delegated_outs)
        return w.bail(-30, "Not enough funds for value");
    uint256_t fee_collected = uint256_0, value_collected = uint256_0;
    zyr_list_t *fee_list = w.keep(select(native_outs, fee_total, &fee_collected));
    if (!fee_list)
        return w.bail(-29, "Not enough funds to pay fee");
    zyr_list_t *value_list = w.keep(select(delegated_outs, value, &value_collected));
    if (!value_list)
        return w.bail(-30, "Not enough funds for value");
    if (!(w.tx = zyr_chain_datum_tx_create()) || !append_inputs(&w.tx, value_list, value_collected) ||
        !append_inputs(&w.tx, fee_list, fee_collected))
        return w.bail(-31, "Error creating transaction input");
    const zyr_chain_addr_t *sovereign =
        sovereign_addr && !zyr_chain_addr_is_blank(sovereign_addr) ? sovereign_addr : nullptr;
    // For a staker's order pkey is null and signing_addr blank, which is why neither is checked at
    // the top.
    zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_item_out_cond_create_srv_stake(
        c_srv_uid_stake, value, signing_addr, node_addr, sovereign, sovereign_tax, pkey);
    int rc = cond ? zyr_chain_datum_tx_add_item(&w.tx, cond) : -1;
    free(cond);
    if (rc != 1)
        return w.bail(-32, "Error creating conditional transaction output");
    // Change of the stake goes back in the delegated token: 120 collected for a value of 100
    // returns 20. The change of the fees, further down, is in the native ticker and computed apart
    // from it.
    uint256_t back = sub(value_collected, value);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(&w.tx, wallet_addr, back, delegated.c_str(), 0) != 1)
        return w.bail(-33, "Error creating transaction output");
    if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
        return w.bail(-34, "Error with network fee, failed to add item");
    if (!is_zero(fee) && zyr_chain_datum_tx_add_fee_item(&w.tx, fee) != 1)
        return w.bail(-35, "Error with validator fee, failed to add item");
    uint256_t fee_back = sub(fee_collected, fee_total);
    if (!is_zero(fee_back) &&
        zyr_chain_datum_tx_add_out_std_item(&w.tx, wallet_addr, fee_back, config->native_ticker, 0) != 1)
        return w.bail(-36, "Error with fee back, failed to add item");
    return w.release();
}

json_object *zyr_chain_tx_compose_srv_stake_delegate(const zyr_chain_tx_compose_node_t *node,
                                                     const zyr_chain_addr_t *wallet_addr, const char *sign_cert_name,
                                                     const char *pkey_text, const char *value, const char *node_addr,
                                                     const char *order_hash, const char *sovereign_addr,
                                                     const char *fee)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-15, "Can't create compose config");
    auto refuse = [config](int code, const char *format, const char *arg = nullptr) {
        fail(config, code, format, arg);
        return finish(config, nullptr);
    };
    delegation d;
    // value may be left out, because a staker order brings its own; if it is given, it has to be
    // non-zero. A validator order without it is refused in s_apply_order.
    if (value && is_zero(d.value = zyr_chain_tx_compose_amount_from_str(value)))
        return refuse(-1, "Unrecognized number in '-value' param");
    bool have_key = false;
    if (sign_cert_name) {
        zyr_cert_t *cert = zyr_cert_find_by_name(sign_cert_name);
        if (!cert)
            return refuse(-3, "Specified certificate not found");
        if (zyr_chain_addr_fill_from_key(&d.signing, cert->enc_key, node->net_id))
            return refuse(-4, "Specified certificate is wrong");
        d.pkey.reset(zyr_cert_to_pkey(cert));
        have_key = true;
    } else if (pkey_text) {
        d.pkey.reset(zyr_pkey_get_from_str(pkey_text));
        if (!d.pkey)
            return refuse(-6, "Invalid pkey string format, can't get pkey_full");
        zyr_hash_fast_t hash;
        if (!zyr_pkey_get_hash(d.pkey.get(), &hash))
            return refuse(-6, "Invalid pkey hash format");
        zyr_chain_addr_fill(&d.signing, s_sign_type_of(d.pkey->header.type), &hash, node->net_id);
        have_key = true;
    }
    if (node_addr) {
        if (!s_node_addr_from_str(node_addr, &d.node_addr))
            return refuse(-8, "Unrecognized node addr %s", node_addr);
        d.node_given = true;
    }
    if (!have_key && !order_hash)
        return refuse(-7, "pkey not defined");
    // With an order the check waits: a validator order fills the address, and a staker order
    // without one from the caller leaves 0, which is refused below.
    if (!d.node_given && !order_hash)
        return refuse(-8, "Node address is required: give the validator's node address");
    if (order_hash) {
        std::vector<uint8_t> bytes = s_fetch_order(config, order_hash);
        if (bytes.empty() || !s_apply_order(config, bytes, d, wallet_addr, sign_cert_name, value, sovereign_addr))
            return finish(config, nullptr);
        // A validator order gives the tax in percent; a staker order's transaction holds the
        // share made from it, which is taken as it stands rather than divided once more.
        uint256_t share = d.tax, one = zyr_uint256_scan_decimal("1.0");
        // A staker order for 5 percent holds 0.05 already; dividing again would give 0.0005. It
        // only has to lie above 0 and up to 1.0, while a validator's 5.0 goes through s_tax_share.
        bool ok = d.tax_is_share ? !is_zero(share) && compare(share, one) <= 0 : s_tax_share(d.tax, &share);
        if (!ok)
            return refuse(-26, c_tax_message);
        d.tax = share;
    }
    // Catches a certificate whose conversion to a public key gave nothing, as that result is
    // stored unchecked above.
    if (!d.pkey)
        return refuse(-7, "pkey not defined");
    if (!d.node_addr)
        return refuse(-8, "Invalid node addr, is sero");
    // A failed query is recognised by the error in the reply, not by the returned minimum, so
    // reply_ok is tested before the comparison.
    uint256_t minimum = zyr_chain_tx_compose_get_delegating_min_value(config);
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    if (compare(d.value, minimum) < 0) {
        fail(config, -27, "Number in '-value' param %s is lower than minimum allowed value %s", value ? value : "",
             s_coins_and_mivanto(minimum).c_str());
        return finish(config, nullptr);
    }
    uint256_t fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    if (is_zero(fee_v))
        return refuse(-1, "Unrecognized number in '-fee' param");
    return finish(config, zyr_chain_tx_compose_datum_srv_stake_delegate(
                              wallet_addr, d.value, fee_v, &d.signing, d.node_addr, order_hash ? &d.sovereign : nullptr,
                              d.tax, d.pkey.get(), config));
}

json_object *zyr_cli_srv_stake_order_create_staker_compose(const zyr_chain_tx_compose_node_t *node, const char *value,
                                                           const char *fee, const char *tax, const char *reward_addr,
                                                           const zyr_chain_addr_t *wallet_addr)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(-1, "Invalid arguments");
    uint256_t value_v = zyr_chain_tx_compose_amount_from_str(value), fee_v = uint256_0, share = uint256_0;
    zyr_chain_addr_t reward = {};
    // Later tests run only if the earlier ones passed, and fee_v and share are filled in by them,
    // so both can be relied on only after the reply_ok test.
    if (is_zero(value_v))
        fail(config, -2, "Format -value <256 bit integer>");
    else if (is_zero(fee_v = zyr_chain_tx_compose_amount_from_str(fee)))
        fail(config, -3, "Format -fee <256 bit integer>");
    else if (!s_tax_share(s_tax_percent(tax), &share))
        fail(config, -4, c_tax_message);
    else if (reward_addr && zyr_chain_addr_from_str_ex(&reward, reward_addr, ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK))
        fail(config, -7, "Specified address is invalid");
    else if (!reward_addr && wallet_addr)
        reward = *wallet_addr;
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    static const zyr_chain_addr_t blank = {};
    // The blank signing address, node 0 and null key mark the output as open, which is what
    // s_apply_order tests before a validator may use it. The tax goes in as a share: 5 percent is
    // stored as 0.05, so the reader sets tax_is_share.
    zyr_chain_datum_tx_t *tx = zyr_chain_tx_compose_datum_srv_stake_delegate(wallet_addr, value_v, fee_v, &blank, 0,
                                                                             &reward, share, nullptr, config);
    if (!tx)
        log_it(ZYR_LOG_ERROR, "address not defined");
    return finish(config, tx);
}
