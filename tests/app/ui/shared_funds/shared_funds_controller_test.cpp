// The shared-funds controller: the list refresh and its queue, selection, the four fund
// transactions' parameters and answers, and the waiting withdrawals read from the mempool.
#include "tests/app/command_answer.h"
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "app/ui/shared_funds/zyr_shared_funds_proxy_model.h"
#include "app/ui/shared_funds/zyr_shared_funds_replies.h"
#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <functional>
#include <utility>

namespace {

// Replaces the command transport with a recorder, so no command leaves the process: what the
// controller sends is kept with its parameters, session and reply callback. A test then plays the
// node by calling a stored callback, at once, late, several times or not at all, and reads the
// controller's models, queue and signals afterwards. The list refresh is driven by activating the
// tab and by firing the timer's signal by hand, so no real minute passes. Helpers build the
// wallets and the JSON answers, and tests of the reply parser call it directly without a
// controller.
struct Sent {
    QString command;
    QVariantMap params;
    ZyrCommandClient::Session session;
    std::function<void(const QVariant&)> reply;
};

// The least the controller needs to run: it hands out the fixture's data manager, has no notify
// controller, and drops service requests. The data manager is borrowed and must outlive this
// object.
class Services : public ZyrServiceControllerBase {
public:
    explicit Services(ZyrDataManager* hub) : m_hub(hub) {}
    ZyrDataManager* getDataManager() override { return m_hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}

private:
    ZyrDataManager* m_hub;
};

// The address is made up as name@network, for example "alpha@Dunmoor", so a test can tell from a
// request which wallet and network it was made for.
CommonWallet::WalletInfo s_wallet(const QString& name, const QString& key, const QStringList& networks)
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.publicKeyHash = key;
    for (const QString& net : networks) {
        CommonWallet::WalletNetworkInfo n;
        n.network = net;
        n.address = name + "@" + net;
        w.networks.insert(net, n);
    }
    return w;
}

// Wraps a result the way a text reply carries it: compact JSON bytes with the object under
// "result". Error replies have another shape, and the tests write them out by hand.
QVariant s_reply(const QJsonObject& result)
{
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

// Funds sit in an array under data.shared_wallets, keyed by network. member_of has the same shape
// for a second source of funds and is left out when empty.
QJsonObject s_listResult(const QString& network, const QJsonArray& funds, const QJsonObject& memberOf = {})
{
    QJsonObject data{{"shared_wallets", QJsonObject{{network, funds}}}};
    if (!memberOf.isEmpty()) data.insert("member_of", memberOf);
    return {{"success", true}, {"data", data}};
}

// A fund that needs two signatures from two owners. The tags hold two words on purpose, since the
// list is expected to show just the first. Owners and waiting operations are plain JSON values, so
// a test can replace them.
QJsonObject s_fundJson(const QString& tx, const QJsonValue& owners = QJsonArray{"O1", "O2"},
                       const QJsonValue& waiting = QJsonArray{})
{
    return {{"tx_hash", tx}, {"balance", "10.0"}, {"token", "ZORB"},     {"signs_minimum", 2},
            {"owner_hashes", owners}, {"tags", "savings spare"}, {"waiting_operations_hashes", waiting}};
}

class SharedFundsController : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The transport is static and shared by the process, so this catches commands from the
        // controller and the hub alike. The second callback is ignored: failures are played as
        // reply text.
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session session,
                                              std::function<void(const ZyrJsonValue&)> onReplyValue,
                                              std::function<void(int, const QString&)>) {
            // The client wants a parsed value, while the tests write replies as text, so the
            // callback is wrapped once here.
            auto onReply = zyrTextReply(std::move(onReplyValue));
            // Storing the callback without calling it leaves the request outstanding until the
            // test answers it.
            sent.append({command, params, session, std::move(onReply)});
        });
        hub.configureManagers("remote", "/data/wallet", "/data/wallet/node", {});
        // Drops whatever configuring the managers may have sent, so counts in the tests start from
        // zero.
        sent.clear();
    }
    // The recorder captures this fixture, so it has to be taken out of the static client before
    // the fixture is destroyed.
    void TearDown() override { ZyrCommandClient::setTransport({}); }

    // Replaces the whole wallet list. The map is keyed and sorted by wallet name, so alpha comes
    // before beta whatever order the test gives, and a repeated name keeps the last entry.
    void setWallets(const QList<CommonWallet::WalletInfo>& list)
    {
        QMap<QString, CommonWallet::WalletInfo> map;
        for (const auto& w : list) map.insert(w.walletName, w);
        hub.getWalletManager()->setWalletsInfo(map);
    }
    // Copies of the recorded commands with this name, in the order they were sent.
    QList<Sent> named(const QString& command) const
    {
        QList<Sent> out;
        for (const Sent& s : sent)
            if (s.command == command) out.append(s);
        return out;
    }
    // Lists one fund "0xF1" of wallet K1 on Dunmoor, with the waiting operations given.
    void listOneFund(const QJsonArray& waiting = {})
    {
        setWallets({s_wallet("alpha", "K1", {"Dunmoor"})});
        controller.activateTab();
        // A failed ASSERT leaves just this helper, not the calling test, which would go on with an
        // empty list.
        ASSERT_FALSE(sent.isEmpty());
        // Three owners against a threshold of two, so tests can tell the number of owners from the
        // number of signatures needed.
        sent.last().reply(s_reply(s_listResult("Dunmoor", {s_fundJson("0xF1", QJsonArray{"O1", "O2", "O3"}, waiting)})));
        ASSERT_EQ(controller.fullListModel()->size(), 1);
    }

    QList<Sent> sent;
    // Declared in order of dependency: the controller uses the services and the services point at
    // the hub, so destruction in reverse order takes the controller down first.
    ZyrDataManager hub;
    Services services{&hub};
    ZyrSharedFundsController controller{&services};
};

