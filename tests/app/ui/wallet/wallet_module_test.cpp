// The wallet module over a hub it does not own: published names, node loss turned into
// cached mode, the mode-change reset, the read accessors and the out-of-turn fee request.
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallet_module_host.h"

#include "app/core/config_data_manager.h"
#include "app/core/zyr_module_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QSignalSpy>

namespace {

// The shell's node-connected flag, which the module follows.
class FakeHost : public WalletTestHost {
    Q_OBJECT
    Q_PROPERTY(bool nodeIsConnected READ nodeIsConnected NOTIFY nodeIsConnectedChanged)
public:
    bool nodeIsConnected() const { return connected; }
    // Emits even when the value stays the same. The node-loss test relies on this to send a second
    // "disconnected" and see that the module ignores it.
    void setConnected(bool on)
    {
        connected = on;
        emit nodeIsConnectedChanged();
    }
    void modeChanged() { emit sigNodeModeChagned(); }

    bool connected = true;

signals:
    void nodeIsConnectedChanged();
};

// Builds an active wallet with one network, Dunmoor, holding 10.0 ZORB. Address and key hash are
// derived from the name, so s_wallet("w2") has "addr-w2" and "0xPKw2" and a test can tell whose
// data it got back.
CommonWallet::WalletInfo s_wallet(const QString& name)
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.status = "Active";
    w.publicKeyHash = "0xPK" + name;
    CommonWallet::WalletNetworkInfo net;
    net.network = "Dunmoor";
    net.address = "addr-" + name;
    CommonWallet::WalletTokensInfo token;
    token.ticker = "ZORB";
    token.value = "10.0";
    net.tokens << token;
    w.networks.insert("Dunmoor", net);
    return w;
}

// An empty value removes the key instead of storing an empty string, so the module meets the same
// state as on a first start with nothing saved.
void s_setting(const char* key, const QString& value)
{
    ConfigDataManger config;
    if (value.isEmpty())
        config.settings->remove(key);
    else
        config.settings->setValue(key, value);
}

// Reads through a settings object of its own, so it sees what the module stored and not a value
// the module merely keeps in memory. A missing key reads as an empty string.
QString s_setting(const char* key)
{
    ConfigDataManger config;
    return config.settings->value(key).toString();
}

// One wallet module with everything it points to. The host keeps plain pointers to the services
// and the engine, so these members have to outlive the module; that is why the destructor deletes
// it by hand before the members go.
struct ModuleFixture {
    CaughtTransport transport;
    WalletTestServices services;
    QQmlApplicationEngine engine;
    FakeHost host;
    ZyrModuleWallet* module = nullptr;

    ModuleFixture()
    {
        // Saved names outlive a fixture. Without this reset the wallet or network chosen by an
        // earlier test would steer the selection in the next one, so a test that needs a saved
        // name sets it after building the fixture.
        s_setting(Zyr::SettingsKeys::WALLET_NAME, {});
        s_setting(Zyr::SettingsKeys::NETWORK_NAME, {});
        // The managers are configured and the host's pointers filled in before the module is
        // constructed, since it takes both the hub and the QML engine from the host.
        services.hub.configureManagers("remote", "/w", "/w/node", {});
        host.m_services = &services;
        host.m_engine = &engine;
        module = new ZyrModuleWallet(&host);
        // As the modules controller wires the shared-funds tab beside the wallet module.
        ZyrSharedFundsController::attach(&host, module);
    }
    ~ModuleFixture() { delete module; }
};

}  // namespace

TEST(WalletModule, PublishesItsObjects)
{
    ModuleFixture f;
    QQmlContext* root = f.engine.rootContext();
    // An unknown name gives an invalid variant, which converts to a null pointer, so one check
    // covers a name that was never published and one published without an object.
    for (const char* name : {"walletModelList", "walletModelInfo", "walletTokensModel", "walletHashManager",
                             "walletOutdatedChecker", "sharedFundsController", "sharedFundsModel",
                             "sharedFundsProxyModel", "sharedFundsSelectedItemModel",
                             "sharedFundsOperationsProxyModel"})
        EXPECT_NE(root->contextProperty(name).value<QObject*>(), nullptr) << name;
    // The shared-funds names are the real controller and its models, not stand-ins.
    auto* funds = qobject_cast<ZyrSharedFundsController*>(root->contextProperty("sharedFundsController").value<QObject*>());
    // The cast yields null for an object of another class. The assertion stops the test here
    // because the next line calls through the pointer.
    ASSERT_TRUE(funds);
    EXPECT_EQ(root->contextProperty("sharedFundsModel").value<QObject*>(), funds->fullListModel());
}

