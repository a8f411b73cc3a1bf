// The staking, poll and shared-funds commands against a recording stand-in of their
// composition functions: the check order and labels, and the exact argument list each
// command hands to the chain SDK (absent texts, joined certificate paths, chain ids, poll
// rules), the stake lock's error check, and the co-signature's owner check (the owner lists
// answered by the fake node).
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/zyr_staking_compose_calls.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <algorithm>
#include <memory>

using namespace txtest;

namespace {

// Stands in for a null argument in the recorded list. It differs from the empty text, so a test
// can tell "no value was handed over" from "an empty value was handed over".
const char kAbsent[] = "<absent>";

// The last composition call: the function's name and every argument as text.
struct Recording {
    // Stays empty until the first composition call of a test. A later call overwrites it together
    // with the arguments, so a check reads the latest call.
    std::string function;
    std::vector<std::string> args;
    // JSON text that the next composition call answers with. The default has an empty item list
    // and no errors; tests replace it to play a refusal or a pending transaction. It stays in
    // force for later calls until it is set again.
    std::string reply = R"({"items":[]})";
    // Takes precedence over the reply text: when true the call returns null, whatever the reply
    // holds.
    bool nullReply = false;
    // Counts calls since the fixture's SetUp or since a test set it to 0. A count of 0 after
    // failed checks shows that the command refused before it reached the composition.
    int calls = 0;
};
// Global because the recording lambdas below capture nothing and have no other place to leave what
// they saw. SetUp replaces it for each test, so a reply set in one test does not leak into the
// next.
Recording g_rec;

// Null becomes the marker while "" stays "". An expected marker therefore proves that the command
// turned an empty parameter into a null pointer.
std::string t(const char* s) { return s ? s : kAbsent; }
// Writes the address back as text, so a parsed address can be compared with the text the test put
// into the parameters.
std::string a(const zyr_chain_addr_t* addr) { return addr ? addr_str(*addr) : kAbsent; }

// The shared end of the recording lambdas: stores the call, counts it, then answers. The reply is
// parsed anew on each call, so the caller gets a JSON object of its own and may release it without
// affecting a later call. The call is counted even when null is returned.
json_object* record(const char* function, std::vector<std::string> args)
{
    g_rec.function = function;
    g_rec.args = std::move(args);
    ++g_rec.calls;
    return g_rec.nullReply ? nullptr : json_tokener_parse(g_rec.reply.c_str());
}

// The node argument that the composition functions have in common. FRAME_TEXTS reads it by the
// name "at", so the two macros have to change together.
#define FRAME_ARGS const zyr_chain_tx_compose_node_t* at
// Expands to six texts in the order that frame() expects. A command's own arguments therefore
// start at index 6 of the recorded list. Adding a field here shifts the fixed indexes used in the
// tests.
#define FRAME_TEXTS                                                                                          \
    std::to_string(at->net_id), t(at->net_name), t(at->native_ticker), t(at->url), std::to_string(at->port), \
        t(at->cert_name)

// Fills the table of composition functions with lambdas that build no transaction. Each one lists
// its arguments in the order of its own signature, so an expected list also catches two texts of
// the same type that were swapped on the way.
ZyrStakingComposeCalls recordingCalls()
{
    ZyrStakingComposeCalls c;
    // Own arguments from index 6: chain, ticker, owner, value, date, reserved, fee, reinvest. The
    // chain id is recorded as decimal text.
    c.stakeLockHold = [](FRAME_ARGS, uint64_t chain, const char* ticker, const zyr_chain_addr_t* owner,
                         const char* value, const char* date, const char* reserved, const char* fee,
                         const char* reinvest) {
        return record("stake_lock_hold", {FRAME_TEXTS, std::to_string(chain), t(ticker), a(owner), t(value), t(date),
                                          t(reserved), t(fee), t(reinvest)});
    };
    c.stakeLockTake = [](FRAME_ARGS, const zyr_chain_addr_t* owner, const char* hash, const char* fee) {
        return record("stake_lock_take", {FRAME_TEXTS, a(owner), t(hash), t(fee)});
    };
    c.stakeDelegate = [](FRAME_ARGS, const zyr_chain_addr_t* payer, const char* certName, const char* pkey,
                         const char* value, const char* node, const char* order, const char* sovereign,
                         const char* fee) {
        return record("srv_stake_delegate",
                      {FRAME_TEXTS, a(payer), t(certName), t(pkey), t(value), t(node), t(order), t(sovereign), t(fee)});
    };
    c.stakeInvalidate = [](FRAME_ARGS, const char* hash, const zyr_chain_addr_t* payer, const char* certName,
                           const char* fee) {
        return record("srv_stake_invalidate", {FRAME_TEXTS, t(hash), a(payer), t(certName), t(fee)});
    };
    c.orderStaker = [](FRAME_ARGS, const char* value, const char* fee, const char* tax, const char* addrText,
                       const zyr_chain_addr_t* staker) {
        return record("order_staker", {FRAME_TEXTS, t(value), t(fee), t(tax), t(addrText), a(staker)});
    };
    // The two flags are recorded as "true" or "false" at indexes 11 and 12, after question,
    // options, expire, maximum votes and fee at 6 to 10. The wallet and the token follow at 13 and
    // 14.
    c.pollCreate = [](FRAME_ARGS, const char* question, const char* options, const char* expire, const char* maxVotes,
                      const char* fee, bool delegated, bool changing, const zyr_chain_addr_t* wallet,
                      const char* token) {
        return record("poll_create", {FRAME_TEXTS, t(question), t(options), t(expire), t(maxVotes), t(fee),
                                      delegated ? "true" : "false", changing ? "true" : "false", a(wallet), t(token)});
    };
    c.pollVote = [](FRAME_ARGS, const char* hash, const char* certName, const char* fee, const zyr_chain_addr_t* wallet,
                    const char* idx) {
        return record("poll_vote", {FRAME_TEXTS, t(hash), t(certName), t(fee), a(wallet), t(idx)});
    };
    c.sharedHold = [](FRAME_ARGS, const zyr_chain_addr_t* wallet, const char* ticker, const char* value,
                      const char* fee, const char* minimum, const char* owners, const char* tag) {
        return record("shared_hold",
                      {FRAME_TEXTS, a(wallet), t(ticker), t(value), t(fee), t(minimum), t(owners), t(tag)});
    };
    c.sharedRefill = [](FRAME_ARGS, const zyr_chain_addr_t* wallet, const char* value, const char* fee,
                        const char* shared) {
        return record("shared_refill", {FRAME_TEXTS, a(wallet), t(value), t(fee), t(shared)});
    };
    c.sharedTake = [](FRAME_ARGS, const zyr_chain_addr_t* wallet, const char* shared, const char* values,
                      const char* fee, const char* receivers) {
        return record("shared_take", {FRAME_TEXTS, a(wallet), t(shared), t(values), t(fee), t(receivers)});
    };
    // Takes nothing but the hash beyond the frame: no wallet, fee or certificate. The answer plays
    // the pending transaction that the command has to examine before it is signed.
    c.sharedWithoutSign = [](FRAME_ARGS, const char* hash) {
        return record("shared_without_sign", {FRAME_TEXTS, t(hash)});
    };
    return c;
}

#undef FRAME_ARGS
#undef FRAME_TEXTS

// Runs the commands against the fake node, with the composition table swapped for the recording
// one for the whole suite. Tests call prepare() for the error text and then read g_rec to see what
// was handed over.
class StakingCommandsTest : public ZyrFakeNodeSuite {
protected:
    static void SetUpTestSuite()
    {
        ZyrFakeNodeSuite::SetUpTestSuite();
        s_calls = recordingCalls();
        // The table is passed by address and s_calls is static, so it outlives the individual
        // tests. It has to be filled before this call.
        ZyrStakingComposeCalls::setForTesting(&s_calls);
    }
    static void TearDownTestSuite()
    {
        // Takes the recording table out again before the node suite goes down, so tests of other
        // suites in the same program do not run against it.
        ZyrStakingComposeCalls::setForTesting(nullptr);
        ZyrFakeNodeSuite::TearDownTestSuite();
    }
    // Gives each test a fresh recording and a cleared fake node. The port comes from the running
    // node, so the address texts are built here and not fixed as constants.
    void SetUp() override
    {
        g_rec = Recording();
        s_node->clear();
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        port = std::to_string(s_node->rpcPort());
        me = addr_str(make_addr(1));
    }
    // Builds a command with the node address and the signing flag set as its operation context.
    // The flag defaults to false, which suits tests that stop at the prepared transaction; the
    // pipeline test for the co-signature passes true.
    template <class Command>
    std::unique_ptr<Command> make(const char* name, const std::string& nodeUrl, bool needsSign = false) const
    {
        auto c = std::make_unique<Command>(name);
        CommandExecution::OperationContext context;
        context.nodeUrl = nodeUrl;
        context.needsSign = needsSign;
        c->setOperationContext(context);
        return c;
    }
    // preparationJson's error ("" on success) for params of JSON text.
    template <class Command>
    std::string prepare(const char* name, const std::string& params, const std::string& nodeUrl = "")
    {
        // An empty nodeUrl means the fake node's address, so this helper cannot be used to try a
        // command with an empty address.
        auto c = make<Command>(name, nodeUrl.empty() ? url : nodeUrl);
        std::string error;
        const std::string tx = c->preparationJson(obj(params), error);
        // Checks on every call that exactly one of the two results is filled: a transaction text
        // without an error, or an error without a transaction. A command that returned both, or
        // neither, fails here even if the error text matches.
        EXPECT_EQ(tx.empty(), !error.empty()) << params;
        return error;
    }
    // The frame's six arguments for Dunmoor at the fake node's address.
    std::vector<std::string> frame() const
    {
        // The last entry is the marker because the frame is expected to carry no certificate name.
        // Commands that use a certificate pass it among their own arguments instead.
        return {std::to_string(0x0404202200000000ull), "Dunmoor", "ZORB", "127.0.0.1", port, kAbsent};
    }
    // Puts the frame in front of a command's own arguments. For example with({"0x77"}) gives seven
    // entries, with "0x77" at index 6.
    std::vector<std::string> with(std::vector<std::string> own) const
    {
        std::vector<std::string> all = frame();
        all.insert(all.end(), own.begin(), own.end());
        return all;
    }
    static inline ZyrStakingComposeCalls s_calls;
    std::string url, port, me;
};

// One refusal: the parameters as JSON text and the exact message expected for them.
struct CheckRow {
    const char* params;
    const char* error;
};

TEST_F(StakingCommandsTest, StakeLock)
{
    // Each row adds the parameter that the row before was missing, so the table fixes the order of
    // the checks as well as their texts. The last row is complete, and the unknown network is
    // reported although "W" stands where an address belongs.
    const CheckRow rows[] = {
        {R"({"network":"Dunmoor"})", "ZyrTxStakeLock requires parameter -wallet address"},
        {R"({"network":"Dunmoor","wallet_address":"W"})", "ZyrTxStakeLock requires parameter -ticker"},
        {R"({"network":"Dunmoor","wallet_address":"W","token":"ZORB"})", "ZyrTxStakeLock requires parameter -value"},
        {R"({"network":"Dunmoor","wallet_address":"W","token":"ZORB","amount":"1"})",
         "ZyrTxStakeLock requires parameter -fee"},
        {R"({"network":"Dunmoor","wallet_address":"W","token":"ZORB","amount":"1","fee":"0.1"})",
         "ZyrTxStakeLock requires parameter -timeStaking"},
        {R"({"network":"Nowhere","wallet_address":"W","token":"ZORB","amount":"1","fee":"0.1","timeStaking":"301231"})",
         "Unknown network: Nowhere"},
    };
    for (const CheckRow& r : rows)
        EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", r.params), r.error) << r.params;
    // Left without its closing brace, so that a case can append a field, or just "}", to
    // parameters that are otherwise complete.
    const std::string base = R"({"network":"Dunmoor","wallet_address":")" + me +
                             R"(","token":"ZORB","amount":"10.0","fee":"0.1","timeStaking":"301231")";
    EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", base + "}", "local"),
              "Node is not configured for TCP data exchange.");
    // Covers all the refusals above: neither a missing parameter, an unknown network nor an
    // unusable node address led to a composition call.
    EXPECT_EQ(g_rec.calls, 0);

    // Dunmoor's second chain id is 2; an empty reinvest is absent, the number 50 is "50".
    EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", base + R"(,"reinvest":""})"), "");
    EXPECT_EQ(g_rec.function, "stake_lock_hold");
    // The reserved text is expected to be absent, and the lock date "301231" arrives exactly as
    // the caller wrote it.
    EXPECT_EQ(g_rec.args, with({"2", "ZORB", me, "10.0", "301231", kAbsent, "0.1", kAbsent}));
    EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", base + R"(,"reinvest":50})"), "");
    EXPECT_EQ(g_rec.args.back(), "50");

    // The composition's refusal reaches the caller instead of a transaction without items.
    g_rec.reply = R"({"errors":[{"code":-8,"message":"Time staking is in the past\n"}]})";
    // The message's own line break is kept in the error text, so a caller that shows it gets the
    // trailing newline too.
    EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", base + "}"),
              "Error code: -8 message: Time staking is in the past\n");
    // The error reply set above is still in place, but null wins. The command then has no message
    // to quote and falls back to its own text.
    g_rec.nullReply = true;
    EXPECT_EQ(prepare<ZyrTxStakeLock>("ZyrTxStakeLock", base + "}"), "Failed to create stake lock transaction");
}

