// Completion queries over the help dictionary.
#include "app/ui/console/zyr_help_dictionary_builder.h"
#include "app/ui/console/zyr_help_dictionary_queries.h"
#include "app_test_util.h"

#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives an empty object without any error, so a typo in a sample shows up
// only as failing expectations later on.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Drops order and duplicates. A test that compares through it cannot notice a value offered twice;
// where order matters, the lists are compared directly.
QSet<QString> asSet(const QList<QString>& list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Every test starts from the same small dictionary and value tables. A test that calls setData
// again changes only its own copy, because the fixture is built anew each time.
class HelpQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "wallet" has usage lines that filter its children, while "tx" has none and relies on its
        // alternatives: "-fast" and "-slow" share group 1. Both use the placeholders <wallet_name>
        // and <net_name>, which are answered from the tables set next.
        q.setDictionary(json(R"({
          "wallet": {"name": "wallet", "variantList": [["wallet", "list"], ["wallet", "info", "-w", "-net"]],
                     "children": {"list": {"name": "list"},
                                  "info": {"name": "info", "variantList": [["wallet", "info", "-w", "-net"]],
                                           "children": {"-w": {"name": "-w", "data": ["<wallet_name>"]},
                                                        "-net": {"name": "-net", "data": ["<net_name>"]}}}}},
          "tx": {"name": "tx", "orList": {"-fast": 1, "-slow": 1},
                 "children": {"-fast": {"name": "-fast"}, "-slow": {"name": "-slow"}, "-to": {"name": "-to", "data": ["<addr>"]},
                              "-w": {"name": "-w", "data": ["<wallet_name>"]}, "-net": {"name": "-net", "data": ["<net_name>"]}}},
          "help": {"name": "help"}})"));
        // "shared" belongs to both wallets on netA, so it stays in the answer whichever of the two
        // wallets is chosen, while "a2" goes as soon as the network is netA.
        q.setData(json(R"({"wallets": ["alpha", "beta"], "networks": ["netA", "netB"],
          "walletAddresses": [{"wallet": "alpha", "network": "netA", "data": ["a1", "shared"]},
                              {"wallet": "alpha", "network": "netB", "data": ["a2"]},
                              {"wallet": "beta", "network": "netA", "data": ["b1", "shared"]}]})"));
    }
    ZyrHelpDictionaryQueries q;
};

