// The master-node module: records from the store and the registration under way, the list's
// rebuild and selection, the operations reaching the workflow, the fee order through the
// command client, and a full node check against the fake node writing its findings back into
// the store.
#include "tests/app/command_answer.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_extended_network_info.h"
#include "app/ui/master_node/zyr_master_node_collectors.h"
#include "app/ui/master_node/zyr_master_node_data_manager.h"
#include "app/ui/master_node/zyr_module_master_node.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using Types = Zyr::MasterNodeTypes;

namespace {

// Hands out null for the services and the engine, so what the module needs in these tests comes
// through the ZyrMasterNodeModuleAccess hooks that Stand::make() fills in.
class FakeHost : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return nullptr; }
    int getCountRestart() const override { return 0; }
};

// One captured command: its name and parameters. The reply callback is not part of it, so a
// command kept this way can be inspected but not answered.
struct Sent {
    QString command;
    QVariantMap params;
};

// The node's networks and wallets around the module, the store it starts from, and the
// commands the workflow sends (left unanswered).
class Stand {
public:
    // The config file lives in the temporary directory, which is deleted together with the Stand.
    // Each Stand therefore starts with an empty store of its own.
    Stand() { path = dir.filePath("config.conf"); }

    // Writes the store the module loads at construction.
    void store(const ZyrMasterNodeBase& nodes, const QVariantMap& registration = {})
    {
        // A separate, short-lived data manager does the writing, so the module and this helper
        // share nothing but the file. Call it before make(), because a module that is already
        // built has done its loading.
        ZyrMasterNodeDataManager data;
        data.setConfigPath(path);
        data.setMasterNodes(nodes);
        data.saveMasterNodeBase();
        // An empty map writes no registration at all, which is how a test asks for a store without
        // one under way.
        if (!registration.isEmpty()) {
            data.setCurrentStartMaster(registration);
            data.saveCurrentRegistration();
        }
    }

    // Builds the module over this Stand. The hooks capture this and the module is handed a pointer
    // to host, so the Stand must outlive the module; the tests get that by declaring the Stand
    // first. Any checker hook the caller left unset gets a default that answers at once with
    // nothing.
    std::unique_ptr<ZyrModuleMasterNode> make(ZyrCheckInfoNodeAccess checker = {})
    {
        ZyrMasterNodeModuleAccess a;
        // The hooks read the members when called, not when the module is built. A test can thus
        // change networks afterwards and have the module see the new list on its next read.
        a.networkList = [this] { return networks; };
        a.networksInfo = [this] { return infos; };
        a.currentWalletName = [this] { return currentWallet; };
        // An unknown name gives -1, the result of indexOf.
        a.walletIndex = [this](const QString& name) { return int(wallets.indexOf(name)); };
        a.selectWallet = [this](int index, const QString& name) {
            selected << QString::number(index) + ":" + name;
            // An unknown wallet falls back to the first one: selecting "gamma" leaves "alpha"
            // current. With no wallets at all, value(0) yields an empty name.
            currentWallet = wallets.contains(name) ? name : wallets.value(0);
        };
        // Only has to be recognisable: the fee order test looks for this same address among the
        // parameters of the command sent.
        a.nodeUrl = [] { return QStringLiteral("http://127.0.0.1:1"); };
        a.configPath = path;
        // The completion callback is left unnamed and never called, so a registration stays at the
        // stage whose command it has just sent. That lets the tests look at a stage in mid-flight.
        a.registration.runCommand = [this](const QString& c, const QVariantMap& p, bool, QObject*,
                                           std::function<void(const ZyrCommandResult&)>) { sent.push_back({c, p}); };
        a.registration.nodeUrl = [] { return QStringLiteral("local"); };
        a.registration.nodeMode = [] { return 0; };
        a.registration.localNodeInstalled = [] { return true; };
        // Runs done straight away. A hook that only dropped the callback would never report the
        // refresh as over.
        if (!checker.refreshWallets)
            checker.refreshWallets = [](QObject*, std::function<void()> done) { done(); };
        if (!checker.wallets)
            checker.wallets = [] { return QMap<QString, CommonWallet::WalletInfo>(); };
        if (!checker.readNodeConfig)
            checker.readNodeConfig = [](const QStringList&, QObject*, std::function<void(QMap<QString, QVariantMap>)> done) {
                done({});
            };
        a.checker = checker;
        return std::make_unique<ZyrModuleMasterNode>(&host, a);
    }

