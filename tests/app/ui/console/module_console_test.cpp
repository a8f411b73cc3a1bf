// The console module on a recording transport: what the node gets, what is kept and shown
// (masked), the list of recent commands, the history load and its merge, the mode setting.
#include "tests/app/command_answer.h"
#include "app/core/config_data_manager.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/console/zyr_module_console.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>

namespace {

// One command as it was handed to the transport. The reply callback is kept, so a test decides
// when to answer, with what, and whether to answer more than once.
struct Call {
    QString command;
    QVariantMap params;
    std::function<void(const QVariant&)> onReply;
};

// The console under test sends through ZyrCommandClient, whose transport is replaced by a
// recorder. Nothing is answered by itself: a test runs a command, looks at the recorded calls and
// then invokes onReply.
class ModuleConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session, std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)>) {
            // The console expects parsed JSON values; the wrapper lets tests answer with the raw
            // bytes of a reply instead.
            auto onReply = zyrTextReply(std::move(onReplyValue));
            calls.append({command, params, std::move(onReply)});
        });
        // The clock reads the member on every call, so a test moves time by assigning to "now".
        ZyrModuleConsole::setClockForTests([this] { return now; });
    }
    void TearDown() override
    {
        // Both hooks are static and capture this fixture. They must be cleared before it is
        // destroyed, or a later call would run on a dead object.
        ZyrCommandClient::setTransport(nullptr);
        ZyrModuleConsole::setClockForTests(nullptr);
    }
    // The recent commands from top to bottom as "query|time", so order, text and time are checked
    // in one comparison.
    QStringList queries() const
    {
        QStringList out;
        for (const ZyrConsoleHistoryItem& item : console.historyModel()->getItems())
            out << item.query + "|" + item.datetime;
        return out;
    }
    // One run records more than one command, so tests pick theirs by name. The calls are copies,
    // callbacks included, and stay usable after the list changes.
    QList<Call> callsOf(const QString& command) const
    {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.command == command)
                out << c;
        return out;
    }
    // Hands history lines directly to the receiving slot, in the form {"result": [...]}, without a
    // request through the transport.
    void load(const QStringList& lines)
    {
        QJsonArray array;
        for (const QString& l : lines)
            array.append(l);
        console.slotHistoryExecutedCmdReceived(QJsonDocument(QJsonObject{{"result", array}}).toJson());
    }

    QList<Call> calls;
    // A fixed start time, shown by the console as "05.03.26 - 14:07:09".
    QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    // Constructed before SetUp installs the recorder, so nothing its constructor does shows up in
    // the calls. Being declared last, it is destroyed before the members above.
    ZyrModuleConsole console{nullptr};
};

}  // namespace

TEST(ModuleConsoleMask, SecretValuesAreHiddenAndWordsNormalised)
{
    // Option names match in any case but are shown as typed. A quoted value is hidden as a whole,
    // and so is one joined by "=". The word without a dash is ordinary text, and an option at the
    // end of the line has no value to hide. Runs of spaces shrink to one.
    const std::pair<const char*, const char*> cases[] = {
        {"wallet info -w a -password x", "wallet info -w a -password <hidden>"},
        {"wallet info -w a -PASSWORD x", "wallet info -w a -PASSWORD <hidden>"},
        {"wallet pass -w a -new_password y -password z", "wallet pass -w a -new_password <hidden> -password <hidden>"},
        {"note password x", "note password x"},
        {"wallet info -password", "wallet info -password"},
        {"  net   list ", "net list"},
        {"wallet new -w b -seed s1 -restore_seed_hash h", "wallet new -w b -seed <hidden> -restore_seed_hash <hidden>"},
        {"cert new -mnemonic \"a b c\" -priv_key=K", "cert new -mnemonic <hidden> -priv_key=<hidden>"},
        {"tx_history -hash 0xAB", "tx_history -hash 0xAB"},  // a transaction hash is no secret
    };
    for (const auto& [line, shown] : cases)
        EXPECT_EQ(ZyrModuleConsole::maskCommand(line), QString(shown)) << line;
}

