// The extra options of token_decl and token_update as TSD sections: each expected section is
// built here from its type, size and data fields.
#include "chain/node/cli/token_cli_test_support.h"

#include "sdk/core/zyr_math_convert.h"

namespace {

using namespace token_cli_test;

class TokenDeclOptionsTest : public TokenCliFixture {
protected:
    struct parsed {
        int rc;
        bytes tsd;
        uint16_t header_flags;
        std::vector<std::pair<int, std::string>> errors;
    };
    parsed parse(std::vector<std::string> a_words, bool a_update = false,
                 uint16_t a_subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE, const char *a_certs = nullptr)
    {
        a_words.insert(a_words.begin(), a_update ? "token_update" : "token_decl");
        words w(std::move(a_words));
        answer a;
        zyr_chain_node_cli_token_opts_t o = {};
        o.net = &m_net;
        o.ticker = "ZORB";
        o.subtype = a_subtype;
        o.certs_str = a_certs;
        parsed p;
        p.rc = zyr_chain_node_cli_token_opts_parse(w.argc(), w.argv.data(), a.reply, &o, a_update);
        EXPECT_EQ(o.tsd == nullptr, o.tsd_total_size == 0);
        p.tsd = o.tsd ? bytes(o.tsd, o.tsd + o.tsd_total_size) : bytes{};
        p.header_flags = o.header_flags;
        p.errors = a.errors();
        zyr_chain_node_cli_token_opts_clear(&o);
        return p;
    }
    static std::string addr_text(const zyr_chain_addr_t &a_addr)
    {
        char *t = zyr_chain_addr_to_str(&a_addr);
        std::string s = t ? t : "";
        free(t);
        return s;
    }
};

TEST_F(TokenDeclOptionsTest, DeclarationFlags)
{
    parsed p = parse({"-flags", "ALL_BLOCKED,UTXO_BLOCKING_DISABLED"});
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, sec(0x2D, le32(0x01)));
    // The regular flags go to the declaration's header.
    EXPECT_EQ(p.header_flags, 0x0022);

    p = parse({"-flags", "STATIC_FLAGS"});
    EXPECT_EQ(p.rc, 0);
    EXPECT_TRUE(p.tsd.empty());
    EXPECT_EQ(p.header_flags, 0x0400);

    p = parse({"-flags", "ALL_BLOCKED,SOMETIMES"});
    EXPECT_EQ(p.rc, -20);
    EXPECT_TRUE(p.tsd.empty());
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], std::make_pair(112, std::string("Flag can't be \"SOMETIMES\"")));
}

TEST_F(TokenDeclOptionsTest, UpdateFlags)
{
    parsed p = parse({"-flag_set", "ALL_SENDER_FROZEN,UTXO_STATIC_BLOCKLIST", "-flag_unset", "ALL_RECEIVER_BLOCKED"}, true);
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, cat({sec(0x01, le16(0x0008)), sec(0x2D, le32(0x02)), sec(0x02, le16(0x0020))}));

    p = parse({"-flag_unset", "UTXO_ARBITRAGE_TX_DISABLED"}, true);
    EXPECT_EQ(p.rc, -21);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].first, 112);
    EXPECT_EQ(p.errors[0].second.rfind("Cannot unset UTXO_ARBITRAGE_TX_DISABLED flag.", 0), 0u);
    p = parse({"-flag_unset", "UTXO_DISABLE_ADDRESS_SENDER_BLOCKING"}, true);
    EXPECT_EQ(p.rc, -21);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0].second.rfind("Cannot unset irreversible UTXO flags (", 0), 0u);

    // A reversible UTXO flag needs the token in the ledger.
    p = parse({"-flag_unset", "UTXO_STATIC_BLOCKLIST"}, true);
    EXPECT_EQ(p.rc, -7);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], std::make_pair(110, std::string("Token 'ZORB' not found in ledger")));
    ASSERT_EQ(add(decl("ZORB").build()), 0);
    p = parse({"-flag_unset", "UTXO_STATIC_BLOCKLIST"}, true);
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, sec(0x2D, le32(0)));

    p = parse({"-flag_set", "NEVER"}, true);
    EXPECT_EQ(p.rc, -20);
}

