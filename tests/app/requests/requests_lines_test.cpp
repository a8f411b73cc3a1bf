// Every request class against the fake node: the line it sends, word for word, or the
// failure text it answers with nothing sent.
#include "app/requests/zyr_requests.h"
#include "tests/fakenode/fakenode_client.h"

#include <memory>
#include <sstream>
#include <vector>

namespace {

using Maker = std::unique_ptr<ZyrRequestBase> (*)(const ZyrNodeTarget&);
// Every instantiation has the same signature, so make<T> fits the plain function pointer Maker and
// a table row can name its class without building it. The request is created only when run()
// reaches the row. T must derive from ZyrRequestBase and take a ZyrNodeTarget.
template <class T>
std::unique_ptr<ZyrRequestBase> make(const ZyrNodeTarget& context)
{
    return std::make_unique<T>(context);
}

// Rows are filled by position, so a new field belongs at the end. A row ending in "true, true"
// sets `fails` and then `noUrl`; a single "true" is a refusal that happens although the url is
// there.
struct Case {
    Maker maker;
    ZyrRequestParams params;  // "nodeUrl" is added unless `noUrl`
    std::string expected;     // the line sent, or the failure text when `fails`
    bool fails = false;
    bool noUrl = false;
};

// Cuts at whitespace and drops empty pieces, so "a  b" gives two words. An expected line can
// therefore not express an empty word or a value with a space in it: the node reports such a value
// as one word, while this side would hold none or several.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The fixture key of a line: its words up to the first option.
QString keyOf(const std::string& line)
{
    QStringList key;
    for (const std::string& w : split(line)) {
        // split() never yields an empty word, so w[0] exists. "wallet shared list -net n" gives
        // the key "wallet shared list", but "net -net Dunmoor get fee" gives only "net", because
        // the words after the first option are not looked at. A line without options, such as
        // "exit", is its own key.
        if (w[0] == '-')
            break;
        key << QString::fromStdString(w);
    }
    return key.join(QLatin1Char(' '));
}

class RequestLines : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    // The words of the one command the node received since the last clear.
    std::vector<std::string> received()
    {
        const QJsonArray recs = s_node->records();
        std::vector<std::string> words;
        // Both no command and a second one are errors. ADD_FAILURE does not stop the test, so the
        // empty list goes back to run(), where the comparison with the expected words fails too
        // and prints which row it was.
        if (recs.size() != 1) {
            ADD_FAILURE() << "expected one command, got " << recs.size();
            return words;
        }
        for (const QJsonValue& w : recs.at(0).toObject().value(QStringLiteral("words")).toArray())
            words.push_back(w.toString().toStdString());
        return words;
    }

    void run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // The records must start empty for each row, since received() accepts exactly one
            // command and a refusal is checked by a count of zero. A command left over from the
            // row before would break both.
            s_node->clear();
            // The rows are const, so the url goes into a copy.
            ZyrRequestParams params = c.params;
            if (!c.noUrl)
                params["nodeUrl"] = s_node->url();
            // The request gets a default target, and the url is passed only through the
            // parameters. That is what lets a `noUrl` row expect the missing url to be reported.
            auto request = c.maker(ZyrNodeTarget());
            // All checks are non-fatal EXPECTs inside a loop, and their line numbers are the same
            // for every row. This label of class name and expected text is what identifies the row
            // that failed.
            const std::string where = std::string(request->className()) + ": " + c.expected;
            // The answer has to be in place before the request is sent. It is derived from the
            // expected line, so a request that sends another command name does not get this
            // fixture. Refusals need none, as nothing should reach the node.
            if (!c.fails)
                s_node->setFixture(keyOf(c.expected), QJsonObject{{"result", "ok"}});
            const Zyr::ZyrJsonResult result = request->requestToNode(params);
            if (c.fails) {
                // A refusal comes back in the same form as a reply: "No argument" becomes
                // {"errors":"No argument"}. The text is compared whole, so a final full stop
                // counts, and it is pasted in without escaping, so an expected text must not
                // contain a double quote.
                EXPECT_EQ(result.text, "{\"errors\":\"" + c.expected + "\"}") << where;
                // The refusal must also parse as JSON, because callers read the tree and not only
                // the text.
                EXPECT_NE(result.tree(), nullptr) << where;
                EXPECT_EQ(s_node->records().size(), 0) << where;
            } else {
                // Compares the full word lists in order, so a missing, extra or swapped option
                // fails the row.
                EXPECT_EQ(received(), split(c.expected)) << where;
                // The reply is compared as text and not as JSON, so the space after the colon
                // matters.
                EXPECT_EQ(result.text, R"({"result": "ok"})") << where;
            }
        }
    }
};