TEST_F(ModuleConsole, ALineReachesTheNodeAsTypedAndIsKeptMasked)
{
    QSignalSpy sent(&console, &ZyrModuleConsole::sigCommandSent);
    console.setMode(1);
    console.runCommand("wallet info -w a -password x");

    // Both calls go out at once, before any reply: first the line to execute, then the line for
    // the history file. The first must be exact or the command would fail; the second must not
    // carry the password.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].command, "ZyrRunCmdCommand");
    EXPECT_EQ(calls[0].params.value("commandKey").toString(), "wallet info -w a -password x");
    EXPECT_EQ(calls[0].params.value("consoleMode").toInt(), 1);
    EXPECT_TRUE(calls[0].params.value("isConsole").toBool());
    EXPECT_TRUE(calls[0].params.contains("nodeUrl"));
    EXPECT_EQ(calls[1].command, "ZyrSaveHistoryExecutedCmdCommand");
    EXPECT_EQ(calls[1].params.value("commandKey").toString(), "wallet info -w a -password <hidden>");
    EXPECT_EQ(calls[1].params.value("filePath").toString(), ZyrModuleConsole::historyFilePath());
    ASSERT_EQ(sent.size(), 1);
    // The signal carries the same "[time] command" form that history lines have when they are
    // loaded.
    EXPECT_EQ(sent[0][0].toString(), "[05.03.26 - 14:07:09] wallet info -w a -password <hidden>");
    EXPECT_EQ(queries(), QStringList{"wallet info -w a -password <hidden>|05.03.26 - 14:07:09"});

    // The reply is a pair of command and answer. The node echoes the password here, so masking the
    // sent line alone would not keep it out of the transcript.
    calls[0].onReply(QByteArray(R"(["wallet info -w a -password x","Wallet: a"])"));
    ASSERT_EQ(console.transcript().size(), 1);
    const ZyrConsoleInfo info = console.transcript()[0].value<ZyrConsoleInfo>();
    EXPECT_EQ(info.query, "wallet info -w a -password <hidden>");
    EXPECT_EQ(info.response, "Wallet: a");
    // The screen reads the entries' two properties.
    QJSEngine js;
    js.globalObject().setProperty("transcript", js.toScriptValue(console.transcript()));
    EXPECT_EQ(js.evaluate("transcript[0].query + '|' + transcript[0].response").toString(),
              "wallet info -w a -password <hidden>|Wallet: a");
}

TEST_F(ModuleConsole, TheListMovesARerunToTheTopAndKeepsItsSize)
{
    console.runCommand("a");
    // The spaces are normalised before the line is kept, so differently spaced runs of a command
    // count as one.
    console.runCommand("  net   list ");
    now = now.addSecs(60);
    // The first run was at 14:07:09 and this one is a minute later. The old row goes and the new
    // one stands on top with the new time, so "a" appears once.
    console.runCommand("a");
    EXPECT_EQ(queries(), (QStringList{"a|05.03.26 - 14:08:09", "net list|05.03.26 - 14:07:09"}));

    console.clearModel();
    // Fills the list to its limit with c0 to c19, the latest on top. "new one" then pushes out c0,
    // which leaves c1 at index 19.
    for (int i = 0; i < 20; ++i)
        console.runCommand(QString("c%1").arg(i));
    EXPECT_EQ(console.historyModel()->size(), 20);
    console.runCommand("new one");
    EXPECT_EQ(console.historyModel()->size(), 20);
    EXPECT_EQ(console.historyModel()->at(0).query, "new one");
    EXPECT_EQ(console.historyModel()->at(19).query, "c1");  // the oldest went
    // This command is already in the full list. Its old row makes room for the new one, so no
    // other row may be dropped; otherwise the size would fall to 19.
    console.runCommand("c10");
    EXPECT_EQ(console.historyModel()->size(), 20);
    EXPECT_EQ(console.historyModel()->at(0).query, "c10");
}

TEST_F(ModuleConsole, AnswersAddToTheTranscriptOnlyWithText)
{
    QSignalSpy completed(&console, &ZyrModuleConsole::sigCommandCompleted);
    // Each reply is paired with the number of transcript entries it adds. A pair counts if either
    // side has text, so an empty answer to "net list" is still shown, while two empty sides, a
    // single item or an object without an error add nothing.
    const std::pair<const char*, int> cases[] = {
        {R"(["net list",""])", 1},   {R"(["",""])", 0}, {R"(["net list"])", 0},  {R"({"result":"x"})", 0},
        {"", 0},                     {R"([7,"text"])", 1},
        {R"({"error":"Permission denied","errorCode":-32602})", 1},  // a refusal says why
    };
    for (const auto& [reply, added] : cases) {
        // The record is cleared so that calls[0] is the run command of this pass and not of an
        // earlier one.
        calls.clear();
        const int before = int(console.transcript().size());
        console.runCommand("net list");
        calls[0].onReply(QByteArray(reply));
        EXPECT_EQ(int(console.transcript().size()) - before, added) << reply;
    }
    // Completion is signalled for each reply, including those that add nothing to the transcript.
    EXPECT_EQ(completed.size(), int(std::size(cases)));
    const ZyrConsoleInfo refused = console.transcript().last().value<ZyrConsoleInfo>();
    // A refusal does not echo the command, so the query is taken from the line that was run.
    EXPECT_EQ(refused.query, "net list");
    EXPECT_EQ(refused.response, "Error: Permission denied");
    // Index 0 comes from the first case and index 1 from [7,"text"]. Although "net list" was run,
    // the pair's own first item decides the query, and 7 is not text.
    EXPECT_EQ(console.transcript()[1].value<ZyrConsoleInfo>().query, "");  // a non-text command reads empty
}

