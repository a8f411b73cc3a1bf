// Arbitrary bytes as a decree, an anchor, a datum to verify for adding, or a mempool record to
// describe, over a registered network "Dunmoor" whose decree state has one owner key. No
// crash, no read outside the input (each one is copied into a block of its exact size).
//
// Input: a mode byte, then the body. Mode bits 0-1: 0 decree, 1 anchor, 2 mempool record,
// 3 datum. Bit 2: the harness signs a decree or an anchor with the owner key (the body is then
// the header and data; its signs_size is set) so that the content checks are reached. Bit 3:
// the record's key is its datum hash (else a fixed key); bit 4 brief; bit 5 with an address
// filter; bit 6 reply version 1.
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"

#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xD0D0;

struct seeded {
    zyr_chain_net_t net = {};
    zyr_chain_t *chains[1] = {};
    zyr_cert_t *owner = nullptr;
    zyr_chain_addr_t addr = {};
};

zyr_list_t *s_owners(zyr_chain_t *, uint64_t *a_count, uint16_t *a_min);
zyr_cert_t *s_owner_cert = nullptr; // set before the network's decree state is made

seeded &s_seeded()
{
    static seeded *s = [] {
        auto *l = new seeded;
        const char l_seed[] = "Dunmoor fuzz owner";
        l->owner = zyr_cert_generate_mem_with_seed("Dunmoor fuzz owner", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, l_seed,
                                                   sizeof l_seed);
        l->chains[0] = zyr_chain_create("Dunmoor", "main", c_net_id, 1);
        l->net.id = c_net_id;
        l->net.name = "Dunmoor";
        l->net.native_ticker = "ZORB";
        l->net.chains = l->chains;
        l->net.chains_count = 1;
        (void)zyr_chain_net_register(&l->net);
        s_owner_cert = l->owner;
        zyr_chain_net_decree_set_owners_callback(l->chains[0], s_owners);
        (void)zyr_chain_net_decree_init(&l->net);
        (void)zyr_chain_addr_fill_from_key(&l->addr, l->owner->enc_key, c_net_id);
        return l;
    }();
    return *s;
}

zyr_list_t *s_owners(zyr_chain_t *, uint64_t *a_count, uint16_t *a_min)
{
    *a_count = 1;
    *a_min = 1;
    return zyr_list_append(nullptr, zyr_cert_to_pkey(s_owner_cert));
}

// The body with one owner signature over its first `signed_size` bytes appended.
std::vector<uint8_t> s_signed(const uint8_t *a_body, size_t a_size, size_t a_signed_size, size_t a_signs_field)
{
    std::vector<uint8_t> l_out(a_body, a_body + a_size);
    uint32_t l_zero = 0;
    memcpy(l_out.data() + a_signs_field, &l_zero, 4);
    zyr_sign_t *l_sign = zyr_cert_sign_with_hash_type(s_seeded().owner, l_out.data(), a_signed_size,
                                                      ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign)
        return l_out;
    uint32_t l_sign_size = (uint32_t)zyr_sign_get_size(l_sign);
    l_out.insert(l_out.end(), (const uint8_t *)l_sign, (const uint8_t *)l_sign + l_sign_size);
    memcpy(l_out.data() + a_signs_field, &l_sign_size, 4);
    free(l_sign);
    return l_out;
}

// A heap copy of exactly the bytes (so that the sanitizer sees any read past them).
uint8_t *s_exact(const uint8_t *a_data, size_t a_size)
{
    auto *l_copy = (uint8_t *)malloc(a_size ? a_size : 1);
    if (a_size)
        memcpy(l_copy, a_data, a_size);
    return l_copy;
}

void s_decree(const uint8_t *a_body, size_t a_size, bool a_sign)
{
    std::vector<uint8_t> l_bytes(a_body, a_body + a_size);
    if (a_sign && a_size >= ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE) {
        uint32_t l_data_size = (uint32_t)(a_size - ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE);
        memcpy(l_bytes.data() + 38, &l_data_size, 4);
        memcpy(l_bytes.data() + 12, &c_net_id, 8); // the network's own, so the checks go on
        l_bytes = s_signed(l_bytes.data(), l_bytes.size(), l_bytes.size(), 42);
    }
    uint8_t *l_copy = s_exact(l_bytes.data(), l_bytes.size());
    zyr_hash_fast_t l_hash;
    zyr_hash_fast(l_copy, l_bytes.size(), &l_hash);
    (void)zyr_chain_net_decree_verify(&s_seeded().net, (zyr_chain_datum_decree_t *)l_copy, l_bytes.size(), &l_hash);
    free(l_copy);
}

void s_anchor(const uint8_t *a_body, size_t a_size, bool a_sign)
{
    std::vector<uint8_t> l_bytes(a_body, a_body + a_size);
    if (a_sign && a_size >= ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE) {
        uint32_t l_data_size = (uint32_t)(a_size - ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE);
        memcpy(l_bytes.data() + 10, &l_data_size, 4);
        l_bytes = s_signed(l_bytes.data(), l_bytes.size(), l_bytes.size(), 14);
    }
    uint8_t *l_copy = s_exact(l_bytes.data(), l_bytes.size());
    (void)zyr_chain_net_anchor_verify(&s_seeded().net, (zyr_chain_datum_anchor_t *)l_copy, l_bytes.size());
    free(l_copy);
}

void s_record(const uint8_t *a_body, size_t a_size, uint8_t a_mode)
{
    uint8_t *l_copy = s_exact(a_body, a_size);
    char l_key[ZYR_HASH_FAST_STR_SIZE] = "0x0000000000000000000000000000000000000000000000000000000000000000";
    if ((a_mode & 0x08) && a_size >= ZYR_CHAIN_DATUM_HEADER_SIZE &&
        a_size >= ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)((const zyr_chain_datum_t *)l_copy)->header.data_size) {
        zyr_hash_fast_t l_hash;
        zyr_chain_datum_calc_hash((const zyr_chain_datum_t *)l_copy, &l_hash);
        zyr_chain_hash_fast_to_hex_str(&l_hash, l_key);
    }
    json_object *l_obj = zyr_chain_node_cli_mempool_record_json(&s_seeded().net, l_key, l_copy, a_size,
                                                                (a_mode & 0x20) ? &s_seeded().addr : nullptr,
                                                                a_mode & 0x10, "hex", (a_mode & 0x40) ? 1 : 2);
    if (l_obj)
        (void)json_object_to_json_string(l_obj);
    json_object_put(l_obj);
    free(l_copy);
}

void s_datum(const uint8_t *a_body, size_t a_size)
{
    const zyr_chain_datum_t *l_view = zyr_chain_datum_from_bytes(a_body, a_size);
    if (!l_view)
        return;
    auto *l_copy = (zyr_chain_datum_t *)s_exact(a_body, a_size);
    zyr_hash_fast_t l_hash;
    zyr_chain_datum_calc_hash(l_copy, &l_hash);
    int l_code = zyr_chain_net_verify_datum_for_add(s_seeded().chains[0], l_copy, &l_hash);
    (void)zyr_chain_net_verify_datum_err_code_to_str(l_copy, l_code);
    free(l_copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (!size)
        return 0;
    const uint8_t l_mode = data[0];
    const uint8_t *l_body = data + 1;
    const size_t l_size = size - 1;
    switch (l_mode & 0x03) {
    case 0: s_decree(l_body, l_size, l_mode & 0x04); break;
    case 1: s_anchor(l_body, l_size, l_mode & 0x04); break;
    case 2: s_record(l_body, l_size, l_mode); break;
    default: s_datum(l_body, l_size); break;
    }
    return 0;
}
