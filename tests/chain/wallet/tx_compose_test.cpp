// Transfer composition, its transport and its queries against the fake node.
#include "tests/support/zyr_test_paths.h"
#include <gtest/gtest.h>

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/io/zyr_events.h"
#include "tests/chain/wallet/compose_test_support.h"
#include "tests/support/zyr_test_packed.h"
#include "tests/support/zyr_test_time.h"

#include <json-c/json.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace compose_test;

// Traces a native transfer from the two node queries to the finished items. The outputs 5.0 and
// 3.0 give 8.0; 6.0 + 0.2 + 0.1 is spent, so the last output returns 1.7 to the sender. Item order
// matters, since the later checks index the outputs by position.
TEST_F(ComposeTest, NativeTransferPaysFeesAndChange)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // The two amounts use the two accepted notations: a text with a point counts whole coins, a
    // text without one counts the smallest units, so 3000000000000000000 is 3.0 coins. Neither
    // output covers 6.3 alone, which forces two inputs.
    fix("wallet outputs", outs_reply({"5.0", "3000000000000000000"}));
    json_object *reply = transfer("6.0", nullptr, "0.1", addr_str(to));
    read_back rb;
    read_reply(reply, rb);
    // in, in, receiver, network fee, validator fee, change
    EXPECT_EQ(rb.types, (std::vector<uint8_t>{0x00, 0x00, 0x13, 0x13, 0x61, 0x13}));
    // The item type 0x61 carries the validator fee and is read into rb.fee, not into rb.outs. That
    // is why six items give three outputs: receiver, network fee, change.
    ASSERT_EQ(rb.outs.size(), 3u);
    EXPECT_TRUE(zyr_chain_addr_compare(&rb.outs[0].addr, &to));
    EXPECT_TRUE(same(rb.outs[0].value, coins("6.0")));
    EXPECT_TRUE(zyr_chain_addr_compare(&rb.outs[1].addr, &fee_addr));
    EXPECT_TRUE(same(rb.outs[1].value, coins("0.2")));
    EXPECT_EQ(rb.outs[1].ticker, c_native);
    EXPECT_TRUE(same(rb.fee, coins("0.1")));
    EXPECT_TRUE(zyr_chain_addr_compare(&rb.outs[2].addr, &from));
    EXPECT_TRUE(same(rb.outs[2].value, coins("1.7")));
    json_object_put(reply);

    // The request bodies are the composition form, with the sender's address and the network.
    json_object *recs = s_node->records();
    // One transfer costs exactly two requests, the fee first and the outputs second, so index 1
    // below is the outputs query. The ASSERT keeps a short list from being indexed past its end.
    ASSERT_EQ(json_object_array_length(recs), 2u);
    json_object *rec = json_object_array_get_idx(recs, 1), *form, *body;
    json_object_object_get_ex(rec, "form", &form);
    json_object_object_get_ex(rec, "body", &body);
    EXPECT_STREQ(json_object_get_string(form), "composition");
    // The whole body is compared as text, so spacing, word order and the quoted id and version are
    // all fixed here. A change to how the body is built shows up even when the JSON would still
    // parse to the same values.
    std::string expected = "{\"method\": \"wallet\",\"params\": [\"wallet;outputs;-addr;" + addr_str(from) +
                           ";-token;DUN;-net;Dunmoor;-mempool_check\"],\"id\": \"1\",\"version\": \"2\"}";
    EXPECT_EQ(json_object_get_string(body), expected);
    json_object_put(recs);
}

// Both optional outputs drop out at once. A fee reply of 0 yields no item for the fee address
// although the reply names one, and a change of zero yields no empty output back to the sender.
TEST_F(ComposeTest, ZeroNetworkFeeGivesNoFeeOutputAndExactChangeNone)
{
    fix("net get fee", fee_reply("0", fee_addr));
    // 5.0 + 1.1 = 6.1 equals 6.0 + 0.1 to the last unit, the boundary at which the collected sum
    // is enough and nothing is left over.
    fix("wallet outputs", outs_reply({"5.0", "1.1"}));
    json_object *reply = transfer("6.0", nullptr, "0.1", addr_str(to));
    read_back rb;
    read_reply(reply, rb);
    // No network fee output, and 6.1 collected exactly: no change either.
    EXPECT_EQ(rb.types, (std::vector<uint8_t>{0x00, 0x00, 0x13, 0x61}));
    json_object_put(reply);
}

// Values, time locks and receivers are parallel comma-separated lists matched by position.
// Spending 1.0 + 2.0 + 3.0 + 0.1 out of 10.0 leaves 3.9, which follows the receivers' outputs
// because a fee of 0.0 adds none.
TEST_F(ComposeTest, SeveralReceiversWithTimeLocks)
{
    fix("net get fee", fee_reply("0.0", fee_addr));
    fix("wallet outputs", outs_reply({"10.0"}));
    zyr_chain_addr_t b = make_addr(3), c = make_addr(4);
    std::string receivers = addr_str(to) + "," + addr_str(b) + "," + addr_str(c);
    json_object *reply = transfer("1.0,2.0,3.0", "0,19 August 2024 22:00:00 +0300,0", "0.1", receivers);
    read_back rb;
    read_reply(reply, rb);
    // The count is three while there are four outputs: the change goes back to the sender and is
    // not counted as a receiver.
    EXPECT_EQ(rb.receivers_tsd, 3u);
    ASSERT_EQ(rb.outs.size(), 4u);
    // A lock text of "0" means no lock and is stored as 0, so an unlocked receiver can stand
    // beside a locked one in the same list.
    EXPECT_EQ(rb.outs[0].unlock, 0u);
    EXPECT_EQ(rb.outs[1].unlock, 1724094000u); // 19 Aug 2024 19:00:00 UTC
    EXPECT_EQ(rb.outs[2].unlock, 0u);
    EXPECT_TRUE(zyr_chain_addr_compare(&rb.outs[2].addr, &c));
    EXPECT_TRUE(same(rb.outs[3].value, coins("3.9")));
    json_object_put(reply);
}