TEST(WalletModule, QueriesReadTheWalletsManager)
{
    ModuleFixture f;
    // Balances are text, and a missing wallet, network or ticker gives "0.0" rather than an empty
    // string. The same answer is expected below for "zorb" and for a network w1 does not have.
    EXPECT_EQ(f.module->getTokenBalance("Dunmoor", "ZORB"), "0.0") << "no wallet yet";
    EXPECT_EQ(f.module->getCurrentIndex(), -1);
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    wallets->setWalletsInfo({{"w1", s_wallet("w1")}, {"w2", s_wallet("w2")}});
    wallets->setCurrentWallet(QString("w2"));
    // From here on, calls that name no wallet answer for the current one, w2, while a wallet name
    // as the last argument overrides it: getAddressWallet("Dunmoor") gives addr-w2, with "w1" it
    // gives addr-w1.
    EXPECT_EQ(f.module->getCurrentWalletName(), "w2");
    EXPECT_EQ(f.module->getTokenBalance("Dunmoor", "ZORB"), "10.0");
    EXPECT_EQ(f.module->getTokenBalance("Dunmoor", "zorb"), "0.0") << "tickers match exactly";
    EXPECT_EQ(f.module->getTokenBalance("Pravon", "ZORB", "w1"), "0.0");
    EXPECT_EQ(f.module->getAddressWallet("Dunmoor"), "addr-w2");
    EXPECT_EQ(f.module->getAddressWallet("Dunmoor", "w1"), "addr-w1");
    EXPECT_EQ(f.module->getAddressWallet("Pravon"), "");
    EXPECT_EQ(f.module->getCurrentPkeyWallet(), "0xPKw2");
    EXPECT_EQ(f.module->getWalletStatus("w1"), "Active");
    EXPECT_EQ(f.module->getWalletStatus("nope"), "");
    EXPECT_TRUE(f.module->isConteinListWallets("w1"));
    EXPECT_FALSE(f.module->isConteinListWallets("W1"));
    EXPECT_EQ(f.module->getAddressVersion("x"), -1);
    // No wallet here has a network called tolvik, so the native ticker does not depend on the
    // wallets' own networks.
    EXPECT_EQ(f.module->nativeTicker("tolvik"), "tZORB");
}

TEST(WalletModule, NodeLossFallsBackToTheCacheOnce)
{
    ModuleFixture f;
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    wallets->setWalletsInfo({{"w1", s_wallet("w1")}});
    QSignalSpy listed(f.module, &ZyrModuleWallet::listWalletChanged);
    f.host.setConnected(true);
    EXPECT_FALSE(f.module->isCachedData()) << "a connected node changes nothing";
    f.host.setConnected(false);
    EXPECT_TRUE(f.module->isCachedData());
    // Only the fact of an announcement matters, not how many there are. The count is kept so that
    // the next signal can be checked to add none.
    EXPECT_GE(listed.count(), 1);
    const int after = listed.count();
    f.host.setConnected(false);
    EXPECT_EQ(listed.count(), after) << "already cached";
}

TEST(WalletModule, ModeChangeWithoutCacheClearsAndSelectsNothing)
{
    ModuleFixture f;
    // Starts from "loaded", so that the false expected at the end can only come from the mode
    // change.
    f.module->setDataIsLoad(true);
    f.host.modeChanged();
    EXPECT_EQ(f.module->listModel()->rowCount(), 0);
    EXPECT_EQ(f.module->getCurrentIndex(), -1);
    EXPECT_FALSE(f.module->dataIsLoad());
}

