// Transactions from JSON requests: output normalisation, funding and change from a ledger
// behind a network record, embedded signatures, data items, signing requests and the
// names they may use.
#include "chain/common/zyr_chain_net_tx_request.h"
#include "dump_test_support.h"

#include "sdk/core/zyr_base64.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/support/zyr_test_packed.h"

#include <cstring>
#include <map>

using namespace chain_test;

namespace {

// Ten to the power 18 base units, the factor behind values with a decimal point: "10.0" in a
// request becomes 10 * c_coin, whereas "12" without a point is 12 base units. A uint64_t holds at
// most 18 of these, so the ledger amounts below must stay under 19 coins.
constexpr uint64_t c_coin = 1000000000000000000ull;

// A ledger that holds one unspent output per ticker for anyone.
struct FakeLedger {
    std::map<std::string, uint64_t> unspent; // ticker -> value in mivanto
    // Tickers in the order they were looked up, including lookups that found nothing.
    std::vector<std::string> asked;
};

// Stands in for the ledger's search. ledger is the opaque pointer from the network view and must
// point to a FakeLedger. The address is ignored, and null means that nothing suitable was found,
// in which case found is left untouched.
zyr_list_t *s_outs(void *ledger, const char *ticker, const zyr_chain_addr_t *, uint256_t needed, uint256_t *found)
{
    auto *l = (FakeLedger *)ledger;
    // Logged before the lookup, so an empty log proves that no funding was attempted at all.
    l->asked.push_back(ticker ? ticker : "");
    auto it = l->unspent.find(ticker ? ticker : "");
    // Stored amounts have 64 bits, so a need with any high bits set can never be met, and
    // otherwise the low halves decide.
    if (it == l->unspent.end() || uint256_t{0, it->second}.lo < needed.lo || needed.hi)
        return nullptr;
    auto *out = (zyr_chain_tx_spendable_out_t *)calloc(1, sizeof(zyr_chain_tx_spendable_out_t));
    // The hash is derived from the length of the ticker, so the tests can predict it: "FERN" gives
    // seq_hash(4). "GOLD" has the same length and gives the same hash.
    out->tx_hash_fast = seq_hash((uint8_t)it->first.size());
    out->num_idx_out = 1;
    // Reports the full output even if less was needed, which is what makes the builder return
    // change.
    out->value = uint256_t{0, it->second};
    *found = out->value;
    return zyr_list_append(nullptr, out);
}

struct Net {
    FakeLedger ledger;
    zyr_chain_net_view_t view = {};
    Net()
    {
        view.id = 0x0404202200000000ull;
        view.native_ticker = "FERN";
        // Points at this object's own member, so a copied Net would still use the ledger of the
        // original. Use each Net in place.
        view.ledger = &ledger;
        view.outs_unspent_by_addr = s_outs;
    }
};

// Collects what one request gives back and owns the transaction. The destructor also runs after
// refusals, where tx is still null. A copy would delete the same transaction twice, so results are
// passed by reference. code has no value until run sets it.
struct Result {
    int code;
    zyr_chain_datum_tx_t *tx = nullptr;
    size_t count = 0, ready = 0;
    std::string errors;
    ~Result() { zyr_chain_datum_tx_delete(tx); }
};

// Sends one request through the builder. The parsed request is not put here because the builder
// releases it, while the errors array stays with this helper and is turned into text. With no
// errors that text is "[]".
void run(Result &r, const std::string &request, const zyr_chain_net_view_t *net,
         const zyr_chain_tx_json_signer_t *signer = nullptr)
{
    json_object *errors = json_object_new_array();
    r.code = zyr_chain_net_tx_create_by_json(json_tokener_parse(request.c_str()), net, errors, signer, &r.tx, &r.count,
                                             &r.ready);
    r.errors = json_text(errors);
    json_object_put(errors);
}

// Returns the text as a std::string of its own, so several addresses can be joined into one
// request.
std::string addr_text(const zyr_chain_addr_t &a) { return zyr_chain_addr_to_str_static_(&a).s; }

// Gives the kinds of items in transaction order, which lets a test check presence, number and
// order in one comparison. The first byte of an item is its type.
std::vector<uint8_t> item_types(const zyr_chain_datum_tx_t *tx)
{
    std::vector<uint8_t> types;
    int count = 0;
    zyr_list_t *all = zyr_chain_datum_tx_items_get(tx, ZYR_CHAIN_TX_ITEM_TYPE_ANY, &count);
    for (zyr_list_t *l = all; l; l = l->next)
        types.push_back(*(uint8_t *)l->data);
    // Frees the list nodes only; the items they point to are part of the transaction.
    zyr_list_free(all);
    return types;
}

} // namespace

