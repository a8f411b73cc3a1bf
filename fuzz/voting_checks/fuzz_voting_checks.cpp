// Arbitrary voting records fed to the voting service's creation and vote checks, in check and
// apply mode, over a ledger seeded once: a registered poll (three options, changes allowed), a
// stored transaction with coins of the poll's token, a conditional output and a fee output, all
// paying one fixed key. No crash, no read past a record or the transaction.
//
// Input: a mode byte, then the body. Mode bits: 0 the vote check (else the creation check);
// 1 apply mode; 2 the body is a raw item area (the transaction is exactly that long, items
// need not fit); 3 the harness signs with the fixed key (twice with bit 4 as well).
// Otherwise the body is a list of records: type (2 bytes), data size (1 byte), the data (cut
// at the end of the input); in a vote a record of type 0xFFFF instead takes an input byte k and
// spends output k % 6 of the stored transaction, and the first byte of the body is the answer
// index. After each input the registry is put back as it was seeded.
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xF124;
constexpr uint64_t c_created = 1700000000;

struct seeded {
    zyr_chain_net_t net = {};
    zyr_chain_t *chains[1] = {};
    zyr_enc_key_t *key = nullptr;
    zyr_chain_addr_t addr = {};
    zyr_hash_fast_t coins = {}, poll = {};
};

bool s_add(zyr_chain_datum_tx_t **a_tx, void *a_item)
{
    int rc = a_item ? zyr_chain_datum_tx_add_item(a_tx, a_item) : -1;
    free(a_item);
    return rc == 1;
}

void s_record(zyr_chain_datum_tx_t **a_tx, uint16_t a_type, const void *a_data, size_t a_size)
{
    std::vector<uint8_t> l_item(sizeof(zyr_chain_tx_tsd_t) + ZYR_TSD_HEADER_SIZE + a_size);
    auto *l_head = (zyr_chain_tx_tsd_t *)l_item.data();
    l_head->type = ZYR_CHAIN_TX_ITEM_TYPE_TSD;
    l_head->size = ZYR_TSD_HEADER_SIZE + a_size;
    (void)zyr_tsd_write(l_head->tsd, a_type, a_data, a_size);
    (void)zyr_chain_datum_tx_add_item(a_tx, l_item.data());
}

zyr_hash_fast_t s_store(seeded &a_s, zyr_chain_datum_tx_t *a_tx, const char *a_main)
{
    zyr_hash_fast_t h = {};
    (void)zyr_chain_datum_tx_add_sign_item(&a_tx, a_s.key);
    zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(a_s.net.ledger, a_tx, nullptr, a_main);
    if (rec) {
        h = rec->tx_hash;
        if (zyr_ledger_pvt_tx_item_insert(a_s.net.ledger, rec))
            zyr_ledger_pvt_tx_item_free(a_s.net.ledger, rec);
    }
    zyr_chain_datum_tx_delete(a_tx);
    return h;
}

seeded *s_seed()
{
    static seeded *s_state = [] {
        auto *s = new seeded;
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        (void)zyr_ledger_init();
        const char *seed = "fuzz-voting-owner";
        s->key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
        (void)zyr_chain_addr_fill_from_key(&s->addr, s->key, c_net_id);
        s->chains[0] = zyr_chain_create("votenet", "main", c_net_id, 1);
        s->net.id = c_net_id;
        s->net.name = "votenet";
        s->net.native_ticker = "TKN";
        s->net.chains = s->chains;
        s->net.chains_count = s->chains[0] ? 1 : 0;
        s->net.state = NET_STATE_ONLINE;
        s->net.ledger = zyr_ledger_create(&s->net, 0x0101);
        (void)zyr_chain_net_register(&s->net);
        if (!s->net.ledger || !s->key)
            return s;
        // Coins: out_std ZORB, out_std TKN, out, out_ext ZORB, a srv_pay conditional output, a fee output.
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = c_created;
        const zyr_chain_addr_t &a = s->addr;
        zyr_hash_fast_t srv;
        memset(&srv, 0x5E, sizeof srv);
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_std_create(&a, {0, 100}, "ZORB", 0));
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_std_create(&a, {0, 50}, "TKN", 0));
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_create(&a, {0, 30}));
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_ext_create(&a, {0, 20}, "ZORB"));
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(&srv, 1, {0, 10}, {}, 0, nullptr, 0));
        (void)s_add(&tx, zyr_chain_datum_tx_item_out_cond_create_fee({0, 5}));
        s->coins = s_store(*s, tx, "ZORB");
        // The poll, registered through the creation check's apply call.
        tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = c_created - 10;
        (void)s_add(&tx, zyr_chain_datum_tx_item_voting_create());
        s_record(&tx, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, "Dig?", 4);
        for (const char *o : {"north", "south", "east"})
            s_record(&tx, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER, o, strlen(o));
        uint8_t one = 1;
        s_record(&tx, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED, &one, 1);
        s_record(&tx, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_TOKEN, "ZORB", 4);
        (void)zyr_chain_datum_tx_add_sign_item(&tx, s->key);
        zyr_ledger_tx_item_t *rec = zyr_ledger_pvt_tx_item_new(s->net.ledger, tx, nullptr, "TKN");
        if (rec) {
            s->poll = rec->tx_hash;
            if (zyr_ledger_pvt_tx_item_insert(s->net.ledger, rec))
                zyr_ledger_pvt_tx_item_free(s->net.ledger, rec);
        }
        (void)zyr_voting_poll_check(s->net.ledger, tx, &s->poll, true);
        zyr_chain_datum_tx_delete(tx);
        return s;
    }();
    return s_state;
}