TEST_F(HelpQueries, Walks)
{
    // The last word filters the answer by case-sensitive containment: "let" finds "wallet", but
    // "Wal" finds nothing. Values typed earlier narrow later ones: "tx -to " offers four
    // addresses, "-w alpha" before it leaves a1, shared and a2, and adding "-net netA" leaves a1
    // and shared. A repeated "-w" offers what is left after alpha, which is beta.
    struct Case {
        const char* line;
        QList<QString> expected;
    } cases[] = {
        {"", {}},
        {"wal", {"wallet"}},
        {"Wal", {}},
        {"let", {"wallet"}},
        {"wallet info -w ", {"alpha", "beta"}},
        {"wallet info -w alpha -net n", {"netA", "netB"}},
        {"wallet info -w alpha -w ", {"beta"}},
        {"wallet info -w alpha -net netA", {}},  // the typed value is never offered again
        {"zzz ", {"wallet", "tx", "help"}},     // a typing error leaves the walk where it was
        {"help x y", {}},
        {"tx -to ", {"a1", "shared", "a2", "b1"}},
        {"tx -w alpha -to ", {"a1", "shared", "a2"}},
        {"tx -w alpha -net netA -to ", {"a1", "shared"}},
        {"tx -net netA -to ", {"a1", "shared", "b1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asSet(q.getHelpList(c.line, 0)), asSet(c.expected)) << c.line;
}

TEST_F(HelpQueries, ChildrenOrderHelpAndAlternatives)
{
    // The children table's own order, filtered by the usage lines.
    EXPECT_EQ(asSet(q.getListVariants("wallet ")), (QSet<QString>{"list", "info"}));
    // Extra spaces at the end change nothing, not even the order, since the two lists are compared
    // as they are.
    EXPECT_EQ(q.getListVariants("wallet  "), q.getListVariants("wallet "));
    // After "help" the other top commands are offered, without "help" itself. Unlike getHelpList,
    // getListVariants does not narrow its answer by the unfinished word, so "zz" gives the same
    // list.
    EXPECT_EQ(asSet(q.getListVariants("help ")), (QSet<QString>{"wallet", "tx"}));
    EXPECT_EQ(asSet(q.getListVariants("help zz")), (QSet<QString>{"wallet", "tx"}));
    // Choosing one of two alternatives removes the other one.
    const QSet<QString> afterFast = asSet(q.getListVariants("tx -fast "));
    // The chosen word is not offered twice, and "-slow" goes with it because both carry group
    // number 1. "-to" is in no group and stays.
    EXPECT_FALSE(afterFast.contains("-fast"));
    EXPECT_FALSE(afterFast.contains("-slow"));
    EXPECT_TRUE(afterFast.contains("-to"));
}

TEST_F(HelpQueries, MissingValuesAndPartialData)
{
    MessageCapture log;
    // Without a dictionary a query answers with an empty list.
    ZyrHelpDictionaryQueries empty;
    EXPECT_FALSE(empty.isDictionary());
    EXPECT_TRUE(empty.getListVariants("wallet ").isEmpty());

    // "wallets" is present but empty, so it replaces alpha and beta. The number 3 among the
    // tickers tests how a value that is not text is read.
    q.setData(json(R"({"wallets": [], "tokensTicker": [{"wallet": "a", "network": "n", "data": ["ZORB", 3]}]})"));
    // A placeholder whose table is empty yields no suggestion and a warning in the log.
    EXPECT_TRUE(q.getListVariants("wallet info -w ").isEmpty());
    EXPECT_TRUE(log.contains("problems with parameter data"));
    // Absent members keep their table.
    EXPECT_EQ(asSet(q.getListVariants("tx -to ")), (QSet<QString>{"a1", "shared", "a2", "b1"}));
    // The value that is not text turns into an empty string and keeps its place in the list.
    EXPECT_EQ(q.getListParamrtrs("a", "n", {"<token_ticker>"}), (QList<QString>{"ZORB", ""}));
    // A placeholder with no table behind it comes back as it stands. Below, several values are
    // plain choices and are returned unchanged.
    EXPECT_EQ(q.getListParamrtrs("", "", {"<free_text>"}), QList<QString>{"<free_text>"});
    EXPECT_EQ(q.getListParamrtrs("", "", {"x", "y"}), (QList<QString>{"x", "y"}));
}

// Joins both halves: the document the builder returns goes straight into the queries, which shows
// that the two agree on the JSON form.
TEST(HelpQueriesFromHelp, BuiltDictionaryAnswersQueries)
{
    QTemporaryDir dir;
    ZyrHelpDictionaryBuilder b(dir.filePath("dictionary.bin"), nullptr);
    // Without a version the build would return an empty document and the queries would have
    // nothing to answer from.
    b.setNodeVersion("1", false);
    const QJsonDocument doc = b.buildDictionaryFromRawData(
        {{"wallet", "Wallets\nwallet info -w <wallet_name> [-net <net_name>]\nwallet list"}});
    ZyrHelpDictionaryQueries q;
    q.setDictionary(doc.object());
    q.setData(json(R"({"wallets": ["alpha", "beta"], "networks": ["netA"]})"));
    EXPECT_EQ(asSet(q.getListVariants("wallet info -w ")), (QSet<QString>{"alpha", "beta"}));
    // "<wallet_name>" from the help text is answered from the "wallets" table, and the wallet
    // already typed is left out.
    EXPECT_EQ(asSet(q.getListVariants("wallet info -w alpha -w ")), QSet<QString>{"beta"});
    EXPECT_EQ(asSet(q.getListVariants("wallet ")), (QSet<QString>{"info", "list"}));
}

}  // namespace