const ZyrRequestParams kNet{{"network", "Dunmoor"}};

// The paired refusals fix the order of the checks. For the fee request, no parameters and no url
// gives the network message, and adding the network gives the url message, so the network is
// checked first. For "go", the same kNet gives the url message without a url and the netActiveType
// message with one, so the url comes before the type.
TEST_F(RequestLines, Network)
{
    // The network list takes no network, so "x" must not show up in its line. The type for "go" is
    // passed on unchecked: "elsewhere" is sent just like "online". An empty network counts as a
    // missing one.
    run({
        {make<ZyrListNetworksRequest>, {{"network", "x"}}, "net list"},
        {make<ZyrListNetworksRequest>, {}, "The node url is not specified.", true, true},
        {make<ZyrFeeRequest>, kNet, "net -net Dunmoor get fee"},
        {make<ZyrFeeRequest>, {}, "The network name is not specified", true, true},
        {make<ZyrFeeRequest>, kNet, "The node url is not specified.", true, true},
        {make<ZyrNetworkIdRequest>, kNet, "net -net Dunmoor get id"},
        {make<ZyrNetworkIdRequest>, {{"network", ""}}, "The network is not specified.", true},
        {make<ZyrNetworkStatusRequest>, kNet, "net -net Dunmoor get status"},
        {make<ZyrNetGoRequest>, {{"network", "Dunmoor"}, {"network_active_type", "online"}}, "net -net Dunmoor go online"},
        {make<ZyrNetGoRequest>, {{"network", "Dunmoor"}, {"network_active_type", "elsewhere"}},
         "net -net Dunmoor go elsewhere"},
        {make<ZyrNetGoRequest>, kNet, "The netActiveType is not specified.", true},
        {make<ZyrNetGoRequest>, kNet, "The node url is not specified.", true, true},
    });
}

// The port is optional for "node add", while "node del" cannot go without an address. The two
// refusals of "node del" use the same parameters and differ only in the url, which shows that the
// url is checked before the address.
TEST_F(RequestLines, NodeControl)
{
    run({
        {make<ZyrNodeAddRequest>, kNet, "node add -net Dunmoor"},
        {make<ZyrNodeAddRequest>, {{"network", "Dunmoor"}, {"port", "8079"}}, "node add -net Dunmoor -port 8079"},
        {make<ZyrNodeDelRequest>, {{"network", "Dunmoor"}, {"addr", "1A2B::3C4D"}}, "node del -net Dunmoor -addr 1A2B::3C4D"},
        {make<ZyrNodeDelRequest>, kNet, "The address is not specified.", true},
        {make<ZyrNodeDelRequest>, kNet, "The node url is not specified.", true, true},
        {make<ZyrNodeDumpRequest>, kNet, "node dump -net Dunmoor"},
        {make<ZyrNodeListRequest>, kNet, "node list -net Dunmoor"},
        {make<ZyrExitRequest>, {}, "exit"},
        {make<ZyrVersionRequest>, {}, "version"},
        {make<ZyrRemoveChainsRequest>, kNet, "remove -chains -net Dunmoor"},
        // Without a network the chains of every network go.
        {make<ZyrRemoveChainsRequest>, {}, "remove -chains -all"},
        {make<ZyrRemoveGDBRequest>, {}, "remove -gdb"},
    });
}

// "-chain main" is in the expected line although no parameter asks for it, so the request adds it
// itself. "poll dump" has one shared message for its arguments: a missing network and an empty
// tx_hash both give "No argument", here without a full stop.
TEST_F(RequestLines, BlocksAndPolls)
{
    run({
        {make<ZyrBlockCountInfoRequest>, kNet, "block count -net Dunmoor"},
        {make<ZyrBlockCountInfoRequest>, {}, "The network is not specified.", true, true},
        {make<ZyrBlockListSignedInfoRequest>, {{"network", "Dunmoor"}, {"pkey_hash", "0xAB"}},
         "block list signed -net Dunmoor -chain main -pkey_hash 0xAB"},
        {make<ZyrBlockListSignedInfoRequest>, kNet, "The pkey hash is not specified.", true},
        {make<ZyrPollListRequest>, kNet, "poll list -net Dunmoor"},
        {make<ZyrPollDumpRequest>, {{"network", "Dunmoor"}, {"tx_hash", "0xT"}}, "poll dump -net Dunmoor -hash 0xT"},
        {make<ZyrPollDumpRequest>, {{"tx_hash", "0xT"}}, "No argument", true},
        {make<ZyrPollDumpRequest>, {{"network", "Dunmoor"}, {"tx_hash", ""}}, "No argument", true},
    });
}