TEST_F(StakingCommandsTest, StakeTake)
{
    // The hash is missing here and the wallet in the next case, which has no fee either. The
    // wallet is thus reported before the fee.
    EXPECT_EQ(prepare<ZyrTxStakeTake>("ZyrTxStakeTake", R"({"network":"Dunmoor","wallet_address":"W","fee":"1"})"),
              "ZyrTxStakeTake requires parameter -hash");
    EXPECT_EQ(prepare<ZyrTxStakeTake>("ZyrTxStakeTake", R"({"network":"Dunmoor","tx_hash":"0x1"})"),
              "ZyrTxStakeTake requires parameter -wallet address");
    EXPECT_EQ(prepare<ZyrTxStakeTake>("ZyrTxStakeTake", R"({"network":"Dunmoor","wallet_address":"W","fee":"1"})", ""),
              "ZyrTxStakeTake requires parameter -hash");
    const std::string params = R"({"network":"Dunmoor","wallet_address":")" + me + R"(","tx_hash":"0xAB","fee":1000})";
    EXPECT_EQ(prepare<ZyrTxStakeTake>("ZyrTxStakeTake", params), "");
    // The fee was given as the JSON number 1000 and arrives as the text "1000", with no decimal
    // point or unit added.
    EXPECT_EQ(g_rec.args, with({me, "0xAB", "1000"}));
    g_rec.reply = R"({"errors":[{"code":-13,"message":"Not enough time has passed for unlocking\n"}]})";
    EXPECT_EQ(prepare<ZyrTxStakeTake>("ZyrTxStakeTake", params),
              "Error code: -13 message: Not enough time has passed for unlocking\n");
}

