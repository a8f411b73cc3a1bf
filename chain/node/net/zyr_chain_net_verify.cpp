/*
 * Datum verification before adding, by datum kind.
 */
#include "chain/node/net/zyr_chain_net_verify.h"

#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/ledger/zyr_ledger_emission.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG "chain_net"

namespace {

// The chain holds a datum of that hash already.
int s_chain_check(zyr_chain_t *a_chain, const zyr_hash_fast_t *a_hash)
{
    if (!a_hash || !a_chain->cb.callback_datum_find_by_hash)
        return 0;
    zyr_hash_fast_t l_atom;
    int l_ret_code = 0;
    return a_chain->cb.callback_datum_find_by_hash(a_chain, a_hash, &l_atom, &l_ret_code) ? -1 : 0;
}

} // namespace

int zyr_chain_net_verify_datum_for_add(zyr_chain_t *chain, zyr_chain_datum_t *datum, const zyr_hash_fast_t *datum_hash)
{
    if (!datum)
        return -10;
    if (!chain)
        return -11;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    const size_t l_size = datum->header.data_size;
    switch (datum->header.type_id) {
    case ZYR_CHAIN_DATUM_TX: {
        auto *l_tx = (zyr_chain_datum_tx_t *)datum->data;
        // The arbitrage note reads the items: only a transaction whole within the datum's bytes
        // (a shorter one is refused by the check below, which reads its sizes against l_size).
        const bool l_whole = l_size >= ZYR_CHAIN_DATUM_TX_HEADER_SIZE &&
                             l_tx->header.tx_items_size <= l_size - ZYR_CHAIN_DATUM_TX_HEADER_SIZE;
        if (l_whole && zyr_chain_arbitrage_tx_is_arbitrage(l_tx)) {
            char l_text[ZYR_HASH_FAST_STR_SIZE] = "";
            if (datum_hash)
                zyr_chain_hash_fast_to_hex_str(datum_hash, l_text);
            log_it(ZYR_LOG_DEBUG, "Verifying arbitrage TX %s from mempool", l_text);
        }
        // No network, or one without a ledger (nor a check of its own), has nothing to accept
        // the transaction against: the ledger's check refuses it as it does without a ledger.
        if (!l_net || (!l_net->tx_add_check && !l_net->ledger))
            return zyr_ledger_tx_add_check(nullptr, l_tx, l_size, datum_hash);
        return zyr_chain_net_tx_add_check(l_net, l_tx, l_size, datum_hash);
    }
    case ZYR_CHAIN_DATUM_DECREE:
        if (!l_net)
            return -404;
        return zyr_chain_net_decree_verify(l_net, (zyr_chain_datum_decree_t *)datum->data, l_size, datum_hash);
    case ZYR_CHAIN_DATUM_ANCHOR: {
        if (!l_net)
            return -108;
        int l_rc = zyr_chain_net_anchor_verify(l_net, (zyr_chain_datum_anchor_t *)datum->data, l_size);
        return l_rc ? l_rc : s_chain_check(chain, datum_hash);
    }
    case ZYR_CHAIN_DATUM_TOKEN:
        return zyr_ledger_token_add_check(l_net ? l_net->ledger : nullptr, datum->data, l_size);
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION:
        return zyr_ledger_token_emission_add_check(l_net ? l_net->ledger : nullptr, datum->data, l_size, datum_hash);
    default:
        return s_chain_check(chain, datum_hash);
    }
}

const char *zyr_chain_net_verify_datum_err_code_to_str(const zyr_chain_datum_t *datum, int code)
{
    const uint16_t l_type = datum ? datum->header.type_id : 0;
    if (l_type == ZYR_CHAIN_DATUM_TX || l_type == ZYR_CHAIN_DATUM_TOKEN || l_type == ZYR_CHAIN_DATUM_TOKEN_EMISSION)
        return zyr_ledger_check_code_text(code);
    return code ? "UNKNOWN_ERROR" : "ZYR_CHAIN_DATUM_VERIFY_OK";
}