// The activation rows depend on the exact command word. "activate" needs a password, "deactivate"
// drops one that is given, and "Activate" with a capital is sent as it stands without asking for
// one. Changing the comparison to ignore case would turn that last row into a refusal.
TEST_F(RequestLines, Wallets)
{
    // "wallet info" prefers the address and then leaves out wallet and network; only with an empty
    // address does it use the pair, and then both are required. In "wallet shared list" the flags
    // go by presence, not by value: local "false" and verbose "0" still put "-local" and
    // "-verbose" in the line.
    run({
        {make<ZyrAddWalletRequest>, {{"wallet", "w1"}, {"sign", "s1"}}, "wallet new -w w1 -sign s1"},
        {make<ZyrAddWalletRequest>, {{"wallet", "w1"}, {"sign", "s1"}, {"wallet_password", "pw"}, {"hash", "0xH"}},
         "wallet new -w w1 -sign s1 -restore 0xH -password pw"},
        {make<ZyrAddWalletRequest>, {}, "The wallet name is not specified.", true, true},
        {make<ZyrAddWalletRequest>, {{"wallet", "w1"}}, "The sign is not specified.", true},
        {make<ZyrConvertWalletRequest>, {{"wallet", "w1"}, {"wallet_password", "pw"}}, "wallet convert -w w1 -password pw"},
        {make<ZyrConvertWalletRequest>, {{"wallet", "w1"}}, "The password is not specified.", true},
        {make<ZyrListWalletsRequest>, {{"wallet", "w1"}}, "wallet list"},
        {make<ZyrWalletAcitiveDeactiveRequest>, {{"command", "activate"}, {"wallet", "w1"}, {"password", "pw"}, {"ttl", "60"}},
         "wallet activate -w w1 -password pw -ttl 60"},
        {make<ZyrWalletAcitiveDeactiveRequest>, {{"command", "deactivate"}, {"wallet", "w1"}, {"password", "pw"}},
         "wallet deactivate -w w1"},
        {make<ZyrWalletAcitiveDeactiveRequest>, {{"command", "Activate"}, {"wallet", "w1"}}, "wallet Activate -w w1"},
        // An activation without its password is refused rather than sent with "-password -ttl".
        {make<ZyrWalletAcitiveDeactiveRequest>, {{"command", "activate"}, {"wallet", "w1"}, {"ttl", "60"}},
         "The password is not specified.", true},
        {make<ZyrWalletAcitiveDeactiveRequest>, {}, "The nodeUrl name is not specified", true, true},
        {make<ZyrWalletAcitiveDeactiveRequest>, {{"wallet", "w1"}}, "The target name is not specified", true},
        {make<ZyrWalletInfoRequest>, {{"wallet_address", "a1"}, {"wallet", "w1"}, {"network", "net1"}},
         "wallet info -addr a1"},
        {make<ZyrWalletInfoRequest>, {{"wallet_address", ""}, {"wallet", "w1"}, {"network", "net1"}},
         "wallet info -w w1 -net net1"},
        {make<ZyrWalletInfoRequest>, {}, "The wallet name is not specified", true, true},
        {make<ZyrWalletInfoRequest>, {{"wallet", "w1"}}, "The network name is not specified", true},
        {make<ZyrWalletSharedInfoRequest>, {{"network", "net1"}, {"tx_hash", "t1"}, {"H", "hex"}},
         "wallet shared info -net net1 -tx t1 -H hex"},
        {make<ZyrWalletSharedInfoRequest>, {}, "The node url is not specified.", true, true},
        {make<ZyrWalletSharedInfoRequest>, {}, "ZyrWalletSharedInfoRequest requires parameter -net", true},
        {make<ZyrWalletSharedInfoRequest>, {{"network", "net1"}}, "ZyrWalletSharedInfoRequest requires parameter -tx", true},
        {make<ZyrWalletSharedListRequest>, {}, "wallet shared list"},
        {make<ZyrWalletSharedListRequest>, {{"verbose", "true"}, {"addr", "a1"}, {"network", "net1"}},
         "wallet shared list -net net1 -addr a1 -verbose"},
        {make<ZyrWalletSharedListRequest>,
         {{"network", "n"}, {"pkey_hash", "p"}, {"addr", "a"}, {"wallet", "w"}, {"certName", "c"}, {"local", "false"},
          {"H", "hex"}, {"verbose", "0"}},
         "wallet shared list -net n -pkey p -addr a -w w -cert c -local -H hex -verbose"},
    });
}