TEST_F(SharedFundsController, InactiveTabSendsNothingAndActiveTabRefreshesEveryMinute)
{
    setWallets({s_wallet("alpha", "K1", {"Dunmoor"})});
    // All three calls ask for a refresh in their own way, and on an inactive tab none of them may
    // send a listing or start the timer.
    controller.smartUpdateWalletsSharedFunds();
    controller.onNetworkListChanged();
    controller.forceFullUpdate();
    EXPECT_TRUE(named("ZyrWalletSharedListCommand").isEmpty());
    EXPECT_FALSE(controller.updateTimer()->isActive());

    controller.activateTab();
    ASSERT_EQ(sent.size(), 1);
    // A background listing runs in the System session; the transactions a user starts go out in
    // the UI session.
    EXPECT_EQ(sent[0].session, ZyrCommandClient::Session::System);
    EXPECT_EQ(sent[0].params.value("addr").toString(), "alpha@Dunmoor");
    EXPECT_EQ(sent[0].params.value("verbose").toString(), "true");
    EXPECT_TRUE(controller.updateTimer()->isActive());
    EXPECT_EQ(controller.updateTimer()->interval(), 60000);

    // Invoking the timer's signal directly runs the connected slots before the call returns, so
    // the result can be read on the next line.
    QMetaObject::invokeMethod(controller.updateTimer(), "timeout", Qt::DirectConnection);  // the test clock ticks
    // The first request was never answered, yet the tick sends a new one: a refresh starts over
    // instead of waiting for the old answer.
    EXPECT_EQ(sent.size(), 2);
    // The interval is given in seconds, so 30 becomes 30000 ms, and changing it leaves a running
    // timer running.
    controller.setUpdateInterval(30);
    EXPECT_EQ(controller.updateTimer()->interval(), 30000);
    EXPECT_TRUE(controller.updateTimer()->isActive());

    controller.deactivateTab();
    EXPECT_FALSE(controller.updateTimer()->isActive());
    // A tick that arrives after the tab was left, and a direct call to start the timer, are both
    // ignored, so the count stays at 2.
    QMetaObject::invokeMethod(controller.updateTimer(), "timeout", Qt::DirectConnection);
    controller.startAutoUpdate();
    EXPECT_EQ(sent.size(), 2);
    EXPECT_FALSE(controller.updateTimer()->isActive());
}

