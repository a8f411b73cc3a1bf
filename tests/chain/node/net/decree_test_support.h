// Fixture of the decree, anchor, verification and mempool-processing tests: the node fixture's
// network "testnet" with a second chain "decrees" (decrees and anchors), owner certificates
// made by the test and given to the decree state through the chain's owner-keys callback, and
// builders of signed decrees and anchors.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_datum_anchor.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/node_test_support.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_packed.h"

namespace decree_test {

using namespace node_test;
using bytes = std::vector<uint8_t>;

inline void put(bytes &a_out, const void *a_data, size_t a_size)
{
    a_out.insert(a_out.end(), (const uint8_t *)a_data, (const uint8_t *)a_data + a_size);
}

// One TSD record: u16 type, u32 size, the data.
inline bytes tsd(uint16_t a_type, const void *a_data, size_t a_size)
{
    bytes l_out;
    put(l_out, &a_type, 2);
    uint32_t l_size = (uint32_t)a_size;
    put(l_out, &l_size, 4);
    put(l_out, a_data, a_size);
    return l_out;
}
inline bytes tsd_u256(uint16_t a_type, uint256_t a_value) { return tsd(a_type, &a_value, sizeof a_value); }

// Certificates by name, made from their seed (Dilithium), registered while the owner lives.
struct certs {
    std::vector<zyr_cert_t *> list;
    explicit certs(const std::vector<std::string> &a_names)
    {
        for (const std::string &n : a_names)
            list.push_back(zyr_cert_generate_mem_with_seed(n.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, n.data(), n.size()));
    }
    ~certs()
    {
        for (zyr_cert_t *c : list)
            zyr_cert_delete(c);
    }
    zyr_cert_t *operator[](size_t i) const { return list[i]; }
};

// An owned heap block (a decree or an anchor).
template <class T> struct owned {
    T *p = nullptr;
    owned() = default;
    explicit owned(T *a_p) : p(a_p) {}
    owned(owned &&o) noexcept : p(o.p) { o.p = nullptr; }
    owned &operator=(owned &&o) noexcept
    {
        std::swap(p, o.p);
        return *this;
    }
    ~owned() { free(p); }
    T *operator->() const { return p; }
    T *get() const { return p; }
};

// A common (or service) decree of the subtype with those TSD records, signed by the certificates.
inline owned<zyr_chain_datum_decree_t> decree(uint16_t a_subtype, const bytes &a_data,
                                              const std::vector<zyr_cert_t *> &a_signers, uint64_t a_chain_id = 2,
                                              uint16_t a_type = ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON,
                                              uint64_t a_net = c_net_id)
{
    zyr_chain_datum_decree_t *d = zyr_chain_datum_decree_new(a_net, a_chain_id, 0, a_data.size());
    d->type = a_type;
    d->sub_type = a_subtype;
    memcpy(d->data_n_signs, a_data.data(), a_data.size());
    if (!a_signers.empty())
        d = zyr_chain_datum_decree_sign_in_cycle(const_cast<zyr_cert_t **>(a_signers.data()), d, a_signers.size(),
                                                 nullptr);
    return owned<zyr_chain_datum_decree_t>(d);
}

// The decree with a copy of its first signature appended (the same owner twice).
inline owned<zyr_chain_datum_decree_t> with_first_sign_twice(const zyr_chain_datum_decree_t *a_decree)
{
    const uint8_t *l_signs = a_decree->data_n_signs + a_decree->data_size;
    size_t l_first = zyr_sign_get_size((const zyr_sign_t *)l_signs);
    size_t l_size = zyr_chain_datum_decree_get_size(a_decree);
    auto *d = (zyr_chain_datum_decree_t *)malloc(l_size + l_first);
    memcpy(d, a_decree, l_size);
    memcpy((uint8_t *)d + l_size, l_signs, l_first);
    d->signs_size += (uint32_t)l_first;
    return owned<zyr_chain_datum_decree_t>(d);
}

inline size_t size_of(const zyr_chain_datum_decree_t *d) { return zyr_chain_datum_decree_get_size(d); }

inline zyr_hash_fast_t hash_of(const void *a_data, size_t a_size)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_data, a_size, &h);
    return h;
}
inline zyr_hash_fast_t hash_of(const zyr_chain_datum_decree_t *d) { return hash_of(d, size_of(d)); }