// The ledger holds 15 coins and the request sends 10, so the whole output is spent and 5 coins go
// back to the funding address.
TEST(ChainNetTxRequest, NativeFundingGivesOutputInputAndChange)
{
    Net net;
    net.ledger.unspent["FERN"] = 15 * c_coin;
    zyr_chain_addr_t to = test_addr(0x40), from = test_addr(0x50);
    Result r;
    run(r, R"({"items":[{"type":"out","addr":")" + addr_text(to) + R"(","value":"10.0"},)"
           R"({"type":"in","addr_from":")" + addr_text(from) + R"(","token":"FERN"}]})",
        &net.view);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(r.errors, "[]");
    EXPECT_EQ(r.count, 2u);
    // The output and the input count as ready; the change, which nobody asked for, does not.
    EXPECT_EQ(r.ready, 2u);
    // The output comes first, then its input, then the change. The output is of the kind that
    // carries a ticker, filled in with the native one as the request gave none; the change is the
    // plain kind without a ticker.
    EXPECT_EQ(item_types(r.tx), (std::vector<uint8_t>{0x13, 0x00, 0x12}));
    auto *out = (zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x13, 0);
    EXPECT_STREQ(out->token, "FERN");
    EXPECT_EQ(zyr_test::value_of(out->value.lo), (uint128_t)10 * c_coin);
    auto *in = (zyr_chain_tx_in_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x00, 0);
    // 4 is the length of "FERN", from which s_outs makes the hash.
    EXPECT_EQ(bytes_of(&in->prev_hash, 32), bytes_of(seq_hash(4).raw, 32));
    auto *change = (zyr_chain_tx_out_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x12, 0);
    EXPECT_EQ(zyr_test::value_of(change->value.lo), (uint128_t)5 * c_coin);
    EXPECT_TRUE(zyr_chain_addr_compare(&change->addr, &from));
}

// Outputs whose values add up beyond 2^256 - 1 would be funded for the wrapped, small total:
// the request is refused as a whole, unsigned.
TEST(ChainNetTxRequest, OutputsAddingUpBeyondTheLargestAmountAreRefused)
{
    Net net;
    net.ledger.unspent["FERN"] = 15 * c_coin;
    zyr_chain_addr_t to = test_addr(0x40), from = test_addr(0x50);
    const std::string half = "57896044618658097711785492504343953926634992332820282019728792003956564819968"; // 2^255
    Result r;
    // The second value swaps the last two digits 68 for 73 and is thus 2^255 + 5. The two add up
    // to 2^256 + 5, which wraps to 5, an amount the ledger could easily fund.
    run(r, R"({"items":[{"type":"out","addr":")" + addr_text(to) + R"(","value":")" + half + R"("},)"
           R"({"type":"out","addr":")" + addr_text(to) + R"(","value":")" + half.substr(0, half.size() - 2) + R"(73"},)"
           R"({"type":"in","addr_from":")" + addr_text(from) + R"(","token":"FERN"}]})",
        &net.view);
    EXPECT_EQ(r.code, ZYR_CHAIN_NET_TX_REQ_OVERFLOW) << r.errors;
    EXPECT_EQ(r.tx, nullptr);
    EXPECT_NE(r.errors.find("Integer overflow"), std::string::npos) << r.errors;
    EXPECT_TRUE(net.ledger.asked.empty());  // no funding was looked for
}