    QStringList commands() const
    {
        QStringList out;
        for (const Sent& s : sent)
            out << s.command;
        return out;
    }

    // Owns the directory that holds path; the config file is gone once this member is destroyed.
    QTemporaryDir dir;
    QString path;
    FakeHost host;
    QStringList networks{"Dunmoor", "Pravon", "Kelmar"};
    QList<NetworkInfo> infos;
    QStringList wallets{"alpha", "beta"};
    QString currentWallet = "alpha";
    QStringList selected;
    std::vector<Sent> sent;
};

// A stored master-node record with the same wallet for rewards and for the node. The stake token
// is deliberately not the one the module names for Pravon (mQAV), so a test can tell a value read
// from the record from one looked up by network.
QVariantMap s_master(const QString& network, const QString& address, const QString& wallet = "beta")
{
    // The active state is held twice, as the text "true" under one key and as a bool under
    // another.
    return {{MasterNode::NETWORK_KEY, network},         {MasterNode::NODE_ADDR_KEY, address},
            {MasterNode::STAKE_VALUE_KEY, "10.0"},      {MasterNode::STAKE_TOKEN_KEY, "mZORB"},
            {MasterNode::REWARD_WALLET_NAME_KEY, wallet}, {MasterNode::WALLET_NAME_KEY, wallet},
            {MasterNode::NODE_IP_KEY, "10.0.0.7"},      {MasterNode::ACTIVE_KEY, "true"},
            {MasterNode::IS_ACTIVE_KEY, true}};
}

// Flattens the rows into short strings so one comparison covers order and role: "Pravon*" is a
// master row, "Kelmar+" a registering one, and a bare name is neither.
QStringList s_networks(const ZyrMasterNodeModel* model)
{
    QStringList out;
    for (const ZyrMasterNodeItem& i : model->getItems())
        out << i.network + (i.isMaster ? "*" : "") + (i.isRegNode ? "+" : "");
    return out;
}

}  // namespace