// Where both addresses are accepted, "addr" wins over "wallet_address", and an empty "addr" falls
// back to the other: addr "" with wallet_address "W" sends "-addr W". An absent "addr" does the
// same in "tx_history".
TEST_F(RequestLines, LedgerMempoolHistory)
{
    // "mempool check" answers "No argument." with a full stop, unlike "poll dump". The limit is
    // placed before the offset even where the row lists the offset first.
    run({
        {make<ZyrLedgerInfoRequest>, {{"network", "N"}, {"tx_hash", "T"}}, "ledger info -hash T -net N"},
        {make<ZyrLedgerInfoRequest>, {{"network", "N"}}, "The tx_hash is not specified.", true},
        {make<ZyrListTokensRequest>, kNet, "ledger list coins -net Dunmoor"},
        {make<ZyrMempoolCheckRequest>, {{"network", "N"}, {"tx_hash", "T"}}, "mempool check -net N -datum T"},
        {make<ZyrMempoolCheckRequest>, {{"tx_hash", "T"}}, "No argument.", true},
        {make<ZyrMempoolListRequest>, kNet, "mempool list -net Dunmoor"},
        {make<ZyrMempoolListRequest>, {{"network", "N"}, {"addr", "A"}, {"wallet_address", "W"}, {"chain", "main"}},
         "mempool list -net N -addr A -chain main"},
        {make<ZyrMempoolListRequest>, {{"network", "N"}, {"addr", ""}, {"wallet_address", "W"}}, "mempool list -net N -addr W"},
        {make<ZyrMempoolListRequest>, {}, "The node url is not specified.", true, true},
        {make<ZyrTxHistoryRequest>, {{"network", "N"}, {"wallet_address", "W"}, {"offset", "20"}, {"limit", "10"}},
         "tx_history -net N -addr W -limit 10 -offset 20"},
        // An empty limit is left out: placed empty, the node would read "-offset" as the limit.
        {make<ZyrTxHistoryRequest>, {{"network", "N"}, {"addr", "A"}, {"limit", ""}, {"offset", "5"}},
         "tx_history -net N -addr A -offset 5"},
        {make<ZyrTxHistoryRequest>, kNet, "The address is not specified", true},
        {make<ZyrTxHistoryByTxRequest>, {{"network", "N"}, {"tx_hash", "T"}}, "tx_history -net N -tx T"},
        {make<ZyrTxHistoryByTxRequest>, kNet, "The transaction hash is not specified", true},
    });
}

// The list takes one owner filter, in the order wallet, addr, pkey_hash. With all three only "-w
// w" is sent; without the wallet it is "-addr a"; an empty wallet with a pkey_hash gives "-pkey
// p". The certificate is no part of this choice and is added at the end of the line.
TEST_F(RequestLines, ConditionalTransactions)
{
    // Parameter names are case-sensitive: "H" becomes an option, while a lower-case "h" is
    // ignored. An empty action is left out together with its option word.
    run({
        {make<ZyrTxCondInfoRequest>, {{"network", "N"}, {"tx_hash", "T"}, {"H", "hex"}}, "tx_cond info -net N -tx T -H hex"},
        {make<ZyrTxCondInfoRequest>, {}, "The net is not specified.", true},
        {make<ZyrTxCondInfoRequest>, {{"network", "N"}, {"tx_hash", ""}}, "The tx hash is not specified.", true},
        {make<ZyrTxCondHistoryRequest>, {{"network", "N"}, {"tx_hash", "T"}, {"H", "hex"}, {"action", "spend"}},
         "tx_cond history -net N -tx T -action spend -H hex"},
        {make<ZyrTxCondHistoryRequest>, {{"network", "N"}, {"tx_hash", "T"}, {"H", "hex"}, {"action", ""}, {"h", "x"}},
         "tx_cond history -net N -tx T -H hex"},
        {make<ZyrTxCondListRequest>, {{"network", "N"}, {"wallet", "w"}, {"addr", "a"}, {"pkey_hash", "p"}},
         "tx_cond list -net N -w w"},
        {make<ZyrTxCondListRequest>, {{"network", "N"}, {"addr", "a"}, {"pkey_hash", "p"}}, "tx_cond list -net N -addr a"},
        {make<ZyrTxCondListRequest>, {{"network", "N"}, {"wallet", ""}, {"pkey_hash", "p"}, {"pkey_cert", "c"}, {"H", "hex"},
          {"status", "all"}},
         "tx_cond list -net N -pkey p -status all -H hex -pkey_cert c"},
        {make<ZyrTxCondListRequest>, {{"network", "N"}}, "One of wallet, address or pkey must be specified.", true},
        {make<ZyrTxCondListRequest>, {{"network", "N"}}, "The node url is not specified.", true, true},
    });
}