// An anchor of the decree hash signed in turn by the certificates, each over the header and
// data with signs_size set to the signatures before his.
inline owned<zyr_chain_datum_anchor_t> anchor(const zyr_hash_fast_t &a_decree_hash,
                                              const std::vector<zyr_cert_t *> &a_signers)
{
    bytes l_data = tsd(ZYR_CHAIN_DATUM_ANCHOR_TSD_TYPE_DECREE_HASH, &a_decree_hash, sizeof a_decree_hash);
    bytes l_all(ZYR_CHAIN_DATUM_ANCHOR_HEADER_SIZE, 0);
    uint32_t l_data_size = (uint32_t)l_data.size();
    memcpy(&l_all[10], &l_data_size, 4);
    put(l_all, l_data.data(), l_data.size());
    bytes l_signs;
    for (zyr_cert_t *c : a_signers) {
        uint32_t l_signs_size = (uint32_t)l_signs.size();
        memcpy(&l_all[14], &l_signs_size, 4);
        zyr_sign_t *s = zyr_cert_sign_with_hash_type(c, l_all.data(), l_all.size(), ZYR_SIGN_HASH_TYPE_DEFAULT);
        EXPECT_NE(s, nullptr);
        if (s)
            put(l_signs, s, zyr_sign_get_size(s));
        free(s);
    }
    uint32_t l_signs_size = (uint32_t)l_signs.size();
    memcpy(&l_all[14], &l_signs_size, 4);
    put(l_all, l_signs.data(), l_signs.size());
    auto *a = (zyr_chain_datum_anchor_t *)malloc(l_all.size());
    memcpy(a, l_all.data(), l_all.size());
    return owned<zyr_chain_datum_anchor_t>(a);
}

inline size_t size_of(const zyr_chain_datum_anchor_t *a) { return zyr_chain_datum_anchor_get_size(a); }

// A common decree of the subtype with those TSD records for the chain, signed by the owner, and
// the anchor that enacts it: the two datums (kind and bytes) a chain carries, in that order.
inline std::vector<std::pair<uint16_t, bytes>> decree_datums(uint16_t a_subtype, const bytes &a_data,
                                                             zyr_cert_t *a_owner, uint64_t a_chain_id, uint64_t a_net)
{
    auto l_dec = decree(a_subtype, a_data, {a_owner}, a_chain_id, ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON, a_net);
    auto l_anc = anchor(hash_of(l_dec.get()), {a_owner});
    const uint8_t *l_db = (const uint8_t *)l_dec.get(), *l_ab = (const uint8_t *)l_anc.get();
    return {{ZYR_CHAIN_DATUM_DECREE, bytes(l_db, l_db + size_of(l_dec.get()))},
            {ZYR_CHAIN_DATUM_ANCHOR, bytes(l_ab, l_ab + size_of(l_anc.get()))}};
}

// A FEE decree of a_fee to a_wallet for the chain, signed by the owner, and the anchor that
// enacts it: the two datums (kind and bytes) a chain carries, in that order.
inline std::vector<std::pair<uint16_t, bytes>> fee_decree_datums(uint64_t a_fee, const zyr_chain_addr_t &a_wallet,
                                                                 zyr_cert_t *a_owner, uint64_t a_chain_id,
                                                                 uint64_t a_net)
{
    bytes l_data = tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(a_fee));
    const bytes l_wallet = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET, &a_wallet, sizeof a_wallet);
    l_data.insert(l_data.end(), l_wallet.begin(), l_wallet.end());
    return decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, l_data, a_owner, a_chain_id, a_net);
}

// A STAKE_APPROVE decree delegating the signing address with that value to the node, for the
// stake transaction a_tx, signed by the owner, and the anchor that enacts it (in that order).
inline std::vector<std::pair<uint16_t, bytes>> stake_approve_datums(const zyr_hash_fast_t &a_tx, uint256_t a_value,
                                                                    const zyr_chain_addr_t &a_signing, uint64_t a_node,
                                                                    zyr_cert_t *a_owner, uint64_t a_chain_id,
                                                                    uint64_t a_net)
{
    bytes l_data = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH, &a_tx, sizeof a_tx);
    for (const bytes &l_item : {tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE, a_value),
                                tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &a_signing, sizeof a_signing),
                                tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, &a_node, sizeof a_node)})
        l_data.insert(l_data.end(), l_item.begin(), l_item.end());
    return decree_datums(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, l_data, a_owner, a_chain_id, a_net);
}