TEST(MasterNodeModule, RecordsComeFromTheStoreOrTheRegistrationUnderWay)
{
    Stand s;
    // The three networks cover the three kinds of row: Pravon has a stored master node, Kelmar
    // only a registration, Dunmoor neither.
    s.store({{"Pravon", s_master("Pravon", "AAAA::0000::0000::0001")}},
            {{MasterNode::NETWORK_KEY, "Kelmar"}, {MasterNode::STAKE_VALUE_KEY, "10.0"}});
    auto m = s.make();
    EXPECT_EQ(s_networks(m->model()), (QStringList{"Dunmoor", "Pravon*", "Kelmar+"}));

    const ZyrMasterNodeItem pravon = m->model()->at(1);
    // Amount and ticker are both taken from the record, hence mZORB, while the native token on the
    // next line goes by the network's name.
    EXPECT_EQ(pravon.stakeAmount, "10.0 mZORB");
    EXPECT_EQ(pravon.nativeToken, "QAV");
    // Presence is a text in the row, "true" or "false", not a bool.
    EXPECT_EQ(pravon.nodePresence, "true");
    EXPECT_EQ(pravon.nodeStatus, "active");
    EXPECT_TRUE(pravon.isActive);
    EXPECT_FALSE(pravon.nodeNotFound);
    // A network outside the ticker table: no native token, "-" tickers when current.
    const ZyrMasterNodeItem kelmar = m->model()->at(2);
    EXPECT_TRUE(kelmar.nativeToken.isEmpty());
    EXPECT_EQ(kelmar.nodePresence, "false");
    EXPECT_EQ(kelmar.nodeStatus, "no active");
    // A network with neither carries only its name.
    EXPECT_EQ(m->model()->at(0), m->getNewItem("Dunmoor"));
    EXPECT_TRUE(m->model()->at(0).stakeAmount.isEmpty());

    // The registering row wins the selection over the master row.
    EXPECT_EQ(m->currentNetwork(), "Kelmar");
    EXPECT_EQ(m->currentIndexModel(), 2);
    EXPECT_EQ(m->stakeTokenName(), "-");
    EXPECT_EQ(m->mainTokenName(), "-");
    m->setCurrentNetwork("Pravon");
    // The token names follow the current network and not the stored stake token, which is mZORB
    // for this node.
    EXPECT_EQ(m->stakeTokenName(), "mQAV");
    EXPECT_EQ(m->mainTokenName(), "QAV");
    EXPECT_TRUE(m->isMasterNode());
    EXPECT_EQ(m->getMasterNodeData("nodeAddress"), "AAAA::0000::0000::0001");
    // Dunmoor has no stored node, so the lookup by network comes back empty instead of falling
    // back to the current network's data.
    EXPECT_EQ(m->getMasterNodeDataByNetwork("Dunmoor", "nodeAddress"), "");

    // currentWalletName follows the selected row; a row outside the list gives none, and
    // writing the same row again still signals.
    QSignalSpy rowSpy(m.get(), &ZyrModuleMasterNode::currentIndexModelChanged);
    m->setCurrentIndexModel(1);
    // "beta" is the wallet in Pravon's record. The Stand's selected wallet is "alpha", so the name
    // can only have come from the row.
    EXPECT_EQ(m->currentWalletName(), "beta");
    m->setCurrentIndexModel(1);
    EXPECT_EQ(rowSpy.count(), 2);
    m->setCurrentIndexModel(-1);
    EXPECT_TRUE(m->currentWalletName().isEmpty());
    // Rows run from 0 to 2, so 3 is the first index past the end, the counterpart of -1 above.
    m->setCurrentIndexModel(3);
    EXPECT_TRUE(m->currentWalletName().isEmpty());
}

TEST(MasterNodeModule, SelectionPrefersRegisteringThenMasterThenTheFirstRow)
{
    struct Case {
        ZyrMasterNodeBase nodes;
        QVariantMap registration;
        QString expected;
    };
    // With the list Dunmoor, Pravon, Kelmar: in the first case Kelmar has both a stored node and a
    // registration, and the stored node counts, so the first master row, Pravon, wins. In the
    // second, Pravon is registering and beats the master Kelmar. In the third, two masters are
    // settled by list order. In the last, nothing is stored and row 0 is taken.
    const QList<Case> cases = {
        {{{"Pravon", s_master("Pravon", "A")}, {"Kelmar", s_master("Kelmar", "B")}}, {{MasterNode::NETWORK_KEY, "Kelmar"}}, "Pravon"},
        {{{"Kelmar", s_master("Kelmar", "B")}}, {{MasterNode::NETWORK_KEY, "Pravon"}}, "Pravon"},
        {{{"Pravon", s_master("Pravon", "A")}, {"Kelmar", s_master("Kelmar", "B")}}, {}, "Pravon"},
        {{}, {}, "Dunmoor"},
    };
    for (const Case& c : cases) {
        // A new Stand for each case, so no case loads the store of the one before it.
        Stand s;
        s.store(c.nodes, c.registration);
        auto m = s.make();
        EXPECT_EQ(m->currentNetwork(), c.expected) << s_networks(m->model()).join(",").toStdString();
        // The selected row must agree with the network's place in the list, not just the name.
        EXPECT_EQ(m->currentIndexModel(), s.networks.indexOf(c.expected));
    }
}

