// A network's ledger questions (zyr_ledger_net.h).
#include "chain/node/ledger/zyr_ledger_net.h"

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"

zyr_hash_fast_t zyr_chain_net_final_chain_tx_hash(const zyr_chain_net_t *net, int cond_subtype,
                                                  const zyr_hash_fast_t *tx_hash, bool unspent_only)
{
    if (!net)
        return zyr_hash_fast_t{};
    if (net->final_chain_tx_hash)
        return net->final_chain_tx_hash(net->ledger, cond_subtype, tx_hash, unspent_only);
    if (!net->ledger)
        return zyr_hash_fast_t{};
    return zyr_ledger_get_final_chain_tx_hash(net->ledger, (zyr_chain_tx_out_cond_subtype_t)cond_subtype, tx_hash,
                                              unspent_only);
}

bool zyr_chain_net_tx_out_is_used(const zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash, int out_idx,
                                  zyr_hash_fast_t *spender_out)
{
    if (!net)
        return false;
    if (net->tx_out_is_used)
        return net->tx_out_is_used(net->ledger, tx_hash, out_idx, spender_out);
    return net->ledger && zyr_ledger_tx_hash_is_used_out_item(net->ledger, tx_hash, out_idx, spender_out);
}

uint64_t zyr_chain_net_blockchain_time(const zyr_chain_net_t *net)
{
    if (!net)
        return 0;
    if (net->blockchain_time)
        return net->blockchain_time(net->ledger);
    return net->ledger ? zyr_ledger_get_blockchain_time(net->ledger) : 0;
}

const char *zyr_chain_net_token_description(const zyr_chain_net_t *net, const char *ticker)
{
    if (!net || !ticker)
        return nullptr;
    if (net->token_description)
        return net->token_description(net->ledger, ticker);
    return net->ledger ? zyr_ledger_get_description_by_ticker(net->ledger, ticker) : nullptr;
}

bool zyr_chain_net_utxo_is_blocked(const zyr_chain_net_t *net, const char *ticker, const zyr_hash_fast_t *tx_hash,
                                   uint32_t out_idx)
{
    if (!net || !ticker || !tx_hash)
        return false;
    if (net->utxo_is_blocked)
        return net->utxo_is_blocked(net->ledger, ticker, tx_hash, out_idx);
    return net->ledger && zyr_ledger_utxo_is_blocked_by_ticker(net->ledger, ticker, tx_hash, out_idx);
}

int zyr_chain_net_tx_add_check(const zyr_chain_net_t *net, zyr_chain_datum_tx_t *tx, size_t tx_size,
                               const zyr_hash_fast_t *tx_hash)
{
    // Nothing to check against accepts nothing: a caller reading 0 as "would be accepted"
    // (tx_verify) must not say so for a network that has no ledger.
    if (!net || (!net->tx_add_check && !net->ledger))
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    if (net->tx_add_check)
        return net->tx_add_check(net->ledger, tx, tx_size, tx_hash);
    return zyr_ledger_tx_add_check(net->ledger, tx, tx_size, tx_hash);
}