TEST_F(SharedFundsController, OneRequestPerKeyAndNetworkOneAtATime)
{
    // Five pairs of wallet and network give three requests: beta has the same key and network as
    // alpha, and gamma has no key to list funds for.
    setWallets({s_wallet("alpha", "K1", {"Dunmoor", "Quenric"}), s_wallet("beta", "K1", {"Dunmoor"}),
                s_wallet("gamma", "", {"Dunmoor"}), s_wallet("delta", "K2", {"Dunmoor"})});
    controller.activateTab();
    // The outstanding request stays in the queue until it is answered, so the size is 3 although
    // one has already been sent.
    ASSERT_EQ(controller.requestQueue().size(), 3);  // alpha/Dunmoor, alpha/Quenric, delta/Dunmoor
    ASSERT_EQ(sent.size(), 1) << "one request outstanding";
    EXPECT_TRUE(controller.isRequestInProgress());

    // The number 7 is no fund and is skipped. 0xF1 comes in both sources and 0xF2 only in
    // member_of, which leaves two rows.
    sent[0].reply(s_reply(s_listResult("Dunmoor", {s_fundJson("0xF1"), QJsonValue(7)},
                                       {{"Dunmoor", QJsonArray{s_fundJson("0xF1"), s_fundJson("0xF2")}}})));
    // The answer itself sends the next request, within the same call.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].params.value("network").toString(), "Quenric");
    const auto* model = controller.fullListModel();
    ASSERT_EQ(model->size(), 2) << "a fund listed twice gives one row";
    // beta has the same key, but the row carries the name of the wallet the request was made for.
    EXPECT_EQ(model->getItem(0).walletName, "alpha");
    // The first word of "savings spare"; the number of verificators below is the number of owner
    // hashes.
    EXPECT_EQ(model->getItem(0).tag, "savings");
    EXPECT_EQ(model->getItem(0).signatureThreshold, 2);
    EXPECT_EQ(model->getItem(0).verificators, 2);

    sent[1].reply(QVariant(QByteArray(R"({"error":"node down","errorCode":-32000})")));
    ASSERT_EQ(sent.size(), 3) << "a failure still advances the queue";
    // A failed listing removes no rows: the funds from the first answer stay.
    EXPECT_EQ(model->size(), 2);
    // The first request is already finished, so this answer must not take the place of the
    // outstanding one. The queue still holds delta's request, hence the size of 1.
    sent[0].reply(s_reply(s_listResult("Dunmoor", {})));  // a late answer to a finished request
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(controller.requestQueue().size(), 1);
    // A well-formed result that reports failure ends its request too; without that the controller
    // would stay busy for good.
    sent[2].reply(s_reply({{"success", false}, {"message", "no such wallet"}}));
    EXPECT_FALSE(controller.isRequestInProgress());
    EXPECT_TRUE(controller.requestQueue().isEmpty());

    setWallets({s_wallet("delta", "K2", {"Dunmoor"})});
    controller.smartUpdateWalletsSharedFunds();
    // Checked before the new listing is answered, so the rows go because the wallet has gone and
    // not because a reply leaves them out.
    EXPECT_EQ(model->size(), 0) << "rows of a wallet that is gone are removed";
}

TEST_F(SharedFundsController, FundWhoseBalanceIsNoAmountIsSkipped)
{
    setWallets({s_wallet("alpha", "K1", {"Dunmoor"})});
    controller.activateTab();
    // One balance that is no number and one that is absent; neither fund may appear as if it held
    // zero. The good fund after them shows that the rest of the reply is still read.
    QJsonObject bad = s_fundJson("0xBAD");
    bad.insert("balance", "ten");
    QJsonObject missing = s_fundJson("0xNOBAL");
    missing.remove("balance");
    sent.last().reply(s_reply(s_listResult("Dunmoor", {bad, missing, s_fundJson("0xF1")})));
    ASSERT_EQ(controller.fullListModel()->size(), 1);
    EXPECT_EQ(controller.fullListModel()->getItem(0).txHash, "0xF1");
    EXPECT_EQ(controller.fullListModel()->getItem(0).balance, "10.0");
    QSignalSpy refill(&controller, &ZyrSharedFundsController::sigSharedRefill);
    sent.clear();
    controller.sharedRefill({{"network", "Dunmoor"}, {"wallet_address", "addr1"}, {"wallet_name", "alpha"},
                             {"value", "1"}, {"transaction_hash", "0xBAD"}});
    EXPECT_TRUE(sent.isEmpty()) << "a skipped fund is not listed, so nothing is sent to it";
    // The refusal still reaches the form as a signal, even though no command was sent.
    EXPECT_EQ(refill.count(), 1);
}