TEST_F(StakingCommandsTest, DelegationAndInvalidation)
{
    const CheckRow rows[] = {
        {R"({"network":"Dunmoor","wallet_address":"W"})", "ZyrTxStakeDelegate requires parameter -cert"},
        // With a folder the name is "folder/" and passes; the composition finds no such file.
        {R"({"network":"Dunmoor","wallet_address":"W","pathCert":"/certs"})",
         "ZyrTxStakeDelegate requires parameter -value"},
        {R"({"network":"Dunmoor","wallet_address":"W","certName":"v","amount":"1","fee":"1"})",
         "ZyrTxStakeDelegate requires parameter -nodeAddr"},
    };
    for (const CheckRow& r : rows)
        EXPECT_EQ(prepare<ZyrTxStakeDelegate>("ZyrTxStakeDelegate", r.params), r.error) << r.params;

    // Both spellings of a node address are handed over unchanged: the command does not convert one
    // into the other.
    for (const char* node : {"1A2B::0000::0000::0001", "0x1A2B000000000001"}) {
        EXPECT_EQ(prepare<ZyrTxStakeDelegate>("ZyrTxStakeDelegate",
                                              R"({"network":"Dunmoor","wallet_address":")" + me +
                                                  R"(","certName":"validator","pathCert":"/home/u/certs",)"
                                                  R"("amount":"10.0","fee":"0.1","nodeAddr":")" +
                                                  node + "\"}"),
                  "");
        // The folder and the certificate name are joined with a slash, "/home/u/certs" and
        // "validator" giving one path. The key, order and sovereign texts are absent, as nothing
        // in the parameters supplies them.
        EXPECT_EQ(g_rec.args, with({me, "/home/u/certs/validator", kAbsent, "10.0", node, kAbsent, kAbsent, "0.1"}));
    }
    EXPECT_EQ(
        prepare<ZyrTxStakeDelegate>("ZyrTxStakeDelegate",
                                    R"({"network":"Dunmoor","wallet_address":")" + me +
                                        R"(","certName":"validator","amount":"10.0","fee":"0.1","nodeAddr":"0x1"})"),
        "");
    // Index 7 is the second argument after the six of the frame, the certificate. Without a folder
    // the bare name is passed, with no leading slash.
    EXPECT_EQ(g_rec.args[7], "validator");

    EXPECT_EQ(prepare<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", R"({"network":"Dunmoor","fee":"1"})"),
              "ZyrTxStakeInvalidate requires parameter -wallet address");
    EXPECT_EQ(prepare<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate",
                                            R"({"network":"Dunmoor","wallet_address":"W","fee":"1"})"),
              "ZyrTxStakeInvalidate requires parameter -txHash");
    const std::string invalidate =
        R"({"network":"Dunmoor","wallet_address":")" + me + R"(","tx_hash":"0xEE","fee":"0.1"})";
    // A port of 0 (or one past 65535) never reaches the composition, which could not refuse it.
    g_rec.calls = 0;
    for (const char* bad : {"127.0.0.1:0", "127.0.0.1:65536"})
        EXPECT_EQ(prepare<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", invalidate, bad),
                  std::string("The node port '") + (bad + 10) + "' is not a port number from 1 to 65535");
    EXPECT_EQ(g_rec.calls, 0);
    EXPECT_EQ(prepare<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", invalidate), "");
    // The composition takes the hash before the payer, whereas the command checks the wallet
    // first. No certificate was given, so that place is absent.
    EXPECT_EQ(g_rec.args, with({"0xEE", me, kAbsent, "0.1"}));
    g_rec.reply =
        R"({"errors":[{"code":-9,"message":"Transaction 0xEE has active delegated key 0xEF, need to revoke it first"}]})";
    EXPECT_EQ(prepare<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", invalidate),
              "Error code: -9 message: Transaction 0xEE has active delegated key 0xEF, need to revoke it first");
}

TEST_F(StakingCommandsTest, StakerOrder)
{
    EXPECT_EQ(prepare<ZyrTxOrderStaker>("ZyrTxOrderStaker", R"({"network":"Dunmoor","wallet_address":"W"})"),
              "ZyrTxOrderStaker requires parameter -tax");
    EXPECT_EQ(prepare<ZyrTxOrderStaker>("ZyrTxOrderStaker", R"({"network":"Dunmoor","wallet_address":"W","tax":"5"})"),
              "ZyrTxOrderStaker requires parameter -value");
    // An address that does not parse is refused here: the composition must never get none.
    EXPECT_EQ(prepare<ZyrTxOrderStaker>("ZyrTxOrderStaker",
                                        R"({"network":"Dunmoor","wallet_address":"garbage","tax":"5","amount":"1",)"
                                        R"("fee":"1"})"),
              "The wallet address 'garbage' is not a valid address");
    // The tax, value and address refusals above all came before the composition.
    EXPECT_EQ(g_rec.calls, 0);
    // The composition judges the range ("100" passes, "100.5" is refused there); a number is
    // its decimal text.
    const struct {
        // Pasted into the parameters as it stands, so the quotes decide the JSON type: "100" is a
        // text, while the bare 5 is a number.
        const char* json;
        const char* text;
    } taxes[] = {{R"("100")", "100"}, {R"("100.5")", "100.5"}, {"5", "5"}};
    for (const auto& tax : taxes) {
        EXPECT_EQ(prepare<ZyrTxOrderStaker>("ZyrTxOrderStaker", R"({"network":"Dunmoor","wallet_address":")" + me +
                                                                    R"(","amount":"10.0","fee":"0.1","tax":)" +
                                                                    tax.json + "}"),
                  "");
        // The wallet is passed as a parsed address in the last place; the separate address text
        // before it stays absent.
        EXPECT_EQ(g_rec.args, with({"10.0", "0.1", tax.text, kAbsent, me}));
    }
}

