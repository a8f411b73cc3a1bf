// The node address split and the network tables of the transaction commands.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// getUrl returns two strings, host and port, when the split succeeds and a single message when it
// fails, so callers can tell the cases apart by size. The port defaults to 80, or to 443 for
// https. "Local" is an ordinary host name, since only the lower-case word is special, and a space
// before the port is kept as it is.
TEST(TransactionNodeTables, GetUrl)
{
    const char* bad = "An unspecified url format";
    struct Row {
        const char* url;
        Strings expected;
    } rows[] = {
        {"10.0.0.1:8079", {"10.0.0.1", "8079"}},
        {"host", {"host", "80"}},
        {"Local", {"Local", "80"}},
        {"[10.0.0.1]:8079", {"10.0.0.1", "8079"}},
        {"h: 8079", {"h", " 8079"}},
        {"", {"The node url is not specified."}},
        {"[::1]:80", {bad}},
        {"http://h:1", {"h", "1"}},  // the node link's plain-HTTP address
        {"HTTP://127.0.0.1:8079/", {"127.0.0.1", "8079"}},
        {"http://", {bad}},
        {"http://h:1/path", {bad}},
        {"https://node.example", {"https://node.example", "443"}},  // TLS: the name kept, its port
        {"HTTPS://node.example:8443/", {"https://node.example", "8443"}},
        {"https://", {bad}},
        {"https://h:1/path", {bad}},
        {"h:", {bad}},
        {":80", {bad}},
        {"h:80x", {bad}},
        {"h:99999999999", {bad}},
        {"[]", {bad}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZyrAbstractTransactionCommand::getUrl(r.url), r.expected) << r.url;
}

TEST(TransactionNodeTables, LocalNodeWithoutListenAddress)
{
    // The test home has no installed node, so its configuration has no command-server address.
    EXPECT_EQ(ZyrAbstractTransactionCommand::getUrl("local"), Strings{"Node is not configured for TCP data exchange."});
}

// The result is a usable address or the name unchanged, so a failed lookup is not reported as an
// error.
TEST(TransactionNodeTables, ResolveKeepsNumbersAndUnknownNames)
{
    EXPECT_EQ(ZyrAbstractTransactionCommand::resolveIpFromName("10.1.2.3"), "10.1.2.3");
    const std::string loop = ZyrAbstractTransactionCommand::resolveIpFromName("localhost");
    // Which address family comes first depends on the system.
    EXPECT_TRUE(loop == "127.0.0.1" || loop == "::1") << loop;
    // The .invalid domain is reserved and never resolves.
    EXPECT_EQ(ZyrAbstractTransactionCommand::resolveIpFromName("no-such-host.invalid"), "no-such-host.invalid");
}

TEST(TransactionNodeTables, Networks)
{
    const auto& nets = ZyrAbstractTransactionCommand::s_netMap;
    const auto& chains = ZyrAbstractTransactionCommand::s_chainsIdMap;
    ASSERT_EQ(nets.size(), 6u);
    ASSERT_EQ(chains.size(), 6u);
    EXPECT_EQ(nets.at("Dunmoor").netId, 0x0404202200000000ull);
    EXPECT_STREQ(nets.at("Dunmoor").nativeTicker, "ZORB");
    EXPECT_EQ(nets.at("Pravon").netId, 0x1807202300000000ull);
    EXPECT_STREQ(nets.at("Halvern").nativeTicker, "tZORB");
    EXPECT_EQ(chains.at("Dunmoor").firstChainId, 0u);
    // The two chain ids need not be consecutive: here they are 0 and 2.
    EXPECT_EQ(chains.at("Dunmoor").secondChainId, 2u);
    EXPECT_EQ(chains.at("Quenric").secondChainId, 1u);
    // Keys are case-sensitive. count is used because at would throw on a missing key.
    EXPECT_EQ(nets.count("dunmoor"), 0u);
    // Both maps have six entries, so finding every network among the chains proves that the key
    // sets are equal.
    for (const auto& [name, info] : nets)
        EXPECT_EQ(chains.count(name), 1u) << name;
}

}  // namespace