TEST(MasterNodeModule, NetworkListChangesKeepMasterAndRegisteringRows)
{
    Stand s;
    s.store({{"Pravon", s_master("Pravon", "A")}}, {{MasterNode::NETWORK_KEY, "Kelmar"}});
    auto m = s.make();
    m->setCurrentNetwork("Dunmoor");
    // Setting the network does not move the row: construction chose the registering Kelmar at row
    // 2, and the index stays there although Dunmoor is row 0.
    ASSERT_EQ(m->currentIndexModel(), 2);

    // An empty list: the plain row goes, the others stay, no new selection.
    QSignalSpy netSpy(m.get(), &ZyrModuleMasterNode::currentNetworkChanged);
    s.networks.clear();
    // The slot is called by name through the meta-object, so renaming it would still compile and
    // simply stop it from running. On the same thread the call is direct, and the rows can be
    // checked right after it.
    QMetaObject::invokeMethod(m.get(), "networkListUpdateSlot");
    EXPECT_EQ(s_networks(m->model()), (QStringList{"Pravon*", "Kelmar+"}));
    // The current network vanished: emptied without a signal.
    EXPECT_TRUE(m->currentNetwork().isEmpty());
    EXPECT_EQ(netSpy.count(), 0);

    // The next list rebuilds and chooses anew; a kept row is taken as it was.
    s.networks = {"Kelmar", "Pravon", "Dunmoor"};
    QMetaObject::invokeMethod(m.get(), "networkListUpdateSlot");
    // Dunmoor was dropped with the empty list and returns as a plain row, while the two kept rows
    // still carry their marks in the new order. With no current network left, the registering
    // Kelmar is chosen again, now at row 0.
    EXPECT_EQ(s_networks(m->model()), (QStringList{"Kelmar+", "Pravon*", "Dunmoor"}));
    EXPECT_EQ(m->currentNetwork(), "Kelmar");
    EXPECT_EQ(m->currentIndexModel(), 0);

    // The current network moves in the list: the selection follows it.
    s.networks = {"Dunmoor", "Kelmar", "Pravon"};
    QMetaObject::invokeMethod(m.get(), "networkListUpdateSlot");
    EXPECT_EQ(m->currentNetwork(), "Kelmar");
    EXPECT_EQ(m->currentIndexModel(), 1);
}

TEST(MasterNodeModule, CheckResultsWriteTheStore)
{
    Stand s;
    s.store({{"Pravon", s_master("Pravon", "A")}});
    auto m = s.make();

    // Found on a network without a stored master node: one is made, active.
    ZyrExtendedNetworkInfo found;
    // The store holds only Pravon at this point, so the result for Dunmoor has to create a record,
    // not update one.
    found.networkName = "Dunmoor";
    found.address = "AB12::CD34::EF56::7890";
    found.nodeFound = true;
    found.txHash = "0xT1";
    found.blocksCount = "1234";
    found.rewardWalletName = "alpha";
    found.nodeIp = "10.0.0.9";
    m->dataNodeUpdate(found);
    QVariantMap d = m->dataManager()->getMasterNode("Dunmoor");
    EXPECT_EQ(d.value("isActive"), true);
    EXPECT_EQ(d.value("nodeNotFound"), false);
    // The single transaction hash of the result is stored under two keys, stakeHash and txHash.
    EXPECT_EQ(d.value("stakeHash"), "0xT1");
    EXPECT_EQ(d.value("txHash"), "0xT1");
    EXPECT_EQ(d.value("nodeIP"), "10.0.0.9");
    // The list row is refreshed by the same call, with no network list update in between.
    EXPECT_TRUE(m->model()->at(0).isMaster);
    EXPECT_EQ(m->model()->at(0).blocksCount, "1234");

    // Empty values never overwrite, except the node IP.
    ZyrExtendedNetworkInfo later = found;
    // A copy of the first result with just two fields emptied: the hash must keep its stored
    // value, while the node IP must become empty.
    later.txHash.clear();
    later.nodeIp.clear();
    m->dataNodeUpdate(later);
    d = m->dataManager()->getMasterNode("Dunmoor");
    EXPECT_EQ(d.value("txHash"), "0xT1");
    EXPECT_EQ(d.value("nodeIP"), "");

    // The store survives the module.
    m.reset();
    // The module is already destroyed here, so this second manager can get the figures only from
    // the file.
    ZyrMasterNodeDataManager reread;
    reread.setConfigPath(s.path);
    reread.loadMasterNodeBase();
    EXPECT_EQ(reread.getMasterNode("Dunmoor").value("blocksCount").toString(), "1234");

    // A result without a network name is dropped.
    m = s.make();
    m->dataNodeUpdate(ZyrExtendedNetworkInfo());
    // Two records, the Pravon stored at the start and the Dunmoor found by the check; the nameless
    // result has added none.
    EXPECT_EQ(m->dataManager()->getMasterNodesCount(), 2);
}