TEST(WalletModule, OutOfTurnFeeOnlyForIncompleteRecords)
{
    ModuleFixture f;
    ZyrFeeManager* fees = f.services.hub.getFeeManager();
    // Dunmoor gets both a network fee and a validator median, which makes its record complete.
    // Pravon has no record at all, so of the two updateFee calls only the second may lead to a
    // request.
    fees->getFee("Dunmoor").networkFee.insert("fee_coins", "0.01");
    fees->getFee("Dunmoor").validatorFee.insert("median_fee_coins", "0.05");
    f.module->updateFee("Dunmoor");
    f.module->updateFee("Pravon");
    // Lets requests that were queued on the event loop go out before they are counted.
    QCoreApplication::processEvents();
    const auto asked = f.transport.named("ZyrGetFeeCommand");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().params.value("network").toString(), "Pravon");
}

TEST(WalletSelection, FirstListSelectsSavedOrFirstAndRemembersIt)
{
    ModuleFixture f;
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    f.services.hub.setNetworkList({"Dunmoor"});
    // The map is sorted by name, so alpha is the first wallet, at index 0, although beta is
    // written first here.
    wallets->setWalletsInfo({{"beta", s_wallet("beta")}, {"alpha", s_wallet("alpha")}});
    f.module->walletListChangedSlot();
    EXPECT_EQ(f.module->getCurrentIndex(), 0);
    EXPECT_EQ(f.module->getCurrentWalletName(), "alpha");
    EXPECT_EQ(s_setting(Zyr::SettingsKeys::WALLET_NAME), "alpha");
    EXPECT_EQ(f.module->listModel()->rowCount(), 2);

    // The current wallet leaves a later list: the saved one if it exists, else the first.
    s_setting(Zyr::SettingsKeys::WALLET_NAME, "gamma");
    // alpha is gone and gamma is saved. Because beta sorts before gamma, choosing gamma shows that
    // the saved name was used and not the first entry.
    wallets->setWalletsInfo({{"beta", s_wallet("beta")}, {"gamma", s_wallet("gamma")}});
    f.module->walletListChangedSlot();
    EXPECT_EQ(f.module->getCurrentWalletName(), "gamma");

    // An empty list selects nothing and still counts as loaded.
    f.module->setDataIsLoad(false);
    wallets->setWalletsInfo({});
    f.module->walletListChangedSlot();
    EXPECT_EQ(f.module->getCurrentIndex(), -1);
    EXPECT_TRUE(f.module->dataIsLoad());
}

TEST(WalletSelection, SavedNameMissingFromTheListSelectsTheFirst)
{
    ModuleFixture f;
    // Replaces the empty name the fixture left with one that no list in this test contains; w1 is
    // then expected because it sorts before w2.
    s_setting(Zyr::SettingsKeys::WALLET_NAME, "gone");
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    f.services.hub.setNetworkList({"Dunmoor"});
    wallets->setWalletsInfo({{"w1", s_wallet("w1")}, {"w2", s_wallet("w2")}});
    f.module->walletListChangedSlot();
    EXPECT_EQ(f.module->getCurrentWalletName(), "w1");
}

