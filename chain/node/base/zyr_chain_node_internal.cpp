// The node side's shared helpers (zyr_chain_node_internal.h).
#include "chain/node/base/zyr_chain_node_internal.h"

#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"

#include <stdio.h>
#include <string.h>

// Small helpers for the node's commands and checks: hash text, error replies, signer hashes, the
// sum a transaction pays an address, and comparison of conditional outputs. The two reply
// functions share one path that formats the text once for both log and reply. The payment sum
// walks the raw transaction items and relies on the checked addition of the coin arithmetic. No
// state is kept between calls.
#define LOG_TAG "chain_node_cli_cmd"  // the tag these lines had in the command files

std::string zyr_node::hash_hex(const zyr_hash_fast_t &hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&hash, l_buf);
    return l_buf;
}

// Returns the code it was given, so a caller can report and return in one statement.
int zyr_node::reply_verror(json_object *reply, int code, const char *format, va_list args)
{
    char l_text[512];
    // Text longer than 511 characters is cut, in the log and the reply alike.
    vsnprintf(l_text, sizeof(l_text), format, args);
    log_it(ZYR_LOG_ERROR, "%s", l_text);
    if (reply)
        zyr_json_rpc_error_add(reply, code, "%s", l_text);
    return code;
}

int zyr_node::reply_error(json_object *reply, int code, const char *format, ...)
{
    va_list l_args;
    va_start(l_args, format);
    int l_rc = reply_verror(reply, code, format, l_args);
    va_end(l_args);
    return l_rc;
}

bool zyr_node::tx_signer_hash(const zyr_chain_datum_tx_t *tx, int n, zyr_hash_fast_t *out)
{
    zyr_sign_t *l_sign = tx ? zyr_chain_datum_tx_get_sign(tx, n) : nullptr;
    return l_sign && zyr_sign_get_pkey_hash(l_sign, out);
}

uint256_t zyr_node::tx_paid(const zyr_chain_datum_tx_t *tx, const std::vector<std::string> &held, const char *ticker,
                            const zyr_chain_addr_t *addr)
{
    size_t l_n = 0;  // the output number
    uint256_t l_sum = {};
    // An empty ticker has to be refused here: a plain output without a held ticker gets an empty
    // token and would match it.
    if (!tx || !ticker || !*ticker || !addr)
        return l_sum;
    const size_t l_total = tx->header.tx_items_size;
    for (size_t l_off = 0; l_off < l_total;) {
        const uint8_t *l_it = tx->tx_items + l_off;
        const size_t l_size = zyr_chain_datum_item_tx_get_size(l_it, l_total - l_off);
        // A zero size would leave the offset in place and loop forever, so the walk ends and the
        // sum so far is returned.
        if (!l_size)
            break;
        const zyr_chain_addr_t *l_addr = nullptr;
        uint256_t l_value = {};
        // One byte longer than the ticker field and zero-filled, so a token that fills the whole
        // field is still terminated after memcpy.
        char l_token[ZYR_CHAIN_TICKER_SIZE_MAX + 1] = {};
        switch (*l_it) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
            l_addr = &((const zyr_chain_tx_out_t *)l_it)->addr;
            l_value = ((const zyr_chain_tx_out_t *)l_it)->value;
            snprintf(l_token, sizeof l_token, "%s", l_n < held.size() ? held[l_n].c_str() : "");
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
            l_addr = &((const zyr_chain_tx_out_ext_t *)l_it)->addr;
            l_value = ((const zyr_chain_tx_out_ext_t *)l_it)->value;
            memcpy(l_token, ((const zyr_chain_tx_out_ext_t *)l_it)->token, ZYR_CHAIN_TICKER_SIZE_MAX);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD:
            l_addr = &((const zyr_chain_tx_out_std_t *)l_it)->addr;
            l_value = ((const zyr_chain_tx_out_std_t *)l_it)->value;
            memcpy(l_token, ((const zyr_chain_tx_out_std_t *)l_it)->token, ZYR_CHAIN_TICKER_SIZE_MAX);
            break;
        default:
            break;
        }
        // On overflow the checked addition leaves l_sum alone, and it is then set to 2^256 - 1.
        // Later matching outputs cannot lower it: adding zero keeps it, and adding more overflows
        // again.
        if (l_addr && !strcmp(l_token, ticker) && !memcmp(l_addr, addr, sizeof *addr) &&
            !zyr_dex_sum_fits(l_sum, l_value, &l_sum))
            l_sum = uint256_t{~(uint128_t)0, ~(uint128_t)0};
        // Each output counts, whether or not it matched, to keep l_n in step with held. For a
        // plain output, an extended one and another plain one, the last reads held[2].
        l_n += zyr_tx_item_is_out(*l_it);
        l_off += l_size;
    }
    return l_sum;
}

bool zyr_node::same_cond(const zyr_chain_tx_out_cond_t *a, const zyr_chain_tx_out_cond_t *b)
{
    // Two null pointers count as the same, one null does not. The sizes are compared first, so the
    // byte comparison covers a length that holds for both items.
    return a == b || (a && b && a->tsd_size == b->tsd_size && !memcmp(a, b, sizeof *a + a->tsd_size));
}
