// token_decl and token_update called as the command server calls them, on a network with a
// token chain and its real ledger: every placed datum is read back from the mempool and
// checked by the ledger.
#include "chain/node/cli/token_cli_test_support.h"

#include "sdk/core/zyr_base58.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace token_cli_test;

class TokenDeclTest : public TokenCliFixture {
protected:
    void SetUp() override
    {
        TokenCliFixture::SetUp();
        for (const char *n : {"decl-a", "decl-b", "decl-c", "decl-d", "decl-e"})
            m_signers.push_back(cert(n));
    }
    std::vector<std::string> decl_words(const char *a_ticker = "ZORB", const char *a_certs = "decl-a",
                                        const char *a_signs = "1")
    {
        return {"token_decl", "-net",           "testnet", "-token",         a_ticker, "-total_supply", "1000",
                "-decimals",  "18",             "-signs_total", a_signs,     "-signs_emission", "1",  "-certs",
                a_certs};
    }
    static std::vector<std::string> with(std::vector<std::string> a_words, std::vector<std::string> a_more)
    {
        a_words.insert(a_words.end(), a_more.begin(), a_more.end());
        return a_words;
    }
    // The token datum's payload placed by the answer, or empty.
    bytes placed_token(const answer &a_answer)
    {
        zyr_chain_datum_t *d = placed(a_answer);
        if (!d)
            return {};
        EXPECT_EQ(zyr_test::value_of(d->header.type_id), ZYR_CHAIN_DATUM_TOKEN);
        bytes b(d->data, d->data + d->header.data_size);
        free(d);
        return b;
    }
    static const zyr_chain_datum_token_t *hdr(const bytes &b) { return (const zyr_chain_datum_token_t *)b.data(); }
    std::vector<zyr_cert_t *> m_signers;
};

TEST_F(TokenDeclTest, PlacedDeclarationPassesTheLedger)
{
    answer a = run(with(decl_words("ZORB", "decl-a,decl-b", "2"),
                        {"-flags", "ALL_SENDER_BLOCKED,UTXO_BLOCKING_DISABLED", "-description", "fern"}));
    ASSERT_EQ(a.rc, 0) << json_object_to_json_string(a.reply);
    EXPECT_TRUE(a.errors().empty());
    bytes t = placed_token(a);
    ASSERT_GE(t.size(), 308u);
    const bytes tsd = cat({sec(0x2D, le32(0x01)), sec(0x28, text_bytes("fern"))});
    // The header field by field.
    EXPECT_EQ(hdr(t)->type, 0x0010);
    EXPECT_EQ(hdr(t)->version, 2);
    EXPECT_EQ(hdr(t)->subtype, 3);
    EXPECT_STREQ(hdr(t)->ticker, "ZORB");
    EXPECT_EQ(hdr(t)->signs_valid, 1);
    EXPECT_EQ(hdr(t)->signs_total, 2);
    EXPECT_EQ(bytes(t.begin() + 20, t.begin() + 52), u256_bytes(1000));
    EXPECT_EQ(bytes(t.begin() + 52, t.begin() + 64), cat({le16(0x0002), le64(tsd.size()), le16(18)}));
    EXPECT_EQ(bytes(t.begin() + 64, t.begin() + 244), bytes(180, 0));
    EXPECT_EQ(bytes(t.begin() + 308, t.begin() + 308 + tsd.size()), tsd);

    EXPECT_EQ(zyr_ledger_token_add_check(ledger(), t.data(), t.size()), 0);
    ASSERT_EQ(zyr_ledger_token_add(ledger(), t.data(), t.size()), 0);
    zyr_ledger_token_item_t *rec = token("ZORB");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->total_supply.lo, 1000u);
    EXPECT_EQ(rec->current_supply.lo, 1000u);
    ASSERT_EQ(rec->auth_pkey_hashes.size(), 2u);
    zyr_hash_fast_t ha, hb;
    ASSERT_EQ(zyr_cert_get_pkey_hash(m_signers[0], &ha), 0);
    ASSERT_EQ(zyr_cert_get_pkey_hash(m_signers[1], &hb), 0);
    EXPECT_EQ(hex(rec->auth_pkey_hashes[0]), hex(ha));
    EXPECT_EQ(hex(rec->auth_pkey_hashes[1]), hex(hb));
    EXPECT_EQ(rec->flags & 0x0002u, 0x0002u);
    EXPECT_EQ(rec->flags & 0x01u, 0x01u) << std::hex << rec->flags;
    EXPECT_STREQ(zyr_ledger_get_description_by_ticker(ledger(), "ZORB"), "fern");

    // An update by the owner: placed, passes, applied.
    answer u = run({"token_update", "-net", "testnet", "-token", "ZORB", "-certs", "decl-a,decl-b", "-flag_set",
                    "STATIC_FLAGS", "-description", "moss"},
                   true);
    ASSERT_EQ(u.rc, 0) << json_object_to_json_string(u.reply);
    EXPECT_EQ(u.status().find(" with token update for ticker ZORB is placed in datum pool"), 72u) << u.status();
    bytes ut = placed_token(u);
    ASSERT_GE(ut.size(), 308u);
    EXPECT_EQ(hdr(ut)->type, 0x0011);
    EXPECT_EQ(hdr(ut)->subtype, 3);
    EXPECT_EQ(hdr(ut)->signs_total, 2);
    EXPECT_EQ(zyr_ledger_token_add_check(ledger(), ut.data(), ut.size()), 0);
    ASSERT_EQ(zyr_ledger_token_add(ledger(), ut.data(), ut.size()), 0);
    EXPECT_STREQ(zyr_ledger_get_description_by_ticker(ledger(), "ZORB"), "moss");
    EXPECT_EQ(mempool_count(), 2u);
}