TEST_F(TokenDeclOptionsTest, UtxoEntries)
{
    const zyr_hash_fast_t h = hash(0x3C);
    const std::string hx = hex(h);
    parsed p = parse({"-utxo_blocked_add", hx + ":3"});
    EXPECT_EQ(p.rc, 0);
    ASSERT_EQ(p.tsd.size(), 6u + 44u);
    EXPECT_EQ(p.tsd, sec(0x29, cat({hash_bytes(h), le32(3), le64(0)})));

    p = parse({"-utxo_blocked_add", hx + ":7:500", "-utxo_blocked_remove", hx + "::1:900", "-utxo_blocked_clear"});
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, cat({sec(0x29, cat({hash_bytes(h), le32(7), le64(500)})),
                          sec(0x2A, cat({hash_bytes(h), le32(1), le64(900)})), sec(0x2C, {})}));

    struct row {
        std::vector<std::string> words;
        int rc;
        std::string text;
    } rows[] = {
        {{"-utxo_blocked_add", hx}, -30,
         "Invalid UTXO format for -utxo_blocked_add. Expected: tx_hash:out_idx[:timestamp]"},
        {{"-utxo_blocked_add", "0xZZ:1"}, -31, "Invalid transaction hash in -utxo_blocked_add: 0xZZ"},
        {{"-utxo_blocked_remove", ":::"}, -32,
         "Invalid UTXO format for -utxo_blocked_remove. Expected: tx_hash:out_idx[:timestamp]"},
        {{"-utxo_blocked_remove", "nohash:1"}, -33, "Invalid transaction hash in -utxo_blocked_remove: nohash"},
    };
    for (const row &r : rows) {
        p = parse(r.words);
        EXPECT_EQ(p.rc, r.rc) << r.text;
        EXPECT_TRUE(p.tsd.empty());
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors[0], std::make_pair(112, r.text));
    }
}

TEST_F(TokenDeclOptionsTest, SupplyChange)
{
    parsed p = parse({"-total_supply_change", "INF"});
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, sec(0x26, bytes(32, 0)));
    p = parse({"-total_supply_change", "1.5"});
    EXPECT_EQ(p.tsd, sec(0x26, u256_bytes(1500000000000000000ull)));
    p = parse({"-total_supply_change", "1500"});
    EXPECT_EQ(p.tsd, sec(0x26, u256_bytes(1500)));
    for (const char *bad : {"0", "zero", "0.0"}) {
        p = parse({"-total_supply_change", bad});
        EXPECT_EQ(p.rc, -2) << bad;
        ASSERT_EQ(p.errors.size(), 1u);
        EXPECT_EQ(p.errors[0].first, 112);
        EXPECT_EQ(p.errors[0].second, std::string("Unable to convert value '") + bad +
                                          "' to uint256_t, use INF, number, or integer.0e+degree to represent infinity");
    }
}

TEST_F(TokenDeclOptionsTest, AddressListsKeepValidAddresses)
{
    const zyr_chain_addr_t a = addr(0x11, c_ledger_net), b = addr(0x22, c_ledger_net);
    parsed p = parse({"-tx_sender_blocked", addr_text(a) + ",notanaddress," + addr_text(b)});
    EXPECT_EQ(p.rc, 0);
    ASSERT_EQ(sizeof(zyr_chain_addr_t), 77u);
    EXPECT_EQ(p.tsd, cat({sec(0x23, addr_bytes(a)), sec(0x23, addr_bytes(b))}));

    // The four lists come in their order whatever the order of the words.
    p = parse({"-tx_sender_allowed", addr_text(b), "-tx_receiver_blocked", addr_text(a), "-tx_receiver_allowed",
               addr_text(b)});
    EXPECT_EQ(p.tsd, cat({sec(0x14, addr_bytes(b)), sec(0x17, addr_bytes(a)), sec(0x20, addr_bytes(b))}));
}

TEST_F(TokenDeclOptionsTest, SectionsInStepOrder)
{
    zyr_cert_t *carol = cert("carol");
    const zyr_hash_fast_t k = hash(0x5A);
    parsed p = parse({"-description", "fern token", "-remove_certs", hex(k) + ",nonsense", "-add_certs", "carol",
                      "-datum_type_blocked", "emission", "-datum_type_allowed", "tx", "-total_signs_valid", "3"});
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, cat({sec(0x04, le16(3)), sec(0x10, text_bytes("tx")), sec(0x07, text_bytes("emission")),
                          sec(0x05, hash_bytes(k)), sec(0x06, pkey_record(carol)),
                          sec(0x28, text_bytes("fern token"))}));
}

TEST_F(TokenDeclOptionsTest, PublicCertsSkipTheSignersKeys)
{
    zyr_cert_t *alice = cert("pvt.alice");
    zyr_cert_t *bob = cert("bob");
    public_twin("alice", alice);
    // The signer's public twin adds nothing; bob once, the second bob is a duplicate.
    parsed p = parse({"-pub_certs", " alice ,bob,\tbob,nobody"}, false, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE,
                     "pvt.alice");
    EXPECT_EQ(p.rc, 0);
    EXPECT_EQ(p.tsd, sec(0x06, pkey_record(bob)));
    // The signer itself is skipped by its key hash.
    p = parse({"-pub_certs", "pvt.alice"}, false, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE, "pvt.alice");
    EXPECT_TRUE(p.tsd.empty());
    // Updates take no -pub_certs.
    p = parse({"-pub_certs", "bob"}, true);
    EXPECT_TRUE(p.tsd.empty());
}

TEST_F(TokenDeclOptionsTest, SimpleTokenGetsNoSections)
{
    parsed p = parse({"-flags", "NOT_A_FLAG", "-description", "x", "-total_supply_change", "0", "-utxo_blocked_clear"},
                     false, ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE);
    EXPECT_EQ(p.rc, 0);
    EXPECT_TRUE(p.tsd.empty());
    EXPECT_TRUE(p.errors.empty());
}

} // namespace