const ZyrRequestParams kPair{{"network", "Dunmoor"}, {"pair", "ZORB/QAV"}};

// Takes the base by value, so kPair, kNet and the local sets stay unchanged from row to row. An
// entry in `more` replaces the one with the same name: with(order, {{"amount", ""}}) empties the
// amount and keeps the rest, which is how a row tests a single missing value.
ZyrRequestParams with(ZyrRequestParams base, const ZyrRequestParams& more)
{
    for (const auto& [k, v] : more)
        base[k] = v;
    return base;
}

// The depth is 10 when it is missing or empty, but any other text is passed on, even "abc". The
// key "Network" with a capital does not count as the network. The orders request reports a missing
// pair before a missing url.
TEST_F(RequestLines, DexPairsOrdersDepth)
{
    // Here, unlike in "wallet shared list", the value of verbose matters: exactly "0" and "false"
    // switch it off. The comparison is case-sensitive, so "False" still sends "-verbose".
    run({
        {make<ZyrSrvDexPairsRequest>, kPair, "srv_dex pairs -net Dunmoor"},
        {make<ZyrSrvDexPairsRequest>, {{"Network", "Dunmoor"}}, "The network name is not specified", true},
        {make<ZyrSrvDexOrdersRequest>, with(kPair, {{"seller", ""}}), "srv_dex orders -net Dunmoor -pair ZORB/QAV"},
        {make<ZyrSrvDexOrdersRequest>, with(kPair, {{"seller", "S1"}}), "srv_dex orders -net Dunmoor -pair ZORB/QAV -seller S1"},
        {make<ZyrSrvDexOrdersRequest>, kNet, "The pair is not specified", true, true},
        {make<ZyrSrvDexOrdersRequest>, kPair, "The node url is not specified", true, true},
        {make<ZyrSrvDexStatusRequest>, with(kPair, {{"seller", "S1"}}), "srv_dex status -net Dunmoor -pair ZORB/QAV -seller S1"},
        {make<ZyrSrvDexOrderBookRequest>, kPair, "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 10"},
        {make<ZyrSrvDexOrderBookRequest>, with(kPair, {{"depth", ""}}), "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 10"},
        {make<ZyrSrvDexOrderBookRequest>, with(kPair, {{"depth", "abc"}}), "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth abc"},
        {make<ZyrSrvDexSpreadRequest>, with(kPair, {{"verbose", "False"}}), "srv_dex spread -net Dunmoor -pair ZORB/QAV -verbose"},
        {make<ZyrSrvDexSpreadRequest>, with(kPair, {{"verbose", "1"}}), "srv_dex spread -net Dunmoor -pair ZORB/QAV -verbose"},
        {make<ZyrSrvDexSpreadRequest>, with(kPair, {{"verbose", "0"}}), "srv_dex spread -net Dunmoor -pair ZORB/QAV"},
        {make<ZyrSrvDexSpreadRequest>, with(kPair, {{"verbose", "false"}}), "srv_dex spread -net Dunmoor -pair ZORB/QAV"},
    });
}