TEST_F(TokenDeclTest, SignersLimitAndFailures)
{
    // Five certificates, three signatures asked for.
    answer a = run(decl_words("ZORB", "decl-a,decl-b,decl-c,decl-d,decl-e", "3"));
    ASSERT_EQ(a.rc, 0);
    bytes t = placed_token(a);
    ASSERT_GE(t.size(), 308u);
    EXPECT_EQ(hdr(t)->signs_total, 3);
    EXPECT_EQ(zyr_ledger_token_add_check(ledger(), t.data(), t.size()), 0);
    size_t off = 308 + hdr(t)->header_private_decl.tsd_total_size, n = 0;
    while (off < t.size()) {
        off += zyr_sign_get_size((const zyr_sign_t *)(t.data() + off));
        n++;
    }
    EXPECT_EQ(off, t.size());
    EXPECT_EQ(n, 3u);

    // A certificate without its private key is skipped; with none that can sign nothing is stored.
    public_twin("pub-a", m_signers[0]);
    public_twin("pub-b", m_signers[1]);
    answer mixed = run(decl_words("MOSS", "pub-a,decl-c,pub-b,decl-d", "4"));
    ASSERT_EQ(mixed.rc, 0);
    EXPECT_EQ(hdr(placed_token(mixed))->signs_total, 2);
    const size_t before = mempool_count();
    answer none = run(decl_words("FERN", "pub-a,pub-b", "2"));
    EXPECT_EQ(none.rc, -9);
    ASSERT_EQ(none.errors().size(), 1u);
    EXPECT_EQ(none.errors()[0],
              std::make_pair(6, std::string("Token declaration failed. Successful count of certificate signing is 0")));
    EXPECT_EQ(none.status(), "");
    EXPECT_EQ(mempool_count(), before);
}

