// The command formatters of conditional transactions, polls, stakes, shared funds, exchange
// orders and DEX orders and purchases: their markup and their pending-list rows, as tables
// of cases over the factory, and the rows again as the transaction queue lists them.
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTranslator>
#include <QVariantList>

using CommandExecution::OperationContext;
using CommandExecution::ParamMap;

namespace {

// "name|info|additionalInfo|copy" per row; a list "info" as "[a;b]".
QStringList rows(const QVariantMap& markup)
{
    // Keys that a row lacks read as empty strings, so a missing unit and an empty one look the
    // same here. "Amount:|0.0||" is a row with a name and an info, no unit and no copy button.
    QStringList out;
    for (const QVariant& row : markup.value("body").toList()) {
        const QVariantMap r = row.toMap();
        QString info = r.value("info").toString();
        // QVariant::toString gives an empty string for a list, so a list is joined by hand. The
        // brackets let a case tell a list from plain text: owners "a,b" come out as "[a;b]", the
        // single owner "0xA1" as it stands, and an empty element stays visible, as in "[a;]".
        if (r.value("info").typeId() == QMetaType::QVariantList)
            info = "[" + r.value("info").toStringList().join(';') + "]";
        // The four values go into one arg call, which fills all the places in a single pass. With
        // chained calls, a value that itself held "%2" would be filled in again.
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.value("name").toString(), info, r.value("additionalInfo").toString(),
                        r.value("copyButton").toBool() ? "copy" : "");
    }
    return out;
}

// Builds the operation that both the markup and the pending row are made from. The defaults leave
// the network fee empty and the ticker at ZORB, so a case names just what it varies. The fixed
// wallet address "W1" is what QueueHistoryRows later asks the queue for; change both together.
OperationContext context(const char* command, ParamMap params, const char* feeNet = "", const char* ticker = "ZORB")
{
    OperationContext c;
    c.commandName = command;
    c.effectiveParams = std::move(params);
    c.feeNet = feeNet;
    c.nativeTicker = ticker;
    c.walletAddress = "W1";
    return c;
}

// The opening rows when the parameters name neither wallet nor network. The address stays empty
// although context() sets walletAddress to "W1": these rows are expected to come from the
// parameters, not from the operation's own field. The copy button is there even for an empty
// address.
const QStringList kWallet{"Wallet name:|||", "Wallet addr.:|||copy", "Network:|||"};
// Shared-fund commands open without the address row, so their cases need a list of their own.
const QStringList kSharedWallet{"Wallet name:|||", "Network:|||"};

// One confirmation to check: the inputs of context() and the rows expected back. The opening rows
// stand apart from the rest so that most cases can share a constant; a case that sets "wallet" or
// "network" itself passes an empty list and writes those rows into the body.
struct MarkupCase {
    const char* command;
    ParamMap params;
    const char* feeNet;
    const char* ticker;
    QStringList wallet;  // the rows before `body`
    QStringList body;
};

// Formats one case through the factory and compares the complete row list, so a row that is extra,
// missing or out of order fails as surely as a wrong value. The command serves both as the
// factory's key and as the operation's own name.
void expectMarkup(const MarkupCase& c)
{
    ensureCoreApp();
    const QVariantMap markup = ZyrUIFormatterFactory::instance()->format(c.command, context(c.command, c.params,
                                                                                            c.feeNet, c.ticker));
    // EXPECT lets the remaining cases of the table run after a failure. The message lists the
    // actual rows one per line, in the same notation as the table, for easy comparison.
    EXPECT_EQ(rows(markup), c.wallet + c.body) << c.command << " " << rows(markup).join("\n").toStdString();
}

// One key of one pending-list row. There is no network fee here, as expectRow passes an empty one.
// Since a single key is compared, a case says nothing about the other keys of the row.
struct RowCase {
    const char* command;
    ParamMap params;
    const char* ticker;
    const char* key;
    const char* value;  // nullptr: the row has no such key
};

// Builds the pending-list row and looks at one key of it, either for its text or for its absence.
void expectRow(const RowCase& c)
{
    ensureCoreApp();
    const QJsonObject row =
        ZyrUIFormatterFactory::instance()->formatForQueueList(c.command, context(c.command, c.params, "", c.ticker));
    // An empty expected text and nullptr are different claims. QJsonObject::value on a missing key
    // converts to an empty string, so "" passes for an absent key as well as for an empty one;
    // nullptr fails as soon as the key exists, whatever it holds.
    if (c.value)
        EXPECT_EQ(row.value(c.key).toString(), c.value) << c.command << " " << c.key;
    else
        EXPECT_FALSE(row.contains(c.key)) << c.command << " " << c.key;
}

}  // namespace