// The entry taking arrays composes the same transaction, byte for byte, as the text form
// given the same transfer, native and token, one receiver and several with time locks; and
// it refuses what the text form refuses.
TEST_F(ComposeTest, ArrayEntryGivesTheTextFormsBytes)
{
    const node_at at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr);
    const std::string b = addr_str(make_addr(3)), c = addr_str(make_addr(4));
    // Each row states one transfer twice: values, locks and ticker as the text form takes them,
    // and amounts and unlock as the array form does. The two halves must be kept in step by hand.
    // An empty unlock goes with null locks; the second row mixes both notations for amounts.
    struct row {
        const char *ticker, *values, *locks;
        std::vector<std::string> receivers;
        std::vector<uint256_t> amounts;
        std::vector<uint64_t> unlock;
    } rows[] = {
        {c_native, "6.0", nullptr, {addr_str(to)}, {coins("6.0")}, {}},
        {c_native, "1.0,2000000000000000000,3.0", "0,19 August 2024 22:00:00 +0300,0", {addr_str(to), b, c},
         {coins("1.0"), coins("2.0"), coins("3.0")}, {0, 1724094000u, 0}},
        {"ZORB", "0.5,0.25", nullptr, {addr_str(to), b}, {coins("0.5"), coins("0.25")}, {}},
    };
    for (const row &r : rows) {
        // Fixtures are set again after each clear, so no row works with replies or request records
        // left by the row before.
        s_node->clear();
        fix("net get fee", fee_reply("0.2", fee_addr));
        // Both entries, and both tickers in the token row, are served this same list. For ZORB,
        // 0.75 is taken from it as token outputs and the fees of 0.3 from it again as native ones.
        fix("wallet outputs", outs_reply({"5.0", "3.0"}));
        std::string joined;
        for (const std::string &a : r.receivers)
            joined += (joined.empty() ? "" : ",") + a;
        read_back text, arrays;
        json_object *reply = transfer(r.values, r.locks, "0.1", joined, r.ticker);
        read_reply(reply, text);
        // The reply is released before the transaction read from it is compared, so read_back must
        // hold a transaction that does not depend on the reply's memory.
        json_object_put(reply);
        // The array holds borrowed pointers into the row's strings. The rows are const and outlive
        // the call, so the pointers stay valid until the reply has been made.
        std::vector<const char *> to_addrs;
        for (const std::string &a : r.receivers)
            to_addrs.push_back(a.c_str());
        // An empty vector is passed as a null array, the array form's way of saying no time locks,
        // to match the null text given to the first form. The count covers receivers, amounts and
        // locks alike.
        reply = zyr_chain_tx_compose_tx_create_to(at, r.ticker, to_addrs.data(), r.amounts.data(),
                                                  r.unlock.empty() ? nullptr : r.unlock.data(), to_addrs.size(),
                                                  coins("0.1"), &from);
        read_reply(reply, arrays);
        json_object_put(reply);
        ASSERT_TRUE(text.tx && arrays.tx) << r.values;
        // Composed a moment apart: the creation time is the one field that may differ.
        arrays.tx->header.ts_created = text.tx->header.ts_created;
        // The sizes are asserted equal before the bytes are compared, because memcmp reads that
        // many bytes from both transactions and would run past the end of a shorter one.
        const size_t size = zyr_chain_datum_tx_get_size(text.tx);
        ASSERT_EQ(zyr_chain_datum_tx_get_size(arrays.tx), size) << r.values;
        EXPECT_EQ(memcmp(text.tx, arrays.tx, size), 0) << r.values;
    }

    // Refusals: a zero fee, a zero amount, no receivers, a receiver that is not one.
    const uint256_t one = coins("1.0"), zero = uint256_0;
    // one_to keeps a pointer into this string, so it has to live until the loop over the refusals
    // is done.
    const std::string good = addr_str(to);
    const char *one_to[] = {good.c_str()}, *null_to[] = {"null"}, *bad_to[] = {"nonsense"};
    struct refusal {
        const char *const *to_addrs;
        const uint256_t *values;
        size_t count;
        uint256_t fee;
        int code;
        const char *message;
    } refusals[] = {
        {one_to, &one, 1, zero, -6, "tx_create requires parameter '-fee' to be valid uint256"},
        {one_to, &zero, 1, coins("0.1"), -3, "tx_create requires parameter '-value' to be valid uint256 value"},
        {one_to, &one, 0, coins("0.1"), -5, "Invalid parameters"},
        {null_to, &one, 1, coins("0.1"), -2, "Destination address is blank ('null'): refused, the coins would be burnt"},
        {bad_to, &one, 1, coins("0.1"), -2, "destination address is invalid"},
    };
    // The rows above did send requests. Clearing the records here lets the final count of 0 speak
    // for the refusals alone.
    s_node->clear();
    for (const refusal &r : refusals) {
        json_object *reply =
            zyr_chain_tx_compose_tx_create_to(at, c_native, r.to_addrs, r.values, nullptr, r.count, r.fee, &from);
        // Exactly one error is expected per row, so a refusal stops at the first rule broken and
        // adds no follow-up error. Codes repeat between causes, as -2 does for a blank and for a
        // malformed address, so the message is compared too.
        auto errors = errors_of(reply);
        ASSERT_EQ(errors.size(), 1u) << r.message;
        EXPECT_EQ(errors[0].first, r.code) << r.message;
        EXPECT_EQ(errors[0].second, r.message);
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);
}