TEST_F(SharedFundsController, ReplyToAnEarlierRefreshIsNotAppliedToTheNext)
{
    setWallets({s_wallet("alpha", "K1", {"Dunmoor"}), s_wallet("beta", "K2", {"Dunmoor"})});
    controller.activateTab();
    // A copy, because the list grows with the next refresh and last() would then mean the newer
    // request.
    const Sent first = sent.last();
    // Starts a second refresh while the first is waiting. It asks for the same key and network
    // again, so the two requests differ only in the refresh they belong to.
    QMetaObject::invokeMethod(controller.updateTimer(), "timeout", Qt::DirectConnection);
    ASSERT_EQ(sent.size(), 2);
    first.reply(s_reply(s_listResult("Dunmoor", {s_fundJson("0xF1")})));
    // The content would fit, but the answer belongs to the replaced refresh, so no row is added
    // and both requests remain queued.
    EXPECT_EQ(controller.fullListModel()->size(), 0);
    EXPECT_EQ(controller.requestQueue().size(), 2) << "the queue waits for its own answer";
    // The same content, given through the current request, is applied.
    sent.last().reply(s_reply(s_listResult("Dunmoor", {s_fundJson("0xF1")})));
    EXPECT_EQ(controller.fullListModel()->getItem(0).publicKeyHash, "K1");
}

TEST_F(SharedFundsController, PublishedNamesAndDeletedNetworks)
{
    QQmlEngine engine;
    controller.publishTo(engine.rootContext());
    // QML finds these objects by name only. A name that isn't published gives an invalid value and
    // so a null pointer here.
    for (const char* name : {"sharedFundsController", "sharedFundsModel", "sharedFundsProxyModel",
                             "sharedFundsSelectedItemModel", "sharedFundsOperationsProxyModel"})
        EXPECT_NE(engine.rootContext()->contextProperty(name).value<QObject*>(), nullptr) << name;
    // The published name must lead to the sorted or filtered proxy and not to the source model
    // behind it.
    EXPECT_EQ(engine.rootContext()->contextProperty("sharedFundsOperationsProxyModel").value<QObject*>(),
              controller.waitingOperationsProxyModel());

    // Connects the controller to the hub's signals; the deletions and the wallet change below
    // reach it this way.
    controller.followDataManager(&hub);
    listOneFund();
    // No listed fund is on this network, so the row stays; deleting the fund's own network removes
    // it without a new listing.
    emit hub.deleteNetworksSignal({"Quenric"});
    EXPECT_EQ(controller.fullListModel()->size(), 1);
    emit hub.deleteNetworksSignal({"Dunmoor"});
    EXPECT_EQ(controller.fullListModel()->size(), 0);
    // Taken just before the change, since the listing above has already been recorded.
    const int before = static_cast<int>(sent.size());
    setWallets({s_wallet("alpha", "K1", {"Dunmoor"})});  // the wallet list changed
    EXPECT_GT(sent.size(), before);
}

TEST_F(SharedFundsController, SelectionAndLookups)
{
    listOneFund();
    QSignalSpy pending(&controller, &ZyrSharedFundsController::pendingCountForSelectedChanged);
    // Selecting a fund that isn't listed leaves the selection empty and announces no change.
    controller.setSelectedSharedFund("0xNONE", "Dunmoor");
    EXPECT_EQ(controller.selectedItemModel()->size(), 0);
    EXPECT_EQ(pending.count(), 0);
    controller.setSelectedSharedFund("0xF1", "Dunmoor");
    EXPECT_EQ(controller.selectedItemModel()->getItem(0).txHash, "0xF1");
    EXPECT_EQ(pending.count(), 1);
    // The test wallet isn't on Quenric, so this is the fallback for an unknown hash and not a
    // value found in the list. The signature count falls back to 1 in the same way.
    EXPECT_EQ(controller.getNetworkForSharedFund("0xNONE"), "Quenric");
    EXPECT_EQ(controller.getRequiredSignatures("0xNONE"), 1);
    EXPECT_EQ(controller.getRequiredSignatures("0xF1"), 2);
}

TEST(SharedFundsReplies, ParseArrayOrStringAndSize)
{
    using C = ZyrSharedFundsReplies;
    // A string is split at spaces and empty parts are dropped, so the double space adds no third
    // entry.
    EXPECT_EQ(C::parseArrayOrString(QJsonValue("a  b")), (QStringList{"a", "b"}));
    // Of an array only non-empty strings are kept; the number 3 is dropped, not turned into text.
    EXPECT_EQ(C::parseArrayOrString(QJsonArray{"", "w", 3}), QStringList{"w"});
    EXPECT_TRUE(C::parseArrayOrString(QJsonValue(5)).isEmpty());
    EXPECT_TRUE(C::parseArrayOrString(QJsonValue("")).isEmpty());

    // Filled beforehand to show that a failed parse empties the object, so a caller can't go on
    // with old content. "[1]" is valid JSON but not an object.
    QJsonObject object{{"stale", 1}};
    EXPECT_FALSE(C::parseReply(QByteArray("[1]"), object));
    EXPECT_TRUE(object.isEmpty());
    // Valid JSON that is 13 bytes over the limit: the quoted text alone fills maxReplyBytes, and
    // the wrapping adds the rest. Only its size can be the reason for the refusal.
    QByteArray big = R"({"result":")";
    big.append(QByteArray(C::maxReplyBytes, 'x')).append(R"("})");
    EXPECT_FALSE(C::parseReply(big, object));
    EXPECT_TRUE(C::parseReply(R"({"result":{}})", object));
}