// Ties each command name to its formatter and its English head, using empty parameters, so a
// formatter must also cope with an operation that carries nothing.
TEST(CommandFormatters, HeadsAndNames)
{
    ensureCoreApp();
    const std::pair<const char*, const char*> heads[] = {
        {"ZyrTxCond", "Conditional transaction creation"},
        {"ZyrTxCondRefill", "Conditional transaction refill"},
        {"ZyrTxCondRemove", "Conditional transaction removal"},
        {"ZyrTxVoting", "Voting creation transaction"},
        {"ZyrTxVote", "Voting transaction"},
        {"ZyrTxStakeLock", "Stake lock transaction"},
        {"ZyrTxStakeTake", "Stake take transaction"},
        {"ZyrTxStakeDelegate", "Stake delegate transaction"},
        {"ZyrTxStakeInvalidate", "Stake invalidate transaction"},
        {"ZyrTxOrderStaker", "Staker order creation transaction"},
        {"ZyrTxSharedHold", "Shared Funds Hold"},
        {"ZyrTxSharedRefill", "Shared Funds Refill"},
        {"ZyrTxSharedTake", "Shared Funds Take"},
        {"ZyrTxSharedSign", "Shared Funds Sign"},
        {"ZyrTxDexOrderCreate", "DEX order creation transaction"},
        {"ZyrTxDexOrderRemove", "DEX order removal transaction"},
        {"ZyrTxDexPurchase", "DEX order purchase transaction"},
        {"ZyrTxSrvDexMigrate", "DEX v2 order migration"},
        {"ZyrTxSrvDexOrderCreate", "DEX v2 order creation"},
        {"ZyrTxSrvDexOrderUpdate", "DEX v2 order update"},
        {"ZyrTxSrvDexOrderRemove", "DEX v2 order removal"},
        {"ZyrTxSrvDexCancelAll", "DEX v2 cancel all orders"},
        {"ZyrTxSrvDexPurchase", "DEX v2 purchase"},
        {"ZyrTxSrvDexPurchaseAuto", "DEX v2 auto purchase"},
        {"ZyrTxSrvDexPurchaseMulti", "DEX v2 multi-order purchase"},
    };
    ZyrUIFormatterFactory* factory = ZyrUIFormatterFactory::instance();
    // An unregistered command still gets markup from the default formatter, with a head derived
    // from its name. Registration and the formatter's own commandName are therefore checked
    // separately from the head. The command is streamed after the first check so that a failure
    // names the entry of the table.
    for (const auto& [command, head] : heads) {
        EXPECT_TRUE(factory->hasFormatter(command)) << command;
        EXPECT_EQ(factory->getFormatter(command)->commandName(), command);
        EXPECT_EQ(factory->format(command, context(command, {})).value("head").toString(), head);
    }
}