TEST(MasterNodeModule, StartRetryAndCancelReachTheWorkflow)
{
    Stand s;
    auto m = s.make();
    m->setCurrentNetwork("Dunmoor");
    QVariantMap form{{MasterNode::CERT_LOGIC_KEY, "newCertificate"}, {MasterNode::CERT_NAME_KEY, "Dunmoor.master"},
                     {MasterNode::CERT_SIGN_KEY, "sig_dil"}, {MasterNode::NETWORK_KEY, "Dunmoor"}, {MasterNode::WALLET_NAME_KEY, "alpha"},
                     {MasterNode::STAKE_VALUE_KEY, "10.0"}};
    // Refused over the certificate name alone: "Dunmoor.master" fails, and the same form with
    // "dunmoor.master" is accepted below. A refusal leaves no registration under way.
    EXPECT_EQ(m->startMasterNode(form), 2);  // the workflow's own refusal, unchanged
    EXPECT_FALSE(m->isRegistrationNode());

    QSignalSpy stages(m.get(), &ZyrModuleMasterNode::creationStageChanged);
    QSignalSpy underWay(m.get(), &ZyrModuleMasterNode::registrationNodeChanged);
    form.insert(MasterNode::CERT_NAME_KEY, "dunmoor.master");
    EXPECT_EQ(m->startMasterNode(form), 0);
    EXPECT_TRUE(m->isRegistrationNode());
    EXPECT_GE(underWay.count(), 1) << "\"Start Master Node\" stays enabled above the registration";
    EXPECT_TRUE(m->isStartRegistration());
    // creationStage() gives the kind of stage as an enum value, while getCurrentStage() gives the
    // position in the step list, here the first of ten.
    EXPECT_EQ(m->creationStage(), int(Types::CHECK_PUBLIC_KEY));
    EXPECT_EQ(m->getCurrentStage(), 0);
    EXPECT_EQ(m->getFullStepsLoader().size(), 10);
    EXPECT_EQ(m->getDataRegistration("network"), "Dunmoor");
    EXPECT_FALSE(m->getDataRegistration("nothing").isValid());
    EXPECT_FALSE(m->isUploadCertificate());
    // Exactly one command, because its answer never arrives and the workflow cannot move on to the
    // next stage.
    ASSERT_EQ(s.commands(), QStringList{"CreateCertificateCommand"});
    EXPECT_EQ(m->model()->at(0).isRegNode, true);

    // Retry clears the error first, then runs the stage again.
    m->dataManager()->setErrorStage(0);
    // The error is planted by hand, since a command that is never answered cannot fail by itself.
    m->dataManager()->setErrorCode(11);
    QSignalSpy errors(m.get(), &ZyrModuleMasterNode::errorCreation);
    m->continueRegistrationNode();
    EXPECT_EQ(errors.count(), 1);
    // -1 stands for no error, both in the signal and in the two getters below.
    EXPECT_EQ(errors.at(0).at(0).toInt(), -1);
    EXPECT_EQ(m->getErrorStage(), -1);
    EXPECT_EQ(m->getErrorMessage(), -1);
    // The same command a second time: a retry repeats the current stage and does not skip ahead.
    EXPECT_EQ(s.commands(), (QStringList{"CreateCertificateCommand", "CreateCertificateCommand"}));

    // Cancelling at the first stage ends at once.
    QSignalSpy canceled(m.get(), &ZyrModuleMasterNode::registrationCenceled);
    m->cencelRegistration();
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(m->isRegistrationNode());
    EXPECT_EQ(m->creationStage(), -1);
}