TEST_F(TokenDeclTest, ParameterRefusals)
{
    struct row {
        std::vector<std::string> words;
        int rc, code;
        std::string text;
    } rows[] = {
        {with(decl_words(), {"-H", "hex2"}), -101, 101, "invalid parameter -H, valid values: -H <hex | base58>"},
        {{"token_decl", "-token", "ZORB"}, 102, 102, "token_decl requires parameter '-net'"},
        {with(decl_words(), {"-type", "public_simple"}), -8, 5, "Unknown token type"},
        {with(decl_words(), {"-type", "pebble"}), -1, 111,
         "Unknown token type pebble was specified. Supported types:\n   private\n   VL20\nDefault token type is VL20.\n"},
        {with(decl_words("ZORB", "decl-a", "65536"), {}), -8, 114,
         "'signs_total' parameter must be unsigned integer value that fits in 2 bytes"},
        {with(decl_words("ZORB", "decl-a", "65537"), {}), -8, 114,
         "'signs_total' parameter must be unsigned integer value that fits in 2 bytes"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-decimals", "18", "-signs_total",
          "1", "-signs_emission", "65537", "-certs", "decl-a"},
         -6, 114, "token_decl requires parameter 'signs_emission' to be unsigned integer value that fits in 2 bytes"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-decimals", "18", "-certs", "decl-a"}, -4, 114, ""},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-certs", "decl-a"}, -3, 113,
         "token_decl requires parameter '-decimals'"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-decimals", "18.0", "-certs",
          "decl-a"},
         -4, 113, "token_decl support '-decimals' to be 18 only"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-decimals", "18", "-certs",
          "decl-a"},
         -5, 113, "token_decl requires parameter '-signs_emission'"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-decimals", "18",
          "-signs_emission", "1", "-certs", "decl-a"},
         -7, 113, "token_decl requires parameter '-signs_total'"},
        {{"token_decl", "-net", "testnet", "-total_supply", "1", "-decimals", "18", "-signs_emission", "1",
          "-signs_total", "1", "-certs", "decl-a"},
         -2, 113, "token_decl requires parameter '-token'"},
        {{"token_decl", "-net", "testnet", "-token", "ZORB", "-total_supply", "1", "-decimals", "18",
          "-signs_emission", "1", "-signs_total", "1"},
         -9, 113, "token_decl requires parameter 'certs'"},
        {decl_words("ZORB", "nobody-here"), -10, 2,
         "token_decl command requres at least one valid certificate to sign token"},
        {with(decl_words(), {"-delegated_token_from", "MOSS"}), -91, 1,
         "To create a delegated token ZORB, can't find token by ticket MOSS"},
        {with(decl_words(), {"-flags", "WRONG"}), -20, 112, "Flag can't be \"WRONG\""},
    };
    for (const row &r : rows) {
        answer a = run(r.words);
        EXPECT_EQ(a.rc, r.rc) << r.text;
        auto errors = a.errors();
        ASSERT_EQ(errors.size(), 1u) << r.text;
        EXPECT_EQ(errors[0].first, r.code) << r.text;
        if (!r.text.empty())
            EXPECT_EQ(errors[0].second, r.text);
        else
            EXPECT_EQ(errors[0].second.rfind("'-total_supply' must be unsigned integer value that fits in 32 bytes", 0),
                      0u);
    }
    EXPECT_EQ(mempool_count(), 0u);

    answer u = run({"token_update", "-net", "testnet", "-token", "ZORB", "-certs", "decl-a"}, true);
    EXPECT_EQ(u.rc, -7);
    ASSERT_EQ(u.errors().size(), 1u);
    EXPECT_EQ(u.errors()[0],
              std::make_pair(110, std::string("The updated token 'ZORB' was not found in the 'testnet' network ledger.")));
}

