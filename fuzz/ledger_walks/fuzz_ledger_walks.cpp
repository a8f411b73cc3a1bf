// Seeds a ledger with records made from the input, as a damaged local cache could hand them
// over, and runs every walk and lookup from every stored hash: no crash, no read outside a
// record or a transaction, no endless walk.
//
// Input: a count byte n (up to 24 transactions), then per transaction a flags byte, a u16
// size and that many bytes (the transaction: a creation time, then its item area, whose
// items need not fit); flags bit 0 stores it under the hash of another transaction of the
// input (hashes collide as loaded ones may). The rest, four bytes at a time, are spender
// entries: transaction, output, spender transaction, and a byte that sets the spent count
// and the spent time as a damaged record might carry them.
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct reader {
    const uint8_t *p;
    size_t left;
    bool take(void *out, size_t n)
    {
        if (left < n)
            return false;
        memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
};

void s_walk_everything(zyr_ledger_t *a_ledger, zyr_chain_net_t *a_net, const std::vector<zyr_hash_fast_t> &a_hashes)
{
    static const zyr_chain_tx_out_cond_subtype_t s_subtypes[] = {
        ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY,  ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE,
        ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE,      ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX,
        ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED};
    for (const zyr_hash_fast_t &h : a_hashes) {
        zyr_ledger_tx_item_t *item = nullptr;
        zyr_chain_datum_tx_t *tx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &h, &item, false);
        (void)zyr_ledger_tx_find_datum_by_hash(a_ledger, &h, nullptr, true);
        (void)zyr_ledger_tx_get_token_ticker_by_hash(a_ledger, &h);
        uint32_t outs = item ? item->cache.out_count : 0;
        for (int idx = -1; idx <= (int)outs + 1; idx++) {
            zyr_hash_fast_t spender;
            (void)zyr_ledger_tx_hash_is_used_out_item(a_ledger, &h, idx, &spender);
        }
        for (auto sub : s_subtypes) {
            (void)zyr_ledger_get_final_chain_tx_hash(a_ledger, sub, &h, false);
            (void)zyr_ledger_get_final_chain_tx_hash(a_ledger, sub, &h, true);
            if (tx) {
                zyr_chain_tx_out_cond_t *cond = nullptr;
                (void)zyr_ledger_get_first_chain_tx_hash_ex(a_ledger, tx, sub, &cond);
            }
        }
        (void)zyr_ledger_pvt_tx_cache_value(a_ledger, &h);
    }
    zyr_ledger_datum_iter_t *it = zyr_ledger_datum_iter_create(a_net);
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(it); tx; tx = zyr_ledger_datum_iter_get_next(it))
        (void)it->is_unspent;
    zyr_ledger_datum_iter_delete(it);
    (void)zyr_ledger_count_from_to(a_ledger, 0, 0);
    (void)zyr_ledger_count_from_to(a_ledger, 1, UINT64_MAX);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;

    reader in{data, size};
    uint8_t count = 0;
    if (!in.take(&count, 1))
        return 0;
    count %= 25;
    std::vector<std::vector<uint8_t>> txs;
    std::vector<uint8_t> flags;
    for (uint8_t i = 0; i < count; i++) {
        uint8_t f = 0;
        uint16_t len = 0;
        if (!in.take(&f, 1) || !in.take(&len, 2))
            break;
        len = (uint16_t)(len % 2048);
        // A record's datum is whole (its item area size matches the buffer); what its items
        // say need not be.
        size_t time_len = len < 8 ? len : 8, body = len - time_len;
        std::vector<uint8_t> bytes(ZYR_CHAIN_DATUM_TX_HEADER_SIZE + body);
        if (!in.take(bytes.data(), time_len) || !in.take(bytes.data() + ZYR_CHAIN_DATUM_TX_HEADER_SIZE, body))
            break;
        uint32_t items = (uint32_t)body;
        memcpy(bytes.data() + 8, &items, 4);
        txs.push_back(std::move(bytes));
        flags.push_back(f);
    }

    zyr_chain_net_t net = {};
    net.id = 0xF022;
    net.name = "fuzznet";
    net.state = NET_STATE_ONLINE;
    zyr_ledger_t *ledger = zyr_ledger_create(&net, 0x0101);
    if (!ledger)
        return 0;
    net.ledger = ledger;

    std::vector<zyr_hash_fast_t> own(txs.size()), stored;
    for (size_t i = 0; i < txs.size(); i++)
        zyr_chain_datum_tx_get_hash((const zyr_chain_datum_tx_t *)txs[i].data(), &own[i]);
    for (size_t i = 0; i < txs.size(); i++) {
        const zyr_hash_fast_t &key = (flags[i] & 1) ? own[(flags[i] >> 1) % own.size()] : own[i];
        zyr_ledger_tx_item_t *item =
            zyr_ledger_pvt_tx_item_new(ledger, (zyr_chain_datum_tx_t *)txs[i].data(), &key, "FUZZ");
        if (!item)
            continue;
        if (zyr_ledger_pvt_tx_item_insert(ledger, item) != 0)
            zyr_ledger_pvt_tx_item_free(ledger, item);
        else
            stored.push_back(key);
    }
    // Spender entries written straight into the records, as loaded from a cache.
    uint8_t e[4];
    while (!stored.empty() && in.take(e, 4)) {
        zyr_ledger_tx_item_t *item = nullptr;
        zyr_ledger_tx_find_datum_by_hash(ledger, &stored[e[0] % stored.size()], &item, false);
        if (!item || !item->cache.out_count)
            continue;
        uint32_t idx = e[1] % item->cache.out_count;
        item->cache.spender_hashes[idx] = own.empty() ? zyr_hash_fast_t{} : own[e[2] % own.size()];
        item->cache.spent_count = e[3] & 0x80 ? e[3] & 0x7F : item->cache.spent_count + 1;
        item->cache.spent_time = e[3] & 0x40 ? e[3] : 0;
    }
    std::vector<zyr_hash_fast_t> probes = stored;
    probes.push_back(zyr_hash_fast_t{});
    s_walk_everything(ledger, &net, probes);
    zyr_ledger_handle_free(ledger);
    return 0;
}
