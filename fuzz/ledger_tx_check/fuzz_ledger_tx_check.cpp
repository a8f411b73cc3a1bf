// Arbitrary bytes as a transaction's item area, checked by a ledger seeded once: tokens TKN
// (native), ZORB and MZORB (delegated from TKN), stored transactions paying a fixed key, an
// emission, a taken and an offered block reward, a network fee of 3 to a fixed address, a stake lock, a blocked and a spent output,
// verificators for some conditional subtypes and the voting check. No crash, no read outside
// the transaction.
//
// Input: a mode byte, then the item area (it gets a fixed creation time and its area size;
// its items need not fit). Mode bits: 0 a threshold retry; 1 removal mode; 2 for_apply;
// 3 the harness appends a signature by the fixed key (made once for the same signed bytes; a
// signature no walk over the items can reach, behind a malformed item, is one made at
// start-up); 4 placeholder hashes (31 zero bytes and 1..3) in in, in_cond, in_ems and
// in_reward items name the seeded records; 5 the mempool entry instead of the full check.
#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "chain/node/ledger/zyr_ledger_service_tags.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "fuzz/fuzz_ledger_seed.h"
#include "fuzz/fuzz_sign_memo.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xF131;
constexpr uint64_t c_created = 1700000000;

struct seeded {
    zyr_chain_net_t net = {};
    zyr_chain_t *chains[1] = {};
    zyr_enc_key_t *key = nullptr;
    zyr_chain_addr_t addr = {};
    zyr_hash_fast_t stored[3] = {};
    zyr_hash_fast_t emission = {};
    zyr_hash_fast_t block = {}, taken_block = {};
};

zyr_hash_fast_t s_fill(uint8_t a_byte)
{
    zyr_hash_fast_t h;
    memset(&h, a_byte, sizeof h);
    return h;
}

uint256_t s_reward(zyr_chain_t *, const zyr_hash_fast_t *a_block, const zyr_pkey_t *)
{
    zyr_hash_fast_t l_block = s_fill(0xB1);
    return memcmp(a_block, &l_block, sizeof l_block) ? uint256_t{0, 0} : uint256_t{0, 10};
}

// Accepts a transaction of even size, refuses others (8 for sizes divisible by 3).
int s_verificator(zyr_ledger_t *, zyr_chain_tx_out_cond_t *, zyr_chain_datum_tx_t *a_tx, bool, bool)
{
    size_t n = zyr_chain_datum_tx_get_size(a_tx);
    return n % 2 == 0 ? 0 : n % 3 == 0 ? 8 : 5;
}

int s_voting(zyr_ledger_t *, uint8_t, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *, bool)
{
    return (int)(zyr_chain_datum_tx_get_size(a_tx) & 1);
}

zyr_hash_fast_t s_store(seeded &a_s, std::vector<void *> a_items, const char *a_main)
{
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    zyr_hash_fast_t h = {};
    if (!tx)
        return h;
    tx->header.ts_created = c_created;
    for (void *item : a_items) {
        if (item)
            (void)zyr_chain_datum_tx_add_item(&tx, item);
        free(item);
    }
    (void)zyr_chain_datum_tx_add_sign_item(&tx, a_s.key);
    zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(a_s.net.ledger, tx, nullptr, a_main);
    if (rec) {
        h = rec->tx_hash;
        if (zyr_ledger_pvt_tx_item_insert(a_s.net.ledger, rec))
            zyr_ledger_pvt_tx_item_free(a_s.net.ledger, rec);
    }
    zyr_chain_datum_tx_delete(tx);
    return h;
}