TEST(MasterNodeModule, RemovingAStoredMasterNodeTurnsItIntoTheRegistrationToUndo)
{
    Stand s;
    QVariantMap node = s_master("Pravon", "A");
    node.insert(MasterNode::STAKE_HASH_KEY, "0xS1");
    node.insert(MasterNode::NODE_ADDED_KEY, true);
    s.store({{"Pravon", node}});
    // The undo stages' own commands are held here, unanswered.
    QStringList held;
    // The transport is set statically and applies to every client, and the lambda holds a
    // reference to a local list. It must be taken out again before the test returns, or later
    // commands would write to a list that no longer exists.
    ZyrCommandClient::setTransport([&held](const QString& c, const QVariantMap&, ZyrCommandClient::Session,
                                           std::function<void(const ZyrJsonValue&)>, std::function<void(int, const QString&)>) {
        held << c;
    });
    auto m = s.make();
    m->setCurrentNetwork("Pravon");
    QSignalSpy start(m.get(), &ZyrModuleMasterNode::isStartRegistrationChanged);
    // With a stored master node on the current network, cancelling moves its record out of the
    // store and into the registration, which then runs the undo steps. Hence isStartRegistration()
    // is false while isRegistrationNode() is true.
    m->cencelRegistration();
    EXPECT_FALSE(m->dataManager()->hasMasterNode("Pravon"));
    EXPECT_FALSE(m->isStartRegistration());
    EXPECT_TRUE(m->isRegistrationNode());
    EXPECT_EQ(start.count(), 1);
    // The stake hash has to travel along with the record, as it is what identifies the stake being
    // undone.
    EXPECT_EQ(m->getDataRegistration("stakeHash"), "0xS1");
    EXPECT_TRUE(m->model()->at(1).isRegNode);
    EXPECT_FALSE(m->model()->at(1).isMaster);
    // The undo list gives the stake back.
    bool backStake = false;
    // Looks for the stage anywhere in the list, so the order of the undo steps may change without
    // breaking this.
    for (int stage : m->getFullStepsLoader())
        backStake = backStake || stage == int(Types::BACK_STAKE);
    EXPECT_TRUE(backStake);

    // Without a stored master node only the workflow is reached.
    Stand t;
    // A second Stand with an empty store, so Kelmar has no record to turn into a registration.
    auto n = t.make();
    n->setCurrentNetwork("Kelmar");
    QSignalSpy reg(n.get(), &ZyrModuleMasterNode::registrationNodeChanged);
    n->cencelRegistration();
    EXPECT_EQ(reg.count(), 1);
    m.reset();
    ZyrCommandClient::setTransport({});
}