// Amounts, optional rows and the fee rules of the three conditional commands. A text with a
// decimal point is shown as an amount, while a whole number counts the smallest units, 18 decimals
// down: "1500000000000000000" becomes 1.5, and unreadable text becomes 0.0.
TEST(CommandFormatters, ConditionalTransactions)
{
    // The network fee cases differ by command. An empty fee gives no row. Creation shows "0" as
    // 0.0, whereas refill and removal drop the exact texts "0" and "0.0" but still show other
    // spellings of zero, such as "0.00" or "00". An empty certificate, hash or validator fee also
    // gives no row, and without a ticker the fee rows have an empty unit.
    const MarkupCase cases[] = {
        {"ZyrTxCond", {}, "", "ZORB", kWallet, {"Amount:|0.0||"}},
        {"ZyrTxCond", {{"amount", "1.5"}, {"token_name", "ZORB"}}, "", "ZORB", kWallet, {"Amount:|1.5|ZORB|"}},
        {"ZyrTxCond", {{"amount", "1500000000000000000"}, {"token_name", "ZORB"}}, "", "ZORB", kWallet,
         {"Amount:|1.5|ZORB|"}},
        {"ZyrTxCond", {{"amount", "abc"}}, "", "ZORB", kWallet, {"Amount:|0.0||"}},
        // The token the command is given wins over the display name.
        {"ZyrTxCond", {{"token", "QAV"}, {"token_name", "ZORB"}}, "", "ZORB", kWallet, {"Amount:|0.0|QAV|"}},
        {"ZyrTxCond", {{"certName", ""}, {"pkey_hash", "0xPK"}, {"fee", ""}}, "", "ZORB", kWallet,
         {"Amount:|0.0||", "Public key:|0xPK||copy"}},
        {"ZyrTxCond", {{"certName", "c1"}}, "0", "ZORB", kWallet,
         {"Amount:|0.0||", "Certificate:|c1||", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxCondRefill", {}, "0", "ZORB", kWallet, {"Amount:|0.0||"}},
        {"ZyrTxCondRemove", {}, "0.0", "ZORB", kWallet, {}},
        {"ZyrTxCond", {}, "0.00", "ZORB", kWallet, {"Amount:|0.0||", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxCondRefill", {}, "0.00", "ZORB", kWallet, {"Amount:|0.0||", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxCondRemove", {}, "00", "ZORB", kWallet, {"Network fee:|0.0|ZORB|"}},
        {"ZyrTxCondRefill", {{"tx_hash", "0xT"}, {"fee", "0.1"}}, "1", "", kWallet,
         {"Amount:|0.0||", "Hash:|0xT||copy", "Validator fee:|0.1||", "Network fee:|0.000000000000000001||"}},
        {"ZyrTxCondRemove", {{"tx_hash", ""}}, "", "ZORB", kWallet, {}},
        {"ZyrTxCondRemove", {{"tx_hash", "0xT"}, {"srv_uid", "7"}, {"fee", "0.1"}}, "", "ZORB", kWallet,
         {"Hash:|0xT||copy", "Service UID:|7||", "Validator fee:|0.1|ZORB|"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // The pending row takes the amount under "value" and the token name under "token", without the
    // labels and units of the markup.
    expectRow({"ZyrTxCond", {{"token_name", "ZORB"}, {"amount", "2.0"}}, "ZORB", "value", "2.0"});
    expectRow({"ZyrTxCondRemove", {{"token_name", "ZORB"}}, "ZORB", "token", "ZORB"});
}

// Poll and vote confirmations keep their fixed rows even when the parameters are empty, unlike the
// optional fee rows that follow them.
TEST(CommandFormatters, PollsAndVotes)
{
    // The options are shown as one text, exactly as given: the C++ literal "a\\,b,c" is a\,b,c,
    // and the backslash stays because nothing is split or unescaped for display. A given "expire"
    // or, for a vote, a certificate adds no row. Index "0" is a real choice and must not be taken
    // for a missing one.
    const MarkupCase cases[] = {
        {"ZyrTxVoting", {{"voteOptions", "yes,no,maybe"}, {"question", "Q?"}}, "", "ZORB", kWallet,
         {"Question:|Q?||", "Option:|yes,no,maybe||"}},
        {"ZyrTxVoting", {{"voteOptions", "a\\,b,c"}, {"expire", "301231"}}, "", "ZORB", kWallet,
         {"Question:|||", "Option:|a\\,b,c||"}},
        {"ZyrTxVoting", {{"fee", ""}}, "0", "ZORB", kWallet, {"Question:|||", "Option:|||", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxVote", {{"optionIdx", "0"}, {"certName", "c1"}, {"tx_hash", ""}}, "", "ZORB", kWallet,
         {"Hash:|||copy", "Index:|0||"}},
        {"ZyrTxVote", {{"tx_hash", "0xP"}, {"fee", "0.05"}}, "", "ZORB", kWallet,
         {"Hash:|0xP||copy", "Index:|||", "Validator fee:|0.05|ZORB|"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    expectRow({"ZyrTxVote", {{"token_name", "ZORB"}}, "ZORB", "token", "ZORB"});
}

// Stake commands share the amount and fee conventions but differ in the unit. A delegated amount
// is in the native ticker with an "m" in front, while its fees stay in the plain ticker.
TEST(CommandFormatters, Stakes)
{
    // With ticker ZORB, 10000000000000000000 smallest units are shown as 10.0 mZORB; with an empty
    // ticker the bare "m" remains as the unit. A lock takes its unit from "token" before
    // "token_name", and a staker order takes the native ticker. The staking time is shown as
    // written, not turned into a date.
    const MarkupCase cases[] = {
        {"ZyrTxStakeLock", {}, "", "", kWallet, {"Amount:|0.0||", "Time staking:|||", "Reinvest:|||"}},
        {"ZyrTxStakeLock",
         {{"amount", "1500000000000000000"}, {"token_name", "ZORB"}, {"timeStaking", "301231"}, {"reinvest", "50"},
          {"fee", "0"}},
         "0", "ZORB", kWallet,
         {"Amount:|1.5|ZORB|", "Time staking:|301231||", "Reinvest:|50||", "Validator fee:|0.0|ZORB|",
          "Network fee:|0.0|ZORB|"}},
        {"ZyrTxStakeLock", {{"amount", "1.5"}, {"token", "QAV"}, {"token_name", "ZORB"}}, "", "ZORB", kWallet,
         {"Amount:|1.5|QAV|", "Time staking:|||", "Reinvest:|||"}},
        {"ZyrTxStakeTake", {{"tx_hash", "0xH"}, {"fee", "0.1"}}, "", "", kWallet,
         {"Hash:|0xH||copy", "Validator fee:|0.1||"}},
        {"ZyrTxStakeInvalidate", {{"tx_hash", "0xH"}, {"fee", "0.1"}}, "", "", kWallet,
         {"Hash:|0xH||copy", "Validator fee:|0.1||"}},
        {"ZyrTxStakeTake", {}, "", "", kWallet, {"Hash:|||copy"}},
        {"ZyrTxStakeDelegate", {{"amount", "2.0"}, {"certName", "v1"}}, "", "", kWallet,
         {"Amount:|2.0|m|", "Certificate:|v1||", "Node address:|||copy"}},
        {"ZyrTxStakeDelegate",
         {{"amount", "10000000000000000000"}, {"certName", "node.signer"}, {"nodeAddr", "AB12::CD34::EF56::7890"}},
         "", "ZORB", kWallet,
         {"Amount:|10.0|mZORB|", "Certificate:|node.signer||", "Node address:|AB12::CD34::EF56::7890||copy"}},
        {"ZyrTxStakeDelegate", {{"fee", "0.1"}}, "2", "ZORB", kWallet,
         {"Amount:|0.0|mZORB|", "Certificate:|||", "Node address:|||copy", "Validator fee:|0.1|ZORB|",
          "Network fee:|0.000000000000000002|ZORB|"}},
        {"ZyrTxOrderStaker", {{"amount", "1.0"}, {"tax", "5"}}, "", "ZORB", kWallet, {"Amount:|1.0|ZORB|", "Tax:|5||"}},
        {"ZyrTxOrderStaker", {}, "", "", kWallet, {"Amount:|0.0||", "Tax:|||"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // In the pending list the "m" depends on the ticker: with ZORB the token is mZORB, but with an
    // empty ticker the given token name comes through plain, not as a lone "m" as in the markup.
    // The staker order takes its token from "token_sell" and leaves "token_name" aside, hence the
    // empty text in its first case.
    const RowCase queueRows[] = {
        {"ZyrTxStakeLock", {{"token_name", "ZORB"}}, "ZORB", "token", "ZORB"},
        {"ZyrTxStakeTake", {{"token_name", "ZORB"}}, "ZORB", "token", "ZORB"},
        {"ZyrTxStakeDelegate", {{"token_name", "ZORB"}}, "ZORB", "token", "mZORB"},
        {"ZyrTxStakeInvalidate", {{"token_name", "ZORB"}}, "ZORB", "token", "mZORB"},
        {"ZyrTxStakeDelegate", {{"token_name", "ZORB"}}, "", "token", "ZORB"},
        {"ZyrTxStakeInvalidate", {}, "", "token", ""},
        {"ZyrTxOrderStaker", {{"token_name", "ZORB"}}, "ZORB", "token", ""},
        {"ZyrTxOrderStaker", {{"token_sell", "KELP"}}, "ZORB", "token", "KELP"},
        {"ZyrTxStakeDelegate", {{"amount", "2.0"}}, "ZORB", "value", "2.0"},
    };
    for (const RowCase& c : queueRows)
        expectRow(c);
}

// Shared-fund confirmations: owners of a hold, the paired recipients and amounts of a take, and
// the signing, which has its own opening rows.
TEST(CommandFormatters, SharedFunds)
{
    // For a hold, "verificator_addrs" is split at commas and empty pieces are kept, so "a,,b"
    // shows three entries. For a take, addresses and amounts are paired: A with 1.0 and B with 2.5
    // give two pairs and the total 3.5. Two addresses with one amount give no transfer rows, yet
    // "A," with one amount is shown as a single recipient, comma included. Signing shows no fee
    // rows even when both fees are given.
    const MarkupCase cases[] = {
        {"ZyrTxSharedHold", {}, "", "ZORB", kSharedWallet, {"Amount:|0.0||"}},
        {"ZyrTxSharedRefill", {{"token_name", "ZORB"}}, "0.0", "ZORB", kSharedWallet, {"Amount:|0.0|ZORB|"}},
        // The owners and the token the command writes.
        {"ZyrTxSharedHold",
         {{"verificator_addrs", "a,b"}, {"token", "ZORB"}, {"amount", "2.50"}, {"signs_minimum", "2"}, {"tag", "t"},
          {"fee", "0"}, {"wallet", "w"}, {"network", "Dunmoor"}},
         "0", "ZORB", {},
         {"Wallet name:|w||", "Network:|Dunmoor||", "Amount:|2.5|ZORB|", "Signs minimum:|2||",
          "pKey hashes:|[a;b]||copy", "Tag:|t||", "Validator fee:|0.0|ZORB|"}},
        {"ZyrTxSharedHold", {{"verificator_addrs", "a,"}}, "", "ZORB", kSharedWallet,
         {"Amount:|0.0||", "pKey hashes:|[a;]||copy"}},
        {"ZyrTxSharedHold", {{"verificator_addrs", "a,,b"}}, "", "ZORB", kSharedWallet,
         {"Amount:|0.0||", "pKey hashes:|[a;;b]||copy"}},
        {"ZyrTxSharedHold", {{"verificator_addrs", "0xA1"}}, "", "ZORB", kSharedWallet,
         {"Amount:|0.0||", "pKey hashes:|0xA1||copy"}},
        // Hashes the command does not read are not shown as owners.
        {"ZyrTxSharedHold", {{"pkey_hashes", "x,y"}, {"token_name", "ZORB"}, {"token", "QAV"}}, "", "ZORB",
         kSharedWallet, {"Amount:|0.0|QAV|"}},
        {"ZyrTxSharedRefill", {{"amount", "1000000000000000000"}, {"token_name", "ZORB"}, {"tx_hash", "0xH"}}, "0.00",
         "ZORB", kSharedWallet, {"Amount:|1.0|ZORB|", "Hash:|0xH||copy", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxSharedTake",
         {{"addr", "A,B"}, {"amount", "1.0,2.5"}, {"token_name", "Z"}, {"tx_hash", "0xH"}, {"fee", "0.1"}}, "", "ZORB",
         kSharedWallet,
         {"Hash:|0xH||copy", "Send to:|A||copy", "Amount:|1.0|Z|", "Send to:|B||copy", "Amount:|2.5|Z|",
          "Total amount|3.5|Z|", "Validator fee:|0.1|ZORB|"}},
        {"ZyrTxSharedTake", {{"addr", "A,B"}, {"amount", "1.0"}}, "", "ZORB", kSharedWallet, {}},
        {"ZyrTxSharedTake", {{"addr", "A,"}, {"amount", "1.0"}}, "", "ZORB", kSharedWallet,
         {"Send to:|A,||copy", "Amount:|1.0||"}},
        {"ZyrTxSharedTake", {{"amount", "1.0"}}, "", "ZORB", kSharedWallet, {}},
        {"ZyrTxSharedSign", {{"certName", "c1"}, {"fee", "1"}}, "5", "ZORB", {},
         {"Certificate:|c1||", "Network:|||", "Hash:|||copy"}},
        {"ZyrTxSharedSign", {{"wallet", "w"}, {"tx_hash", "0xT"}}, "", "ZORB", {},
         {"Wallet name:|w||", "Network:|||", "Hash:|0xT||copy"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // Some fields are replaced by the fixed word "account": the address for a hold and a refill,
    // even when "addr" is given, and the wallet name for a take. A take's address shows the first
    // recipient and the number of others, so "A,B" becomes "A (+1)". Signing keeps the wallet's
    // own name.
    const RowCase queueRows[] = {
        {"ZyrTxSharedHold", {{"addr", "X"}, {"token_name", "Z"}}, "ZORB", "address", "account"},
        {"ZyrTxSharedHold", {{"token_name", "Z"}}, "ZORB", "token", "Z"},
        {"ZyrTxSharedRefill", {{"addr", "X"}}, "ZORB", "address", "account"},
        {"ZyrTxSharedTake", {{"wallet", "w"}, {"addr", "A,B"}}, "ZORB", "wallet_name", "account"},
        {"ZyrTxSharedTake", {{"wallet", "w"}, {"addr", "A,B"}}, "ZORB", "address", "A (+1)"},
        {"ZyrTxSharedSign", {{"wallet", "w"}}, "ZORB", "wallet_name", "w"},
    };
    for (const RowCase& c : queueRows)
        expectRow(c);
}

// Exchange orders and the migration of an older order, where the unit of the amount depends on
// which side of the pair the command deals in.
TEST(CommandFormatters, ExchangeOrdersAndMigration)
{
    // Creation counts its amount in the sold token, a purchase in the bought one: buying 1.5 on
    // the pair A/B shows B, and with just "token_sell" given a purchase has neither a pair row nor
    // a unit. Creation keeps its pair row even when both sides are empty, leaving a bare slash.
    // Rates stay as typed, so "1e+5" is not expanded, and a removal with no parameters adds no
    // rows at all.
    const MarkupCase cases[] = {
        {"ZyrTxDexOrderCreate", {}, "", "", kWallet, {"Pair:|/||", "Rate:|||", "Amount:|0.0||"}},
        {"ZyrTxDexOrderRemove", {}, "", "", kWallet, {}},
        {"ZyrTxDexPurchase", {}, "", "", kWallet, {"Hash:|||copy", "Amount:|0.0||"}},
        {"ZyrTxDexOrderCreate", {{"token_sell", "ZORB"}, {"rate", "1e+5"}, {"amount", "1500000000000000000"}}, "", "",
         kWallet, {"Pair:|ZORB/||", "Rate:|1e+5||", "Amount:|1.5|ZORB|"}},
        // The removal shows the order it removes.
        {"ZyrTxDexOrderRemove", {{"tx_hash", "0xO"}, {"amount", "0"}, {"token_sell", "ZORB"}}, "", "", kWallet,
         {"Hash:|0xO||copy", "You will receive:|0.0|ZORB|"}},
        {"ZyrTxDexOrderRemove", {{"token_sell", "A"}, {"token_buy", "B"}, {"rate", "0.5"}, {"fee", "0.1"}}, "0",
         "ZORB", kWallet, {"Pair:|A/B||", "Rate:|0.5||", "Validator fee:|0.1|ZORB|", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxDexPurchase", {{"token_sell", "A"}, {"amount", "1.5"}, {"tx_hash", "0xO"}}, "", "", kWallet,
         {"Hash:|0xO||copy", "Amount:|1.5||"}},
        {"ZyrTxDexPurchase", {{"token_sell", "A"}, {"token_buy", "B"}, {"amount", "1.5"}, {"rate", "0.5"}}, "", "",
         kWallet, {"Hash:|||copy", "Pair:|A/B||", "Amount:|1.5|B|", "Rate:|0.5||"}},
        {"ZyrTxSrvDexMigrate", {}, "", "", kWallet, {}},
        {"ZyrTxSrvDexMigrate", {{"from", "0xOLD"}, {"rate", "2e+3"}, {"fee", "0"}, {"token_sell", "A"}}, "0", "ZORB",
         kWallet, {"From (old tx):|0xOLD||copy", "New rate:|2e+3||", "Validator fee:|0.0|ZORB|", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxSrvDexMigrate", {{"from", ""}, {"rate", "0.5"}}, "", "", kWallet, {"New rate:|0.5||"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // Which parameter names the token is settled per command. A removal prefers "token_sell" to
    // "token_name", a purchase prefers "token_name", and a creation given just "token_name" has an
    // empty token. For a migration, an empty "from" must leave the key out, which is why nullptr
    // is expected there.
    const RowCase queueRows[] = {
        {"ZyrTxDexOrderCreate", {{"token_name", "Z"}}, "ZORB", "token", ""},
        {"ZyrTxDexOrderRemove", {{"token_sell", "S"}, {"token_name", "Z"}}, "ZORB", "token", "S"},
        {"ZyrTxDexPurchase", {{"token_name", "Z"}, {"token_sell", "S"}}, "ZORB", "token", "Z"},
        {"ZyrTxSrvDexMigrate", {{"from", "0xOLD"}}, "ZORB", "from", "0xOLD"},
        {"ZyrTxSrvDexMigrate", {{"from", ""}}, "ZORB", "from", nullptr},
        {"ZyrTxSrvDexMigrate", {{"token_sell", "S"}, {"token_buy", "B"}}, "ZORB", "pair", "S/B"},
    };
    for (const RowCase& c : queueRows)
        expectRow(c);
}

// Order creation, update, removal and bulk cancelling. Creation keeps its pair and rate rows when
// they are empty; the other three add a row just for what was given.
TEST(CommandFormatters, DexOrders)
{
    // The value is in the sold token: 25 smallest units are shown as 0.000000000000000025 ZORB,
    // and with just the bought token known the unit stays empty. An update shows no unit even when
    // "token_sell" is given.
    const MarkupCase cases[] = {
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "any"}, {"min_fill_value", "5"}}, "", "", kWallet,
         {"Pair:|/||", "Rate:|||"}},
        // Only a policy the command sends is shown, and a minimum only with a policy that sends it.
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "ANY"}}, "", "", kWallet, {"Pair:|/||", "Rate:|||"}},
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "aon"}, {"min_fill_value", "5"}}, "", "", kWallet,
         {"Pair:|/||", "Rate:|||", "Fill policy:|aon||"}},
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "min_percent"}, {"min_fill_value", "50"}}, "", "", kWallet,
         {"Pair:|/||", "Rate:|||", "Fill policy:|min_percent||", "Min fill value:|50||"}},
        {"ZyrTxSrvDexOrderCreate", {{"min_fill_value", "5"}}, "", "", kWallet, {"Pair:|/||", "Rate:|||"}},
        {"ZyrTxSrvDexOrderCreate", {{"token_sell", "ZORB"}, {"value", "25"}, {"rate", "2.5"}}, "0", "ZORB", kWallet,
         {"Pair:|ZORB/||", "Rate:|2.5||", "Value:|0.000000000000000025|ZORB|", "Network fee:|0.0|ZORB|"}},
        {"ZyrTxSrvDexOrderCreate", {{"value", "1.0"}, {"token_buy", "B"}}, "", "", kWallet,
         {"Pair:|/B||", "Rate:|||", "Value:|1.0||"}},
        {"ZyrTxSrvDexOrderUpdate", {}, "", "", kWallet, {}},
        {"ZyrTxSrvDexOrderUpdate", {{"order", "0xO"}, {"value", "1.5"}, {"token_sell", "S"}}, "", "", kWallet,
         {"Order:|0xO||copy", "New value:|1.5||"}},
        {"ZyrTxSrvDexOrderRemove", {{"order", "0xO"}, {"fee", "0.1"}}, "", "ZORB", kWallet,
         {"Order:|0xO||copy", "Validator fee:|0.1|ZORB|"}},
        {"ZyrTxSrvDexCancelAll", {{"pair", "A/B"}, {"side", "ask"}, {"seller", "S"}, {"limit", "3"}}, "", "", kWallet,
         {"Pair:|A/B||", "Side:|ask||", "Seller:|S||copy", "Limit:|3||"}},
        {"ZyrTxSrvDexCancelAll", {{"pair", "A/B"}}, "", "", kWallet, {"Pair:|A/B||"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // The pending row is less strict than the markup: it records the policy "any" and its minimum,
    // both of which the confirmation leaves out. For a bulk cancel the token is the part of "pair"
    // before the first slash, so "A/B/C" gives A and "AB" gives AB. If that part is empty,
    // "token_sell" steps in but "token_name" does not; with no pair at all, "token_name" wins over
    // "token_sell".
    const RowCase queueRows[] = {
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "any"}, {"min_fill_value", "5"}}, "", "fill_policy", "any"},
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "any"}, {"min_fill_value", "5"}}, "", "min_fill_value", "5"},
        {"ZyrTxSrvDexOrderCreate", {{"value", "25"}}, "", "value", "0.000000000000000025"},
        {"ZyrTxSrvDexOrderCreate", {{"token_sell", "S"}, {"token_buy", "B"}}, "", "token", "S"},
        {"ZyrTxSrvDexOrderUpdate", {{"order", "0xO"}}, "", "order_hash", "0xO"},
        {"ZyrTxSrvDexOrderUpdate", {}, "", "order_hash", nullptr},
        {"ZyrTxSrvDexOrderRemove", {{"order", "0xO"}}, "", "order_hash", "0xO"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "A/B"}, {"token_name", "T"}}, "", "token", "A"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "AB"}}, "", "token", "AB"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "A/B/C"}}, "", "token", "A"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "/B"}, {"token_sell", "S"}}, "", "token", "S"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "/B"}, {"token_name", "T"}}, "", "token", ""},
        {"ZyrTxSrvDexCancelAll", {{"token_name", "T"}, {"token_sell", "S"}}, "", "token", "T"},
        {"ZyrTxSrvDexCancelAll", {{"token_sell", "S"}}, "", "token", "S"},
        {"ZyrTxSrvDexCancelAll", {{"side", "bid"}, {"seller", "S1"}}, "", "seller", "S1"},
        {"ZyrTxSrvDexCancelAll", {{"side", "bid"}}, "", "limit", nullptr},
        {"ZyrTxSrvDexCancelAll", {{"value", "5"}, {"token_sell", "S"}, {"token_buy", "B"}}, "", "pair", nullptr},
    };
    for (const RowCase& c : queueRows)
        expectRow(c);
}

