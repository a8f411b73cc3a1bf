// The console runner: where a line goes by its mode, what the console shows of the node's
// reply, the tool program's output, and the confirmation a dApp or script line gets.
#include "app/commands/console/zyr_console_text.h"
#include "app/core/zyr_paths.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "tests/app/commands/console/console_test_util.h"
#include "tests/app/commands/log_capture.h"

#include <QDir>
#include <QJsonArray>

using namespace ConsoleCommandTest;

namespace {

class ConsoleRunner : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // The local node's programs are the stand-ins; its command server is the fake node.
        const QString root =
            QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
        m_install = std::make_unique<ZyrFakeInstall>(root, s_node->rpcPort(), s_node->notifyPort());
        // Drops calls recorded so far, so that a test sees only its own.
        m_install->clearCalls();
    }
    // The tool program's runs, without the service checks of the node link.
    QList<QStringList> toolCalls() const
    {
        QList<QStringList> out;
        // The first word of a recorded call is the program name. value(0) gives an empty string
        // for an empty list, where at(0) would be out of range.
        for (const QStringList& call : m_install->calls())
            if (call.value(0) == QLatin1String("vorteline-node-tool"))
                out << call;
        return out;
    }
    std::unique_ptr<ZyrFakeInstall> m_install;
};

}  // namespace

TEST_F(ConsoleRunner, ModeChoosesTheCommandServerOrTheToolProgram)
{
    s_node->setFixture(QStringLiteral("net list"), QJsonObject{{"result", "Dunmoor"}});
    struct Case {
        const char* mode;  // JSON text of "consoleMode", or null for none
        bool server;
    };
    // The value's JSON type matters as well as its size. The numbers 1 and 2 and true select the
    // server; 0.5 does not, so a fraction is not rounded up, and the text "1" does not either.
    const Case cases[] = {{"1", true},     {"2", true},      {"true", true},  {"0", false},
                          {"-1", false},   {"0.5", false},   {nullptr, false}, {"\"1\"", false}};
    for (const Case& c : cases) {
        // Clearing drops the recorded lines but keeps the fixture, which was set once before the
        // loop and still answers in later rows.
        s_node->clear();
        m_install->clearCalls();
        // A null mode leaves the field out altogether. The row "0.5", for example, gives
        // {"commandKey":"net list","consoleMode":0.5}.
        const std::string params =
            std::string(R"({"commandKey":"net list")") + (c.mode ? std::string(R"(,"consoleMode":)") + c.mode : "") + "}";
        const std::string answer = run("ZyrRunCmdCommand", params, "local");
        if (c.server) {
            EXPECT_EQ(answer, R"(["net list","Dunmoor"])") << params;
            EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net list"}) << params;
            EXPECT_TRUE(toolCalls().isEmpty()) << params;
        } else {
            // The fake program echoes its name and arguments, and the newline at its end reaches
            // the answer untrimmed.
            EXPECT_EQ(answer, R"(["net list","vorteline-node-tool: net list\n"])") << params;
            EXPECT_TRUE(lines(*s_node).empty()) << params;
            EXPECT_EQ(toolCalls(), (QList<QStringList>{{"vorteline-node-tool", "net", "list"}})) << params;
        }
    }
}

TEST_F(ConsoleRunner, ToolGetsShellCharactersAsLiteralWordsAndItsOutputUnchanged)
{
    const std::string answer =
        run("ZyrRunCmdCommand", R"({"commandKey":"cert list; touch x | cat $(id) `id`","consoleMode":0})", "local");
    EXPECT_EQ(answer, R"(["cert list; touch x | cat $(id) `id`","vorteline-node-tool: cert list; touch x | cat $(id) `id`\n"])");
    // The line is split at blanks and no shell reads it: the program gets eight arguments, among
    // them "list;", "|" and "$(id)" as they were typed.
    EXPECT_EQ(toolCalls(), (QList<QStringList>{{"vorteline-node-tool", "cert", "list;", "touch", "x", "|", "cat",
                                                "$(id)", "`id`"}}));

    // Brackets and plain text pass unchanged in the tool mode.
    m_install->setOutput(QStringLiteral("vorteline-node-tool version"), "{[(plain)]}\n");
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"version"})", "local"), R"(["version","{[(plain)]}\n"])");
}

TEST_F(ConsoleRunner, ServerRepliesBecomeConsoleText)
{
    // Two entries with errors, to show how messages are gathered: brackets are removed, an empty
    // message and an error with only a code add nothing, and the rest are joined by a newline
    // across entries.
    s_node->setRawFixture(QStringLiteral("wallet list"),
                          R"x({"result":[{"errors":[{"code":1,"message":"no (wallets)"},{"message":""},{"code":3}]},)x"
                          R"({"errors":[{"message":"second"}]}]})");
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"wallet list","consoleMode":1})", "local"),
              R"(["wallet list","no wallets\nsecond"])");

    // The request's own refusal (no command) comes back as its JSON object.
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"consoleMode":1})", "local"),
              R"(["","{\n    \"errors\": \"The command is not specified.\"\n}"])");
    // With no node address the refusal is shown as console text, so its braces stay, unlike
    // brackets inside a string result.
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"net list","consoleMode":1})", ""),
              R"(["net list","{\n    \"errors\": \"The node url is not specified.\"\n}"])");

    // A number result: empty text and the warning.
    s_node->setRawFixture(QStringLiteral("block count"), R"({"result":42})");
    // Created just before the run it watches, so the count of 1 belongs to that run.
    LogCapture log;
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"block count","consoleMode":1})", "local"),
              R"(["block count",""])");
    EXPECT_EQ(log.count("Unknown result type"), 1);
}