TEST_F(SharedFundsController, HoldFeeAndAmountAsSent)
{
    const QVariantMap base{{"network", "Dunmoor"},  {"wallet_address", "addr1"}, {"wallet_name", "alpha"},
                           {"token", "ZORB"},       {"amount", "5"},           {"signs_minimum", "2"},
                           {"verificator_addresses", "a1,a2"}};
    // "present" tells a fee that was left out from one that was given as an empty string.
    struct Case { const char* fee; bool present; const char* sent; };
    // A zero, missing or empty fee goes out as 0.001, while a fee the user really set, here 0.05,
    // is passed on unchanged.
    const Case cases[] = {{"0.0", true, "0.001"}, {"", false, "0.001"}, {"", true, "0.001"}, {"0.05", true, "0.05"}};
    for (const Case& c : cases) {
        QVariantMap args = base;
        if (c.present) args.insert("fee", c.fee);
        controller.sharedHold(args);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().command, "ZyrTxSharedHold");
        EXPECT_EQ(sent.last().params.value("fee").toString(), c.sent) << c.fee;
        // The amount is sent in a normal form with a decimal part, so "5" becomes "5.0".
        EXPECT_EQ(sent.last().params.value("amount").toString(), "5.0");
        EXPECT_EQ(sent.last().params.value("wallet").toString(), "alpha");
        EXPECT_EQ(sent.last().params.value("verificator_addrs").toString(), "a1,a2");
        // The form gave no tag, but the key must still be in the command.
        EXPECT_TRUE(sent.last().params.contains("tag"));
        EXPECT_EQ(sent.last().session, ZyrCommandClient::Session::UI);
        // What the user is asked to approve names the fee that goes out.
        CommandExecution::OperationContext context;
        context.commandName = "ZyrTxSharedHold";
        // Built from the parameters that were sent, not from the form's input, so the text shown
        // for approval is compared with the real command.
        context.effectiveParams = Zyr::toParamMap(sent.last().params);
        context.nativeTicker = "ZORB";
        QString feeShown;
        // Looks for the fee by its label among the rows. If the row is missing, feeShown stays
        // empty and the comparison below fails.
        for (const QVariant& row : ZyrUIFormatterFactory::instance()->format("ZyrTxSharedHold", context).value("body").toList())
            if (row.toMap().value("name").toString() == "Validator fee:") feeShown = row.toMap().value("info").toString();
        EXPECT_EQ(feeShown, QString::fromLatin1(c.sent)) << c.fee;
    }
    sent.clear();
    QVariantMap bad = base;
    // An amount that can't be read is refused before anything is sent, and the form learns of it
    // through the same signal that carries real answers.
    bad.insert("amount", "five");
    QSignalSpy hold(&controller, &ZyrSharedFundsController::sigSharedHold);
    controller.sharedHold(bad);
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(hold.count(), 1);
    EXPECT_FALSE(hold.at(0).at(0).toMap().value("success").toBool());
    // The amount is still "five", so two things are wrong now, and the answer names the missing
    // details.
    bad.remove("token");
    controller.sharedHold(bad);
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(hold.count(), 2) << "a form waiting for the answer gets one";
    EXPECT_EQ(hold.at(1).at(0).toMap().value("message").toString(),
              "The operation was not sent: some of its details are missing.");
}

// Every operation called without what it needs answers with a refusal, so the form that waits
// for its answer (busy until then) ends with a message.
TEST_F(SharedFundsController, AnOperationMissingItsDetailsIsAnswered)
{
    QSignalSpy hold(&controller, &ZyrSharedFundsController::sigSharedHold);
    QSignalSpy refill(&controller, &ZyrSharedFundsController::sigSharedRefill);
    QSignalSpy take(&controller, &ZyrSharedFundsController::sigSharedTake);
    QSignalSpy sign(&controller, &ZyrSharedFundsController::sigSharedSign);
    controller.sharedHold({});
    controller.sharedRefill({});
    controller.sharedTake({});
    controller.sharedSign({});
    EXPECT_TRUE(sent.isEmpty());
    // The spies are reached by pointer because a QSignalSpy can't be copied. The count is asserted
    // first, as at(0) on an empty spy would be out of range.
    for (QSignalSpy* spy : {&hold, &refill, &take, &sign}) {
        ASSERT_EQ(spy->count(), 1);
        EXPECT_FALSE(spy->at(0).at(0).toMap().value("success").toBool());
        EXPECT_EQ(spy->at(0).at(0).toMap().value("message").toString(),
                  "The operation was not sent: some of its details are missing.");
    }
}