// Every argument is checked before the node is contacted; no fixture is set, and the final count
// of 0 proves that nothing was asked. Each row breaks one rule, apart from the row with three
// values, three locks and two receivers, which shows that the mismatch with the receivers is what
// gets reported.
TEST_F(ComposeTest, BadArgumentsAreRefusedBeforeAnyRequest)
{
    // A well-formed address whose only difference is the next network id. It must be refused for
    // its network, with a message of its own, and not as an invalid address.
    zyr_chain_addr_t other_net = make_addr(5, c_net_id + 1);
    std::string two = addr_str(to) + "," + addr_str(make_addr(3));
    struct row {
        const char *values, *locks, *fee;
        std::string receivers;
        int code;
        const char *message;
    } rows[] = {
        {"1.0,0", nullptr, "0.1", two, -3, "tx_create requires parameter '-value' to be valid uint256 value"},
        {"abc", nullptr, "0.1", addr_str(to), -3, "tx_create requires parameter '-value' to be valid uint256 value"},
        {"1.0,2.0,3.0", nullptr, "0.1", two, -5, "num of '-to_addr' and '-value' should be equal"},
        {"1.0,2.0,3.0", "0,0,0", "0.1", two, -5, "num of '-to_addr' and '-value' should be equal"},
        {"1.0,2.0", "0", "0.1", two, -5, "num of '-to_addr', '-value' and  '-lock_before' should be equal"},
        {"1.0", "tomorrow", "0.1", addr_str(to), -2,
         "Wrong time format. Parameter -lock_before must be in format \"Day Month Year HH:MM:SS Timezone\" e.g. "
         "\"19 August 2024 22:00:00 +0300\""},
        {"1.0", nullptr, "0", addr_str(to), -6, "tx_create requires parameter '-fee' to be valid uint256"},
        {"1.0", nullptr, "0.1", "nonsense", -2, "destination address is invalid"},
        {"1.0", nullptr, "0.1", "null", -2,
         "Destination address is blank ('null'): refused, the coins would be burnt"},
        {"1.0", nullptr, "0.1", "0", -2,
         "Destination address is blank ('null'): refused, the coins would be burnt"},
        {"1.0", nullptr, "0.1", addr_str(other_net), -2, "Destination address belongs to another network"},
    };
    for (const row &r : rows) {
        json_object *reply = transfer(r.values, r.locks, r.fee, r.receivers);
        auto errors = errors_of(reply);
        ASSERT_EQ(errors.size(), 1u) << r.values << " " << r.receivers;
        EXPECT_EQ(errors[0].first, r.code) << r.values;
        EXPECT_EQ(errors[0].second, r.message);
        // The error list and the overall verdict are separate things to a caller, so each is
        // checked: a reply that carries a refusal must not count as a success.
        EXPECT_FALSE(zyr_chain_tx_compose_reply_ok(reply));
        json_object_put(reply);
    }
    EXPECT_EQ(s_node->requestCount(), 0u);
}

// Sums of values and fees beyond 2^256 - 1 mivanto are refused, never wrapped into a small
// amount that the wallet's outputs would cover.
TEST_F(ComposeTest, SumsBeyondTheLargestAmountAreRefused)
{
    // This is 2^256 - 1 in smallest units. In the first row, adding 1.0 coin (10^18 units) would
    // wrap round to 10^18 - 1, an amount the single 5.0 output could pay; the sum has to be caught
    // before it is compared with the wallet.
    const std::string max = "115792089237316195423570985008687907853269984665640564039457584007913129639935";
    const std::string two = addr_str(to) + "," + addr_str(make_addr(3));
    struct row {
        const char *name;
        std::string values, fee, net_fee, ticker;
        std::vector<std::string> outs;
        std::string receivers;
        int code;
    } rows[] = {
        {"two values", max + ",1.0", "0.1", "0.2", c_native, {"5.0"}, two, -3},
        {"value and fees", max, "0.1", "0.2", c_native, {"5.0"}, addr_str(to), -7},
        {"validator and network fee", "1.0", max, "0.2", c_native, {"5.0"}, addr_str(to), -6},
        {"outputs", max, "0.1", "0", "VEX", {max.substr(0, max.size() - 1) + "4", "5", "1.0"}, addr_str(to), -7},
    };
    // The code tells which sum overflowed: -3 among the values, -6 among the fees, -7 for value
    // plus fees or for the outputs. In the last row the outputs start at 2^256 - 2, just short of
    // the value asked, and adding 5 would wrap the total to 3.
    for (const row &r : rows) {
        fix("net get fee", fee_reply(r.net_fee.c_str(), fee_addr));
        fix("wallet outputs", outs_reply(r.outs));
        json_object *reply = transfer(r.values.c_str(), nullptr, r.fee.c_str(), r.receivers, r.ticker.c_str());
        const auto errors = errors_of(reply);
        EXPECT_FALSE(zyr_chain_tx_compose_reply_ok(reply)) << r.name;
        ASSERT_FALSE(errors.empty()) << r.name;
        // Only the first error is compared, since callers further out may append errors of their
        // own after the one that names the cause.
        EXPECT_EQ(errors[0].first, r.code) << r.name << ": " << errors[0].second;
        json_object_put(reply);
    }
}

// Two kinds of failure must be told apart by callers. Without a network name, a port or a record
// there is no reply object at all, just null; with a network id of 0 there is a reply, and it
// holds error -11 and has to be released.
TEST_F(ComposeTest, MissingContextGivesNullAndNetIdZeroGivesConfigError)
{
    EXPECT_EQ(zyr_chain_tx_compose_tx_create(node_at(c_net_id, nullptr, c_native, "127.0.0.1", port, nullptr), c_native,
                                             "1", nullptr, "0.1", addr_str(to).c_str(), &from),
              nullptr);
    EXPECT_EQ(zyr_chain_tx_compose_tx_create(node_at(c_net_id, c_net, c_native, "127.0.0.1", 0, nullptr), c_native, "1",
                                             nullptr, "0.1", addr_str(to).c_str(), &from),
              nullptr);
    // No record at all: nothing is read from it.
    EXPECT_EQ(zyr_chain_tx_compose_tx_create(nullptr, c_native, "1", nullptr, "0.1", addr_str(to).c_str(), &from),
              nullptr);
    // The config constructor follows the same rule as the entry above it: a null record gives a
    // null config, not a config with an error in it.
    EXPECT_EQ(zyr_chain_tx_compose_config_init(nullptr), nullptr);
    json_object *reply = zyr_chain_tx_compose_tx_create(node_at(0, c_net, c_native, "127.0.0.1", port, nullptr),
                                                        c_native, "1", nullptr, "0.1", addr_str(to).c_str(), &from);
    auto errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(-11, std::string("Can't create compose config")));
    json_object_put(reply);
}