TEST(MasterNodeModule, CertificateFileAndFeeOrder)
{
    Stand s;
    auto m = s.make();
    m->setCurrentNetwork("Dunmoor");
    // "-" means that no certificate has been chosen; an empty name, seen further down, means a
    // file was given that yields no certificate name.
    EXPECT_EQ(m->certName(), "-");
    EXPECT_TRUE(m->tryGetInfoCertificate("file:///home/user/certs/dunmoor.my.node.vcert"));
    // Only the final extension is removed, so dots inside the name survive:
    // "dunmoor.my.node.vcert" becomes "dunmoor.my.node".
    EXPECT_EQ(m->certName(), "dunmoor.my.node");
    EXPECT_TRUE(m->startMasterNode({{MasterNode::CERT_LOGIC_KEY, "uploadCertificate"},
                                    {MasterNode::CERT_NAME_KEY, "dunmoor.my.node"}}) == 0);
    // The form carried no path. It comes from the file chosen earlier, turned from a file URL into
    // a local path.
    EXPECT_EQ(m->getDataRegistration(MasterNode::CERT_PATH_KEY), "/home/user/certs/dunmoor.my.node.vcert");
    m->registration()->cenceledRegistration();
    EXPECT_EQ(s.commands().first(), "DumpCertificateCommand");
    // True does not mean the file is a certificate: a .txt file is accepted too, and only the
    // empty name tells the two apart.
    EXPECT_TRUE(m->tryGetInfoCertificate("file:///home/user/notes.txt"));
    EXPECT_TRUE(m->certName().isEmpty());
    m->setSignature("sig_dil");
    m->clearCertificate();
    EXPECT_EQ(m->certName(), "-");
    EXPECT_EQ(m->signature(), "-");

    // Separate from the Stand's own list: fee orders go out through ZyrCommandClient and not
    // through the workflow's runCommand hook. The callbacks are kept so that the test decides when
    // and with what each order is answered.
    std::vector<Sent> sent;
    std::vector<std::function<void(const QVariant&)>> replies;
    ZyrCommandClient::setTransport([&](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                       std::function<void(const ZyrJsonValue&)> rValue, std::function<void(int, const QString&)>) {
            // Wraps the JSON callback so that a reply can be given as raw text.
            auto r = zyrTextReply(std::move(rValue));
        sent.push_back({c, p});
        replies.push_back(std::move(r));
    });
    QSignalSpy created(m.get(), &ZyrModuleMasterNode::createdStakeOrder);
    m->createStakeOrderForMasterNode("0.05", "dunmoor.master");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, "ZyrCreateStakeOrder");
    // The fee is sent in the smallest unit, with 18 decimals: 0.05 × 10^18 = 50000000000000000. It
    // travels as a string of digits, so no floating-point rounding can creep in.
    EXPECT_EQ(sent[0].params.value("fee"), "50000000000000000");
    EXPECT_EQ(sent[0].params.value("network"), "Dunmoor");
    EXPECT_EQ(sent[0].params.value("certName"), "dunmoor.master");
    EXPECT_EQ(sent[0].params.value("nodeUrl"), "http://127.0.0.1:1");
    // A success, a refusal, a result that is not an object, and an error reply. Only the first may
    // be reported as a created order.
    const QByteArray answers[] = {
        R"({"result":{"success":true,"tx_hash":"0xO1"}})",
        R"({"result":{"success":false,"message":"no"}})",
        R"({"result":"done"})",
        R"({"error":"Node is offline","errorCode":-32000})",
    };
    for (const QByteArray& a : answers) {
        m->createStakeOrderForMasterNode("1", "dunmoor.master");
        // back() is the order just sent. The very first order, made before the loop, is never
        // answered, so five orders give four signals.
        replies.back()(QVariant(a));
    }
    // Waits because the signals need not arrive within the reply call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return created.count() == 4; }, zyr_test::scaled_ms(5000)));
    ZyrCommandClient::setTransport({});
    EXPECT_EQ(created.at(0).at(0).toBool(), true);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(created.at(i).at(0).toBool()) << i;
}

// ---- against the fake node -----------------------------------------------------------