// The transaction of one input: an exactly sized raw area, or the records built into items.
zyr_chain_datum_tx_t *s_build(seeded &a_s, uint8_t a_mode, const uint8_t *a_body, size_t a_size)
{
    bool l_vote = a_mode & 1;
    if (a_mode & 4) {
        auto *tx = (zyr_chain_datum_tx_t *)malloc(sizeof(zyr_chain_datum_tx_header_t) + a_size + 1);
        if (!tx)
            return nullptr;
        tx->header.ts_created = c_created;
        tx->header.tx_items_size = (uint32_t)a_size;
        memcpy(tx->tx_items, a_body, a_size);
        // Shrink to the exact size so that any read past the area is caught.
        auto *exact = (zyr_chain_datum_tx_t *)realloc(tx, sizeof(zyr_chain_datum_tx_header_t) + a_size);
        return exact ? exact : tx;
    }
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    if (!tx)
        return nullptr;
    tx->header.ts_created = c_created;
    size_t off = 0;
    if (l_vote) {
        uint64_t idx = a_size ? a_body[off++] : 0;
        (void)s_add(&tx, zyr_chain_datum_tx_item_vote_create(&a_s.poll, &idx));
    } else
        (void)s_add(&tx, zyr_chain_datum_tx_item_voting_create());
    while (off + 3 <= a_size) {
        uint16_t type;
        memcpy(&type, a_body + off, 2);
        size_t len = a_body[off + 2];
        off += 3;
        if (l_vote && type == 0xFFFF) {
            uint32_t k = off < a_size ? a_body[off++] % 6 : 0;
            zyr_chain_tx_in_t in = {};
            in.type = ZYR_CHAIN_TX_ITEM_TYPE_IN;
            in.prev_hash = a_s.coins;
            in.prev_idx = k;
            (void)zyr_chain_datum_tx_add_item(&tx, &in);
            continue;
        }
        if (len > a_size - off)
            len = a_size - off;
        s_record(&tx, type, a_body + off, len);
        off += len;
    }
    if (a_mode & 8) {
        (void)zyr_chain_datum_tx_add_sign_item(&tx, a_s.key);
        if (a_mode & 16)
            (void)zyr_chain_datum_tx_add_sign_item(&tx, a_s.key);
    }
    return tx;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *a_data, size_t a_size)
{
    seeded *s = s_seed();
    if (!s->net.ledger || !a_size || a_size > 4096)
        return 0;
    uint8_t mode = a_data[0];
    zyr_chain_datum_tx_t *tx = s_build(*s, mode, a_data + 1, a_size - 1);
    if (!tx)
        return 0;
    zyr_hash_fast_t h;
    memset(&h, 0xA5, sizeof h);
    h.raw[0] = (uint8_t)a_size;
    bool apply = mode & 2;
    if (mode & 1)
        (void)zyr_voting_vote_check(s->net.ledger, tx, &h, apply);
    else
        (void)zyr_voting_poll_check(s->net.ledger, tx, &h, apply);
    // Back to the seeded registry: no poll of this input, the seeded poll without votes.
    while (zyr_voting::find(h, 0))
        (void)zyr_voting::erase(h, c_net_id);
    if (zyr_voting_poll_ref p = zyr_voting::find(s->poll, c_net_id)) {
        std::lock_guard l(p->lock);
        p->state = zyr_voting_poll_state_t{};
    }
    free(tx);
    return 0;
}