TEST_F(StakingCommandsTest, PollCreation)
{
    // The fee and the question are both empty. An empty text counts as missing, and the fee is the
    // one reported, so it is checked first.
    EXPECT_EQ(
        prepare<ZyrTxVoting>("ZyrTxVoting", R"({"network":"Dunmoor","wallet_address":"W","fee":"","question":""})"),
        "ZyrTxVoting requires parameter -fee");
    EXPECT_EQ(
        prepare<ZyrTxVoting>("ZyrTxVoting", R"({"network":"Dunmoor","wallet_address":"W","fee":"1","question":"Q"})"),
        "ZyrTxVoting requires parameter -voteOptions");
    const std::string base = R"({"network":"Dunmoor","wallet_address":")" + me +
                             R"(","fee":"0.05","question":"Which?","voteOptions":"yes,no")";
    EXPECT_EQ(prepare<ZyrTxVoting>("ZyrTxVoting", base + "}"), "");
    // What the caller left out arrives as absent texts and as "false" for both rules.
    EXPECT_EQ(g_rec.args, with({"Which?", "yes,no", kAbsent, kAbsent, "0.05", "false", "false", me, kAbsent}));
    EXPECT_EQ(prepare<ZyrTxVoting>("ZyrTxVoting", base + R"(,"expire":"19 August 2030 22:00:00 +00",)"
                                                         R"("maxVotesCount":10,"token_native":"ZORB"})"),
              "");
    // Index 8 is the expiry, 9 the maximum number of votes and 14 the token. The number 10 arrives
    // as the text "10".
    EXPECT_EQ(g_rec.args[8], "19 August 2030 22:00:00 +00");
    EXPECT_EQ(g_rec.args[9], "10");
    EXPECT_EQ(g_rec.args[14], "ZORB");

    // The rules are read by value: a caller's false never makes a poll that requires
    // delegated keys or allows changed votes.
    const struct {
        const char* value;
        // What the recording shows for the value. Numbers other than 0 set the rule, even 2.5; of
        // the texts, "true" and "1" set it while "yes" does not; null, the empty text and an
        // object leave it unset.
        const char* set;
    } rules[] = {{"true", "true"},   {"false", "false"},      {"1", "true"},         {"0", "false"},
                 {"2.5", "true"},    {"null", "false"},       {R"("")", "false"},    {R"("true")", "true"},
                 {R"("1")", "true"}, {R"("false")", "false"}, {R"("yes")", "false"}, {"{}", "false"}};
    // Sets one rule at a time and checks that the other stays "false". If the two flags were
    // swapped on their way to the composition, a value such as true would show up at the wrong
    // index.
    for (const auto& r : rules) {
        EXPECT_EQ(prepare<ZyrTxVoting>("ZyrTxVoting", base + R"(,"delegatedKeyRequired":)" + r.value + "}"), "");
        EXPECT_EQ(g_rec.args[11], r.set) << r.value;
        EXPECT_EQ(g_rec.args[12], "false") << r.value;
        EXPECT_EQ(prepare<ZyrTxVoting>("ZyrTxVoting", base + R"(,"voteChangingAllowed":)" + r.value + "}"), "");
        EXPECT_EQ(g_rec.args[12], r.set) << r.value;
        EXPECT_EQ(g_rec.args[11], "false") << r.value;
    }
}