// Options follow the request's own order of from, to, bucket, and each empty one is dropped
// without affecting the others. A parameter the command does not use must not leak into the line:
// volume ignores the token, and tvl sends the token but not the pair.
TEST_F(RequestLines, DexMarketStatistics)
{
    run({
        {make<ZyrSrvDexMarketRateRequest>, with(kPair, {{"to", "200"}}), "srv_dex market_rate -net Dunmoor -pair ZORB/QAV -to 200"},
        {make<ZyrSrvDexMarketRateRequest>, with(kPair, {{"bucket", "60"}, {"to", "200"}, {"from", "100"}}),
         "srv_dex market_rate -net Dunmoor -pair ZORB/QAV -from 100 -to 200 -bucket 60"},
        {make<ZyrSrvDexMarketRateRequest>, with(kPair, {{"from", ""}, {"to", ""}, {"bucket", ""}}),
         "srv_dex market_rate -net Dunmoor -pair ZORB/QAV"},
        {make<ZyrSrvDexVolumeRequest>, with(kPair, {{"bucket", "60"}, {"token", "ZORB"}}),
         "srv_dex volume -net Dunmoor -pair ZORB/QAV -bucket 60"},
        {make<ZyrSrvDexMarketStatsRequest>, kPair, "srv_dex history -net Dunmoor -view stats -type market -pair ZORB/QAV"},
        {make<ZyrSrvDexMarketStatsRequest>, with(kPair, {{"period", "1d"}}),
         "srv_dex history -net Dunmoor -view stats -type market -pair ZORB/QAV -period 1d"},
        {make<ZyrSrvDexTvlRequest>, with(kPair, {{"token", "ZORB"}}), "srv_dex tvl -net Dunmoor -token ZORB"},
        {make<ZyrSrvDexTvlRequest>, kPair, "The token is not specified", true, true},
    });
}

// An empty order hash counts as absent, so the pair is used instead. With neither, that refusal
// comes before the one for the url, as the two `noUrl` rows show.
TEST_F(RequestLines, DexHistory)
{
    run({
        // "-order" wins over "-pair"; the nine filters keep their own order whatever the map holds.
        {make<ZyrSrvDexHistoryRequest>,
         with(kPair, {{"order", "0xO"}, {"offset", "9"}, {"limit", "8"}, {"buyer", "B"}, {"seller", "S"}, {"bucket", "5"},
                      {"to", "4"}, {"from", "3"}, {"type", "market"}, {"view", "events"}}),
         "srv_dex history -net Dunmoor -order 0xO -view events -type market -from 3 -to 4 -bucket 5 -seller S -buyer B "
         "-limit 8 -offset 9"},
        {make<ZyrSrvDexHistoryRequest>, with(kPair, {{"order", ""}, {"limit", "1000"}}),
         "srv_dex history -net Dunmoor -pair ZORB/QAV -limit 1000"},
        {make<ZyrSrvDexHistoryRequest>, kNet, "Either pair or order hash must be specified", true, true},
        {make<ZyrSrvDexHistoryRequest>, kPair, "The node url is not specified", true, true},
    });
}

TEST_F(RequestLines, DexTradePlanning)
{
    // A complete set for the dry run; refusal rows empty one entry of it. The value stays text
    // throughout, so "5.0" must arrive as "5.0" and not as "5".
    const ZyrRequestParams buy{{"network", "Dunmoor"}, {"wallet_address", "A1"}, {"token_sell", "QAV"},
                               {"token_buy", "ZORB"}, {"value", "5.0"}};
    // Some parameters are sent under another name: min_rate becomes "-rate_cap". The row with
    // leftover_enabled "0" and a leftover_rate still expects "-create_leftover_order", so the "0"
    // does not switch it off. "-dry-run" closes the line with or without the optional parameters.
    // Slippage asks for the side before the unit.
    run({
        {make<ZyrSrvDexPurchaseAutoDryRunRequest>, buy,
         "srv_dex purchase_auto -net Dunmoor -token_sell QAV -token_buy ZORB -value 5.0 -addr A1 -dry-run"},
        {make<ZyrSrvDexPurchaseAutoDryRunRequest>,
         with(buy, {{"min_rate", "0.5"}, {"unit", "base"}, {"fee", "0.1"}, {"leftover_rate", "0.6"}, {"leftover_enabled", "0"}}),
         "srv_dex purchase_auto -net Dunmoor -token_sell QAV -token_buy ZORB -value 5.0 -addr A1 -fee 0.1 -unit base "
         "-rate_cap 0.5 -create_leftover_order -leftover_rate 0.6 -dry-run"},
        {make<ZyrSrvDexPurchaseAutoDryRunRequest>, kNet, "The wallet address is not specified", true},
        {make<ZyrSrvDexPurchaseAutoDryRunRequest>, with(buy, {{"value", ""}}), "The value is not specified", true},
        {make<ZyrSrvDexSlippageRequest>, with(kPair, {{"value", "5"}, {"side", "buy"}, {"unit", "quote"}}),
         "srv_dex slippage -net Dunmoor -pair ZORB/QAV -value 5 -side buy -unit quote"},
        {make<ZyrSrvDexSlippageRequest>, with(kPair, {{"value", "5"}}), "The side (buy|sell) is not specified", true},
        {make<ZyrSrvDexSlippageRequest>, with(kPair, {{"value", "5"}, {"side", "buy"}}), "The unit (base|quote) is not specified",
         true},
        {make<ZyrSrvDexFindMatchesRequest>, {{"network", "Dunmoor"}, {"order", "0xO"}, {"wallet_address", "A1"}},
         "srv_dex find_matches -net Dunmoor -order 0xO -addr A1"},
        {make<ZyrSrvDexFindMatchesRequest>, kNet, "The order hash is not specified", true},
    });
}

