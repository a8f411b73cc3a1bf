/*
 * Stake orders: the validator's fee order, the validator order with its tax and stake range,
 * and the staker's offer of locked stake. Each is a signed service order; see
 * zyr_chain_net_srv_stake_pos_delegate.h.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"

#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/zyr_stream.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Builds the three kinds of stake order with the caller's key and returns the saved order's key as
// text, or null on failure. The fee order is priced in the native ticker and goes through a single
// create call; the other two are priced in the delegated ticker, composed first and then saved by
// a shared helper. Validator and staker orders carry the same service UID and differ by direction:
// the validator sells, the staker buys.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

// The saved order's hexadecimal key, or its Base58 form when asked.
char *s_key_text(char *hex, const char *hash_out_type)
{
    // Takes over hex: it is handed back as it is or freed after the conversion, so the caller has
    // one string to release either way. A null type, or one other than exactly "base58", keeps the
    // hexadecimal form.
    if (!hex || !hash_out_type || strcmp(hash_out_type, "base58"))
        return hex;
    char *l_base58 = zyr_enc_base58_from_hex_str_to_str(hex);
    free(hex);
    return l_base58;
}

// Composes, saves into the common group and releases the order.
char *s_save_common(zyr_chain_net_srv_order_t *order, zyr_chain_net_t *net, const char *hash_out_type)
{
    if (!order)
        return nullptr;
    char *l_hex = zyr_chain_net_srv_order_save(net, order, true);
    // The order still belongs to this function after the save, so it is freed whether or not a key
    // came back; s_key_text lets a null key through.
    free(order);
    return s_key_text(l_hex, hash_out_type);
}

} // namespace

bool zyr_chain_net_srv_stake_delegated_ticker(const zyr_chain_net_t *net, char *out, size_t out_size)
{
    if (!net || !net->native_ticker || !*net->native_ticker || !out)
        return false;
    // snprintf returns the length it needed, so the comparison with out_size catches a cut-off
    // name. KEL gives mKEL with length 4; a native ticker of nine characters gives length 10 and
    // is refused.
    int l_len = snprintf(out, out_size, "m%s", net->native_ticker);
    return l_len > 0 && (size_t)l_len < out_size && l_len < 10;
}

char *zyr_chain_net_srv_stake_fee_order_create(zyr_chain_net_t *net, uint256_t value, zyr_enc_key_t *key,
                                               const char *hash_out_type)
{
    if (!net || !key) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_hash_fast_t l_blank = {};
    char *l_hex = zyr_chain_net_srv_order_create(net, SERV_DIR_SELL, ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, g_node_addr.uint64,
                                                 l_blank, &value, SERV_UNIT_PCS, net->native_ticker, nullptr, 0, 1,
                                                 nullptr, 0, key);
    return s_key_text(l_hex, hash_out_type);
}

char *zyr_chain_net_srv_stake_validator_order_create(zyr_chain_net_t *net, uint256_t value_min, uint256_t value_max,
                                                     uint256_t tax, zyr_enc_key_t *key, const char *hash_out_type,
                                                     zyr_stream_node_addr_t node_addr)
{
    char l_ticker[16];
    if (!key || !zyr_chain_net_srv_stake_delegated_ticker(net, l_ticker, sizeof(l_ticker))) {
        zyr_log_sanity();
        return nullptr;
    }
    // The extension is these two raw 256-bit values, tax first and the upper stake bound second,
    // while the lower bound travels as the order's price. Whoever reads the order depends on this
    // layout.
    uint256_t l_ext[2] = {tax, value_max};
    zyr_hash_fast_t l_blank = {};
    return s_save_common(zyr_chain_net_srv_order_compose(net, SERV_DIR_SELL, ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID,
                                                         node_addr.uint64, &l_blank, &value_min, SERV_UNIT_PCS,
                                                         l_ticker, l_ext, sizeof(l_ext), 1, nullptr, 0, key),
                         net, hash_out_type);
}

char *zyr_chain_net_srv_stake_staker_order_create(zyr_chain_net_t *net, uint256_t value, const zyr_hash_fast_t *tx_hash,
                                                  zyr_enc_key_t *key, const char *hash_out_type)
{
    char l_ticker[16];
    if (!key || !tx_hash || !zyr_chain_net_srv_stake_delegated_ticker(net, l_ticker, sizeof(l_ticker))) {
        zyr_log_sanity();
        return nullptr;
    }
    // Unlike the validator order, this one names a transaction, sends no extension and carries
    // this node's own address rather than one chosen by the caller.
    return s_save_common(zyr_chain_net_srv_order_compose(net, SERV_DIR_BUY, ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID,
                                                         g_node_addr.uint64, tx_hash, &value, SERV_UNIT_PCS, l_ticker,
                                                         nullptr, 0, 1, nullptr, 0, key),
                         net, hash_out_type);
}