// Errors pile up from the inside out: the node's own code 3, then the transport, then the fee
// query, then the composer with -20. Readers that want the cause should take the first entry, and
// those that want the outcome the last.
TEST_F(ComposeTest, FailedFeeQueryFailsTheTransfer)
{
    s_node->setSwitch("net get fee", "error", R"({"code":3,"message":"no such net"})");
    // The wallet could pay for the transfer, so the failure can come from the fee query alone. An
    // unknown fee must not be treated as a fee of zero.
    fix("wallet outputs", outs_reply({"10.0"}));
    json_object *reply = transfer("1.0", nullptr, "0.1", addr_str(to));
    auto errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], std::make_pair(3, std::string("no such net")));
    EXPECT_EQ(errors[1], std::make_pair(-5, std::string("errors found in the response")));
    EXPECT_EQ(errors[2], std::make_pair(-5, std::string("failed to get fee")));
    EXPECT_EQ(errors[3].first, -20);
    // A null last argument makes json-c only test for the key. The absence of items matters
    // because a partly composed transaction must not reach a caller that overlooks the errors.
    EXPECT_FALSE(json_object_object_get_ex(reply, "items", nullptr));
    json_object_put(reply);
}

TEST_F(ComposeTest, FundsShortfalls)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // 1.0 covers the value but not the 1.3 needed with both fees, so the fees have to be part of
    // the amount asked of a native wallet.
    fix("wallet outputs", outs_reply({"1.0"}));
    json_object *reply = transfer("1.0", nullptr, "0.1", addr_str(to));
    auto errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(-7, std::string("Not enough funds to transfer")));
    json_object_put(reply);

    // A token with the fee paid in the native ticker, which the wallet has none of.
    fix("wallet outputs", R"({"result":[[{"outs":[]}]]})");
    // The wallet is now empty for both tickers, yet the one error is about the fee. For a token
    // the native fee is therefore settled first, and the token shortfall is not reported on top of
    // it.
    reply = transfer("1.0", nullptr, "0.1", addr_str(to), "TOK");
    errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(-6, std::string("Not enough funds to pay fee")));
    json_object_put(reply);
}

// Two separate collections are made: 4.0 TOK from a 5.0 output leaves 1.0 TOK, and fees of 0.2 +
// 0.1 from a native 5.0 output leave 4.7. One output is enough in each case, hence one input of
// each kind, and each ticker gets its own change.
TEST_F(ComposeTest, TokenTransferPaysFeesFromNativeOutputs)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix("wallet outputs", outs_reply({"5.0", "1.0"}));
    json_object *reply = transfer("4.0", nullptr, "0.1", addr_str(to), "TOK");
    read_back rb;
    read_reply(reply, rb);
    // token ins, native ins, receiver, token change, network fee, validator fee, native change
    EXPECT_EQ(rb.types, (std::vector<uint8_t>{0x00, 0x00, 0x13, 0x13, 0x13, 0x61, 0x13}));
    ASSERT_EQ(rb.outs.size(), 4u);
    EXPECT_EQ(rb.outs[0].ticker, "TOK");
    EXPECT_TRUE(same(rb.outs[1].value, coins("1.0")));
    EXPECT_EQ(rb.outs[1].ticker, "TOK");
    EXPECT_EQ(rb.outs[2].ticker, c_native);
    EXPECT_TRUE(same(rb.outs[3].value, coins("4.7")));
    EXPECT_EQ(rb.outs[3].ticker, c_native);
    json_object_put(reply);
}

TEST_F(ComposeTest, TransportReplyShapes)
{
    // A row either serves a fixture or switches the node into a mode, never both. The errors are
    // those left in the config, in order, and result tells whether the caller receives a JSON
    // value.
    struct row {
        const char *mode, *extra, *fixture;
        std::vector<std::pair<int, std::string>> errors;
        bool result;
    } rows[] = {
        {nullptr, nullptr, R"({"result":[[{"outs":[]}]]})", {}, true},
        {nullptr, nullptr, R"({"id":"1"})", {{-2, "Failed to get 'result' from response"}}, false},
        {nullptr, nullptr, R"({"result":[{"errors":[]}]})", {{-5, "errors found in the response"}}, false},
        {"error", R"({"code":7,"message":"m"})", nullptr, {{7, "m"}, {-5, "errors found in the response"}}, false},
        {"empty", "{}", nullptr, {{-5, "Response error code: 0"}}, false},
        {"nonjson", "{}", nullptr, {{-5, "Response error code: 0"}}, false},
    };
    // The count of 8 is passed by hand in the call below and must follow any change to this list.
    const char *words[] = {"outputs", "-addr", "A", "-token", "DUN", "-net", "Dunmoor", "-mempool_check"};
    for (const row &r : rows) {
        s_node->clear();
        // A fixture is set even for the rows that use a mode, so the failure seen there comes from
        // the switch and not from a missing reply. In the rows without a mode, an "errors" member
        // is enough to fail the request, even when its list is empty.
        fix("wallet outputs", r.fixture ? r.fixture : "{\"result\":[]}");
        if (r.mode)
            s_node->setSwitch("wallet outputs", r.mode, r.extra);
        zyr_chain_tx_compose_config_t *c = config();
        json_object *result = zyr_chain_tx_compose_rpc_request(c, "wallet", words, 8);
        EXPECT_EQ(result != nullptr, r.result) << (r.fixture ? r.fixture : r.mode);
        // Rows that fail give a null result here, which json_object_put accepts. The result is a
        // reference of the caller's own and is released apart from the config.
        json_object_put(result);
        // Turns the config with its collected errors into the reply and ends its use. In these
        // tests each config finishes either here or in zyr_chain_tx_compose_config_delete, not in
        // both.
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        EXPECT_EQ(errors_of(reply), r.errors) << (r.fixture ? r.fixture : r.mode);
        json_object_put(reply);
    }
}