// The owner keys the decree state is made from.
inline std::vector<zyr_cert_t *> &owner_certs()
{
    static std::vector<zyr_cert_t *> s;
    return s;
}
inline uint16_t &owners_min()
{
    static uint16_t s = 1;
    return s;
}
inline zyr_list_t *owners_cb(zyr_chain_t *, uint64_t *a_count, uint16_t *a_min)
{
    zyr_list_t *l = nullptr;
    for (zyr_cert_t *c : owner_certs())
        l = zyr_list_append(l, zyr_cert_to_pkey(c));
    *a_count = owner_certs().size();
    *a_min = owners_min();
    return l;
}

// The node fixture's network with a decree chain, its decree state made from a_owners with
// a_min, and the datums its chains were handed.
class DecreeFixture : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        m_decrees = zyr_chain_create("testnet", "decrees", c_net_id, 2);
        ASSERT_NE(m_decrees, nullptr);
        m_decrees->datum_types = (zyr_chain_type_t *)calloc(2, sizeof(zyr_chain_type_t));
        m_decrees->datum_types[0] = CHAIN_TYPE_DECREE;
        m_decrees->datum_types[1] = CHAIN_TYPE_ANCHOR;
        m_decrees->datum_types_count = 2;
        m_decrees->default_datum_types = (zyr_chain_type_t *)calloc(2, sizeof(zyr_chain_type_t));
        memcpy(m_decrees->default_datum_types, m_decrees->datum_types, 2 * sizeof(zyr_chain_type_t));
        m_decrees->default_datum_types_count = 2;
        m_chains.push_back(m_decrees);
        m_node.chains = m_chains.data();
        m_node.chains_count = m_chains.size();
        ASSERT_EQ(zyr_chain_net_register(&m_node), 0);
        s_taken().clear();
        for (zyr_chain_t *c : m_chains)
            c->cb.callback_add_datums = s_add_datums;
    }
    void TearDown() override
    {
        for (zyr_chain_t *c : m_chains)
            zyr_chain_net_decree_set_owners_callback(c, nullptr);
        zyr_chain_net_anchor_purge(&m_node);
        (void)zyr_chain_net_decree_deinit(&m_node);
        owner_certs().clear();
        NodeFixture::TearDown();
    }
    // The decree state from those owners (certificates stay the caller's).
    void owners(const std::vector<zyr_cert_t *> &a_owners, uint16_t a_min)
    {
        owner_certs() = a_owners;
        owners_min() = a_min;
        zyr_chain_net_decree_set_owners_callback(m_decrees, owners_cb);
        ASSERT_EQ(zyr_chain_net_decree_init(&m_node), 0);
    }
    int verify(const zyr_chain_datum_decree_t *d)
    {
        zyr_hash_fast_t h = hash_of(d);
        return zyr_chain_net_decree_verify(&m_node, const_cast<zyr_chain_datum_decree_t *>(d), size_of(d), &h);
    }
    // A datum carrying the payload (caller frees).
    static zyr_chain_datum_t *datum(uint16_t a_type, const void *a_data, size_t a_size)
    {
        return zyr_chain_datum_create(a_type, a_data, a_size);
    }
    // Datums handed to the chains' add-datums callback: their type ids in order.
    static std::vector<uint16_t> &s_taken()
    {
        static std::vector<uint16_t> s;
        return s;
    }
    static size_t s_add_datums(zyr_chain_t *, zyr_chain_datum_t **a_datums, size_t a_count)
    {
        for (size_t i = 0; i < a_count; i++)
            s_taken().push_back(zyr_test::value_of(a_datums[i]->header.type_id));
        return a_count;
    }
    zyr_chain_t *m_decrees = nullptr;
};

inline uint256_t coins(const char *a_text) { return zyr_uint256_scan_decimal(a_text); }
inline bool eq(const uint256_t &a, const uint256_t &b) { return a.hi == b.hi && a.lo == b.lo; }

} // namespace decree_test