// Three ways to buy on the DEX. The automatic purchase shows its pair row even when empty, while
// the single and the multi-order purchase start with no rows of their own.
TEST(CommandFormatters, DexPurchases)
{
    // Without "unit" the value is in the sold token. A service fee of "0" or "0.0" is dropped, but
    // "0.00" is shown as 0.0. The order count is the number of pieces between commas, empty ones
    // included: "a,,b" counts 3 and a lone "," counts 2.
    const MarkupCase cases[] = {
        {"ZyrTxSrvDexPurchase", {}, "", "", kWallet, {}},
        {"ZyrTxSrvDexPurchaseMulti", {}, "", "", kWallet, {}},
        {"ZyrTxSrvDexPurchaseAuto", {}, "", "", kWallet, {"Pair:|/||"}},
        {"ZyrTxSrvDexPurchase", {{"order", ""}, {"token_sell", "S"}, {"value", "1.0"}}, "", "", kWallet,
         {"Value:|1.0|S|"}},
        {"ZyrTxSrvDexPurchaseAuto", {{"token_sell", "S"}, {"min_rate", "2e-3"}}, "", "", kWallet,
         {"Pair:|S/||", "Min rate:|2e-3||"}},
        {"ZyrTxSrvDexPurchase",
         {{"order", "0xO"}, {"token_sell", "S"}, {"token_buy", "B"}, {"value", "1000000000000000000"},
          {"fee", "0.1"}, {"service_fee", "0.00"}, {"service_fee_token", "ZORB"}},
         "0", "ZORB", kWallet,
         {"Order:|0xO||copy", "Pair:|S/B||", "Value:|1.0|S|", "Validator fee:|0.1|ZORB|", "Network fee:|0.0|ZORB|",
          "Service fee:|0.0|ZORB|"}},
        {"ZyrTxSrvDexPurchase", {{"service_fee", "0"}}, "", "", kWallet, {}},
        {"ZyrTxSrvDexPurchaseAuto", {{"service_fee", "0.0"}}, "", "", kWallet, {"Pair:|/||"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"service_fee", "0.5"}}, "", "", kWallet, {"Service fee:|0.5||"}},
        // The value's unit follows "unit"; the leftover order's rate is shown.
        {"ZyrTxSrvDexPurchase",
         {{"token_sell", "S"}, {"token_buy", "B"}, {"value", "2.0"}, {"unit", "buy"}, {"leftover_rate", "2.5"}}, "",
         "", kWallet, {"Pair:|S/B||", "Value:|2.0|B|", "Leftover order rate:|2.5||"}},
        {"ZyrTxSrvDexPurchaseAuto", {{"token_sell", "S"}, {"token_buy", "B"}, {"value", "2.0"}, {"unit", "sell"}},
         "", "", kWallet, {"Pair:|S/B||", "Value:|2.0|S|"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a,b,c"}, {"value", "3.0"}, {"leftover_rate", "1.5"}}, "", "",
         kWallet, {"Orders count:|3||", "Total value:|3.0||", "Leftover order rate:|1.5||"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a,,b"}}, "", "", kWallet, {"Orders count:|3||"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a,"}}, "", "", kWallet, {"Orders count:|2||"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", ","}}, "", "", kWallet, {"Orders count:|2||"}},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a"}}, "", "", kWallet, {"Orders count:|1||"}},
    };
    for (const MarkupCase& c : cases)
        expectMarkup(c);
    // The pending rows keep raw texts where the markup summarises: "orders" holds "a,b,c", not the
    // count 3. An automatic purchase must not carry "order_hash" even when an order is passed in,
    // and empty texts for "order" or "orders" leave their keys out.
    const RowCase queueRows[] = {
        {"ZyrTxSrvDexPurchase", {{"order", "0xO"}}, "", "order_hash", "0xO"},
        {"ZyrTxSrvDexPurchase", {{"order", ""}}, "", "order_hash", nullptr},
        {"ZyrTxSrvDexPurchase", {{"token_sell", "S"}, {"token_buy", "B"}}, "", "pair", "S/B"},
        {"ZyrTxSrvDexPurchase", {{"value", "1000000000000000000"}}, "", "value", "1.0"},
        {"ZyrTxSrvDexPurchaseAuto", {{"min_rate", "0.5"}, {"order", "0xO"}}, "", "min_rate", "0.5"},
        {"ZyrTxSrvDexPurchaseAuto", {{"order", "0xO"}}, "", "order_hash", nullptr},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a,b,c"}}, "", "orders", "a,b,c"},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", ""}}, "", "orders", nullptr},
        {"ZyrTxSrvDexPurchaseMulti", {{"side", "ask"}}, "", "side", "ask"},
    };
    for (const RowCase& c : queueRows)
        expectRow(c);
}