// The two ways a node can fail to answer take different paths: silence runs into the wait limit
// and gives -4, while a refused connection is reported as soon as the system says so and gives -5.
TEST_F(ComposeTest, SilentNodeTimesOutAndRefusedConnectionFailsAtOnce)
{
    zyr_chain_tx_compose_set_wait_ms(300);
    fix("net get fee", fee_reply("0", fee_addr));
    // The node answers after 2 seconds, beyond both the 300 ms wait and the 1500 ms bound checked
    // below. If the wait were ignored, the late answer would break the time check as well as the
    // null check.
    s_node->setSwitch("net get fee", "delay", "{\"seconds\":" + std::to_string(zyr_test::scaled_seconds(2)) + "}");
    zyr_chain_tx_compose_config_t *c = config();
    const char *words[] = {"get", "fee", "-net", c_net};
    // A steady clock is used because a change of the system time during the wait would falsify the
    // measured interval.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zyr_chain_tx_compose_rpc_request(c, "net", words, 4), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::milliseconds(1500)));
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{-4, "Request timed out"}}));
    json_object_put(reply);

    // The wait is set without naming a config, so it outlasts the one above and has to be
    // replaced. The checks before this line are EXPECTs, which lets this line run even when one of
    // them fails.
    zyr_chain_tx_compose_set_wait_ms(0);
    // Nothing is expected to listen on port 1 of the local machine, so the system refuses the
    // connection straight away.
    c = zyr_chain_tx_compose_config_init(node_at(c_net_id, c_net, c_native, "127.0.0.1", 1, nullptr));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(zyr_chain_tx_compose_rpc_request(c, "net", words, 4), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(10)));
    reply = zyr_chain_tx_compose_config_return_response(c);
    auto errors = errors_of(reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, -5);
    // A search that may match at position 0 alone is a prefix test. The number after the prefix
    // differs between systems, so the next check only demands that it is not 0, the value given
    // when the connection worked but the reply was unusable.
    EXPECT_EQ(errors[0].second.rfind("Response error code: ", 0), 0u);
    EXPECT_NE(errors[0].second, "Response error code: 0");
    json_object_put(reply);
}

// A node given as "https://name" is asked over TLS with its certificate checked for that name:
// a trusted node answers; an untrusted one, or a name that does not resolve, is never sent the
// command. A plain-HTTP node given as https is not asked in plain text either.
TEST_F(ComposeTest, HttpsNodeIsAskedOverVerifiedTlsOnly)
{
    // A second node that speaks TLS runs beside the plain one. The plain node has to stay up, as
    // the last row points an https address at its port.
    ZyrFakeNodeStd secure((zyr_test::fakenode_dir() + "/fakenode.py").c_str(), true);
    ASSERT_TRUE(secure.ok());
    ASSERT_FALSE(secure.certPath().empty());
    EXPECT_TRUE(secure.fixture("net get fee", fee_reply("0.2", fee_addr)));
    const char *words[] = {"get", "fee", "-net", c_net};
    struct row {
        const char *name, *host;
        uint16_t port;
        // The first two rows differ in trust alone: same host, same port, same node. That shows
        // the certificate check, and not the connection, decides whether the command is sent.
        bool trusted, answered;
    } rows[] = {
        {"trusted", "https://localhost", secure.port(), true, true},
        {"untrusted", "https://localhost", secure.port(), false, false},
        {"name that does not resolve", "https://no-such-name.invalid", secure.port(), true, false},
        {"plain node as https", "https://localhost", port, true, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The trusted certificate file is set for the whole process, not per config, so it is put
        // in place before the config is made and the request goes out. Null takes the test node's
        // certificate out of the trusted set.
        zyr_events_tls_set_ca_file(r.trusted ? secure.certPath().c_str() : nullptr);
        s_node->clear();
        zyr_chain_tx_compose_config_t *c =
            zyr_chain_tx_compose_config_init(node_at(c_net_id, c_net, c_native, r.host, r.port, nullptr));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->tls);
        json_object *result = zyr_chain_tx_compose_rpc_request(c, "net", words, 4);
        EXPECT_EQ(result != nullptr, r.answered);
        json_object_put(result);
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        EXPECT_EQ(errors_of(reply).empty(), r.answered);
        json_object_put(reply);
    }
    // The records are cleared at the start of each row, so this count belongs to the last one,
    // which is the row aimed at the plain node. A row added after it would make this check lose
    // its meaning.
    EXPECT_EQ(s_node->requestCount(), 0u);  // the plain node never got the command
    zyr_events_tls_set_ca_file(nullptr);
}

TEST(ComposeBody, EscapesTextsAndRefusesInjectedWords)
{
    char body[ZYR_CHAIN_TX_COMPOSE_BODY_MAX + 1];
    // The quote and the backslash would end or distort the JSON string if copied as they are.
    // Parsing the body must give them back unchanged, which proves both that the body is valid
    // JSON and that nothing is lost.
    const char *words[] = {"get", "fee", "-net", "Dun\"moor\\x"};
    int n = zyr_chain_tx_compose_request_body("net", words, 4, body, sizeof(body));
    ASSERT_GT(n, 0);
    json_object *parsed = json_tokener_parse(body);
    ASSERT_TRUE(parsed) << body;
    json_object *params = nullptr;
    json_object_object_get_ex(parsed, "params", &params);
    // The method and the words travel as one string joined by semicolons, in the first element of
    // params. A semicolon is thus the one character that JSON escaping cannot make harmless, which
    // is why the next calls refuse it.
    EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(params, 0)), "net;get;fee;-net;Dun\"moor\\x");
    json_object_put(parsed);

    const char *injected[] = {"get", "fee", "-net", "Dunmoor;-H;evil"};
    EXPECT_EQ(zyr_chain_tx_compose_request_body("net", injected, 4, body, sizeof(body)), -1);
    // The method is joined into the same string, so it is held to the same rule as the words; the
    // two words passed here are acceptable in themselves.
    EXPECT_EQ(zyr_chain_tx_compose_request_body("net;x", words, 2, body, sizeof(body)), -1);

    // Parameters + 2 x method + 50 above 511: refused as too long.
    std::string limit(511 - 50 - 2 * 3, 'a'), longer = limit + "a", fits(400, 'a');
    // For the method "net" the limit text has 511 - 50 - 6 = 455 letters, which meets the rule
    // exactly, and one letter more gives 512 and -2. The 400 letters of the shorter text also fit
    // into the buffer.
    const char *w1[] = {fits.c_str()}, *w2[] = {longer.c_str()};
    EXPECT_EQ(zyr_chain_tx_compose_request_body("net", w2, 1, body, sizeof(body)), -2);
    EXPECT_GT(zyr_chain_tx_compose_request_body("net", w1, 1, body, sizeof(body)), 0);
    const char *w4[] = {limit.c_str()};
    EXPECT_EQ(zyr_chain_tx_compose_request_body("net", w4, 1, body, sizeof(body)), -3); // passes the length rule, body too big
    // A body that escaping makes too big is refused, not cut.
    std::string quotes(230, '"');
    // 230 quotes pass the length rule, as 230 + 6 + 50 = 286, but escaping doubles them to 460
    // characters. That is more than the 455 plain letters which were too big for the buffer just
    // above.
    const char *w3[] = {quotes.c_str()};
    EXPECT_EQ(zyr_chain_tx_compose_request_body("net", w3, 1, body, sizeof(body)), -3);
}

