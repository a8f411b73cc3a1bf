// The exchange module's test fixture: the data-manager hub as the module's services, the
// command client's transport recording every call (System reads of the exchange service run
// against the fake node), a fixed clock and a recorded scheduler of single shots. The module
// under test is made by makeModule(), so the light panel's tests reuse the fixture.
#pragma once

#include "tests/app/command_answer.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"
#include "app/ui/exchange/zyr_module_dex.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_token_filter_models.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_name_list_models.h"
#include "tests/app/commands/command_run_util.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

// Gives the module a real data manager and nothing more: the notify controller is null and service
// requests are dropped.
class Services : public ZyrServiceControllerBase {
public:
    ZyrDataManager* getDataManager() override { return &hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}
    ZyrDataManager hub;
};

// Only passes on pointers that it does not own. Both are null at first; SetUp fills in the
// services, and the engine stays null unless a test sets it.
class Host : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return m_services; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }
    Services* m_services = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
};

// One command as the transport received it. Keeping both callbacks lets a test answer or refuse
// the call later, in whatever order it needs.
struct Call {
    QString command;
    QVariantMap params;
    ZyrCommandClient::Session session;
    std::function<void(const QVariant&)> reply;
    std::function<void(int, const QString&)> refuse;
};

// Warnings and debug lines, to check what the module reports.
inline QStringList& s_log()
{
    // A message handler is a plain function and cannot reach the fixture, so the lines live in a
    // static list that the handler and the tests share.
    static QStringList lines;
    return lines;
}

// Takes messages of every level. While it is installed they go to the list instead of Qt's usual
// output.
inline void s_capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_log() << text;
}

inline bool s_logged(const QString& part)
{
    return std::any_of(s_log().begin(), s_log().end(), [&](const QString& l) { return l.contains(part); });
}

inline CommonWallet::WalletTokensInfo s_token(const QString& ticker, const QString& value, const QString& network)
{
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = ticker;
    t.ticker = ticker;
    t.value = value;
    t.network = network;
    return t;
}

inline CommonWallet::WalletNetworkInfo s_network(const QString& name, const QString& address,
                                          const QList<CommonWallet::WalletTokensInfo>& tokens = {})
{
    CommonWallet::WalletNetworkInfo n;
    n.network = name;
    n.address = address;
    n.isLoad = true;
    n.tokens = tokens;
    return n;
}

// Each inner list must hold three texts in the order tokenFrom, tokenTo, network, such as {"ZORB",
// "KELT", "Dunmoor"}, since they are read by position.
inline QByteArray s_pairsReply(const QList<QStringList>& pairs)
{
    QJsonArray list;
    for (const QStringList& p : pairs)
        list.append(QJsonObject{{"tokenFrom", p[0]}, {"tokenTo", p[1]}, {"network", p[2]}});
    return QJsonDocument(QJsonObject{{"result", list}}).toJson(QJsonDocument::Compact);
}

inline QByteArray s_rateReply(const QString& from, const QString& to, const QString& network, const QString& rate)
{
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"tokenFrom", from},
                                                            {"tokenTo", to},
                                                            {"network", network},
                                                            {"rate", rate},
                                                            {"time", "100"}}}})
        .toJson(QJsonDocument::Compact);
}

// Expects the orders already grouped, with network names as the keys of the object.
inline QByteArray s_ordersReply(const QJsonObject& byNetwork)
{
    return QJsonDocument(QJsonObject{{"result", byNetwork}}).toJson(QJsonDocument::Compact);
}

inline QJsonObject s_order(const QString& hash, const QString& sell, const QString& buy, const QString& rate,
                    const QString& network, const QString& amount = "7.0")
{
    return QJsonObject{{"order_hash", hash}, {"sell_token", sell}, {"buy_token", buy}, {"rate", rate},
                       {"network", network}, {"amount", amount}};
}

