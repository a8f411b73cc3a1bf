// The DEX trading module with its requests run by the DEX commands against the fake node:
// the command lines the node receives and what the module makes of the node's answers.
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"
#include "tests/app/commands/network/network_test_util.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>

namespace {

using Host = SrvDexTestHost;

class ModuleSrvDexNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // Each request runs its command at once against the fake node, as the task runner
        // would, and its answer goes back to the module.
        ZyrCommandClient::setTransport([](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                          std::function<void(const ZyrJsonValue&)> replyValue,
                                          std::function<void(int, const QString&)>) {
            auto reply = zyrTextReply(std::move(replyValue));
            const std::string params =
                QJsonDocument(QJsonObject::fromVariantMap(p)).toJson(QJsonDocument::Compact).toStdString();
            reply(QVariant(QByteArray::fromStdString(NetworkCommandTest::run(c.toStdString(), params, s_node->url()))));
        });
    }
    void TearDown() override { ZyrCommandClient::setTransport({}); }
    bool received(const std::string& prefix) const
    {
        const std::vector<std::string> all = NetworkCommandTest::lines(*s_node);
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST_F(ModuleSrvDexNode, ActivationWithNetworkReadsPairsStatusAndTvl)
{
    Host host;
    ZyrModuleSrvDex module(&host);
    module.setScheduler([](int, std::function<void()>) {});
    s_node->allowUnknownCommands();  // the pair's market queries have no default fixture
    QSignalSpy status(&module, &ZyrModuleSrvDex::statusUpdated);
    module.setNetworkFilter("Dunmoor");
    module.setStatusProcessing(true);
    EXPECT_TRUE(received("srv_dex pairs"));
    EXPECT_TRUE(module.hasData());
    EXPECT_FALSE(module.isLoading());
    // The TVL query carries no token, so the command refuses it and the figure stays empty.
    EXPECT_FALSE(received("srv_dex tvl"));
    EXPECT_EQ(module.tvl(), "");
    module.setCurrentPair("ZORB", "QAV", "Dunmoor");
    module.requestStatus();
    EXPECT_TRUE(received("srv_dex status -net Dunmoor -pair ZORB/QAV"));
    ASSERT_GE(status.count(), 1);
    // The node's status lists its levels; only the count is a number the module reports.
    const QVariantMap last = status.last()[0].toMap();
    EXPECT_EQ(last.value("count").toInt(), 2);
    EXPECT_EQ(last.value("asks").toInt(), 0);
    module.setStatusProcessing(false);
}

TEST_F(ModuleSrvDexNode, PairQueriesReachTheNode)
{
    Host host;
    ZyrModuleSrvDex module(&host);
    module.setScheduler([](int, std::function<void()>) {});
    s_node->allowUnknownCommands();  // market statistics and spread have no default fixture
    module.setNetworkFilter("Dunmoor");  // the pairs reply makes the first pair current
    ASSERT_EQ(module.displayText(), "ZORB/QAV");
    EXPECT_TRUE(received("srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 30"));
    EXPECT_TRUE(received("srv_dex orders -net Dunmoor -pair ZORB/QAV"));
    EXPECT_TRUE(received("srv_dex history"));
}

}  // namespace