TEST_F(TokenDeclTest, SupplyTickerAndReplyForms)
{
    // A text with "." is coins (18 decimals), any other an integer of mivanto.
    struct row {
        const char *ticker, *supply;
        uint64_t mivanto;
    } rows[] = {{"COIN", "1.5", 1500000000000000000ull}, {"MIVA", "1500", 1500}};
    for (const row &r : rows) {
        std::vector<std::string> w = decl_words(r.ticker);
        w[6] = r.supply; // the value of -total_supply
        answer a = run(w);
        ASSERT_EQ(a.rc, 0);
        bytes t = placed_token(a);
        ASSERT_GE(t.size(), 308u);
        EXPECT_EQ(bytes(t.begin() + 20, t.begin() + 52), u256_bytes(r.mivanto)) << r.supply;
    }

    // A ticker of ten characters keeps its first nine.
    answer cut = run(decl_words("ABCDEFGHIJ"));
    ASSERT_EQ(cut.rc, 0);
    bytes t = placed_token(cut);
    ASSERT_GE(t.size(), 308u);
    EXPECT_EQ(bytes(t.begin() + 6, t.begin() + 16), cat({bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, {0}}));
    EXPECT_EQ(zyr_ledger_token_add_check(ledger(), t.data(), t.size()), 0);

    // Base58 in the reply, the record key stays hexadecimal; version 1 answers in the error list.
    answer b58 = run(with(decl_words("BASE"), {"-H", "base58"}));
    ASSERT_EQ(b58.rc, 0);
    const std::string s = b58.status();
    const std::string shown = s.substr(6, s.find(' ', 6) - 6);
    EXPECT_NE(shown.rfind("0x", 0), 0u);
    bytes d = placed_token(b58);
    ASSERT_GE(d.size(), 308u);
    zyr_hash_fast_t h;
    ASSERT_EQ(zyr_chain_hash_fast_from_str(shown.c_str(), &h), 0);
    zyr_chain_datum_t *stored = zyr_chain_mempool_datum_get(m_tokens, hex(h).c_str());
    ASSERT_NE(stored, nullptr);
    free(stored);

    answer v1 = run(decl_words("VONE"), false, 1);
    ASSERT_EQ(v1.rc, 0);
    EXPECT_EQ(v1.status(), "");
    auto errors = v1.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 0);
    EXPECT_NE(errors[0].second.find(" with token VONE is placed in datum pool"), std::string::npos);
}

TEST_F(TokenDeclTest, DelegatedTokenPutsItsSectionFirst)
{
    // The source token must be in the ledger.
    bytes zorb = placed_token(run(decl_words("ZORB")));
    ASSERT_GE(zorb.size(), 308u);
    ASSERT_EQ(zyr_ledger_token_add(ledger(), zorb.data(), zorb.size()), 0);

    answer same = run(with(decl_words("ZORB"), {"-delegated_token_from", "ZORB"}));
    EXPECT_EQ(same.rc, -92);
    ASSERT_EQ(same.errors().size(), 1u);
    EXPECT_EQ(same.errors()[0], std::make_pair(3, std::string("Delegated token ticker cannot match the original ticker")));

    answer a = run(with(decl_words("mZORB"), {"-delegated_token_from", "ZORB", "-description", "d"}));
    ASSERT_EQ(a.rc, 0) << json_object_to_json_string(a.reply);
    bytes t = placed_token(a);
    ASSERT_GE(t.size(), 308u);
    const bytes delegation = cat({bytes{'Z', 'O', 'R', 'B', 0, 0, 0, 0, 0, 0}, u256_bytes(1000000000000000ull), bytes(4, 0)});
    const bytes tsd = cat({sec(0x27, delegation), sec(0x28, text_bytes("d"))});
    EXPECT_EQ(zyr_test::value_of(hdr(t)->header_private_decl.tsd_total_size), tsd.size());
    EXPECT_EQ(bytes(t.begin() + 308, t.begin() + 308 + tsd.size()), tsd);
    EXPECT_EQ(zyr_ledger_token_add_check(ledger(), t.data(), t.size()), 0);
    ASSERT_EQ(zyr_ledger_token_add(ledger(), t.data(), t.size()), 0);
    EXPECT_TRUE(token("mZORB")->is_delegated);
}

} // namespace