// Paying in a token needs two fundings from a single "in" item, one per ticker. It stands before
// the outputs in the request, yet the amounts needed are those of the outputs after it.
TEST(ChainNetTxRequest, ForeignTokenFundsBothTickers)
{
    Net net;
    net.ledger.unspent["GOLD"] = 20;
    net.ledger.unspent["FERN"] = 9;
    zyr_chain_addr_t to = test_addr(0x40), from = test_addr(0x50);
    Result r;
    run(r, R"({"items":[{"type":"in","addr_from":")" + addr_text(from) + R"(","token":"GOLD"},)"
           R"({"type":"out_ext","addr":")" + addr_text(to) + R"(","value":"12","token":"GOLD"},)"
           R"({"type":"out_ext","addr":")" + addr_text(to) + R"(","value":"4","token":"FERN"}]})",
        &net.view);
    ASSERT_EQ(r.code, 0) << r.errors;
    // The token named by the input is looked up first, the native one second.
    EXPECT_EQ(net.ledger.asked, (std::vector<std::string>{"GOLD", "FERN"}));
    // two outputs, two inputs, native change 5 (out_ext), token change 8 (out_ext)
    EXPECT_EQ(item_types(r.tx), (std::vector<uint8_t>{0x13, 0x13, 0x00, 0x00, 0x11, 0x11}));
    auto *native_change = (zyr_chain_tx_out_ext_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x11, 0);
    auto *token_change = (zyr_chain_tx_out_ext_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x11, 1);
    EXPECT_STREQ(native_change->token, "FERN");
    // 9 held less 4 sent. For the token it is 20 less 12, which leaves 8.
    EXPECT_EQ(zyr_test::value_of(native_change->value.lo), 5u);
    EXPECT_STREQ(token_change->token, "GOLD");
    EXPECT_EQ(zyr_test::value_of(token_change->value.lo), 8u);
    // Two outputs and two inputs. The single "in" item counts once per ticker it funded, and the
    // two change outputs are left out again.
    EXPECT_EQ(r.ready, 4u);
}

// The four inputs fail in turn because no output needs a value, no address is given, the address
// cannot be read, and the ledger is empty.
TEST(ChainNetTxRequest, FundingFailures)
{
    Net net;
    zyr_chain_addr_t from = test_addr(0x50), to = test_addr(0x40);
    struct Case {
        std::string items;
        const char *text;
    } cases[] = {
        {R"({"type":"in","addr_from":")" + addr_text(from) + R"(","token":"FERN"})", "Invalid 'in' item, not found value in out items"},
        {R"({"type":"in","token":"FERN"})", "Invalid 'in' item, incorrect addr_from: '[null]'"},
        {R"({"type":"in","addr_from":"nonsense-address-text-of-forty-chars-x","token":"FERN"})",
         "Invalid element 'to', unable to convert string representation of addr_from"},
        {R"({"type":"out","addr":")" + addr_text(to) + R"(","value":"3"},{"type":"in","addr_from":")" + addr_text(from) +
             R"(","token":"FERN"})",
         "Not enough funds in previous tx to transfer"},
    };
    for (const auto &c : cases) {
        Result r;
        run(r, R"({"items":[)" + c.items + "]}", &net.view);
        // An input that cannot be funded is reported in the errors only; the call itself still
        // succeeds, so callers must look at both.
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.errors.find(c.text), std::string::npos) << r.errors;
    }
}

// The same out_ext request ends up as three different kinds of output, depending on the network
// view and on whether a sign item is present.
TEST(ChainNetTxRequest, OutputKindsFollowSignItems)
{
    zyr_chain_addr_t to = test_addr(0x40);
    const std::string out_ext = R"({"type":"out_ext","addr":")" + addr_text(to) + R"(","value":"7","token":"FERN"})";
    Net net;
    Result plain, without_net;
    run(plain, R"({"items":[)" + out_ext + "]}", &net.view);
    EXPECT_EQ(item_types(plain.tx), std::vector<uint8_t>{0x12});
    // Without a network there is no native ticker to compare with, so the output keeps its token
    // and becomes 0x13 instead of the plain 0x12.
    run(without_net, R"({"items":[)" + out_ext + "]}", nullptr);
    EXPECT_EQ(item_types(without_net.tx), std::vector<uint8_t>{0x13});

    // With a sign item (which fails to verify here) the out_ext stays out_ext.
    Result signed_req;
    // The mere presence of the sign item decides the kind: its signature is rejected and dropped,
    // and still the output stays 0x11.
    run(signed_req, R"({"items":[)" + out_ext + R"(,{"type":"sign","sig_b64":"AAAA"}]})", &net.view);
    EXPECT_EQ(signed_req.code, 0);
    EXPECT_EQ(item_types(signed_req.tx), std::vector<uint8_t>{0x11});
    EXPECT_NE(signed_req.errors.find("Sign verification failed!"), std::string::npos);
}