TEST_F(RequestLines, PaidServiceOrders)
{
    // Holds what an order needs, and no optional parameter. The names differ from the options:
    // amount goes out as "-price", unit as "-price_unit" and token_name as "-price_token", while
    // units, the count, keeps its name.
    const ZyrRequestParams order{{"network", "N"}, {"direction", "sell"}, {"srv_uid", "1"}, {"amount", "10"},
                                 {"unit", "DAY"}, {"token_name", "ZORB"}, {"units", "3"}, {"certName", "c1"}};
    // Only empty text means absent: expires "0" is sent as "-expires 0". The refusal for an empty
    // amount speaks of "the value", so the message cannot be derived from the parameter name.
    run({
        {make<ZyrNetSrvFindOrderRequest>, kNet, "net_srv -net Dunmoor order find"},
        {make<ZyrNetSrvFindOrderRequest>,
         with(kNet, {{"price_max", "9"}, {"price_min", "1"}, {"token_name", "ZORB"}, {"unit", "DAY"}, {"srv_uid", "1"},
                     {"direction", "sell"}}),
         "net_srv -net Dunmoor order find -direction sell -srv_uid 1 -price_unit DAY -price_token ZORB -price_min 1 "
         "-price_max 9"},
        {make<ZyrNetSrvFindOrderRequest>, {}, "The network name is not specified", true, true},
        {make<ZyrNetSrvGetLimitsRequest>, {{"network", "N"}, {"srv_uid", "1"}, {"pr_hash", "P"}, {"cl_hash", "C"}},
         "net_srv get_limits -net N -srv_uid 1 -provider_pkey_hash P -client_pkey_hash C"},
        {make<ZyrNetSrvGetLimitsRequest>, {{"network", "N"}, {"srv_uid", "1"}, {"pr_hash", "P"}}, "The cl_hash is not specified.",
         true},
        {make<ZyrNetSrvOrderCreateRequest>, order,
         "net_srv -net N order create -direction sell -srv_uid 1 -price 10 -price_unit DAY -price_token ZORB -units 3 -cert c1"},
        {make<ZyrNetSrvOrderCreateRequest>,
         with(order, {{"tx_hash", "T"}, {"ext", "E"}, {"expires", "0"}, {"addr", "X"}, {"continent", "Europe"},
                      {"region", "R"}}),
         "net_srv -net N order create -direction sell -srv_uid 1 -price 10 -price_unit DAY -price_token ZORB -units 3 -cert c1 "
         "-region R -continent Europe -node_addr X -expires 0 -ext E -tx_cond T"},
        {make<ZyrNetSrvOrderCreateRequest>, {}, "The node url is not specified.", true, true},
        {make<ZyrNetSrvOrderCreateRequest>, with(order, {{"amount", ""}}), "The value is not specified.", true},
        {make<ZyrNetSrvOrderCreateRequest>, with(order, {{"token_name", ""}}), "The tokenName is not specified.", true},
    });
}