TEST_F(SharedFundsController, RefillAndTakeOnlyOnListedFunds)
{
    listOneFund();
    // Removes the listing request, so sent[0] below is the refill.
    sent.clear();
    QSignalSpy refill(&controller, &ZyrSharedFundsController::sigSharedRefill);
    QSignalSpy take(&controller, &ZyrSharedFundsController::sigSharedTake);
    const QVariantMap refillArgs{{"network", "Dunmoor"}, {"wallet_address", "addr1"}, {"wallet_name", "alpha"},
                                 {"value", "1.5"},     {"transaction_hash", "0xF1"}};
    controller.sharedRefill(refillArgs);
    ASSERT_EQ(sent.size(), 1);
    // An optional hold address that wasn't given is left out of the command, while a missing token
    // is sent as an empty string.
    EXPECT_FALSE(sent[0].params.contains("hold_address"));
    EXPECT_EQ(sent[0].params.value("token").toString(), "");
    EXPECT_TRUE(sent[0].params.contains("token"));
    EXPECT_EQ(sent[0].params.value("tx_hash").toString(), "0xF1");

    // First the right hash on the wrong network, then the right network with an unknown hash: a
    // fund is recognised only when both match.
    QVariantMap elsewhere = refillArgs;
    elsewhere.insert("network", "Quenric");
    controller.sharedRefill(elsewhere);
    elsewhere.insert("network", "Dunmoor");
    elsewhere.insert("transaction_hash", "0xNONE");
    controller.sharedRefill(elsewhere);
    EXPECT_EQ(sent.size(), 1) << "nothing is sent for a fund the list does not hold";
    // Two refusals and nothing for the valid refill, whose command hasn't been answered yet.
    ASSERT_EQ(refill.count(), 2);
    EXPECT_FALSE(refill.at(1).at(0).toMap().value("success").toBool());

    // Amounts and receivers are two comma-separated lists in matching order: 1.0 goes to r1 and
    // 2.5 to r2.
    const QVariantMap takeArgs{{"network", "Dunmoor"}, {"wallet_address", "addr1"}, {"wallet_name", "alpha"},
                               {"transaction_hash", "0xF1"}, {"value", "1.0,2.5"}, {"to_addr", "r1,r2"},
                               {"hold_address", "h1"}};
    for (const auto& [key, value] : {std::pair{"network", "Quenric"}, std::pair{"transaction_hash", "0xNONE"}}) {
        QVariantMap unlisted = takeArgs;
        unlisted.insert(key, value);
        controller.sharedTake(unlisted);
    }
    EXPECT_EQ(sent.size(), 1) << "no withdrawal from a fund the list does not hold";
    ASSERT_EQ(take.count(), 2);
    for (const auto& args : take) {
        EXPECT_FALSE(args.at(0).toMap().value("success").toBool());
        EXPECT_TRUE(args.at(0).toMap().value("message").toString().contains("not listed"));
    }
    // Drops the two refusals, so the count below belongs to the valid withdrawal alone.
    take.clear();

    controller.sharedTake(takeArgs);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].params.value("amount").toString(), "1.0,2.5");
    EXPECT_EQ(sent[1].params.value("addr").toString(), "r1,r2");
    EXPECT_EQ(sent[1].params.value("hold_address").toString(), "h1");
    EXPECT_EQ(sent[1].params.value("fee").toString(), "0.001");
    // Sending by itself reports nothing; the signal comes with the reply, and the transaction hash
    // in the reply is handed on to the form.
    EXPECT_EQ(take.count(), 0);
    sent[1].reply(s_reply({{"success", true}, {"tx_hash", "0xT1"}}));
    ASSERT_EQ(take.count(), 1);
    EXPECT_EQ(take.at(0).at(0).toMap().value("tx_hash").toString(), "0xT1");
}