namespace {

// Puts every text of the DEX purchase formatter's context between guillemets.
class BracketTranslator : public QTranslator {
public:
    // A QTranslator that has loaded no file reports itself empty, and installTranslator then
    // returns false. Saying otherwise makes this hand-written one count as a working translator.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string, as opposed to an empty one, tells Qt that this translator has no entry,
        // so the source text is used. Returning "" here would blank out the labels of the other
        // formatters.
        if (QByteArray(context) != "ZyrTxSrvDexPurchaseFormatter")
            return QString();
        return QStringLiteral("«%1»").arg(QString::fromUtf8(source));
    }
};

}  // namespace

// Checks that labels are looked up while formatting, not when the formatter is made, and under the
// formatter's own context. The formatter is created before the translator exists, so any text
// stored at creation would stay in plain English and fail the test.
TEST(CommandFormatters, LabelsAreTranslatedInTheirOwnContextAtEachCall)
{
    ensureCoreApp();
    const OperationContext c = context("ZyrTxSrvDexPurchase", {{"leftover_rate", "2.5"}, {"unit", "buy"}});
    ZyrUIFormatterFactory::instance()->format("ZyrTxSrvDexPurchase", c);  // made before the switch
    BracketTranslator brackets;
    QCoreApplication::installTranslator(&brackets);
    const QVariantMap translated = ZyrUIFormatterFactory::instance()->format("ZyrTxSrvDexPurchase", c);
    // Formatted under the same translator, but this command's labels belong to another context and
    // must come out unchanged.
    const QVariantMap other = ZyrUIFormatterFactory::instance()->format("ZyrTxSrvDexPurchaseAuto", c);
    // The translator goes before the last format call below, which must give the plain label
    // again. That shows that the translated text was not kept from the call before.
    QCoreApplication::removeTranslator(&brackets);
    EXPECT_EQ(translated.value("head").toString(), "«DEX v2 purchase»");
    // With no fees in the parameters the leftover rate is the last row. Only its label is
    // translated; the value 2.5 stays outside the guillemets.
    EXPECT_EQ(rows(translated).last(), "«Leftover order rate:»|2.5||");
    EXPECT_EQ(rows(other).last(), "Leftover order rate:|2.5||");
    EXPECT_EQ(rows(ZyrUIFormatterFactory::instance()->format("ZyrTxSrvDexPurchase", c)).last(),
              "Leftover order rate:|2.5||");
}

