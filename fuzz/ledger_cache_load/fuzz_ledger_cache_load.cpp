// Arbitrary cache records fed to every loader of the ledger's local cache in turn, on a fresh
// ledger holding the token ZORB: no crash, no read outside a value, no hang.
//
// Input: up to 32 records, each a key length byte, the key, a little-endian u16 value length
// and the value (a record cut short ends the input). Every value is its own exact-size block,
// so a read past it is a read past the allocation.
#include "chain/node/ledger/zyr_ledger_cache.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xF113;

// A declaration of ZORB signed by a fixed key, made once.
const std::vector<uint8_t> &s_zorb()
{
    static const std::vector<uint8_t> s_decl = [] {
        const char *seed = "fuzz-ledger-cache-owner";
        zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, strlen(seed), 0);
        std::vector<uint8_t> d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
        auto *t = (zyr_chain_datum_token_t *)d.data();
        t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
        t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
        t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
        memcpy(t->ticker, "ZORB", 4);
        t->signs_valid = 1;
        t->total_supply = {0, 1000000};
        zyr_sign_t *s = key ? zyr_sign_create(key, d.data(), d.size()) : nullptr;
        if (s) {
            d.insert(d.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
            ((zyr_chain_datum_token_t *)d.data())->signs_total = 1;
        }
        free(s);
        zyr_enc_key_delete(key);
        return d;
    }();
    return s_decl;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), (void)zyr_ledger_init(), true);
    (void)s_quiet;
    if (size > (1u << 20))
        return 0;
    std::vector<std::string> keys;
    std::vector<uint8_t *> values;
    std::vector<size_t> sizes;
    size_t off = 0;
    while (off < size && keys.size() < 32) {
        size_t klen = data[off++];
        if (off + klen + 2 > size)
            break;
        keys.emplace_back((const char *)data + off, klen);
        off += klen;
        size_t vlen = data[off] | (size_t)data[off + 1] << 8;
        off += 2;
        if (off + vlen > size)
            vlen = size - off;
        auto *v = (uint8_t *)malloc(vlen ? vlen : 1);
        if (!v)
            break;
        memcpy(v, data + off, vlen);
        off += vlen;
        values.push_back(v);
        sizes.push_back(vlen);
    }
    keys.resize(values.size());
    std::vector<zyr_global_db_obj_t> objs(values.size());
    for (size_t i = 0; i < objs.size(); i++) {
        objs[i].key = keys[i].data(); // a key with an inner zero reads up to it
        objs[i].value = values[i];
        objs[i].value_len = sizes[i];
    }

    zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "fuzznet";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    zyr_ledger_t *l = zyr_ledger_create(&net, 0x0101);
    if (l) {
        net.ledger = l;
        const std::vector<uint8_t> &zorb = s_zorb();
        (void)zyr_ledger_token_add(l, zorb.data(), zorb.size());
        const zyr_global_db_obj_t *o = objs.empty() ? nullptr : objs.data();
        (void)zyr_ledger_pvt_cache_load_tokens(l, 0, o, objs.size());
        (void)zyr_ledger_pvt_cache_load_emissions(l, 0, o, objs.size());
        (void)zyr_ledger_pvt_cache_load_stake_locks(l, 0, o, objs.size());
        (void)zyr_ledger_pvt_cache_load_txs(l, 0, o, objs.size());
        (void)zyr_ledger_pvt_cache_load_balances(l, 0, o, objs.size());
        zyr_ledger_load_end(l);
        zyr_ledger_purge(l, true);
        zyr_ledger_handle_free(l);
    }
    for (uint8_t *v : values)
        free(v);
    return 0;
}