TEST_F(StakingCommandsTest, Vote)
{
    EXPECT_EQ(prepare<ZyrTxVote>("ZyrTxVote", R"({"network":"Dunmoor","wallet_address":"W","fee":"1","optionIdx":0})"),
              "ZyrTxVote requires parameter -hash");
    EXPECT_EQ(
        prepare<ZyrTxVote>("ZyrTxVote", R"({"network":"Dunmoor","wallet_address":"W","tx_hash":"0x1","fee":"1"})"),
        "ZyrTxVote requires parameter -optionIndex");
    // The option index 0 is a real choice. It must not be taken for a missing parameter, and it
    // reaches the composition as "0".
    const std::string base = R"({"network":"Dunmoor","wallet_address":")" + me + R"(","tx_hash":"0x90","optionIdx":0)";
    EXPECT_EQ(prepare<ZyrTxVote>("ZyrTxVote", base + R"(,"fee":"0.05","certName":""})"), "");
    // The empty certificate name is handed over as null, not as an empty text.
    EXPECT_EQ(g_rec.args, with({"0x90", kAbsent, "0.05", me, "0"}));
    EXPECT_EQ(prepare<ZyrTxVote>("ZyrTxVote", base + R"(,"fee":"50000000000000000","certName":"delegate"})"), "");
    // Both fee spellings, "0.05" and the long whole number, pass through as written; the command
    // does no conversion between them.
    EXPECT_EQ(g_rec.args, with({"0x90", "delegate", "50000000000000000", me, "0"}));
}

