// Fixture of the token command tests: the ledger fixture's network "testnet" with a token chain
// "tokens" beside "main", its real ledger, certificates made by the test, and the handlers
// called with argument words and a JSON reply array as the command server calls them.
#pragma once

#include "chain/node/ledger/ledger_token_test_support.h"

#include "chain/node/cli/zyr_chain_node_cli_token.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/crypto/zyr_cert.h"

#include <json-c/json.h>

#include <string>
#include <utility>
#include <vector>

namespace token_cli_test {

using namespace ledger_test;

// One TSD section built from its fields: u16 type, u32 size, the data.
inline bytes sec(uint16_t a_type, const bytes &a_data)
{
    return cat({le16(a_type), le32((uint32_t)a_data.size()), a_data});
}

inline bytes text_bytes(const char *a_text)
{
    return bytes((const uint8_t *)a_text, (const uint8_t *)a_text + strlen(a_text) + 1);
}

// Argument words with the NULL entry after the last.
struct words {
    std::vector<std::string> text;
    std::vector<char *> argv;
    explicit words(std::vector<std::string> a_words) : text(std::move(a_words))
    {
        for (std::string &w : text)
            argv.push_back(w.data());
        argv.push_back(nullptr);
    }
    int argc() const { return (int)text.size(); }
};

// A handler's answer: its return, the reply array, and the errors it holds.
struct answer {
    int rc = 0;
    json_object *reply = json_object_new_array();
    answer() = default;
    answer(const answer &) = delete;
    answer(answer &&o) noexcept : rc(o.rc), reply(o.reply) { o.reply = nullptr; }
    ~answer() { json_object_put(reply); }
    std::vector<std::pair<int, std::string>> errors() const
    {
        std::vector<std::pair<int, std::string>> out;
        for (size_t i = 0; reply && i < json_object_array_length(reply); i++) {
            json_object *e = nullptr;
            if (!json_object_object_get_ex(json_object_array_get_idx(reply, i), "errors", &e))
                continue;
            for (size_t j = 0; j < json_object_array_length(e); j++) {
                json_object *o = json_object_array_get_idx(e, j), *c = nullptr, *m = nullptr;
                json_object_object_get_ex(o, "code", &c);
                json_object_object_get_ex(o, "message", &m);
                out.emplace_back(json_object_get_int(c), json_object_get_string(m));
            }
        }
        return out;
    }
    std::string status() const
    {
        for (size_t i = 0; reply && i < json_object_array_length(reply); i++) {
            json_object *s = nullptr;
            if (json_object_object_get_ex(json_object_array_get_idx(reply, i), "status", &s))
                return json_object_get_string(s);
        }
        return {};
    }
};

class TokenCliFixture : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        m_tokens = zyr_chain_create("testnet", "tokens", c_ledger_net, 2);
        ASSERT_NE(m_tokens, nullptr);
        set_chain_kinds(m_tokens, CHAIN_TYPE_TOKEN);
        m_chains.push_back(m_tokens);
        m_net.chains = m_chains.data();
        m_net.chains_count = m_chains.size();
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        create(0x0101);
    }
    void TearDown() override
    {
        for (zyr_cert_t *c : m_certs)
            zyr_cert_delete(c);
        TokenFixture::TearDown();
    }
    // A signing certificate in the registry, made from its name as seed.
    zyr_cert_t *cert(const std::string &a_name)
    {
        zyr_cert_t *c = zyr_cert_generate_mem_with_seed(a_name.c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM,
                                                        a_name.data(), a_name.size());
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(zyr_cert_add(c), 0);
        m_certs.push_back(c);
        return c;
    }
    // A certificate holding only the public key of another, under its own name.
    zyr_cert_t *public_twin(const std::string &a_name, const zyr_cert_t *a_of)
    {
        zyr_cert_t *c = zyr_cert_new(a_name.c_str());
        c->enc_key = zyr_enc_key_new(a_of->enc_key->type);
        size_t l_size = 0;
        uint8_t *l_pub = zyr_enc_key_serialize_pub_key(a_of->enc_key, &l_size);
        EXPECT_EQ(zyr_enc_key_deserialize_pub_key(c->enc_key, l_pub, l_size), 0);
        free(l_pub);
        EXPECT_EQ(zyr_cert_add(c), 0);
        m_certs.push_back(c);
        return c;
    }
    bytes pkey_record(const zyr_cert_t *a_cert)
    {
        zyr_pkey_t *p = zyr_cert_to_pkey(a_cert);
        bytes b((const uint8_t *)p, (const uint8_t *)p + zyr_pkey_get_size(p));
        free(p);
        return b;
    }
    answer run(std::vector<std::string> a_words, bool a_update = false, int a_version = 2)
    {
        words w(std::move(a_words));
        answer a;
        a.rc = a_update ? zyr_chain_node_cli_token_update(w.argc(), w.argv.data(), a.reply, a_version)
                        : zyr_chain_node_cli_token_decl(w.argc(), w.argv.data(), a.reply, a_version);
        return a;
    }
    // The datum the reply's status names, read back from the token chain's mempool (NULL when
    // none); the caller frees it.
    zyr_chain_datum_t *placed(const answer &a_answer)
    {
        std::string s = a_answer.status();
        size_t b = s.find("Datum "), e = s.find(' ', 6);
        if (b != 0 || e == std::string::npos)
            return nullptr;
        return zyr_chain_mempool_datum_get(m_tokens, s.substr(6, e - 6).c_str());
    }
    size_t mempool_count()
    {
        size_t n = 0;
        zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync("testnet.chain-tokens.mempool", &n);
        zyr_global_db_objs_delete(objs, n);
        return n;
    }
    zyr_chain_t *m_tokens = nullptr;
    std::vector<zyr_cert_t *> m_certs;
};

} // namespace token_cli_test