seeded *s_seed()
{
    static seeded *s_state = [] {
        auto *s = new seeded;
        (void)zyr_ledger_init();
        const char *seed = "fuzz-tx-check-owner";
        s->key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
        (void)zyr_chain_addr_fill_from_key(&s->addr, s->key, c_net_id);
        s->chains[0] = zyr_chain_create("fuzznet", "main", c_net_id, 1);
        if (s->chains[0])
            s->chains[0]->cb.callback_calc_reward = s_reward;
        s->net.id = c_net_id;
        s->net.name = "fuzznet";
        s->net.native_ticker = "TKN";
        s->net.chains = s->chains;
        s->net.chains_count = s->chains[0] ? 1 : 0;
        s->net.state = NET_STATE_ONLINE;
        s->net.fee_value = {0, 3};
        // The fee address inputs can name: version 1, this network, hash 0x77..., no checksum.
        s->net.fee_addr.addr_ver = 1;
        s->net.fee_addr.net_id = c_net_id;
        s->net.fee_addr.sig_type = 0x102;
        memset(&s->net.fee_addr.hash, 0x77, sizeof s->net.fee_addr.hash);
        s->net.ledger = zyr_ledger_create(&s->net, 0x0101);
        (void)zyr_chain_net_register(&s->net);
        zyr_ledger_t *l = s->net.ledger;
        if (!l || !s->key)
            return s;
        l->priv->blockchain_time = 5000;
        for (const char *t : {"TKN", "ZORB", "MZORB"}) {
            std::vector<uint8_t> d = fuzz_seed::token_declaration(s->key, t, {0, 1000000});
            (void)zyr_ledger_token_add(l, d.data(), d.size());
        }
        if (zyr_ledger_token_item_t *m = zyr_ledger_pvt_find_token(l, "MZORB")) {
            std::unique_lock lock(l->priv->tokens_rwlock);
            m->is_delegated = true;
            memcpy(m->delegated_from, "TKN", 4);
            m->emission_rate = {0, 100000000000000000ull};
        }
        const zyr_chain_addr_t &a = s->addr;
        zyr_hash_fast_t srv = s_fill(0x5E);
        s->stored[0] = s_store(*s,
                               {zyr_chain_datum_tx_item_out_std_create(&a, {0, 100}, "ZORB", 0),
                                zyr_chain_datum_tx_item_out_std_create(&a, {0, 50}, "TKN", 0),
                                zyr_chain_datum_tx_item_out_create(&a, {0, 30}),
                                zyr_chain_datum_tx_item_out_std_create(&a, {0, 20}, "ZORB", 9000),
                                zyr_chain_datum_tx_item_out_std_create(&a, {0, 10}, "ZORB", 0)},
                               "ZORB");
        s->stored[1] = s_store(*s,
                               {zyr_chain_datum_tx_item_out_cond_create_fee({0, 40}),
                                zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&srv, 1, {0, 20}, {}, 0,
                                                                                          nullptr, 0)},
                               "TKN");
        s->stored[2] = s_store(*s, {zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(13, {0, 1000}, 0, {})},
                               "TKN");
        (void)zyr_ledger_pvt_stake_lock_item_add(l, &s->stored[2], nullptr);
        zyr_hash_fast_t spender = s_fill(0x5D), update = s_fill(0x5C);
        (void)zyr_ledger_pvt_tx_out_spend(l, &s->stored[0], 4, &spender, c_created + 1);
        (void)zyr_ledger_utxo_block_add(zyr_ledger_pvt_find_token(l, "ZORB"), &s->stored[0], 2, 0, &update, l);
        // An emission of ZORB, free.
        if (zyr_ledger_token_item_t *z = zyr_ledger_pvt_find_token(l, "ZORB")) {
            auto *d = (zyr_chain_datum_token_emission_t *)calloc(1, ZYR_CHAIN_DATUM_EMISSION_SIZE);
            auto *e = new zyr_ledger_emission_item{};
            if (d) {
                d->hdr.version = ZYR_CHAIN_DATUM_EMISSION_VERSION;
                d->hdr.type = ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH;
                memcpy(d->hdr.ticker, "ZORB", 4);
                d->hdr.address = a;
                d->hdr.value = {0, 500};
                zyr_hash_fast(d, ZYR_CHAIN_DATUM_EMISSION_SIZE, &e->emission_hash);
                e->datum = d;
                e->datum_size = ZYR_CHAIN_DATUM_EMISSION_SIZE;
                s->emission = e->emission_hash;
                std::unique_lock lock(z->emissions_rwlock);
                z->emissions[e->emission_hash] = e;
                z->emissions_order.emplace_back(e);
            } else
                delete e;
        }
        s->block = s_fill(0xB1);
        s->taken_block = s_fill(0xB2);
        zyr_pkey_t *p = zyr_pkey_from_enc_key(s->key);
        zyr_hash_fast_t pkey_hash = {};
        if (p)
            zyr_pkey_get_hash(p, &pkey_hash);
        free(p);
        zyr_hash_fast_t taker = s_fill(0x5B);
        uint8_t taken_key[64];
        zyr_ledger_pvt_reward_key(&s->taken_block, &pkey_hash, taken_key);
        (void)zyr_ledger_pvt_reward_add(l, zyr_ledger_pvt_reward_item(taken_key, &taker));
        for (int sub : {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE,
                        ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE})
            (void)zyr_ledger_verificator_add((zyr_chain_tx_out_cond_subtype_t)sub, s_verificator, nullptr, nullptr);
        (void)zyr_chain_ledger_voting_verificator_add(s_voting, nullptr);
        return s;
    }();
    return s_state;
}

// A placeholder hash: 31 zero bytes and 1..3.
int s_placeholder(const zyr_hash_fast_t &a_hash)
{
    for (size_t i = 0; i + 1 < sizeof a_hash.raw; i++)
        if (a_hash.raw[i])
            return 0;
    uint8_t k = a_hash.raw[sizeof a_hash.raw - 1];
    return k >= 1 && k <= 3 ? k : 0;
}