TEST_F(StakingCommandsTest, SharedHoldRefillAndTake)
{
    // The second row has an empty owner list, which is treated like a missing one. The third lacks
    // the token, the fee and the owners, and the token is what gets reported.
    const CheckRow holdRows[] = {
        {R"({"network":"Dunmoor","wallet_address":"W","token":"ZORB","fee":"1","signs_minimum":"2",)"
         R"("verificator_addrs":"a"})",
         "ZyrTxSharedHold requires parameter -value"},
        {R"({"network":"Dunmoor","wallet_address":"W","token":"ZORB","amount":"1","fee":"1","signs_minimum":"2",)"
         R"("verificator_addrs":""})",
         "ZyrTxSharedHold requires parameter -addrs"},
        {R"({"network":"Dunmoor","wallet_address":"W","amount":"1"})", "ZyrTxSharedHold requires parameter -token"},
    };
    for (const CheckRow& r : holdRows)
        EXPECT_EQ(prepare<ZyrTxSharedHold>("ZyrTxSharedHold", r.params), r.error) << r.params;
    const std::string hold =
        R"({"network":"Dunmoor","wallet_address":")" + me +
        R"(","token":"ZORB","amount":"1.5","fee":"0.1","signs_minimum":2,"verificator_addrs":"A,B")";
    EXPECT_EQ(prepare<ZyrTxSharedHold>("ZyrTxSharedHold", hold + R"(,"tag":""})"), "");
    // The minimum of signatures was the number 2 and arrives as "2". The owner list stays one
    // text, "A,B", and the empty tag becomes absent.
    EXPECT_EQ(g_rec.args, with({me, "ZORB", "1.5", "0.1", "2", "A,B", kAbsent}));
    EXPECT_EQ(prepare<ZyrTxSharedHold>("ZyrTxSharedHold", hold + R"(,"tag":"team funds"})"), "");
    EXPECT_EQ(g_rec.args.back(), "team funds");

    EXPECT_EQ(prepare<ZyrTxSharedRefill>("ZyrTxSharedRefill",
                                         R"({"network":"Dunmoor","wallet_address":"W","amount":"1","fee":"1"})"),
              "ZyrTxSharedRefill requires parameter -tx");
    EXPECT_EQ(prepare<ZyrTxSharedRefill>("ZyrTxSharedRefill", R"({"network":"Dunmoor","wallet_address":")" + me +
                                                                  R"(","amount":"2.0","fee":"0.1","tx_hash":"0xA1"})"),
              "");
    EXPECT_EQ(g_rec.args, with({me, "2.0", "0.1", "0xA1"}));

    EXPECT_EQ(
        prepare<ZyrTxSharedTake>("ZyrTxSharedTake", R"({"network":"Dunmoor","wallet_address":"W","tx_hash":"h"})"),
        "ZyrTxSharedTake requires parameter -to_addr");
    EXPECT_EQ(prepare<ZyrTxSharedTake>("ZyrTxSharedTake", R"({"network":"Dunmoor","wallet_address":")" + me +
                                                              R"(","tx_hash":"0xA1","addr":"R1,R2","amount":"1.0,2.0",)"
                                                              R"("fee":"0.1"})"),
              "");
    // Amounts and receivers are passed as two comma-separated texts in the order given. The
    // command does not split or pair them, so "1.0,2.0" and "R1,R2" arrive whole.
    EXPECT_EQ(g_rec.args, with({me, "0xA1", "1.0,2.0", "0.1", "R1,R2"}));
}