namespace {

const QString kKeyAddr = QStringLiteral("0001::0002::0003::0004");  // the validator key fixture's node

class MasterNodeModuleFakeNode : public ZyrFakeNodeSuite {
protected:
    // Empties the fake node of what an earlier test left, points the router at it, and registers
    // the node, staking and wallet commands so that the check runs real commands. The history
    // fixture comes after the clear and holds one accepted stake transaction.
    void SetUp() override
    {
        s_node->clear();
        NetworksTest::routerHub(s_node->url());
        registerNodeCommands(ZyrWorkerFactory::instance());
        registerStakingQueryCommands(ZyrWorkerFactory::instance());
        registerWalletCommands(ZyrWorkerFactory::instance());
        s_node->setFixture(QStringLiteral("tx_history"),
                           QJsonObject{{"result", QJsonArray{QJsonObject{{"hash", "0x00000000000000000000000000000000000000000000000000000000000000EE"},
                                                                         {"status", "ACCEPTED"},
                                                                         {"action", "stake"},
                                                                         {"token_ticker", "ZORB"}}}}});
    }
};

// Fills in only the name and the node address; an empty address stands for a network without a
// node address.
NetworkInfo s_info(const QString& name, const QString& address)
{
    NetworkInfo i;
    i.networkName = name;
    i.address = address;
    return i;
}

}  // namespace

TEST_F(MasterNodeModuleFakeNode, FirstOpeningChecksEveryNetworkOnceAndStoresWhatItFinds)
{
    Stand s;
    s.store({{"Pravon", s_master("Pravon", "EEEE::0000::0000::0009")}});
    // One network for each outcome: Dunmoor's address is that of the validator fixture, Pravon's
    // is stored but belongs to no validator, and Kelmar has none.
    s.infos = {s_info("Dunmoor", kKeyAddr), s_info("Pravon", "EEEE::0000::0000::0009"), s_info("Kelmar", "")};
    ZyrCheckInfoNodeAccess checker;
    const QString url = QString::fromStdString(s_node->url());
    // Starts from the default access and replaces only the node URL, so the rest of the collector
    // works as usual. The URL is captured by value at both levels, because the inner function is
    // called later, while the check runs.
    checker.prepareCollector = [url](ZyrNetworkCollector& c) {
        ZyrCollectorAccess access = ZyrCollectorAccess::defaults();
        access.nodeUrl = [url] { return url; };
        c.setAccess(access);
        c.setTimeoutMs(5000);
    };
    auto m = s.make(checker);
    // Connected before the check is started, so its end cannot be missed.
    QSignalSpy finished(m->checker(), &ZyrAbstractMasterNodeCommand::finished);
    m->setStatusProcessing(true);
    EXPECT_TRUE(m->checker()->isUpdating());
    ASSERT_TRUE(NetworksTest::waitFor([&] { return finished.count() == 1; }, 60000));

    // Dunmoor's node is a validator: a stored master node now, with the node's figures.
    ASSERT_TRUE(m->dataManager()->hasMasterNode("Dunmoor"));
    const ZyrMasterNodeItem dunmoor = m->model()->at(0);
    EXPECT_TRUE(dunmoor.isMaster);
    EXPECT_TRUE(dunmoor.isActive);
    EXPECT_EQ(dunmoor.nodeAddress, kKeyAddr);
    EXPECT_EQ(dunmoor.blocksCount, "1234");
    EXPECT_EQ(dunmoor.rewardsCoinsTotal, "1.5");
    // Pravon's stored node is not among the validators: marked not found.
    EXPECT_TRUE(m->model()->at(1).nodeNotFound);
    // The row loses its active state as well, although the stored record said active.
    EXPECT_FALSE(m->model()->at(1).isActive);
    // Kelmar has neither.
    EXPECT_FALSE(m->model()->at(2).isMaster);

    // A second opening checks nothing more.
    m->setStatusProcessing(false);
    m->setStatusProcessing(true);
    // That something does not happen cannot be waited for as a condition, so a fixed pause gives a
    // stray finish signal time to arrive before the count.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1);

    // An update of the current master node runs the reduced check on that network alone.
    m->setCurrentNetwork("Dunmoor");
    // Drops the requests recorded during the full check, which also covered Pravon; the records
    // read below then belong to the reduced check alone.
    s_node->clear();
    m->updateCurrentNetworkInfo();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return finished.count() == 2; }, 60000));
    for (const QJsonValue& r : s_node->records())
        EXPECT_FALSE(r.toObject().value("words").toVariant().toStringList().contains("Pravon"));
}
