// Token datums for the ledger's token tests: a builder of declarations and updates in the
// current and the legacy layout, TSD sections, signatures by test keys, a builder of emission
// datums, and a fixture with a real ledger and three signing keys.
#pragma once

#include "chain/node/ledger/ledger_test_support.h"

#include "chain/node/ledger/zyr_ledger_token_pvt.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

namespace ledger_test {

using bytes = std::vector<uint8_t>;

// Section types of token datums.
enum : uint16_t {
    SET_FLAGS = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS,
    UNSET_FLAGS = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS,
    SIGNS_VALID = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID,
    PKEYS_REMOVE = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE,
    PKEYS_ADD = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD,
    RECV_ALLOW_ADD = 0x0014,
    RECV_BLOCK_ADD = 0x0017,
    RECV_BLOCK_CLEAR = 0x0019,
    SEND_ALLOW_ADD = 0x0020,
    SEND_ALLOW_REMOVE = 0x0021,
    SEND_BLOCK_ADD = 0x0023,
    TOTAL_SUPPLY = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY,
    DELEGATE = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK,
    DESCRIPTION = ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION,
    UTXO_ADD = ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD,
    UTXO_REMOVE = ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_REMOVE,
    UTXO_CLEAR = ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR,
    UTXO_FLAGS = ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS,
};


inline bytes le16(uint16_t v) { return {(uint8_t)v, (uint8_t)(v >> 8)}; }
inline bytes le32(uint32_t v)
{
    bytes b(4);
    memcpy(b.data(), &v, 4);
    return b;
}
inline bytes le64(uint64_t v)
{
    bytes b(8);
    memcpy(b.data(), &v, 8);
    return b;
}
inline bytes u256_bytes(uint64_t v)
{
    uint256_t x = {0, v};
    bytes b(32);
    memcpy(b.data(), &x, 32);
    return b;
}
inline bytes cat(std::initializer_list<bytes> a_parts)
{
    bytes out;
    for (const bytes &p : a_parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline bytes addr_bytes(const zyr_chain_addr_t &a)
{
    return bytes((const uint8_t *)&a, (const uint8_t *)&a + sizeof a);
}
inline bytes hash_bytes(const zyr_hash_fast_t &h) { return bytes(h.raw, h.raw + 32); }
// The public-key record of a key.
inline bytes pkey_bytes(zyr_enc_key_t *a_key, uint16_t a_kind = 0)
{
    zyr_pkey_t *p = zyr_pkey_from_enc_key(a_key);
    bytes b((const uint8_t *)p, (const uint8_t *)p + zyr_pkey_get_size(p));
    free(p);
    if (a_kind)
        memcpy(b.data(), &a_kind, 2);
    return b;
}
inline zyr_hash_fast_t pkey_hash(zyr_enc_key_t *a_key)
{
    zyr_pkey_t *p = zyr_pkey_from_enc_key(a_key);
    zyr_hash_fast_t h = {};
    zyr_pkey_get_hash(p, &h);
    free(p);
    return h;
}

// A token datum built by fields, TSD sections and signatures.
struct token_datum {
    uint16_t type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    uint16_t subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
    std::string ticker = "ZORB";
    uint16_t signs_valid = 1;
    uint64_t total_supply = 1000;
    uint16_t flags = 0;
    bytes tsd;
    // Signatures by the same key more than once when listed so.
    std::vector<zyr_enc_key_t *> signers;

    token_datum &section(uint16_t a_type, const bytes &a_data)
    {
        bytes h = cat({le16(a_type), le32((uint32_t)a_data.size())});
        tsd.insert(tsd.end(), h.begin(), h.end());
        tsd.insert(tsd.end(), a_data.begin(), a_data.end());
        return *this;
    }
    token_datum &update()
    {
        type = ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE;
        return *this;
    }
    // The current layout: signed over the header and the TSD area with signs_total 0.
    bytes build() const
    {
        bytes d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
        auto *t = (zyr_chain_datum_token_t *)d.data();
        t->type = type;
        t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
        t->subtype = subtype;
        memcpy(t->ticker, ticker.data(), std::min<size_t>(ticker.size(), 10));
        t->signs_valid = signs_valid;
        t->total_supply = {0, total_supply};
        t->header_private_decl.flags = flags;
        t->header_private_decl.tsd_total_size = tsd.size();
        d.insert(d.end(), tsd.begin(), tsd.end());
        bytes signs;
        for (zyr_enc_key_t *k : signers) {
            zyr_sign_t *s = zyr_sign_create(k, d.data(), d.size());
            EXPECT_NE(s, nullptr);
            signs.insert(signs.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
            free(s);
        }
        ((zyr_chain_datum_token_t *)d.data())->signs_total = (uint16_t)signers.size();
        d.insert(d.end(), signs.begin(), signs.end());
        return d;
    }
    // The legacy layout of a PRIVATE declaration (type 6), signed over its first 302 bytes.
    bytes build_legacy() const
    {
        bytes d(ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE, 0);
        uint16_t l_type = ZYR_CHAIN_DATUM_TOKEN_TYPE_OLD_PRIVATE_DECL;
        memcpy(d.data(), &l_type, 2);
        memcpy(d.data() + 2, ticker.data(), std::min<size_t>(ticker.size(), 9));
        memcpy(d.data() + 12, &signs_valid, 2);
        uint256_t l_total = {0, total_supply};
        memcpy(d.data() + 14, &l_total, 32);
        memcpy(d.data() + 46, &flags, 2);
        uint64_t l_tsd = tsd.size();
        memcpy(d.data() + 48, &l_tsd, 8);
        d.insert(d.end(), tsd.begin(), tsd.end());
        bytes signs;
        for (zyr_enc_key_t *k : signers) {
            zyr_sign_t *s = zyr_sign_create(k, d.data(), ZYR_CHAIN_DATUM_TOKEN_OLD_SIZE - 2);
            EXPECT_NE(s, nullptr);
            signs.insert(signs.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
            free(s);
        }
        uint16_t l_total_signs = (uint16_t)signers.size();
        memcpy(d.data() + 302, &l_total_signs, 2);
        d.insert(d.end(), signs.begin(), signs.end());
        return d;
    }
};

// An emission datum in the layout the ledger reads: 313 fixed bytes, TSD area, signatures.
struct emission_datum {
    uint8_t version = 3;
    uint8_t type = ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH;
    std::string ticker = "ZORB";
    zyr_chain_addr_t to = addr(0x21, c_ledger_net);
    uint64_t value = 400;
    bytes tsd;
    std::vector<zyr_enc_key_t *> signers;
    // Signature bytes appended after signing (a damaged or foreign record).
    bytes extra_signs;

    bytes build() const
    {
        bytes d(ZYR_CHAIN_DATUM_EMISSION_SIZE, 0);
        auto *e = (zyr_chain_datum_token_emission_t *)d.data();
        e->hdr.version = version;
        e->hdr.type = type;
        memcpy(e->hdr.ticker, ticker.data(), std::min<size_t>(ticker.size(), 10));
        e->hdr.address = to;
        e->hdr.value = {0, value};
        e->data.type_auth.tsd_total_size = tsd.size();
        d.insert(d.end(), tsd.begin(), tsd.end());
        // Version 3 signs the fixed part and the TSD area with size and count zero; older
        // versions the first 185 bytes.
        size_t l_signed = version >= 3 ? d.size() : 185;
        bytes signs;
        for (zyr_enc_key_t *k : signers) {
            zyr_sign_t *s = zyr_sign_create(k, d.data(), l_signed);
            EXPECT_NE(s, nullptr);
            signs.insert(signs.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
            free(s);
        }
        signs.insert(signs.end(), extra_signs.begin(), extra_signs.end());
        e = (zyr_chain_datum_token_emission_t *)d.data();
        e->data.type_auth.size = tsd.size() + signs.size();
        e->data.type_auth.signs_count = (uint16_t)signers.size();
        d.insert(d.end(), signs.begin(), signs.end());
        return d;
    }
};

class TokenFixture : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        for (const char *seed : {"token-owner-a", "token-owner-b", "token-owner-c"}) {
            m_keys.push_back(gdb_test::sign_key(seed));
            ASSERT_NE(m_keys.back(), nullptr);
        }
    }
    void TearDown() override
    {
        for (zyr_enc_key_t *k : m_keys)
            zyr_enc_key_delete(k);
        LedgerFixture::TearDown();
    }
    token_datum decl(const char *a_ticker = "ZORB", std::vector<int> a_signers = {0})
    {
        token_datum d;
        d.ticker = a_ticker;
        d.signs_valid = (uint16_t)a_signers.size();
        for (int i : a_signers)
            d.signers.push_back(m_keys[i]);
        return d;
    }
    token_datum upd(const char *a_ticker = "ZORB", std::vector<int> a_signers = {0})
    {
        token_datum d = decl(a_ticker, a_signers);
        d.update();
        return d;
    }
    int check(const bytes &a_datum) { return zyr_ledger_token_add_check(ledger(), a_datum.data(), a_datum.size()); }
    int add(const bytes &a_datum) { return zyr_ledger_token_add(ledger(), a_datum.data(), a_datum.size()); }
    zyr_ledger_token_item_t *token(const char *a_ticker = "ZORB")
    {
        return zyr_ledger_pvt_find_token(ledger(), a_ticker);
    }
    // Runs the walk over a bare TSD area against a record (NULL: a declaration's trial).
    int walk(zyr_ledger_token_item_t *a_token, const token_datum &a_datum, bool a_apply)
    {
        bytes d = a_datum.build();
        zyr_hash_fast_t h = {};
        std::unique_lock l(ledger()->priv->tokens_rwlock);
        return zyr_ledger_pvt_token_tsd_parse(a_token, (const zyr_chain_datum_token_t *)d.data(), d.size(), ledger(),
                                              d.data() + ZYR_CHAIN_DATUM_TOKEN_SIZE, a_datum.tsd.size(), a_apply, &h);
    }
    std::vector<zyr_enc_key_t *> m_keys;
};

} // namespace ledger_test
