// The help dictionary against the fake node: names picked from the general help, one help
// request per name, the version, and a stop in the middle.
#include "app/commands/console/zyr_console_text.h"
#include "tests/app/commands/console/console_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QElapsedTimer>

#include <thread>

using namespace ConsoleCommandTest;

namespace {

// Tests how the help dictionary is built: the general help is asked first, names are picked from
// its lines, each name gets its own help request, and the version comes last. The fixture installs
// a full set of replies, and single tests replace some of them to cause failures or a delay. The
// order of recorded lines is compared, so it shows which requests were made, repeated or left out.
// The name picker is also tested alone, without a node.
class HelpDictionary : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->setFixture(QStringLiteral("help"),
                           QJsonObject{{"result", "wallet: wallet commands\r\nwallet: again\ntx_history: history\n"
                                                  " indented: no\nno colon here"}});
        s_node->setFixture(QStringLiteral("help wallet"), QJsonObject{{"result", "wallet help"}});
        // A list result becomes lines: the string first, then the object's string values in key
        // order, A before B. The number is left out.
        s_node->setFixture(QStringLiteral("help tx_history"),
                           QJsonObject{{"result", QJsonArray{"first", QJsonObject{{"b", "B"}, {"a", "A"}, {"n", 1}}}}});
        s_node->setFixture(QStringLiteral("version"), QJsonObject{{"result", " vorteline-node 5.3.1 \r\n"}});
    }
};

}  // namespace

TEST_F(HelpDictionary, CollectsEveryNamedCommandAndTheVersion)
{
    EXPECT_EQ(run("ZyrHelpDictionaryCommand", "{}", s_node->url()),
              R"({"helpData":{"tx_history":"first\nA\nB","wallet":"wallet help"},)"
              R"("nodeVersion":" vorteline-node 5.3.1"})");
    // "wallet" appears twice in the general help and is asked twice; the answer still has one
    // entry, since both replies go under the same key.
    EXPECT_EQ(lines(*s_node),
              (std::vector<std::string>{"help", "help wallet", "help wallet", "help tx_history", "version"}));
}

TEST_F(HelpDictionary, VersionOnlyAsksForNothingElse)
{
    EXPECT_EQ(run("ZyrHelpDictionaryCommand", R"({"versionOnly":true})", s_node->url()),
              R"({"nodeVersion":" vorteline-node 5.3.1"})");
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"version"}));
}

TEST_F(HelpDictionary, FailuresShowAsMissingData)
{
    // A node error for one name leaves its text empty; an unreadable general help gives no names.
    s_node->setRawFixture(QStringLiteral("help wallet"), R"({"result":[{"errors":[{"code":2,"message":"no"}]}]})");
    // Trimming works from the end of the text: here nothing is left, while " vorteline-node 5.3.1"
    // keeps its leading blank.
    s_node->setFixture(QStringLiteral("version"), QJsonObject{{"result", " \t\r\n"}});
    EXPECT_EQ(run("ZyrHelpDictionaryCommand", "{}", s_node->url()),
              R"({"helpData":{"tx_history":"first\nA\nB","wallet":""},"nodeVersion":""})");

    // An object in place of the help text yields no names. The blank version from above is still
    // in place.
    s_node->setFixture(QStringLiteral("help"), QJsonObject{{"result", QJsonObject{{"wallet", "x"}}}});
    EXPECT_EQ(run("ZyrHelpDictionaryCommand", "{}", s_node->url()), R"({"helpData":{},"nodeVersion":""})");
    EXPECT_EQ(run("ZyrHelpDictionaryCommand", "{}", ""), R"({"helpData":{},"nodeVersion":""})");
}

TEST_F(HelpDictionary, AStopEndsTheCollectionAndTheVersionIsStillAsked)
{
    // Holds the reply for a second so that the stop arrives while this request is under way.
    s_node->setSwitch(QStringLiteral("help wallet"), QStringLiteral("delay"), {{"seconds", 1}});
    const std::unique_ptr<ZyrAbstractCommand> command = make("ZyrHelpDictionaryCommand", s_node->url());
    std::string answer;
    std::thread worker([&] { answer = ZyrJsonDocument(command->executeCommand(ZyrJsonObject())).toJson(); });
    QElapsedTimer waited;
    waited.start();
    // The second recorded line means "help wallet" has been received. The time limit keeps a lost
    // request from blocking the test forever.
    while (lines(*s_node).size() < 2 && waited.elapsed() < zyr_test::scaled_ms(10000))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    command->forceStopAllOperations();
    // The worker writes the answer without a lock, so it may be read only after the join.
    worker.join();
    // The request under way still delivers its text; the second "wallet" and "tx_history" are
    // skipped.
    EXPECT_EQ(answer, R"({"helpData":{"wallet":"wallet help"},"nodeVersion":" vorteline-node 5.3.1"})");
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"help", "help wallet", "version"}));
}

TEST(ConsoleText, HelpNamePicker)
{
    EXPECT_EQ(ZyrConsoleText::helpCommandNames("wallet: a\nwallet: b\ntx_history: c\n indented: d\nno colon"),
              (std::vector<std::string>{"wallet", "wallet", "tx_history"}));
    // A name must start its line and consist of ASCII letters, digits or underscores up to the
    // colon. The hyphen, the empty name, the leading tab and the accented letter each rule a line
    // out, while nothing is needed after the colon.
    EXPECT_EQ(ZyrConsoleText::helpCommandNames("net-srv: x\n:lead\n\tnet: y\nNet_2:\nw\xC3\xA9: z\n\nlast:"),
              (std::vector<std::string>{"Net_2", "last"}));
    EXPECT_TRUE(ZyrConsoleText::helpCommandNames("").empty());
}