TEST(ConsoleText, ServerOutputTable)
{
    struct Case {
        const char* reply;
        const char* text;
    };
    // A string result loses its round, square and curly brackets, while a list or object is
    // printed as JSON indented by four blanks. An object without "result" is shown whole. Null,
    // true, text that is not JSON and a top-level list all give empty text.
    const Case cases[] = {
        {R"({"result":"a (b) [c] {d}"})", "a b c d"},
        // JSON stays JSON, whole and evenly indented.
        {R"({"result":[{"name":"w1"},{"name":"w2"}]})",
         "[\n    {\n        \"name\": \"w1\"\n    },\n    {\n        \"name\": \"w2\"\n    }\n]"},
        {R"({"result":{"k":[1,2]}})", "{\n    \"k\": [\n        1,\n        2\n    ]\n}"},
        {R"({"other":1})", "{\n    \"other\": 1\n}"},
        {R"({"result":[]})", "[]"},
        {R"({"result":"  \n[]\n  "})", "  \n\n  "},  // only blanks left: kept as they are
        {R"({"result":"\u000b x \u000c"})", "\v x \f"},
        {R"({"result":null})", ""},
        {R"({"result":true})", ""},
        {"plain text", ""},
        {"", ""},
        {"[1,2]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrConsoleText::serverOutput(c.reply, false), c.text) << c.reply;

    // Starts as false, so true can only come from the call: a number result is reported as unknown
    // through this optional output.
    bool unknown = false;
    ZyrConsoleText::serverOutput(R"({"result":1.5})", false, &unknown);
    EXPECT_TRUE(unknown);
}

TEST(ConsoleText, ConsoleTailKeepsTheLast14000BytesAtACharacterBoundary)
{
    // 6000 + 1 + 13999 = 20000 bytes. The "x" marks the first byte to be kept: a tail one byte too
    // long would begin with "a", and one byte too short would lose the "x".
    const std::string body = std::string(6000, 'a') + "x" + std::string(13999, 'b');
    const std::string reply = "{\"result\":\"" + body + "\"}";
    EXPECT_EQ(ZyrConsoleText::serverOutput(reply, true), std::string(13999, 'b').insert(0, "x"));
    EXPECT_EQ(ZyrConsoleText::serverOutput(reply, false).size(), 20000u);
    // Exactly at the limit nothing is cut.
    EXPECT_EQ(ZyrConsoleText::serverOutput("{\"result\":\"" + std::string(14000, 'c') + "\"}", true).size(), 14000u);

    // "é" is two bytes: a cut inside it moves to the next character.
    std::string text;
    for (int i = 0; i < 7001; ++i)
        text += "\xC3\xA9";
    // The text has 7001 * 2 = 14002 bytes. Keeping 14001 would start at the second byte of the
    // first character, so the cut moves on by one and 14000 bytes remain.
    const std::string tail = ZyrConsoleText::tailUtf8(text, 14001);
    EXPECT_EQ(tail.size(), 14000u);
    // The cast is needed because plain char may be signed, and 0xC3 would then compare as a
    // negative number.
    EXPECT_EQ(static_cast<unsigned char>(tail[0]), 0xC3);
}

TEST(ConsoleText, TextModesAsTheConfirmationReadsThem)
{
    for (const char* server : {"1", "2", "true", "1.5", "1e3"})
        EXPECT_TRUE(ZyrConsoleText::textModeIsServer(server)) << server;
    // The whole text must be a number: a leading blank or trailing letter makes it the tool
    // program, as does a value below 1. Of the words, "true" counts and "yes" does not.
    for (const char* tool : {"", "0", "-1", "0.5", "false", "yes", "1x", " 1", "nan"})
        EXPECT_FALSE(ZyrConsoleText::textModeIsServer(tool)) << tool;
}

TEST_F(ConsoleRunner, ApprovedLinesShowTheirLineAndDestinationAndRunThere)
{
    registerConsoleCommands(ZyrWorkerFactory::instance());
    CommandExecution::OperationContext context;
    // Parameters are text here, as in a dispatched request, so the mode is "1" and not a number.
    context.effectiveParams = {{"commandKey", "wallet activate -w w1 -password hunter2"}, {"consoleMode", "1"}};
    QVariantMap markup = ZyrUIFormatterFactory::instance()->format(QStringLiteral("ZyrRunCmdCommand"), context);
    QVariantList body = markup.value(QStringLiteral("body")).toList();
    ASSERT_EQ(body.size(), 2);
    EXPECT_EQ(body[0].toMap().value("info").toString(), "wallet activate -w w1 -password ********");
    EXPECT_EQ(body[1].toMap().value("info").toString(), "the node's command server");
    // Only the mode changes, so the new destination text below comes from it alone.
    context.effectiveParams["consoleMode"] = "0";
    body = ZyrUIFormatterFactory::instance()->format(QStringLiteral("ZyrRunCmdCommand"), context).value("body").toList();
    EXPECT_EQ(body[1].toMap().value("info").toString(), "the node's tool program on this computer");

    // A script's text "1" was shown as the command server, so it runs there; the wallet's own
    // callers keep the typed rule (text means the tool program).
    s_node->setFixture(QStringLiteral("net list"), QJsonObject{{"result", "Dunmoor"}});
    ScriptSession script;
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"net list","consoleMode":"1"})", "local", &script),
              R"(["net list","Dunmoor"])");
    // Checked before the next run, which does call the tool program.
    EXPECT_TRUE(toolCalls().isEmpty());
    // The same parameters without a session. The node's record therefore still holds one line at
    // the end.
    EXPECT_EQ(run("ZyrRunCmdCommand", R"({"commandKey":"net list","consoleMode":"1"})", "local"),
              R"(["net list","vorteline-node-tool: net list\n"])");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net list"});
}