// The pending list shows the same rows: the queue asks the factory for each operation.
TEST(CommandFormatters, QueueHistoryRows)
{
    // The directory is declared before the queue is fetched and so outlives it: the controller is
    // deleted at the end of the test, while the save path still exists.
    ensureCoreApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using Queue = ZyrTransactionQueueController;
    // Drops a controller that an earlier test may have left, so that the listing below holds just
    // the operations added here.
    Queue::deleteTransactionController();
    Queue* queue = Queue::getTransactionController();
    queue->setPathToSaves(dir.path(), true);
    // Each entry checks one key that the command's own formatter sets differently from the default
    // row or adds to it, so a queue that bypassed the factory's formatter would be noticed.
    const struct {
        const char* command;
        ParamMap params;
        const char* key;
        const char* value;
    } cases[] = {
        {"ZyrTxSharedHold", {{"addr", "X"}, {"token_name", "ZORB"}}, "address", "account"},
        {"ZyrTxSharedTake", {{"wallet", "w"}}, "wallet_name", "account"},
        {"ZyrTxStakeDelegate", {{"token_name", "ZORB"}}, "token", "mZORB"},
        {"ZyrTxOrderStaker", {{"token_sell", "KELP"}}, "token", "KELP"},
        {"ZyrTxDexOrderRemove", {{"token_sell", "KELP"}}, "token", "KELP"},
        {"ZyrTxSrvDexCancelAll", {{"pair", "KELP/ZORB"}}, "token", "KELP"},
        {"ZyrTxSrvDexPurchase", {{"order", "0xO"}, {"value", "2.5"}}, "order_hash", "0xO"},
        {"ZyrTxSrvDexPurchaseMulti", {{"orders", "a,b"}}, "orders", "a,b"},
        {"ZyrTxSrvDexOrderCreate", {{"fill_policy", "any"}}, "fill_policy", "any"},
        {"ZyrTxSrvDexMigrate", {{"from", "0xOLD"}}, "from", "0xOLD"},
    };
    // Numbers the operations so that each has its own queue hash: "0xQ0", "0xQ1" and so on.
    int n = 0;
    for (const auto& c : cases) {
        OperationContext op = context(c.command, c.params, "", "ZORB");
        op.queueHash = "0xQ" + std::to_string(n++);
        // ASSERT, because a refused operation would shift the later rows against the table and
        // make every following message misleading.
        ASSERT_TRUE(queue->addOperation(op, false));
    }
    // "W1" is the wallet address that context() gave to each operation.
    const ZyrJsonArray listed = queue->getHistoryInfo("W1");
    // The sizes must agree before the loop, since it uses the row number as an index into the
    // table.
    ASSERT_EQ(listed.size(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < listed.size(); ++i) {
        // Row i is compared with case i, so the test also relies on the listing keeping the order
        // in which the operations were added.
        const ZyrJsonObject row = listed.at(i).toObject();
        EXPECT_EQ(row.value(cases[i].key).toString(), cases[i].value) << cases[i].command;
        // "status" is the queue's own state of the operation, a different key from the "tx_status"
        // that the formatter's row carries.
        EXPECT_EQ(row.value("status").toString(), "Queued");
    }
    // Leaves no controller behind that still points at the temporary directory.
    Queue::deleteTransactionController();
}