// Builds the transaction once to have something to sign, then sends the same request again with
// that signature embedded.
TEST(ChainNetTxRequest, EmbeddedSignatureMustCoverTheItemsBefore)
{
    zyr_enc_key_t *key = dilithium_key(5);
    zyr_chain_addr_t to = test_addr(0x40);
    // Sign the transaction {out} as the builder will have it before the sign item.
    Result first;
    const std::string out = R"({"type":"out","addr":")" + addr_text(to) + R"(","value":"7"})";
    // The time is fixed because the signature covers it: the builds with and without the signature
    // must agree on every byte before the sign item.
    run(first, R"({"ts_created":1700000000,"items":[)" + out + "]}", nullptr);
    ASSERT_EQ(first.code, 0);
    zyr_sign_t *sign = zyr_chain_datum_tx_sign_create(key, first.tx);
    ASSERT_TRUE(sign);
    size_t sign_size = zyr_sign_get_size(sign);
    // Base64 needs 4 characters for 3 bytes, so twice the size plus 8 is ample: 300 bytes take 400
    // characters out of 608. The string is then cut to the length actually written.
    std::string b64(sign_size * 2 + 8, '\0');
    b64.resize(zyr_enc_base64_encode(sign, sign_size, b64.data(), ZYR_ENC_DATA_BASE64_URL));
    free(sign);

    Result good, bad;
    const std::string sign_item = R"({"type":"sign","sig_b64":")" + b64 + R"("})";
    run(good, R"({"ts_created":1700000000,"items":[)" + out + "," + sign_item + "]}", nullptr);
    EXPECT_EQ(good.errors, "[]");
    EXPECT_EQ(item_types(good.tx), (std::vector<uint8_t>{0x12, 0x30}));
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(good.tx), 0);
    // Only the creation time differs, by one second, and that is enough to make the signature
    // fail. The sign item is dropped, while the output and the result code 0 remain.
    run(bad, R"({"ts_created":1700000001,"items":[)" + out + "," + sign_item + "]}", nullptr);
    EXPECT_EQ(bad.code, 0);
    EXPECT_EQ(item_types(bad.tx), std::vector<uint8_t>{0x12});
    EXPECT_NE(bad.errors.find("Sign verification failed!"), std::string::npos);
    zyr_enc_key_delete(key);
}

// The text goes into the item byte for byte, without decoding: "abc" becomes the three bytes a, b
// and c under type 5.
TEST(ChainNetTxRequest, DataItemCarriesRawText)
{
    Result r;
    run(r, R"({"items":[{"type":"data","type_tsd":5,"data":"abc"}]})", nullptr);
    ASSERT_EQ(r.code, 0);
    auto *item = (zyr_chain_tx_tsd_t *)zyr_chain_datum_tx_item_get_nth(r.tx, 0x80, 0);
    ASSERT_TRUE(item);
    bytes_t expected;
    put_tsd(expected, 5, {'a', 'b', 'c'});
    EXPECT_EQ(bytes_of(item->tsd, item->size), expected);
}

