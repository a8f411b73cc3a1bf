// The tokens module: what it asks the node for in each node mode, how it passes the reply on
// ("isEqual" for a reply without a token list), and a reply arriving after the module is gone.
#include "tests/app/command_answer.h"
#include "tests/app/shell/routed_answer.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/tokens/zyr_module_tokens.h"
#include "app/ui/tokens/zyr_token_reply_reader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace {

// With neither services nor an engine, the module can reach a node here only through
// ZyrCommandClient, whose transport the tests replace.
class TokensHost : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return nullptr; }
    int getCountRestart() const override { return 0; }
};

// Keeps each request's reply callback so a test answers when it chooses.
struct HeldTransport {
    // The three lists grow together, so one index stands for one request in all of them.
    QStringList commands;
    QList<QVariantMap> params;
    QList<std::function<void(const QVariant&)>> replies;
    HeldTransport()
    {
        // The transport is static and the lambda captures this, so the destructor has to clear it
        // before the lists go away. The last callback, for errors, is ignored: tests answer only
        // through the reply one.
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& p, ZyrCommandClient::Session,
                                              std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)>) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
            commands << command;
            params << p;
            replies << onReply;
        });
    }
    ~HeldTransport() { ZyrCommandClient::setTransport({}); }
};

// Node mode is global. The guard saves it when constructed, so declare it before the first
// setNodeMode; the destructor restores it even when an ASSERT leaves the test early.
struct ModeGuard {
    ZyrNodeMode::NodeMode saved = ZyrNodeMode::getNodeMode();
    ~ModeGuard() { ZyrNodeMode::setNodeMode(saved); }
};

}  // namespace

TEST(TokensModule, RequestCarriesTheModeAndTheModesNodeAddress)
{
    HeldTransport transport;
    ModeGuard mode;
    TokensHost host;
    ZyrModuleTokens module(&host);

    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    module.updateListTokens();
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LIGHT);
    module.updateListTokens();
    // Exactly two commands also shows that constructing the module sends none. The mode is read at
    // each update, since one module sends both.
    ASSERT_EQ(transport.commands, (QStringList{"ZyrGetListTokensCommand", "ZyrGetListTokensCommand"}));
    EXPECT_EQ(transport.params[0].value("nodeMode").toString(), "local");
    // superLight speaks as a remote node, at the superLight address.
    EXPECT_EQ(transport.params[1].value("nodeMode").toString(), "remote");
    // Compared while the mode is still LIGHT, because getNodeUrl follows the current mode. The
    // check after it keeps two empty addresses from passing as equal.
    EXPECT_EQ(transport.params[1].value("nodeUrl").toString(), ZyrNodeMode::getNodeUrl());
    EXPECT_FALSE(transport.params[1].value("nodeUrl").toString().isEmpty());
}

TEST(TokensModule, ReplyPassesOnUnchangedOrAsIsEqual)
{
    HeldTransport transport;
    TokensHost host;
    ZyrModuleTokens module(&host);
    QSignalSpy spy(&module, &ZyrModuleTokens::signalTokensListReceived);

    struct Case {
        QByteArray reply;
        QString expected;  // empty: the reply itself, as a map
    };
    // What decides is whether result is an array: an empty one is still a token list, while an
    // object, an error reply or text that isn't JSON gives "isEqual".
    const Case cases[] = {
        {R"({"result":[]})", {}},
        {R"({"result":[{"network":"Dunmoor","tokens":[{"name":"ZORB","total_supply":"0"}]}]})", {}},
        {R"({"result":[7,{"network":"Dunmoor","tokens":[1,{"name":"ZORB"}]}]})", {}},  // read around, passed on
        {R"({"result":{}})", "isEqual"},
        {"not json", "isEqual"},
        {R"({"error":"refused","errorCode":7})", "isEqual"},
    };
    for (const Case& c : cases) {
        module.updateListTokens();
        // Earlier callbacks stay in the list, so last() is the one for the request just made.
        transport.replies.last()(QVariant(c.reply));
        ASSERT_EQ(spy.size(), 1) << c.reply.constData();
        // Taking the signal out empties the spy, so each case again expects a size of 1.
        const QVariant handed = spy.takeFirst().first();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(handed.typeId(), QMetaType::QVariantMap) << c.reply.constData();
            EXPECT_EQ(handed, routedAnswer(c.reply.constData())) << c.reply.constData();
        } else {
            EXPECT_EQ(handed.toString(), c.expected) << c.reply.constData();
        }
    }
    // No value at all: nothing reaches QML.
    module.updateListTokens();
    // An invalid QVariant differs from unreadable text: it emits no signal, not even "isEqual".
    transport.replies.last()(QVariant());
    EXPECT_EQ(spy.size(), 0);

    // Starts at -1 so that a count the reader never wrote can't be mistaken for a result.
    int skipped = -1;
    EXPECT_TRUE(ZyrTokenReply::read(R"({"result":[7,{"network":"N","tokens":[1,{"name":"ZORB"}]}]})",
                                                &skipped));
    // The 7 in result and the 1 in tokens are each skipped and counted, and the read still
    // succeeds.
    EXPECT_EQ(skipped, 2);
}

TEST(TokensModule, LateReplyAfterTheModuleIsGoneIsDropped)
{
    HeldTransport transport;
    TokensHost host;
    // On the heap so that it can be deleted while its request is still waiting for an answer.
    auto* module = new ZyrModuleTokens(&host);
    int received = 0;
    QObject::connect(module, &ZyrModuleTokens::signalTokensListReceived, [&]() { ++received; });
    module->updateListTokens();
    delete module;
    // The transport still holds the callback after the delete, so it runs with its module gone and
    // must notice that before touching it.
    transport.replies.last()(QVariant(QByteArray(R"({"result":[]})")));
    EXPECT_EQ(received, 0);
}
