// Arbitrary bytes as an emission datum and as a transaction carrying an event, against a
// ledger that holds one token (ZORB, declared and signed by a fixed key): the emission check,
// adding the emission, and the event verification with and without recording. No crash, no
// read outside the input.
//
// Input: a mode byte, then the body. Mode bit 0: the body is a transaction item area (it gets
// a creation time and its area size; its items need not fit) for the event verification;
// otherwise an emission datum. Bit 1: write the token's ticker into the emission's ticker
// field so the check reaches the sizes and signatures. Bit 2: add instead of only checking
// (and, for events, record). Bit 3: a ledger with emission checks off.
#include "chain/node/ledger/zyr_ledger_emission.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The signed declaration of ZORB, made once.
const std::vector<uint8_t> &s_declaration()
{
    static std::vector<uint8_t> s_datum = [] {
        std::vector<uint8_t> d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
        auto *t = (zyr_chain_datum_token_t *)d.data();
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
        t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
        t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
        memcpy(t->ticker, "ZORB", 4);
        t->signs_valid = 1;
        t->total_supply = {0, 1000000};
        const char *seed = "fuzz-emission-owner";
        zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
        zyr_sign_t *s = key ? zyr_sign_create(key, d.data(), d.size()) : nullptr;
        if (s) {
            d.insert(d.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
            ((zyr_chain_datum_token_t *)d.data())->signs_total = 1;
        }
        free(s);
        zyr_enc_key_delete(key);
        return d;
    }();
    return s_datum;
}

int s_verify(zyr_ledger_t *, const char *, uint16_t, const void *, size_t, const zyr_hash_fast_t *)
{
    return 0;
}
int s_decree(zyr_ledger_t *, bool, const void *, size_t)
{
    return 0;
}
void s_notify(void *a_count, zyr_ledger_t *, zyr_chain_tx_event_t *a_event, const zyr_hash_fast_t *, char)
{
    *(size_t *)a_count += strlen(a_event->group_name) + a_event->event_data_size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (!size)
        return 0;
    const uint8_t mode = data[0];
    const uint8_t *body = data + 1;
    size_t body_size = size - 1;

    zyr_chain_net_t net = {};
    net.id = 0xF023;
    net.name = "fuzznet";
    net.state = NET_STATE_ONLINE;
    zyr_ledger_t *ledger = zyr_ledger_create(&net, (mode & 8) ? 0x0100 : 0x0101);
    if (!ledger)
        return 0;
    net.ledger = ledger;
    const std::vector<uint8_t> &decl = s_declaration();
    (void)zyr_ledger_token_add(ledger, decl.data(), decl.size());

    // An exact-size copy, so a read past the input is a read past the allocation.
    uint8_t *copy = (uint8_t *)malloc(body_size ? body_size : 1);
    if (!copy) {
        zyr_ledger_handle_free(ledger);
        return 0;
    }
    if (body_size)
        memcpy(copy, body, body_size);
    if (!(mode & 1)) {
        if ((mode & 2) && body_size >= 12)
            memcpy(copy + 2, "ZORB\0\0\0\0\0\0", 10);
        zyr_hash_fast_t hash;
        zyr_hash_fast(copy, body_size, &hash);
        if (mode & 4) {
            (void)zyr_ledger_token_emission_add(ledger, copy, body_size, &hash);
            (void)zyr_ledger_token_emission_add(ledger, copy, body_size, &hash);
            zyr_hash_fast_t first;
            (void)zyr_ledger_token_get_first_emission_hash(ledger, "ZORB", &first);
        } else {
            (void)zyr_ledger_token_emission_add_check(ledger, copy, body_size, &hash);
        }
    } else {
        std::vector<uint8_t> tx_bytes(ZYR_CHAIN_DATUM_TX_HEADER_SIZE + body_size);
        uint32_t items = (uint32_t)body_size;
        memcpy(tx_bytes.data() + 8, &items, 4);
        if (body_size)
            memcpy(tx_bytes.data() + ZYR_CHAIN_DATUM_TX_HEADER_SIZE, copy, body_size);
        free(copy);
        copy = (uint8_t *)malloc(tx_bytes.size());
        if (copy) {
            memcpy(copy, tx_bytes.data(), tx_bytes.size());
            size_t seen = 0;
            (void)zyr_ledger_srv_callback_decree_add(ledger, 7, s_decree);
            (void)zyr_ledger_event_verificator_add(ledger, 7, s_verify);
            (void)zyr_ledger_event_notify_add(ledger, s_notify, &seen);
            zyr_hash_fast_t hash;
            zyr_hash_fast(copy, tx_bytes.size(), &hash);
            auto *tx = (zyr_chain_datum_tx_t *)copy;
            (void)zyr_ledger_pvt_event_verify_add(ledger, &hash, tx, false, false);
            (void)zyr_ledger_pvt_event_verify_add(ledger, &hash, tx, (mode & 4) != 0, (mode & 2) != 0);
            zyr_chain_tx_event_t *ev = zyr_ledger_event_find(ledger, &hash);
            zyr_chain_datum_tx_event_delete(ev);
            (void)zyr_ledger_pvt_event_remove(ledger, &hash);
        }
    }
    free(copy);
    zyr_ledger_handle_free(ledger);
    return 0;
}