TEST(ChainNetTxRequest, ArgumentsAndEmptyRequests)
{
    zyr_chain_datum_tx_t *tx = nullptr;
    EXPECT_EQ(zyr_chain_net_tx_create_by_json(nullptr, nullptr, nullptr, nullptr, &tx, nullptr, nullptr), 12);
    json_object *j = json_tokener_parse("{}");
    // The next call uses j again, so this refusal must leave the object with the caller.
    EXPECT_EQ(zyr_chain_net_tx_create_by_json(j, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 21);
    EXPECT_EQ(zyr_chain_net_tx_create_by_json(j, nullptr, nullptr, nullptr, &tx, nullptr, nullptr), 18); // releases j
    Result r;
    run(r, R"({"items":[{"type":"nonsense"},{"type":"out","addr":"x","value":"1"},{"type":"out_cond","subtype":"srv_xchange"}]})",
        nullptr);
    EXPECT_EQ(r.code, 0);
    // 12 bytes is the bare header.
    EXPECT_EQ(zyr_chain_datum_tx_get_size(r.tx), 12u); // every item failed: an empty body
    EXPECT_NE(r.errors.find("Unable to create conditional out for transaction can of type srv_xchange described in item 2."),
              std::string::npos);
}

// A request to sign that cannot be met refuses the whole transaction, so the caller never gets an
// unsigned one by mistake. This is stricter than for an embedded signature that fails to verify,
// which is only dropped.
TEST(ChainNetTxRequest, FailedSigningRequestGivesNoTransaction)
{
    zyr_chain_addr_t to = test_addr(0x40);
    const std::string out = R"({"type":"out","addr":")" + addr_text(to) + R"(","value":"7"})";
    struct Case {
        const char *sign;
    } cases[] = {
        {R"({"type":"sign","wallet":"no-such-wallet"})"},
        {R"({"type":"sign","wallet":"../outside"})"},
        {R"({"type":"sign","cert":"/etc/passwd"})"},
        {R"({"type":"sign","cert":"sub/dir"})"},
    };
    int wallet_calls = 0;
    // A lambda without captures converts to a plain function pointer, so the counter has to travel
    // through the context pointer.
    zyr_chain_tx_json_signer_t signer = {&wallet_calls, [](void *ctx, const char *) -> zyr_enc_key_t * {
                                             ++*(int *)ctx;
                                             return nullptr;
                                         }};
    for (const auto &c : cases) {
        Result r;
        run(r, R"({"items":[)" + out + "," + c.sign + "]}", nullptr, &signer);
        EXPECT_EQ(r.code, ZYR_CHAIN_NET_TX_REQ_SIGN_FAILED) << c.sign;
        EXPECT_FALSE(r.tx);
        EXPECT_NE(r.errors.find("Can't create sign for transactions."), std::string::npos);
    }
    // Of the four cases one uses a wallet name without a path; "../outside" is turned away before
    // the callback, and the other two name certificates.
    EXPECT_EQ(wallet_calls, 1); // only the plain name reached the signer

    // A signer that gives a key signs after every other item.
    zyr_chain_tx_json_signer_t good = {nullptr, [](void *, const char *) { return dilithium_key(9); }};
    Result r;
    // The sign item is listed first, but 0x30 must come out last: signing waits until the output
    // is in place, so that the signature covers it.
    run(r, R"({"items":[{"type":"sign","wallet":"w"},)" + out + "]}", nullptr, &good);
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(item_types(r.tx), (std::vector<uint8_t>{0x12, 0x30}));
    EXPECT_EQ(zyr_chain_datum_tx_verify_sign_all(r.tx), 0);
    EXPECT_EQ(r.ready, 2u);

    for (const char *name : {"a/b", "a\\b", "..", "x..y", ".", ""})
        EXPECT_FALSE(zyr_chain_tx_json_name_is_safe(name)) << name;
    EXPECT_TRUE(zyr_chain_tx_json_name_is_safe("my_wallet.1"));
}

// Each case sends one conditional output on its own, so ready is 1 if it was built and 0 if not.
TEST(ChainNetTxRequest, ConditionalOutputs)
{
    Net net;
    // The limit itself is allowed: a fee of 100 passes and 99 is refused.
    net.view.validator_fee_min = u256(100);
    zyr_chain_addr_t a = test_addr(0x40), b = test_addr(0x41);
    char next_year[8];
    time_t now = time(nullptr);
    struct tm tm;
    gmtime_r(&now, &tm);
    // Makes a year-month-day text for 1 January of next year, so the lock always ends in the
    // future. tm_year counts from 1900, hence 1901: in 2025 it is 125, giving 2026 and "260101".
    // Six digits and the terminator fit into the 8 bytes.
    snprintf(next_year, sizeof(next_year), "%02d0101", (tm.tm_year + 1901) % 100);

    struct Case {
        std::string item;
        bool built;
        const char *text; // error text expected, or nullptr
    } cases[] = {
        {R"({"type":"out_cond","subtype":"fee","value":"100"})", true, nullptr},
        {R"({"type":"out_cond","subtype":"fee","value":"99"})", false, "Fee value 99 less than minimum value 100"},
        {std::string(R"({"type":"out_cond","subtype":"srv_stake_lock","value":"5","time_staking":")") + next_year + "\"}", true, nullptr},
        {R"({"type":"out_cond","subtype":"srv_stake_lock","value":"5","time_staking":"1700000000"})", false, nullptr},
        {R"({"type":"out_cond","subtype":"srv_stake_lock","value":"5","time_staking":"200101"})", false, nullptr},
        {R"({"type":"out_cond","subtype":"srv_stake_lock","value":"5","time_staking":")" + std::string(next_year) +
             R"(","reinvest_percent":"101"})",
         false, nullptr},
        {R"({"type":"out_cond","subtype":"srv_stake_pos_delegate","value":"5","fee":"1","signing_addr":")" + addr_text(a) +
             R"(","node_addr":"0001::0002::0003::0004"})",
         true, nullptr},
        {R"({"type":"out_cond","subtype":"srv_stake_pos_delegate","value":"5","fee":"1","signing_addr":")" + addr_text(a) +
             R"(","node_addr":"nowhere"})",
         false, nullptr},
        {R"({"type":"out_cond","subtype":"srv_pay","value":"5","value_max_per_unit":"1","price_unit":"sec","wallet":"w"})", true, nullptr},
        {R"({"type":"out_cond","subtype":"srv_pay","value":"5","value_max_per_unit":"1","price_unit":"sec","cert":"../w"})", false, nullptr},
        {R"({"type":"out_cond","subtype":"srv_dex","value":"5"})", false, "Unable to create conditional out"},
        {R"({"type":"out_cond","subtype":"srv_stake_ext_lock","value":"5"})", false, nullptr},
        {R"({"type":"out_cond","subtype":"bogus"})", false, "Specified unknown sub type bogus of conditional out on item 0."},
        {R"({"type":"out_cond","subtype":"wallet_shared","value":"5","min_sig_count":1,"owner_pkey_hashes":[]})", false,
         "Empty owner_pkey_hashes array"},
    };
    // Gives a key for any wallet name, which the srv_pay case with wallet "w" relies on.
    zyr_chain_tx_json_signer_t signer = {nullptr, [](void *, const char *) { return dilithium_key(9); }};
    for (const auto &c : cases) {
        Result r;
        run(r, R"({"items":[)" + c.item + "]}", &net.view, &signer);
        // A refused output does not fail the request, so code is 0 for all cases and only ready
        // and the errors tell them apart.
        ASSERT_EQ(r.code, 0) << c.item;
        EXPECT_EQ(r.ready, c.built ? 1u : 0u) << c.item << r.errors;
        if (c.text) {
            EXPECT_NE(r.errors.find(c.text), std::string::npos) << r.errors;
        }
    }

    // Shared funds: with two owner addresses the first two key hashes are the owners' own.
    zyr_hash_fast_t h1 = seq_hash(1), h2 = seq_hash(2), h3 = seq_hash(3);
    char t1[ZYR_HASH_FAST_STR_SIZE], t2[ZYR_HASH_FAST_STR_SIZE], t3[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h1, t1);
    zyr_chain_hash_fast_to_hex_str(&h2, t2);
    zyr_chain_hash_fast_to_hex_str(&h3, t3);
    Result shared;
    // Three key hashes and two owner addresses go in. The first two hashes are matched to the
    // owners and left out, so only h3 should remain as a separate key.
    run(shared,
        std::string(R"({"items":[{"type":"out_cond","subtype":"wallet_shared","value":"5","min_sig_count":2,)") +
            R"("owner_pkey_hashes":[")" + t1 + "\",\"" + t2 + "\",\"" + t3 + R"("],"owner_addrs":[")" + addr_text(a) +
            "\",\"" + addr_text(b) + "\"]}]}",
        &net.view);
    ASSERT_EQ(shared.ready, 1u) << shared.errors;
    // The temporary vector lives until the end of this full expression, so its data stays valid
    // during the call.
    zyr_chain_tx_out_cond_t *expected =
        zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u256(5), 2, std::vector<zyr_chain_addr_t>{a, b}.data(),
                                                                 2, &h3, 1, nullptr);
    ASSERT_TRUE(expected);
    // 0x61 is the type byte of a conditional output.
    auto *got = (zyr_chain_tx_out_cond_t *)zyr_chain_datum_tx_item_get_nth(shared.tx, 0x61, 0);
    ASSERT_TRUE(got);
    // The variable data follows directly after the struct, so its tsd_size bytes are added to
    // compare the owners and the key as well as the fixed fields.
    EXPECT_EQ(bytes_of(got, sizeof(*got) + got->tsd_size), bytes_of(expected, sizeof(*expected) + expected->tsd_size));
    free(expected);
}