TEST_F(SharedFundsController, SignChecksAndAnswers)
{
    listOneFund({"0xOP1"});
    sent.clear();
    QSignalSpy sign(&controller, &ZyrSharedFundsController::sigSharedSign);
    // The hash is that of a waiting operation and not of the fund: 0xOP1 is known only because the
    // listed fund names it as waiting.
    const QVariantMap base{{"network", "Dunmoor"}, {"transaction_hash", "0xOP1"}};

    // Signing needs exactly one signer. Here both a wallet and a certificate are given, in the
    // next call neither, and after that the signer is fine but the operation is unknown.
    QVariantMap both = base;
    both.insert("wallet_name", "alpha");
    both.insert("cert_name", "node-cert");
    controller.sharedSign(both);
    controller.sharedSign(base);
    QVariantMap unknown = base;
    unknown.insert("transaction_hash", "0xOTHER");
    unknown.insert("wallet_name", "alpha");
    controller.sharedSign(unknown);
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(sign.count(), 3) << "each refusal is answered";
    for (const auto& args : sign) EXPECT_FALSE(args.at(0).toMap().value("message").toString().isEmpty());

    QVariantMap cert = base;
    cert.insert("cert_name", "node-cert");
    controller.sharedSign(cert);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].params.value("certName").toString(), "node-cert");
    // Signing with a certificate sends neither a wallet nor a fee, not even as empty values.
    EXPECT_FALSE(sent[0].params.contains("wallet"));
    EXPECT_FALSE(sent[0].params.contains("fee"));

    sign.clear();
    // One stored callback is called three times to try three kinds of answer; each must give its
    // own signal.
    sent[0].reply(s_reply({{"number_error", 0}, {"success", true}}));
    // Carries no "success" field: an error number other than 0 is enough to report failure, with
    // the node's message passed on.
    sent[0].reply(s_reply({{"number_error", 1}, {"message", "already signed"}}));
    // An error outside "result", as when the user declines, must also end up as the message of the
    // signal.
    sent[0].reply(QVariant(QByteArray(R"({"error":"User rejected the transaction","errorCode":-32001})")));
    ASSERT_EQ(sign.count(), 3);
    EXPECT_TRUE(sign.at(0).at(0).toMap().value("success").toBool());
    EXPECT_FALSE(sign.at(1).at(0).toMap().value("success").toBool());
    EXPECT_EQ(sign.at(1).at(0).toMap().value("message").toString(), "already signed");
    EXPECT_EQ(sign.at(2).at(0).toMap().value("message").toString(), "User rejected the transaction");
}

TEST_F(SharedFundsController, WaitingOperationsFollowTheList)
{
    listOneFund({"0xA", "0xB"});
    auto* ops = controller.waitingOperationsModel();
    ASSERT_EQ(ops->size(), 2);
    // The operation takes its threshold from the fund that names it, and the voting text lists the
    // fund's owners in their order, with 0 for those who haven't signed.
    EXPECT_EQ(ops->getItem(0).requiredSignatures, 2);
    EXPECT_EQ(ops->getItem(0).votingStatusString, "O1:0,O2:0,O3:0");

    QMetaObject::invokeMethod(controller.updateTimer(), "timeout", Qt::DirectConnection);
    // The fund is listed again with 0xB alone, so the row of 0xA must go while the other stays.
    sent.last().reply(s_reply(s_listResult("Dunmoor", {s_fundJson("0xF1", QJsonArray{"O1", "O2", "O3"}, QJsonArray{"0xB"})})));
    ASSERT_EQ(ops->size(), 1);
    EXPECT_EQ(ops->getItem(0).operationHash, "0xB");

    controller.setSelectedSharedFund("0xF1", "Dunmoor");
    EXPECT_EQ(controller.pendingCountForSelected(), 1);
}

// The items lie two levels deep, under datum.datum. "find" and "source" can be changed to play a
// transaction that wasn't found or one that is no longer waiting.
QJsonObject s_mempool(const QJsonArray& items, bool find = true, const QString& source = "mempool")
{
    return {{"result", QJsonObject{{"find", find}, {"source", source},
                                   {"datum", QJsonObject{{"datum", QJsonObject{{"items", items}}}}}}}};
}

// An ordinary output. The time_unlock field matters: an output without it isn't counted as a
// payment in the test below.
QJsonObject s_out(const QString& coins, const QString& addr, const QString& token = "ZORB")
{
    return {{"item_type", "out_std"}, {"coins", coins}, {"addr", addr}, {"token", token}, {"time_unlock", 0}};
}