// The bad word comes from the network name in the node record. The config accepts it; the refusal
// comes when the command is built, so it reaches the caller as a failed query with an error and
// not as a missing config.
TEST_F(ComposeTest, InjectedWordIsRefusedWithoutARequest)
{
    zyr_chain_tx_compose_config_t *c =
        zyr_chain_tx_compose_config_init(node_at(c_net_id, "Dun;-H;x", c_native, "127.0.0.1", port, nullptr));
    uint256_t fee;
    zyr_chain_addr_t *addr = nullptr;
    EXPECT_EQ(zyr_chain_tx_compose_get_net_fee(&fee, &addr, c), -1);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    auto errors = errors_of(reply);
    // At least one error is asked for, not exactly one, because the fee query may add its own
    // after the refusal. The refusal must be the first.
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_pair(-5, std::string("Refused parameter: a command word must not contain ';'")));
    json_object_put(reply);
    EXPECT_EQ(s_node->requestCount(), 0u);
}

TEST_F(ComposeTest, QueryReplyShapes)
{
    // Unspent outputs: [[{"outs": [...]}]] is the only good shape.
    struct outs_row {
        const char *fixture;
        std::vector<std::pair<int, std::string>> errors;
    } outs_rows[] = {
        {R"({"result":[[{"outs":[{"value_mivanto":"1"}]}]]})", {}},
        {R"({"result":[]})", {{-1, "Response is empty"}}},
        {R"({"result":[{"outs":[]}]})", {{-1, "Response is not an array"}}},
    };
    // A null result and an error in the reply must go together, so the expected pointer is derived
    // from the error list of the row.
    for (const outs_row &r : outs_rows) {
        fix("wallet outputs", r.fixture);
        zyr_chain_tx_compose_config_t *c = config();
        json_object *outs = zyr_get_remote_tx_outs(c_native, &from, c);
        EXPECT_EQ(outs != nullptr, r.errors.empty()) << r.fixture;
        json_object_put(outs);
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        EXPECT_EQ(errors_of(reply), r.errors) << r.fixture;
        json_object_put(reply);
    }
    struct count_row {
        const char *fixture;
        int code;
    } count_rows[] = {
        {R"({"result":{}})", -15},  {R"({"result":[]})", -16},         {R"({"result":[{}]})", -17},
        {R"({"result":[[]]})", -18}, {R"({"result":[[{"x":1}]]})", -19},
    };
    // Each row goes one level deeper into the reply before it breaks: not an array, empty, inner
    // value not an array, inner array empty, no "outs". Each level has its own code, so the first
    // bad level can be told from the code alone.
    for (const count_row &r : count_rows) {
        fix("wallet outputs", r.fixture);
        zyr_chain_tx_compose_config_t *c = config();
        json_object *outs = nullptr;
        size_t n = 0;
        EXPECT_FALSE(zyr_chain_tx_compose_get_outs_and_count(&from, c_native, &outs, &n, c));
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        auto errors = errors_of(reply);
        ASSERT_EQ(errors.size(), 1u) << r.fixture;
        EXPECT_EQ(errors[0].first, r.code) << r.fixture;
        json_object_put(reply);
    }
    // Network fee: no "network" means no fee due, without an error; broken shapes fail.
    struct fee_row {
        std::string fixture;
        int state, code;
    } fee_rows[] = {
        {R"({"result":[{"fees":{}}]})", 0, 0},
        {R"({"result":[{"fees":{"network":{"balance":"0.0","addr":"x"}}}]})", 0, 0},
        {R"({"result":[5]})", -1, -6},
        {R"({"result":[{"nofees":1}]})", -1, -7},
        {R"({"result":[{"fees":{"network":{}}}]})", -1, -8},
        {R"({"result":[{"fees":{"network":{"balance":1}}}]})", -1, -9},
        {R"({"result":[{"fees":{"network":{"balance":"1"}}}]})", -1, -11},
        {R"({"result":[{"fees":{"network":{"balance":"1","addr":5}}}]})", -1, -12},
        {R"({"result":[{"fees":{"network":{"balance":"1","addr":"null"}}}]})", -1, -13},
        {fee_reply("1.5e+18", fee_addr), 1, 0},
    };
    // The state is 1 for a fee to pay, 0 for none and -1 for a failure. A balance of 0.0 gives 0
    // although its address "x" is unusable, so the address matters only when there is something to
    // pay.
    for (const fee_row &r : fee_rows) {
        fix("net get fee", r.fixture);
        zyr_chain_tx_compose_config_t *c = config();
        uint256_t fee = uint256_0;
        zyr_chain_addr_t *addr = nullptr;
        EXPECT_EQ(zyr_chain_tx_compose_get_net_fee(&fee, &addr, c), r.state) << r.fixture;
        // The balance arrives as 1.5e+18 and must be read exactly as 1.5 coins. Fee and address
        // are looked at in this state alone, as the other states promise neither.
        if (r.state == 1) {
            EXPECT_TRUE(same(fee, coins("1.5")));
            EXPECT_TRUE(addr && zyr_chain_addr_compare(addr, &fee_addr));
        }
        // The address is allocated for the caller, who frees it. It starts as null, so the free
        // does nothing in the rows that set none.
        free(addr);
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        auto errors = errors_of(reply);
        if (r.code) {
            ASSERT_EQ(errors.size(), 1u) << r.fixture;
            EXPECT_EQ(errors[0].first, r.code) << r.fixture;
        } else {
            EXPECT_TRUE(errors.empty()) << r.fixture;
        }
        json_object_put(reply);
    }
    // A fee the user approved: the node's asking the same passes, any other (more, less, none
    // at all where one was approved) composes nothing and names the node's fee.
    struct approved_row {
        std::string fixture;
        const char *approved;
        int state;
        const char *words;
    } approved_rows[] = {
        {fee_reply("1.5e+18", fee_addr), "1500000000000000000", 1, nullptr},
        {fee_reply("1.5e+18", fee_addr), "1.5", 1, nullptr},
        {fee_reply("1.5e+18", fee_addr), "150000000000000000", -1, "The network fee changed to 1.5 DUN"},
        {fee_reply("1.5e+18", fee_addr), "0", -1, "The network fee changed to 1.5 DUN"},
        {R"({"result":[{"fees":{}}]})", "0", 0, nullptr},
        {R"({"result":[{"fees":{}}]})", "20", -1, "The network fee changed to 0.0 DUN"},
    };
    // The amounts are compared as numbers and not as text: 1.5 and 1500000000000000000 approve the
    // same fee. An approval of 150000000000000000 is 0.15, a tenth of what is asked, and is
    // refused; so is an approval of 20 units when the node asks for nothing.
    for (const approved_row &r : approved_rows) {
        fix("net get fee", r.fixture);
        zyr_chain_tx_compose_config_t *c = config();
        // The fee rows above leave this field alone, and there a fee of 1.5 passes with no
        // approval. The comparison is thus made only once an approved amount has been set.
        c->approved_net_fee = r.approved;
        uint256_t fee = uint256_0;
        zyr_chain_addr_t *addr = nullptr;
        EXPECT_EQ(zyr_chain_tx_compose_get_net_fee(&fee, &addr, c), r.state) << r.approved;
        if (r.state < 0)
            EXPECT_EQ(addr, nullptr) << r.approved;
        free(addr);
        json_object *reply = zyr_chain_tx_compose_config_return_response(c);
        // The text is copied into a string of its own, because json-c keeps the printed form
        // inside the object and it goes away when the reply is released.
        const std::string text = json_object_to_json_string(reply);
        auto errors = errors_of(reply);
        if (r.words) {
            ASSERT_EQ(errors.size(), 1u) << r.approved;
            EXPECT_EQ(errors[0].first, -30) << r.approved;
            EXPECT_NE(text.find(r.words), std::string::npos) << text;
        } else {
            EXPECT_TRUE(errors.empty()) << text;
        }
        json_object_put(reply);
    }
}