TEST_F(ModuleConsole, AHistoryLoadsNewestFirstOnceEachAndCut)
{
    // "a" occurs twice and only its later time, 12:00:00, is kept. The line without a time gets
    // "undefined" and goes last although it follows b in the file, so the result is not simply the
    // file reversed.
    load({"[05.03.26 - 10:00:00] a", "[05.03.26 - 11:00:00] b", "no time  here", "[05.03.26 - 12:00:00]   a  "});
    EXPECT_EQ(queries(), (QStringList{"a|05.03.26 - 12:00:00", "b|05.03.26 - 11:00:00", "no time here|undefined"}));

    console.getHistoryCommand(20);
    ASSERT_EQ(callsOf("ZyrGetHistoryExecutedCmdCommand").size(), 1);
    // A copy of the recorded call, so its callback can be answered twice further down.
    const Call read = callsOf("ZyrGetHistoryExecutedCmdCommand")[0];
    EXPECT_EQ(read.params.value("amount").toInt(), 20);
    EXPECT_EQ(read.params.value("filePath").toString(), ZyrModuleConsole::historyFilePath());

    // An answer that is not an object changes nothing; an empty result empties the list.
    console.slotHistoryExecutedCmdReceived(QByteArray("[1,2]"));
    console.slotHistoryExecutedCmdReceived(QByteArray("not json"));
    EXPECT_EQ(console.historyModel()->size(), 3);
    // A refusal is an object too, but it has no result list, so the three rows stay. Only an
    // actual empty list clears them.
    read.onReply(QByteArray(R"({"error":"refused","errorCode":-32602})"));
    EXPECT_EQ(console.historyModel()->size(), 3);
    read.onReply(QByteArray(R"({"result":[]})"));
    EXPECT_EQ(console.historyModel()->size(), 0);

    // With room for two, the cut takes the oldest entry: x goes, z and y stay.
    console.setHistorySize(2);
    load({"[01.03.26 - 10:00:00] x", "[02.03.26 - 10:00:00] y", "[03.03.26 - 10:00:00] z"});
    EXPECT_EQ(queries(), (QStringList{"z|03.03.26 - 10:00:00", "y|02.03.26 - 10:00:00"}));
}

TEST_F(ModuleConsole, AReloadKeepsRowsThatDidNotChange)
{
    const QStringList file = {"[05.03.26 - 10:00:00] a", "[05.03.26 - 11:00:00] b", "[05.03.26 - 12:00:00] c"};
    load(file);
    // The spies are set up after the first load, so they see only what the second one does.
    QSignalSpy removed(console.historyModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(console.historyModel(), &QAbstractItemModel::modelReset);
    QSignalSpy size(console.historyModel(), &ZyrGenericModelBase::sigSizeChanged);
    load(file);
    // An unchanged history may neither remove rows nor reset the model, since either would make
    // attached views rebuild what they show.
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(reset.size(), 0);
    // The size is announced once per load even when it stays the same.
    ASSERT_EQ(size.size(), 1);
    EXPECT_EQ(size[0][0].toInt(), 3);

    // A command run since then moves to the top; one no longer in the file goes.
    load({"[05.03.26 - 11:00:00] b", "[05.03.26 - 12:00:00] c", "[05.03.26 - 13:00:00] a"});
    EXPECT_EQ(queries(),
              (QStringList{"a|05.03.26 - 13:00:00", "c|05.03.26 - 12:00:00", "b|05.03.26 - 11:00:00"}));
}

TEST_F(ModuleConsole, TheModeIsStoredEvenWhenUnchanged)
{
    // Counts the change signals: two calls with the same mode must give two, so setMode does not
    // stop early on an equal value.
    QSignalSpy changed(&console, &ZyrModuleConsole::ModeChanged);
    console.setMode(1);
    console.setMode(1);
    EXPECT_EQ(changed.size(), 2);
    // Read through a new settings object, which shows that the mode was stored and not just kept
    // in the console.
    EXPECT_EQ(ConfigDataManger().settings->value("ConsoleMode").toInt(), 1);
    // A newly constructed console picks up the stored mode by itself.
    EXPECT_EQ(ZyrModuleConsole(nullptr).Mode(), 1);
    // Besides checking the way back, this leaves 0 in the settings, which outlast this console and
    // would otherwise pass mode 1 on to later ones.
    console.setMode(0);
    EXPECT_EQ(ZyrModuleConsole(nullptr).Mode(), 0);
}