// The stored wallet missing from the first lists (in remote mode the node's wallets may come
// before the application's): the first one stands in without replacing the stored name, and
// the stored wallet is chosen once a list holds it; a pick of the user's own ends the wait.
TEST(WalletSelection, StoredWalletListedLaterIsChosenAndKeptMeanwhile)
{
    {
        // The inner block destroys this fixture before the second half builds its own, so only one
        // module and one transport exist at a time and the settings are cleared in between.
        ModuleFixture f;
        s_setting(Zyr::SettingsKeys::WALLET_NAME, "stored");
        ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
        f.services.hub.setNetworkList({"Dunmoor"});
        wallets->setWalletsInfo({{"anode", s_wallet("anode")}});
        f.module->walletListChangedSlot();
        EXPECT_EQ(f.module->getCurrentWalletName(), "anode");
        EXPECT_EQ(s_setting(Zyr::SettingsKeys::WALLET_NAME), "stored");
        wallets->setWalletsInfo({{"anode", s_wallet("anode")}, {"stored", s_wallet("stored")}});
        f.module->walletListChangedSlot();
        EXPECT_EQ(f.module->getCurrentWalletName(), "stored");
        EXPECT_EQ(s_setting(Zyr::SettingsKeys::WALLET_NAME), "stored");
        f.module->setCurrentWallet(QStringLiteral("anode"));
        f.module->walletListChangedSlot();
        EXPECT_EQ(f.module->getCurrentWalletName(), "anode");
        EXPECT_EQ(s_setting(Zyr::SettingsKeys::WALLET_NAME), "anode");
    }
    ModuleFixture f;
    s_setting(Zyr::SettingsKeys::WALLET_NAME, "stored");
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    f.services.hub.setNetworkList({"Dunmoor"});
    // Two wallets are needed here: bnode is not the first entry, so keeping it later cannot be
    // confused with falling back to the first.
    wallets->setWalletsInfo({{"anode", s_wallet("anode")}, {"bnode", s_wallet("bnode")}});
    f.module->walletListChangedSlot();
    f.module->setCurrentWallet(QStringLiteral("bnode"));
    EXPECT_EQ(s_setting(Zyr::SettingsKeys::WALLET_NAME), "bnode");
    wallets->setWalletsInfo({{"anode", s_wallet("anode")}, {"bnode", s_wallet("bnode")}, {"stored", s_wallet("stored")}});
    f.module->walletListChangedSlot();
    EXPECT_EQ(f.module->getCurrentWalletName(), "bnode");
}

TEST(WalletSelection, NetworkChoice)
{
    ModuleFixture f;
    // No current network: the saved one wins even when the list lacks it.
    s_setting(Zyr::SettingsKeys::NETWORK_NAME, "tolvik");
    f.services.hub.setNetworkList({"Dunmoor", "Pravon"});  // the list's arrival checks the network
    EXPECT_EQ(f.module->getCurrentNetworkName(), "tolvik");
    // A list without the current network switches to its first.
    f.module->checkCurrentNetwork();
    // With tolvik current and a list of Dunmoor and Pravon, the second check finds no match, takes
    // the first entry and saves it as well.
    EXPECT_EQ(f.module->getCurrentNetworkName(), "Dunmoor");
    EXPECT_EQ(s_setting(Zyr::SettingsKeys::NETWORK_NAME), "Dunmoor");
    // Created after the switch, so it counts the last check alone.
    QSignalSpy changed(f.module, &ZyrModuleWallet::currentNetworkChanged);
    f.module->checkCurrentNetwork();
    EXPECT_EQ(changed.count(), 0) << "a list holding the current network changes nothing";
}

TEST(WalletSelection, EmptyEverythingEmptiesTheModelsAndStillAnnounces)
{
    ModuleFixture f;
    QSignalSpy listed(f.module, &ZyrModuleWallet::listWalletChanged);
    f.module->walletListChangedSlot();
    // Exactly one announcement, even with neither wallets nor networks, so whoever waits for the
    // list learns that it is empty.
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(f.module->getCurrentIndex(), -1);
    EXPECT_TRUE(f.module->dataIsLoad());
}

TEST(WalletSelection, DeactivatedWalletShowsNoTokens)
{
    ModuleFixture f;
    ZyrWalletsManager* wallets = f.services.hub.getWalletManager();
    f.services.hub.setNetworkList({"Dunmoor"});
    // Keeps its 10.0 ZORB, so the empty token model below comes from the status and not from
    // missing data.
    CommonWallet::WalletInfo locked = s_wallet("w1");
    locked.status = "non-Active";
    wallets->setWalletsInfo({{"w1", locked}});
    f.module->walletListChangedSlot();
    f.module->setWalletTokenModel("Dunmoor");
    EXPECT_EQ(f.module->tokensModel()->rowCount(), 0);

    wallets->setWalletsInfo({{"w1", s_wallet("w1")}});
    // An update for the shown wallet and network refills the token model by itself;
    // setWalletTokenModel is not called again, and the row count goes from 0 to 1.
    f.module->walletInfoChangedSlot("w1", "Dunmoor");
    EXPECT_EQ(f.module->tokensModel()->rowCount(), 1);
}

#include "wallet_module_test.moc"
