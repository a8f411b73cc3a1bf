// The screens' command client: every way an answer comes back (a command's reply, a
// command's own error reply, a framework error delivered as text, a dispatcher rejection)
// arrives as one typed result, and only while the receiver exists.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks how answers to commands become a ZyrCommandResult, in three steps. A table of replies
// goes straight into fromReply; then run is driven through HeldTransport, which holds the
// callbacks so that the test picks the moment and order of the answers, even after the receiver is
// gone; last, run goes to the real dispatcher, which needs HeldTransport uninstalled. s_text turns
// result data into JSON text, so that it can be compared with a literal.
std::string s_text(const ZyrJsonValue& value)
{
    return ZyrJsonDocument(value).toJson();
}

TEST(CommandResult, ReadsEveryFormOfAnswer)
{
    struct Case {
        const char* reply;
        // A null "error" counts as no error, and text that is no JSON is a success with the text
        // as its data.
        bool ok;
        // Comes from "errorCode" at the top of the reply, as -32001 below. A code inside the error
        // object, like the 5 in the wallet row, stays in the data and leaves this 0.
        int code;
        // For an error object this is its "message" or "message_key", for an error given as text
        // the text itself, and on success it is empty.
        const char* message;
        // Compared as compact JSON. Key order follows the serialiser, not the reply: the wallet
        // row sends "message" first and expects "code" first.
        const char* data;
    } cases[] = {
        {R"({"result":{"lastVersion":"5.7-35"}})", true, 0, "", R"({"lastVersion":"5.7-35"})"},
        {R"({"result":"ok"})", true, 0, "", R"("ok")"},
        {R"({"status":"running"})", true, 0, "", R"({"status":"running"})"},  // no "result": the whole reply
        {R"({"error":{"message_key":"Unexpected status code: 404"}})", false, 0, "Unexpected status code: 404",
         R"({"message_key":"Unexpected status code: 404"})"},
        {R"({"error":{"message":"Wallet 'w' not found","code":5}})", false, 0, "Wallet 'w' not found",
         R"({"code":5,"message":"Wallet 'w' not found"})"},
        {"{\n    \"error\": \"User rejected the operation\",\n    \"errorCode\": -32001\n}", false, -32001,
         "User rejected the operation", R"("User rejected the operation")"},
        {R"({"error":null,"result":[1,2]})", true, 0, "", "[1,2]"},
        {"plain text", true, 0, "", R"("plain text")"},
    };
    for (const Case& c : cases) {
        // A reply may come as a string or as bytes, and both must read the same.
        for (const QVariant& reply : {QVariant(QString::fromUtf8(c.reply)), QVariant(QByteArray(c.reply))}) {
            const ZyrCommandResult r = ZyrCommandResult::fromReply(reply);
            EXPECT_EQ(r.ok, c.ok) << c.reply;
            EXPECT_EQ(r.errorCode, c.code) << c.reply;
            EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.reply;
            EXPECT_EQ(s_text(r.data), c.data) << c.reply;
        }
    }
    const ZyrCommandResult failed = ZyrCommandResult::failure(-32601, "Command 'X' is not available yet");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.errorCode, -32601);
    EXPECT_TRUE(failed.data.isNull());
}

// A transport that keeps the callbacks, for the test to answer.
class HeldTransport {
public:
    // Keeps the error callback beside the reply callback, so a test can answer a request either
    // way.
    HeldTransport()
    {
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap&,
                                              ZyrCommandClient::Session session,
                                              std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)> onError) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
            commands.push_back(command);
            sessions.push_back(session);
            replies.push_back(std::move(onReply));
            errors.push_back(std::move(onError));
        });
    }
    // Uninstalls the lambda that points to this object, and lets the dispatcher test below reach
    // the real one.
    ~HeldTransport() { ZyrCommandClient::setTransport({}); }

    // Each request adds one entry to all four vectors, so one index stands for the same request in
    // each of them.
    std::vector<QString> commands;
    std::vector<ZyrCommandClient::Session> sessions;
    std::vector<std::function<void(const QVariant&)>> replies;
    std::vector<std::function<void(int, const QString&)>> errors;
};

TEST(CommandClient, AnswersOnlyWhileTheReceiverExists)
{
    HeldTransport transport;
    // Held by pointer so that the test can destroy it while a request is still open.
    auto receiver = std::make_unique<QObject>();
    std::vector<ZyrCommandResult> got;
    auto keep = [&got](const ZyrCommandResult& r) { got.push_back(r); };
    ZyrCommandClient::run("ZyrTestRead", {}, receiver.get(), keep);
    ZyrCommandClient::run("ZyrTestRead", {}, receiver.get(), keep, ZyrCommandClient::Session::System);
    ZyrCommandClient::run("ZyrTestWrite", {}, receiver.get(), keep);
    ASSERT_EQ(transport.commands.size(), 3u);
    EXPECT_EQ(transport.sessions[0], ZyrCommandClient::Session::UI);
    EXPECT_EQ(transport.sessions[1], ZyrCommandClient::Session::System);

    // Request 0 gets a reply and request 1 an error through the other callback; both end up in the
    // same function as a typed result.
    transport.replies[0](QVariant(R"({"result":"one"})"));
    transport.errors[1](-32602, "Failed to prepare");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].data.toString(), "one");
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].errorCode, -32602);
    EXPECT_EQ(got[1].message, "Failed to prepare");

    // Request 2 was sent while the receiver lived and is answered after its end, so its existence
    // has to be checked when the answer comes, not when the command is sent.
    receiver.reset();
    transport.replies[2](QVariant(R"({"result":"three"})"));  // must not reach the deleted receiver
    EXPECT_EQ(got.size(), 2u);

    // No receiver: always answered; no callback: nothing to call.
    ZyrCommandClient::run("ZyrTestRead", {}, nullptr, keep);
    ZyrCommandClient::run("ZyrTestRead", {}, nullptr, {});
    transport.replies[3](QVariant(R"({"result":"four"})"));
    // Calling an empty std::function throws, so the client has to notice the missing callback
    // itself.
    transport.replies[4](QVariant(R"({"result":"five"})"));
    // The two from before plus "four"; "three" and "five" reached nobody.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].data.toString(), "four");
}

// Through the real dispatcher: a registered command without a class, and an unknown name, are
// refused with their code.
TEST(CommandClient, DispatcherRejectionsArriveTyped)
{
    // The null argument leaves the entry without a class: the name is known, but there is nothing
    // to run.
    CommandExecution::registerCommandEntry("ZyrClientProbeNoClass", nullptr, CommandExecution::CommandType::Read,
                                           "general", CommandExecution::ApprovalRequirement::None, "", true, false);
    const QString unbuilt = QStringLiteral("ZyrClientProbeNoClass");
    QObject receiver;
    std::vector<ZyrCommandResult> got;
    ZyrCommandClient::run(unbuilt, {}, &receiver, [&got](const ZyrCommandResult& r) { got.push_back(r); });
    ZyrCommandClient::run("NoSuchCommandAnywhere", {}, &receiver,
                          [&got](const ZyrCommandResult& r) { got.push_back(r); }, ZyrCommandClient::Session::System);
    // Both refusals have arrived by the time run returns, as no event loop turns in this test.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].errorCode, CommandExecution::AppCommandDispatcher::kCommandNotFound);
    EXPECT_EQ(got[0].message, QStringLiteral("Command '%1' is not available yet").arg(unbuilt));
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].errorCode, CommandExecution::AppCommandDispatcher::kCommandNotFound);
}

}  // namespace