TEST(ComposeSelect, TakesOutputsInOrderUntilTheAmountIsReached)
{
    std::string outs_text = R"([
        {"value_mivanto":"4","prev_hash":"0x)" + std::string(64, 'A') + R"(","out_prev_idx":0},
        {"value_mivanto":"0","prev_hash":"0x)" + std::string(64, 'A') + R"(","out_prev_idx":1},
        {"value_mivanto":"4","prev_hash":"bad","out_prev_idx":2},
        {"value_mivanto":"4","prev_hash":"0x)" + std::string(64, 'B') + R"(","out_prev_idx":3},
        {"value_mivanto":"4","prev_hash":"0x)" + std::string(64, 'C') + R"(","out_prev_idx":4},
        {"value_mivanto":"1.5","prev_hash":"0x)" + std::string(64, 'D') + R"(","out_prev_idx":5}])";
    // Six entries, of which four are usable: index 1 has no value and index 2 a malformed hash.
    // The last one is written as 1.5 coins and so is far larger than the others, which count
    // single units.
    json_object *outs = json_tokener_parse(outs_text.c_str());
    ASSERT_TRUE(outs);
    uint256_t total;
    auto ten = zyr_uint256_scan_uninteger("10");
    // Asking for 10 takes the entries 0, 3 and 4 with 4 units each and stops at 12, before the
    // entry at index 5. The total is the sum collected, not the sum asked, because the change is
    // worked out from it.
    zyr_list_t *l = zyr_chain_tx_compose_select_outs(outs, 6, ten, &total, false);
    ASSERT_TRUE(l);
    EXPECT_EQ(zyr_list_length(l), 3u); // the zero and the bad hash are skipped
    EXPECT_TRUE(same(total, zyr_uint256_scan_uninteger("12")));
    EXPECT_EQ(zyr_test::value_of(((zyr_chain_tx_spendable_out_t *)zyr_list_last(l)->data)->num_idx_out), 4u);
    zyr_list_free_full(l, free);
    // With the last argument true the walk does not stop at the amount, and the entry of 1.5 coins
    // is taken as well. Unusable entries are still passed over.
    l = zyr_chain_tx_compose_select_outs(outs, 6, ten, &total, true);
    ASSERT_TRUE(l);
    EXPECT_EQ(zyr_list_length(l), 4u);
    EXPECT_TRUE(same(((zyr_chain_tx_spendable_out_t *)zyr_list_last(l)->data)->value, coins("1.5")));
    zyr_list_free_full(l, free);
    // Short of the amount: nothing.
    EXPECT_EQ(zyr_chain_tx_compose_select_outs(outs, 4, ten, &total, false), nullptr);
    json_object_put(outs);
}

TEST(ComposeQueries, BalanceAndVotes)
{
    json_object *info = json_tokener_parse(R"([[{"tokens":[{"token":{"ticker":"DUN"},"mivanto":"7"},
        {"token":{"ticker":"DUN"},"mivanto":"8"}]}],[{"tokens":[{"token":{"ticker":"TOK"},"mivanto":"9"}]}]])");
    // The ticker is listed twice, with 7 and then 8; the first match counts and the two are not
    // added up. TOK sits in a second group, so the search goes through all groups, and an unknown
    // ticker gives zero.
    EXPECT_TRUE(same(zyr_chain_tx_compose_balance_from_json(info, "DUN"), zyr_uint256_scan_uninteger("7")));
    EXPECT_TRUE(same(zyr_chain_tx_compose_balance_from_json(info, "TOK"), zyr_uint256_scan_uninteger("9")));
    EXPECT_TRUE(same(zyr_chain_tx_compose_balance_from_json(info, "NONE"), uint256_0));
    json_object_put(info);

    zyr_hash_fast_t tx, mine, other;
    memset(&tx, 0x11, sizeof(tx));
    memset(&mine, 0x22, sizeof(mine));
    memset(&other, 0x33, sizeof(other));
    char tx_text[ZYR_HASH_FAST_STR_SIZE], other_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&tx, tx_text);
    zyr_chain_hash_fast_to_hex_str(&other, other_text);
    std::string votes_text = std::string(R"([{"vote_hash":")") + tx_text + R"(","answer_idx":1,"pkey_hash":")" +
                             other_text + "\"}]";
    json_object *votes = json_tokener_parse(votes_text.c_str());
    // The vote was cast by the key hash in other. It marks the coin as spent for that key and for
    // a null key, which accepts anyone's vote, but not for mine. The index must match too: output
    // 0 of the same transaction stays free.
    EXPECT_FALSE(zyr_chain_tx_compose_voting_coin_spent(votes, &tx, 1, &mine));
    EXPECT_TRUE(zyr_chain_tx_compose_voting_coin_spent(votes, &tx, 1, nullptr));
    EXPECT_TRUE(zyr_chain_tx_compose_voting_coin_spent(votes, &tx, 1, &other));
    EXPECT_FALSE(zyr_chain_tx_compose_voting_coin_spent(votes, &tx, 0, nullptr));
    json_object_put(votes);

    // From here to the end of the test this name hides the coins() helper, so amounts cannot be
    // built with it below this line.
    json_object *coins = json_tokener_parse(R"([[{"token_name":"DUN"},{"token_name":"TOK"}]])");
    EXPECT_EQ(zyr_chain_tx_compose_check_token_in_ledger(coins, "TOK"), 1);
    EXPECT_EQ(zyr_chain_tx_compose_check_token_in_ledger(coins, "tok"), 0);
    json_object_put(coins);
    coins = json_tokener_parse(R"({"token_name":"TOK"})");
    // The token is present but not inside the expected nested arrays. An unknown shape counts as
    // not found, and does not raise an error.
    EXPECT_EQ(zyr_chain_tx_compose_check_token_in_ledger(coins, "TOK"), 0);
    json_object_put(coins);
}