void s_substitute(seeded &a_s, zyr_chain_datum_tx_t *a_tx)
{
    size_t total = a_tx->header.tx_items_size, off = 0;
    while (off < total) {
        uint8_t *item = a_tx->tx_items + off;
        size_t size = zyr_chain_datum_item_tx_get_size(item, total - off);
        if (!size)
            return;
        off += size;
        zyr_hash_fast_t *h = nullptr;
        switch (*item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: h = &((zyr_chain_tx_in_t *)item)->prev_hash; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: h = &((zyr_chain_tx_in_cond_t *)item)->prev_hash; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS: h = &((zyr_chain_tx_in_ems_t *)item)->ems_hash; break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD: h = &((zyr_chain_tx_in_reward_t *)item)->block_hash; break;
        default: break;
        }
        int k = h ? s_placeholder(*h) : 0;
        if (!k)
            continue;
        zyr_hash_fast_t v;
        if (*item == ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS)
            v = k == 1 ? a_s.emission : a_s.stored[2];
        else if (*item == ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD)
            v = k == 1 ? a_s.block : a_s.taken_block;
        else
            v = a_s.stored[k - 1];
        memcpy(h, &v, sizeof v);
    }
}

// The fixed key's sign item over the bytes a signature covers: the header with an empty item
// area and the items up to the first sign item. When a malformed item comes before any sign
// item, every walk over the items stops there and never reaches the appended one: it then
// carries a signature made at start-up instead of one made for these bytes.
void s_add_sign(seeded &a_s, zyr_chain_datum_tx_t **a_tx)
{
    const zyr_chain_datum_tx_t *tx = *a_tx;
    size_t total = tx->header.tx_items_size, off = 0;
    bool reachable = true;
    while (off < total && tx->tx_items[off] != ZYR_CHAIN_TX_ITEM_TYPE_SIG) {
        size_t size = zyr_chain_datum_item_tx_get_size(tx->tx_items + off, total - off);
        if (!size) {
            reachable = false;
            break;
        }
        off += size;
    }
    static const std::vector<uint8_t> s_stock = [&] {
        const zyr_chain_datum_tx_t l_empty = {};
        return fuzz_sign_memo::sign(a_s.key, &l_empty, ZYR_CHAIN_DATUM_TX_HEADER_SIZE);
    }();
    std::vector<uint8_t> covered((const uint8_t *)tx, (const uint8_t *)tx + ZYR_CHAIN_DATUM_TX_HEADER_SIZE + off);
    ((zyr_chain_datum_tx_t *)covered.data())->header.tx_items_size = 0;
    const std::vector<uint8_t> &sig =
        reachable ? fuzz_sign_memo::sign(a_s.key, covered.data(), covered.size()) : s_stock;
    if (sig.empty())
        return;
    auto *item = (zyr_chain_tx_sign_t *)calloc(1, sizeof(zyr_chain_tx_sign_t) + sig.size());
    if (!item)
        return;
    item->type = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    item->version = ZYR_CHAIN_TX_SIGN_VERSION;
    item->sig_size = (uint32_t)sig.size();
    memcpy(item->sig, sig.data(), sig.size());
    (void)zyr_chain_datum_tx_add_item(a_tx, item);
    free(item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    seeded *s = s_seed();
    if (!size || !s->net.ledger || size > (1u << 20))
        return 0;
    const uint8_t mode = data[0];
    size_t body = size - 1;
    // An exact-size block, so a read past the transaction is a read past the allocation.
    auto *tx = (zyr_chain_datum_tx_t *)malloc(ZYR_CHAIN_DATUM_TX_HEADER_SIZE + body);
    if (!tx)
        return 0;
    tx->header.ts_created = c_created + 100;
    tx->header.tx_items_size = (uint32_t)body;
    if (body)
        memcpy(tx->tx_items, data + 1, body);
    if (mode & 16)
        s_substitute(*s, tx);
    if (mode & 8)
        s_add_sign(*s, &tx);
    zyr_ledger_t *l = s->net.ledger;
    zyr_hash_fast_t hash;
    zyr_chain_datum_tx_get_hash(tx, &hash);
    size_t tx_size = zyr_chain_datum_tx_get_size(tx);
    if (mode & 32) {
        (void)zyr_ledger_tx_add_check(l, tx, tx_size, &hash);
        (void)zyr_ledger_net_tx_add_check(&s->net, tx, tx_size, &hash);
    } else {
        zyr_list_t *bound = nullptr, *outs = nullptr;
        char ticker[10] = {};
        uint64_t tag = 0;
        int action = 0;
        int r = zyr_ledger_tx_cache_check(l, tx, &hash, mode & 1, &bound, &outs, ticker, &tag, &action, mode & 2,
                                          mode & 4);
        size_t n = 0;
        for (zyr_list_t *it = outs; it; it = it->next)
            n += *(const uint8_t *)it->data;
        for (zyr_list_t *it = bound; it; it = it->next)
            n += ((zyr_ledger_bound_input_t *)it->data)->item_type;
        (void)n;
        (void)r;
        zyr_list_free_full(bound, free);
        zyr_list_free(outs);
    }
    const char *name = nullptr;
    (void)zyr_ledger_deduct_tx_tag(l, tx, &name, nullptr, nullptr);
    int code = 0;
    (void)zyr_ledger_tx_calculate_main_ticker_(l, tx, &code);
    free(tx);
    return 0;
}