// The order of the checks differs between the classes: with neither url nor network, "check"
// reports the url and "list keys" reports the network. The validator order names the missing
// option, "-value_max", rather than the parameter valueMax.
TEST_F(RequestLines, Staking)
{
    // The fee is sent as "-value", and "-brief" is added to the reward line without any parameter
    // for it.
    run({
        {make<ZyrSrvStakeCheckRequest>, {{"network", "N"}, {"tx_hash", "T"}}, "srv_stake check -net N -tx T"},
        {make<ZyrSrvStakeCheckRequest>, {}, "The node url is not specified.", true, true},
        {make<ZyrSrvStakeCheckRequest>, kNet, "The transaction hash is not specified", true},
        {make<ZyrSrvStakeListKeysRequest>, kNet, "srv_stake list keys -net Dunmoor"},
        {make<ZyrSrvStakeListKeysRequest>, {}, "The net is not specified.", true, true},
        {make<ZyrSrvStakeOrderCreateRequest>, {{"network", "N"}, {"fee", "0.5"}, {"certName", "c1"}},
         "srv_stake order create -net N -value 0.5 -cert c1"},
        // A fee order with a missing value is refused before anything is sent.
        {make<ZyrSrvStakeOrderCreateRequest>, {{"network", "N"}, {"certName", "c1"}}, "The fee is not specified.", true},
        {make<ZyrSrvStakeOrderCreateValidatorRequest>,
         {{"network", "N"}, {"valueMin", "1"}, {"valueMax", "2"}, {"tax", "3"}, {"certName", "c1"}},
         "srv_stake order create validator -net N -value_min 1 -value_max 2 -tax 3 -cert c1"},
        {make<ZyrSrvStakeOrderCreateValidatorRequest>, {{"network", "N"}, {"valueMin", "1"}},
         "Validator order creation requires parameter -value_max", true},
        {make<ZyrSrvStakeRewardRequest>, {{"network", "N"}, {"addr", "A::B"}}, "srv_stake reward -net N -node_addr A::B -brief"},
        {make<ZyrSrvStakeRewardRequest>, kNet, "The node addr is not specified.", true},
    });
}

// Three refusals of the average rate fix its order of checks: network, then url, then tokenFrom.
// The history row empties only tokenTo, so it gets past tokenFrom and reaches the next message.
TEST_F(RequestLines, ExchangeService)
{
    const ZyrRequestParams rate{{"network", "Dunmoor"}, {"tokenFrom", "ZORB"}, {"tokenTo", "QAV"}};
    // The pair list ignores both tokens. For the orders, wallet_address wins over seller: "A" with
    // "S" sends only "-addr A", and an empty address lets "-seller S" through. "-head" is there in
    // every orders line, while "tx_list" simply drops an empty address.
    run({
        {make<ZyrXchangeAverageRequest>, rate,
         "srv_xchange token_pair -net Dunmoor rate average -token_from ZORB -token_to QAV"},
        {make<ZyrXchangeAverageRequest>, {}, "The network name is not specified", true, true},
        {make<ZyrXchangeAverageRequest>, kNet, "The node url is not specified.", true, true},
        {make<ZyrXchangeAverageRequest>, kNet, "The tokenFrom is not specified.", true},
        {make<ZyrXchangeTokenPairHistoryRequest>, with(rate, {{"tokenTo", ""}}), "The tokenTo is not specified.", true},
        {make<ZyrXchangeTokenPairHistoryRequest>, rate,
         "srv_xchange token_pair -net Dunmoor rate history -token_from ZORB -token_to QAV"},
        {make<ZyrXchangeTokenPairListRequest>, rate, "srv_xchange token_pair -net Dunmoor list all"},
        {make<ZyrXchangeOrdersRequest>, kNet, "srv_xchange orders -net Dunmoor -head"},
        {make<ZyrXchangeOrdersRequest>, with(kNet, {{"wallet_address", "A"}, {"seller", "S"}, {"status", "opened"}}),
         "srv_xchange orders -net Dunmoor -head -addr A -status opened"},
        {make<ZyrXchangeOrdersRequest>, with(kNet, {{"wallet_address", ""}, {"seller", "S"}}),
         "srv_xchange orders -net Dunmoor -head -seller S"},
        {make<ZyrXchangeTxListRequest>, with(kNet, {{"wallet_address", ""}}), "srv_xchange tx_list -net Dunmoor"},
        {make<ZyrXchangeTxListRequest>, with(kNet, {{"wallet_address", "A"}}), "srv_xchange tx_list -net Dunmoor -addr A"},
        {make<ZyrXchangeOrederRemoveRequest>, {{"network", "N"}, {"tx_hash", "T"}, {"wallet", "w"}, {"fee", "0.1"}},
         "srv_xchange order remove -net N -order T -w w -fee 0.1"},
        // A removal with an empty value is refused rather than sent with an empty option.
        {make<ZyrXchangeOrederRemoveRequest>, {}, "The network is not specified.", true},
        {make<ZyrXchangeOrederRemoveRequest>, {{"network", "N"}, {"tx_hash", "T"}, {"wallet", "w"}},
         "The fee is not specified.", true},
    });
}

}  // namespace