// A take as the mempool would hold it: one conditional input spending `spent`.
std::string takeSpending(const zyr_hash_fast_t& spent)
{
    zyr_chain_datum_tx_t* tx = zyr_chain_datum_tx_create();
    EXPECT_EQ(zyr_chain_datum_tx_add_in_cond_item(&tx, &spent, 1, 0xFFFFFFFFu), 1);
    const zyr_chain_addr_t to = make_addr(2);
    EXPECT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &to, coins("1.0"), "ZORB", 0), 1);
    json_object* o = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, o);
    std::string text = json_object_to_json_string(o);
    json_object_put(o);
    zyr_chain_datum_tx_delete(tx);
    return text;
}

std::string hexText(const zyr_hash_fast_t& h)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    // 66 characters are "0x" and 64 hex digits. The same spelling is used in the fixtures and the
    // expected messages, so the texts can be compared directly.
    EXPECT_EQ(zyr_chain_hash_fast_to_hex_str(&h, text), 66);
    return text;
}

// Follows one signature request: fetch the pending take, find the output it spends, ask the node
// for the owners of that output, and go on only if the signer is among them. Each later case
// breaks one of these steps and expects its own message.
TEST_F(StakingCommandsTest, CoSignatureSignsOnlyAnOwnersReadableTake)
{
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", R"({"network":"Dunmoor"})"),
              "ZyrTxSharedSign requires parameter -tx_in_hash");
    zyr_hash_fast_t spent;
    memset(&spent, 0xB2, sizeof(spent));
    // The first address is the same as the fixture's "me", the one named as the signing wallet in
    // the parameters; the other plays a different owner.
    const zyr_chain_addr_t mine = make_addr(1), other = make_addr(5);
    g_rec.reply = takeSpending(spent);
    const std::string params = R"({"network":"Dunmoor","tx_hash":"0x77","wallet_address":")" + me + "\"}";
    // Sets the node's answer about the shared funds, with the given owner record under the spent
    // hash. Calling it again replaces the answer for the next case.
    auto info = [&](const std::string& verify) {
        s_node->setRawFixture("wallet shared info",
                              QString::fromStdString(R"({"result":[{"tx_hash":")" + hexText(spent) +
                                                     R"(","take_verify":)" + verify + "}]}"));
    };

    // Only "network" and "tx_hash" reach the composition; the owners come from the ledger's
    // record of the output the take spends.
    info(R"({"signs_minimum":2,"owner_hashes":[")" + hexText(other.hash) + R"(",")" + hexText(mine.hash) + R"("]})");
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params), "");
    EXPECT_EQ(g_rec.function, "shared_without_sign");
    EXPECT_EQ(g_rec.args, with({"0x77"}));
    // The latest request to the node has to name the spent output. The owners are looked up by
    // that hash, not by the hash of the pending transaction, 0x77.
    const QJsonArray words = s_node->records().last().toObject().value("words").toArray();
    EXPECT_EQ(words.first().toString(), "wallet");
    EXPECT_TRUE(words.contains(QString::fromStdString(hexText(spent))));
    // An owner named by address counts as well.
    info(R"({"signs_minimum":1,"owner_hashes":[],"owner_addrs":[")" + addr_str(mine) + R"("]})");
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params), "");

    const std::string notOwner =
        "The signing wallet is not an owner of the shared funds " + hexText(spent) + "; nothing was signed";
    const std::string unread =
        "The owners of the shared funds " + hexText(spent) + " could not be read from the node; nothing was signed";
    // An owner list that is present but does not hold the signer gives the "not an owner" message,
    // even with a null entry in it. A record with no list at all gives "could not be read", since
    // nothing can be concluded about the signer.
    const struct {
        std::string verify;
        std::string error;
    } rows[] = {
        {R"({"signs_minimum":1,"owner_hashes":[")" + hexText(other.hash) + R"("]})", notOwner},
        {R"({"signs_minimum":1,"owner_hashes":[],"owner_addrs":[")" + addr_str(other) + R"(",null]})", notOwner},
        {R"({"signs_minimum":1})", unread},
    };
    for (const auto& r : rows) {
        info(r.verify);
        EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params), r.error) << r.verify;
    }
    // The node answers with an error instead of a record. This counts as unread owners, not as a
    // signer who is not an owner.
    s_node->setRawFixture("wallet shared info", R"({"result":[{"errors":[{"code":7,"message":"Can't find"}]}]})");
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params), unread);

    // The take is node input: what does not read as a transaction is never signed.
    info(R"({"signs_minimum":1,"owner_hashes":[")" + hexText(mine.hash) + R"("]})");
    for (const char* reply : {R"({"items":[{"type":"in_cond","prev_hash":"nothex"}]})", R"({"items":3})"}) {
        g_rec.reply = reply;
        EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params),
                  "The pending transaction 0x77 from the node could not be read; nothing was signed")
            << reply;
    }
    // A transaction that reads well but has no input spending shared funds gets a message of its
    // own, distinct from the unreadable case.
    g_rec.reply = simpleTx();
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", params),
              "The pending transaction 0x77 spends no shared funds; nothing was signed");

    // Without a known signer nothing is asked or signed; through the pipeline nothing is sent.
    g_rec.reply = takeSpending(spent);
    EXPECT_EQ(prepare<ZyrTxSharedSign>("ZyrTxSharedSign", R"({"network":"Dunmoor","tx_hash":"0x77"})"),
              "The signing wallet's address is not known; nothing was signed");
    // Drops the requests recorded by the cases above; otherwise the final count of 0 could not
    // hold.
    s_node->clear();
    // Built with signing switched on and run through executeCommand, so the whole pipeline is
    // exercised and not just the preparation step.
    auto c = make<ZyrTxSharedSign>("ZyrTxSharedSign", url, true);
    const ZyrJsonObject answer = c->executeCommand(obj(R"({"network":"Dunmoor","tx_hash":"0x77","wallet":"../x",)"
                                                       R"("fee":"1","fee_net_addr":"f"})"))
                                     .toObject();
    // The wallet field holds "../x", which is not accepted as a wallet name. The refusal carries
    // the prefix for refusals by the wallet, which sets it apart from an error reported by the
    // node.
    EXPECT_EQ(answer.value("error").toObject().value("message").toString(),
              std::string(ZyrAbstractTransactionCommand::kRefusedByWallet) + "The signing wallet is not named; nothing was signed");
    EXPECT_EQ(s_node->records().size(), 0);
}

}  // namespace

namespace {

// Uses no fixture, so neither the fake node nor the recording table is needed: the commands are
// created here but not run.
TEST(StakingRegistration, CatalogueRowsAreAvailable)
{
    // Has to come before createWorker below, which looks the commands up by name in the same
    // factory.
    registerStakingTransactionCommands(ZyrWorkerFactory::instance());
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    for (const char* name :
         {"ZyrTxStakeLock", "ZyrTxStakeTake", "ZyrTxStakeDelegate", "ZyrTxStakeInvalidate", "ZyrTxOrderStaker",
          "ZyrTxVoting", "ZyrTxVote", "ZyrTxSharedHold", "ZyrTxSharedRefill", "ZyrTxSharedTake", "ZyrTxSharedSign"}) {
        EXPECT_NE(std::find(catalogue.begin(), catalogue.end(), name), catalogue.end()) << name;
        std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
        // The cast also yields null when the factory returned no command, so both faults stop the
        // test here, before the pointer is used for the name check.
        ASSERT_NE(dynamic_cast<ZyrAbstractTransactionCommand*>(command.get()), nullptr) << name;
        // Catches a name registered for the wrong class or built with another command's name.
        EXPECT_EQ(command->commandName(), name);
    }
}

}  // namespace