TEST_F(ComposeTest, DelegatingMinimumAndFinalChainHash)
{
    fix("srv_stake list", R"({"result":[[{"key":1},{"key_delegating_min_value":"2.5"}]]})");
    zyr_chain_tx_compose_config_t *c = config();
    // The first entry of the list lacks the field and is passed over, so the minimum may stand in
    // any entry and not just in the first.
    EXPECT_TRUE(same(zyr_chain_tx_compose_get_delegating_min_value(c), coins("2.5")));
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    EXPECT_TRUE(zyr_chain_tx_compose_reply_ok(reply));
    json_object_put(reply);

    // An unspent conditional output ends the walk after one request.
    fix("ledger info", R"({"result":[{"items":[{"type":"out"},
        {"type":"out_cond","subtype":"ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE"}],"spent_OUTs":[]}]})");
    zyr_hash_fast_t start;
    memset(&start, 0x5A, sizeof(start));
    c = config();
    // The walk follows a conditional output from one spending transaction to the next. With
    // spent_OUTs empty there is no successor, so the starting hash itself is the last of the
    // chain.
    zyr_hash_fast_t last = zyr_ledger_get_final_chain_tx_hash_compose(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE,
                                                                      &start, c);
    EXPECT_EQ(memcmp(&last, &start, sizeof(start)), 0);
    // One request came from the stake list above and one from the walk. The records are not
    // cleared in between, so both are counted.
    EXPECT_EQ(s_node->requestCount(), 2u);
    zyr_chain_tx_compose_config_delete(c);
}

TEST_F(ComposeTest, DatumInfoRebuildsTheNodesTransaction)
{
    // A transaction is built locally, turned into JSON as a node would report it, and rebuilt from
    // that by the query. It has one input, a plain output at index 0 and an exchange order at
    // output index 1.
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    zyr_hash_fast_t prev;
    memset(&prev, 0x21, sizeof(prev));
    zyr_chain_tx_in_t *in = zyr_chain_datum_tx_item_in_create(&prev, 0);
    // The transaction is passed by address because adding an item may move it to a larger block.
    // The item is copied in, so the original is freed by its maker afterwards.
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, in), 1);
    free(in);
    ASSERT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &to, coins("1.0"), "TOK", 0), 1);
    uint256_t one = coins("1.0");
    zyr_chain_tx_out_cond_t *order =
        zyr_chain_datum_tx_item_out_cond_create_srv_xchange(0x02, c_net_id, one, c_net_id, "DUN", one, &from, nullptr, 0);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&tx, order), 1);
    json_object *j = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, j);
    json_object_object_add(j, "token_ticker", json_object_new_string("TOK"));
    // Both outputs are listed as spent, by different transactions, so the query must choose the
    // spender by output index; taking the first entry would give 0xAA. The parsed array becomes
    // part of j and is released with it.
    json_object_object_add(j, "spent_outs",
                           json_tokener_parse(R"([{"out_idx":0,"spent_by_tx":"0xAA"},{"out_idx":1,"spent_by_tx":"0xBB"}])"));
    fix("ledger info", std::string(R"({"result":[)") + json_object_to_json_string(j) + "]}");
    json_object_put(j);

    zyr_chain_tx_compose_config_t *c = config();
    void *cond = nullptr;
    char *spent = nullptr, *ticker = nullptr;
    int idx = -1;
    zyr_chain_datum_tx_t *back = zyr_chain_tx_compose_get_datum_info("0x01", c, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE,
                                                                     &cond, &spent, &ticker, &idx, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(zyr_chain_datum_tx_get_size(back), zyr_chain_datum_tx_get_size(tx));
    // The index counts outputs and not items: the order is the third item of the transaction but
    // its second output. The spender 0xBB above was picked by this same index.
    EXPECT_EQ(idx, 1);
    EXPECT_STREQ(spent, "0xBB");
    EXPECT_STREQ(ticker, "TOK");
    ASSERT_TRUE(cond);
    EXPECT_EQ(memcmp(cond, order, ZYR_CHAIN_TX_OUT_COND_SIZE), 0);
    // The condition, the spender and the ticker are separate allocations owned by the caller. The
    // condition is not a pointer into the rebuilt transaction, so each is released on its own.
    free(cond);
    free(spent);
    free(ticker);
    free(order);
    zyr_chain_datum_tx_delete(back);
    // No such conditional output: -4.
    EXPECT_EQ(zyr_chain_tx_compose_get_datum_info("0x01", c, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, &cond, nullptr,
                                                  nullptr, nullptr, true),
              nullptr);
    json_object *reply = zyr_chain_tx_compose_config_return_response(c);
    // The config served both calls, so a single error also shows that the first one left none
    // behind. The line break at the end belongs to the message.
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{-4, "No transaction output condition found\n"}}));
    json_object_put(reply);
    zyr_chain_datum_tx_delete(tx);
}