// The written-off 5.0 and the remaining output of 3.0 differ on purpose, so a test can tell which
// of them is read as the total.
const QJsonObject kShared{{"item_type", "out_cond"},
                          {"subtype", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED"},
                          {"token", "ZORB"},
                          {"coins", "3.0"},
                          {"operation", QJsonArray{QJsonObject{{"type", "writeoff"}, {"coins", "5.0"}}}}};
const QJsonObject kInCond{{"item_type", "in_cond"}};

TEST(SharedFundsMempool, WithdrawalDetails)
{
    QStringList signers;
    // Of the ordinary outputs only r1 counts: feeaddr receives the fee, r9 has no time_unlock, r2
    // is in another token, and r3 has no readable amount.
    const QJsonArray items{kInCond, kShared, s_out("2.0", "r1"), s_out("0.1", "feeaddr"),
                           QJsonObject{{"item_type", "out_std"}, {"coins", "4.0"}, {"addr", "r9"}, {"token", "ZORB"}},
                           s_out("1.0", "r2", "OTHER"), s_out("many", "r3"),
                           QJsonObject{{"item_type", "sign"}, {"pkey_hash", "O1"}}};
    const QVariantMap d = ZyrSharedFundsReplies::readWaitingOperationDetails(s_mempool(items), "feeaddr", signers);
    EXPECT_EQ(d.value("amount_total").toString(), "5.0") << "the write-off, not the output";
    EXPECT_EQ(d.value("addresses").toString(), "r1");
    EXPECT_EQ(d.value("outputs").toList().size(), 1);
    // The signers come back through the last argument, apart from the returned details.
    EXPECT_EQ(signers, QStringList{"O1"});

    QJsonObject badWriteoff = kShared;
    // A comma isn't accepted as decimal sign, so the total can't be read and the whole withdrawal
    // is skipped instead of shown with a wrong amount.
    badWriteoff.insert("operation", QJsonArray{QJsonObject{{"type", "writeoff"}, {"coins", "5,0"}}});
    EXPECT_TRUE(ZyrSharedFundsReplies::readWaitingOperationDetails(
                    s_mempool(QJsonArray{kInCond, badWriteoff, s_out("2.0", "r1")}), "", signers)
                    .isEmpty())
        << "a write-off that is no amount skips the withdrawal";

    // Without a conditional input the transaction spends nothing from a shared fund, so it is no
    // withdrawal. The checks after it refuse one that wasn't found, one from another source, and
    // an empty reply.
    QJsonArray noInput{kShared, s_out("2.0", "r1")};
    EXPECT_TRUE(ZyrSharedFundsReplies::readWaitingOperationDetails(s_mempool(noInput), "", signers).isEmpty());
    EXPECT_TRUE(ZyrSharedFundsReplies::readWaitingOperationDetails(s_mempool(items, false), "", signers).isEmpty());
    EXPECT_TRUE(ZyrSharedFundsReplies::readWaitingOperationDetails(s_mempool(items, true, "ledger"), "", signers).isEmpty());
    EXPECT_TRUE(ZyrSharedFundsReplies::readWaitingOperationDetails(QJsonObject{}, "", signers).isEmpty());
}

TEST_F(SharedFundsController, MempoolDetailsCountEachSignerOnce)
{
    listOneFund({"0xA"});
    sent.clear();
    controller.loadWaitingOperationDetailsForUser("O1");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].command, "MempoolCheckCommand");
    EXPECT_EQ(sent[0].params.value("network").toString(), "Dunmoor");
    const QJsonObject twice{{"item_type", "sign"}, {"pkey_hash", "O2"}};
    // O2 signs twice, which must count as one signature; otherwise a threshold of two would look
    // reached with a single owner.
    const QJsonArray items{kInCond, kShared, s_out("2.0", "r1"), twice, twice};
    // s_mempool already puts its content under "result", so s_reply isn't used here.
    sent[0].reply(QJsonDocument(s_mempool(items)).toJson(QJsonDocument::Compact));
    const auto op = controller.waitingOperationsModel()->getItem(0);
    EXPECT_TRUE(op.isLoad);
    EXPECT_EQ(op.currentSignatures, 1);
    // Owners stay in the fund's order and only O2 changes to 1, also when the details are loaded
    // for the user O1.
    EXPECT_EQ(op.votingStatusString, "O1:0,O2:1,O3:0");
    sent.clear();
    controller.loadWaitingOperationDetailsForUser("O1");
    EXPECT_TRUE(sent.isEmpty()) << "loaded operations are not asked again";
}

}  // namespace