// SetUp replaces the command transport and the Qt message handler, which belong to the whole
// process, so TearDown has to put both back. Commands pile up in calls and delayed tasks in shots
// until a test answers or fires them.
class DexModule : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // The node and the log are shared between tests, so what an earlier test left in them is
        // removed first.
        s_node->clear();
        s_log().clear();
        registerXchangeCommands(ZyrWorkerFactory::instance());
        services.hub.configureManagers("remote", "/w", "/w/node", {});
        services.hub.setNetworkList({"Aster", "Bree"});
        host.m_services = &services;
        // Installed before the module is made, so commands sent from its constructor are recorded
        // too. The lambda keeps a pointer to this fixture and must not outlast it.
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session s,
                                              std::function<void(const ZyrJsonValue&)> replyValue,
                                              std::function<void(int, const QString&)> refuse) {
            auto reply = zyrTextReply(std::move(replyValue));
            // Recorded before it is answered, because a reply can make the module send its next
            // command at once and calls must stay in sending order. The callbacks are copied in,
            // so reply can still be called below even if calls has grown meanwhile.
            calls.push_back({c, p, s, reply, refuse});
            // Only System calls with this prefix are answered at once, and only while hold is
            // false. The others wait in calls for the test.
            if (!hold && s == ZyrCommandClient::Session::System && c.startsWith("ZyrGetXchange"))
                reply(QVariant(runOnNode(c, p)));
        });
        module = makeModule();
        module->setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(9, 41)); });
        // Nothing runs by itself: the task is stored under its delay until fireShots is called
        // with that same number.
        module->setScheduler([this](int ms, std::function<void()> task) { shots.emplace(ms, std::move(task)); });
        // Installed last, so messages from building the module do not reach the log.
        previousHandler = qInstallMessageHandler(s_capture);
    }
    void TearDown() override
    {
        // The handler goes back first, which keeps messages from the module's destruction out of
        // the log. The module then goes while the transport is still in place to take commands
        // sent from its destructor.
        qInstallMessageHandler(previousHandler);
        module.reset();
        ZyrCommandClient::setTransport({});
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual std::unique_ptr<ZyrModuleDex> makeModule() { return std::make_unique<ZyrModuleDex>(&host); }

    // Runs the real command against the fake node. The parameters pass through JSON text because
    // Qt and the command use different JSON types. If no command can be made for the name, the
    // reply is empty.
    static QByteArray runOnNode(const QString& command, const QVariantMap& params)
    {
        std::unique_ptr<ZyrAbstractCommand> c = makeCommandAt(command.toStdString(), s_node->url());
        if (!c)
            return {};
        const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact);
        return QByteArray::fromStdString(
            ZyrJsonDocument(c->executeCommand(ZyrJsonDocument::fromJson(json.toStdString()).object())).toJson());
    }
    // Returns copies in sending order, which stay valid when a reply adds further entries to
    // calls.
    QList<Call> named(const QString& command) const
    {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.command == command)
                out << c;
        return out;
    }
    std::vector<std::string> lines() const { return fakeNodeLines(*s_node); }
    // Runs the tasks stored under exactly this delay, in the order they were scheduled, as a
    // multimap keeps that order for equal keys.
    void fireShots(int ms)
    {
        auto range = shots.equal_range(ms);
        std::vector<std::function<void()>> tasks;
        for (auto it = range.first; it != range.second; ++it)
            tasks.push_back(it->second);
        // Removed before any of them runs: a task may schedule itself again with the same delay,
        // and that new shot must wait for the next fireShots instead of being erased here.
        shots.erase(range.first, range.second);
        for (auto& t : tasks)
            t();
    }
    void setWallets(const QList<CommonWallet::WalletInfo>& list, const QString& current)
    {
        QMap<QString, CommonWallet::WalletInfo> map;
        for (const CommonWallet::WalletInfo& w : list)
            map.insert(w.walletName, w);
        // The wallets go in before the current one is chosen, so its name is already known. Of two
        // wallets with the same name the later one stays.
        services.hub.getWalletManager()->setWalletsInfo(map);
        services.hub.getWalletManager()->setCurrentWallet(current);
    }
    static CommonWallet::WalletInfo wallet(const QString& name, const QList<CommonWallet::WalletNetworkInfo>& networks)
    {
        CommonWallet::WalletInfo w;
        w.walletName = name;
        w.path = "/w/" + name;
        for (const CommonWallet::WalletNetworkInfo& n : networks)
            w.networks.insert(n.network, n);
        return w;
    }
    void setFee(const QString& network, const QString& netTicker, const QString& netFee, const QString& valTicker,
                const QString& valFee)
    {
        // The reference writes straight into the manager's own record; a copy would leave the
        // manager unchanged.
        CommonWallet::FeeInfo& fee = services.hub.getFeeManager()->getFee(network);
        fee.networkFee = {{"fee_ticker", netTicker}, {"fee_coins", netFee}};
        fee.validatorFee = {{"fee_ticker", valTicker}, {"median_fee_coins", valFee}};
    }
    // A pair list and the current pair, without the node.
    void selectPairs(const QList<QStringList>& pairs, const QString& name, const QString& network)
    {
        // Stays true after this method, so later System reads also wait in calls until the test
        // answers them or clears the flag.
        hold = true;
        module->respondTokenPairs(ZyrCommandResult::fromReply(QVariant(s_pairsReply(pairs))));
        module->setCurrentTokenPair(name, network);
        // Drops the commands caused by the selection, callbacks included, so a test sees only what
        // it triggers itself.
        calls.clear();
    }

    // Members are destroyed in reverse order, so services and host, declared before the module,
    // outlive it.
    Services services;
    Host host;
    std::unique_ptr<ZyrModuleDex> module;
    std::vector<Call> calls;
    // Delay in milliseconds to task. Several tasks may share one delay.
    std::multimap<int, std::function<void()>> shots;
    bool hold = false;
    QtMessageHandler previousHandler = nullptr;
};

}  // namespace
