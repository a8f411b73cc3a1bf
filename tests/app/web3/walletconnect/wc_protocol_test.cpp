// The WalletConnect protocol driven by the scripted dApp of the relay stand-in: pairing
// links, proposals, approval and rejection, the settled session's requests and answers,
// disconnection, restart and expiry.
#include "app/core/config_data_manager.h"
#include "app/core/shutdown_manager.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/walletconnect/zyr_wc_record_file.h"
#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/web3/walletconnect/zyr_wc_protocol.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/walletconnect/zyr_wc_transport.h"
#include "app_test_util.h"
#include "tests/fakenode/fakerelay_client.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QJsonArray>
#include <QTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Web3;

namespace {

const QString kProjectId = QStringLiteral("5b0c19fe2d6a04c7f3e91b58d02a6cf4");
const QString kSymKey = QString(64, QLatin1Char('7'));
const QString kTopic = QStringLiteral("3f1c") + QString(60, QLatin1Char('a'));

QByteArray s_storedSession()
{
    ConfigDataManger config;
    return config.settings->value(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION)).toByteArray();
}

QString s_recordPath()
{
    return Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/walletconnect-record.json");
}

// The replay record's file, as an object (empty when there is none).
QJsonObject s_storedRecord()
{
    QFile f(s_recordPath());
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

// An empty value starts afresh: no stored session, no replay record.
void s_setStoredSession(const QByteArray& value)
{
    ConfigDataManger config;
    if (value.isEmpty()) {
        config.settings->remove(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION));
        QFile::remove(s_recordPath());
    } else {
        config.settings->setValue(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION), value);
    }
}

// The ids the record file keeps for a topic.
QStringList s_recordedIds(const QString& topic)
{
    QStringList out;
    for (const QJsonValue& e : s_storedRecord()["handled"][topic].toArray())
        out << e.toArray().at(0).toString();
    return out;
}

std::unique_ptr<WcProtocol> s_protocol(const QString& relayUrl)
{
    auto p = std::make_unique<WcProtocol>(
        QVariantMap{{"projectId", kProjectId}, {"networks", QStringList{"Dunmoor", "Pravon", "bad:name"}}}, relayUrl,
        nullptr);
    p->setAddressGetter([](const QString& wallet, const QString& network) {
        if (wallet == QLatin1String("savings") && network != QLatin1String("Pravon"))
            return QStringLiteral("addr_%1").arg(network);
        return QString();
    });
    return p;
}

// The pairing topic a dApp derives from its key.
QString s_topicOf(const QString& keyHex)
{
    return WcCrypto::deriveSessionTopic(QByteArray::fromHex(keyHex.toLatin1()));
}

// The first message the dApp received that matches, waiting for it.
QJsonObject s_awaitInbox(ZyrFakeRelay& relay, const std::function<bool(const QJsonObject&)>& match, int ms = 8000)
{
    QJsonObject found;
    (void)QTest::qWaitFor([&] {
        for (const QJsonValue& v : relay.inbox())
            if (match(v.toObject())) {
                found = v.toObject();
                return true;
            }
        return false;
    }, zyr_test::scaled_ms(ms));
    return found;
}

auto s_payloadId(qint64 id)
{
    return [id](const QJsonObject& m) { return m["payload"]["id"].toVariant().toLongLong() == id; };
}

// Pairs a protocol with the relay's dApp and brings a proposal with this id.
void s_pairAndPropose(ZyrFakeRelay& relay, WcProtocol& p, qint64 id)
{
    QSignalSpy proposals(&p, &IWeb3Protocol::proposalReceived);
    const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
    ASSERT_TRUE(p.initiatePairing(pairing["uri"].toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.transport()->isConnected(); }, zyr_test::scaled_ms(10000)));
    // The dApp proposes once the wallet listens on the pairing topic.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonObject& s : relay.sent("irn_subscribe"))
            if (s["params"]["topic"].toString() == pairing["topic"].toString())
                return true;
        return false;
    }, zyr_test::scaled_ms(8000)));
    relay.command({{"op", "dapp_propose"}, {"id", id}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
}

// Pairs, proposes and approves with the wallet "savings"; the dApp has its answer.
void s_settle(ZyrFakeRelay& relay, WcProtocol& p, qint64 id)
{
    ASSERT_NO_FATAL_FAILURE(s_pairAndPropose(relay, p, id));
    p.approveProposal(QString::number(id), {{"wallets", QStringList{"savings"}}});
    ASSERT_EQ(p.session()->topic.size(), 64);
    ASSERT_FALSE(s_awaitInbox(relay, s_payloadId(id)).isEmpty());
}

// The dApp sends ping request `id`; true once the wallet handed it on as its `count`th.
bool s_handedOn(ZyrFakeRelay& relay, QSignalSpy& requests, qint64 id, int count)
{
    relay.command({{"op", "dapp_request"}, {"id", id}, {"method", "vorteline_ping"}});
    return QTest::qWaitFor([&] { return requests.count() >= count; }, zyr_test::scaled_ms(10000)) &&
           requests.count() == count && requests.at(count - 1).at(1).toString() == QString::number(id);
}

}  // namespace

TEST(WcProtocol, PairingLinkErrors)
{
    WcProtocol p(kProjectId);
    QSignalSpy errors(&p, &IWeb3Protocol::error);
    MessageCapture log;
    struct Case {
        QString uri;
        const char* error;  // null: accepted
    };
    const QString t = kTopic;
    const QString keyA = QString("a1").repeated(32), keyB = QString("b2").repeated(32), keyC = QString("c3").repeated(32);
    const QString past = QString::number(QDateTime::currentSecsSinceEpoch() - 10);
    const QString later = QString::number(QDateTime::currentSecsSinceEpoch() + 300);
    const Case cases[] = {
        {"WC:" + t + "@2?symKey=" + kSymKey, "Invalid WalletConnect URI"},
        {"https://halvern.example", "Invalid WalletConnect URI"},
        {"wc:abc", "Invalid URI: missing @"},
        {"wc:@2?symKey=" + kSymKey, "Invalid URI: missing topic or symKey"},
        {"wc:" + t + "@2", "Invalid URI: missing topic or symKey"},
        {"wc:" + t + "@?symKey=" + kSymKey, "Invalid URI: missing topic or symKey"},
        {"wc:" + t + "@2?relay-protocol=irn", "Invalid URI: missing topic or symKey"},
        {"wc:" + t + "@2?symKey=" + kSymKey.left(62), "Invalid symKey"},
        {"wc:" + t + "@2?symKey=" + kSymKey + "77", "Invalid symKey"},
        {"wc:" + t + "@2?symKey=" + kSymKey.left(62) + "zz", "Invalid symKey"},
        {"wc:abc@2?symKey=" + kSymKey, "Invalid URI: the topic is not 64 hexadecimal digits"},
        {"wc:" + t.left(63) + "g@2?symKey=" + kSymKey, "Invalid URI: the topic is not 64 hexadecimal digits"},
        {"wc:" + t + "0@2?symKey=" + kSymKey, "Invalid URI: the topic is not 64 hexadecimal digits"},
        // A dApp's version 2 link names the digest of its key, and is refused past its expiry.
        {"wc:" + t + "@2?symKey=" + kSymKey, "This link's topic does not belong to its key, so no dApp made it; it is "
                                             "refused. Copy a fresh link from the dApp."},
        {"wc:" + s_topicOf(keyA) + "@2?symKey=" + keyA + "&expiryTimestamp=" + past,
         "This WalletConnect link has expired. Copy a fresh link from the dApp."},
        {"wc:" + s_topicOf(keyA).toUpper() + "@2?symKey=" + keyA.toUpper() + "&expiryTimestamp=" + later, nullptr},
        {"wc:" + s_topicOf(keyB) + "@2?symKey=%20%0A" + keyB.left(32) + "%0D%09" + keyB.mid(32) + "%20&expiryTimestamp=x",
         nullptr},
        // Another version defines no such digest.
        {"wc:" + t + "@3?symKey=" + kSymKey, nullptr},
        {"wc:" + s_topicOf(keyC) + "@2?symKey=" + keyC + "&symKey=00", nullptr},
    };
    for (const Case& c : cases) {
        errors.clear();
        const bool ok = p.initiatePairing(c.uri);
        EXPECT_EQ(ok, c.error == nullptr) << c.uri.toStdString();
        if (c.error) {
            ASSERT_EQ(errors.count(), 1) << c.uri.toStdString();
            EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromLatin1(c.error));
        }
    }
    EXPECT_EQ(p.session()->pairingTopic, s_topicOf(keyC));
    EXPECT_TRUE(p.transport()->isSubscribed(s_topicOf(keyC)));
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("symKey"))) << line.toStdString();
        EXPECT_FALSE(line.contains(kProjectId.left(6))) << line.toStdString();
    }

    // No proposal in time: the text once, the pairing topic forgotten.
    errors.clear();
    QMetaObject::invokeMethod(&p, "onPairingTimeout", Qt::DirectConnection);
    QMetaObject::invokeMethod(&p, "onPairingTimeout", Qt::DirectConnection);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith(QStringLiteral("Connection timeout.")));
    EXPECT_FALSE(p.transport()->isSubscribed(t.left(63) + "2"));
}

TEST(WcProtocol, ApprovalSettlesAndTheSessionAnswersTheDapp)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy established(p.get(), &IWeb3Protocol::sessionEstablished);
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    QSignalSpy closed(p.get(), &IWeb3Protocol::sessionClosed);
    QSignalSpy errors(p.get(), &IWeb3Protocol::error);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_pairAndPropose(relay, *p, 1765000000000100));
    ASSERT_EQ(p->pendingProposals().size(), 1);
    EXPECT_EQ(p->pendingProposals().at(0).toMap().value("peerName").toString(), QStringLiteral("Halvern Market"));

    relay.command({{"op", "clear"}});
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    p->approveProposal(QStringLiteral("1765000000000100"), {{"wallets", QStringList{"savings", "empty"}}});
    ASSERT_EQ(established.count(), 1);
    const QString topic = p->session()->topic;
    ASSERT_EQ(topic.size(), 64);
    EXPECT_EQ(p->session()->connectedWallets(), QStringList{"savings"});

    // The relay sees: the session topic subscribed, the answer (1100), then the settle (1101).
    const QJsonObject settle = s_awaitInbox(relay, [](const QJsonObject& m) {
        return m["payload"]["method"].toString() == QLatin1String("wc_sessionSettle");
    });
    ASSERT_FALSE(settle.isEmpty());
    QStringList order;
    for (const QJsonValue& r : relay.records()) {
        const QJsonObject msg = r["msg"].toObject();
        const QString m = msg["method"].toString();
        if (m == QLatin1String("irn_subscribe") && msg["params"]["topic"].toString() == topic)
            order << "subscribe";
        if (m == QLatin1String("irn_publish"))
            order << QString::number(msg["params"]["tag"].toInt());
    }
    EXPECT_EQ(order.mid(0, 3), (QStringList{"subscribe", "1100", "1101"}));
    const QJsonObject approval = s_awaitInbox(relay, s_payloadId(1765000000000100));
    EXPECT_EQ(approval["tag"].toInt(), 1100);
    EXPECT_EQ(approval["payload"]["result"]["responderPublicKey"].toString(), p->session()->publicKeyHex());
    EXPECT_EQ(settle["tag"].toInt(), 1101);
    EXPECT_EQ(settle["payload"]["id"].toVariant().toLongLong() % 1000, 1);
    const qint64 expiry = settle["payload"]["params"]["expiry"].toVariant().toLongLong();
    EXPECT_GE(expiry, before + 604800);
    EXPECT_LE(expiry, QDateTime::currentSecsSinceEpoch() + 604800);
    const QJsonObject ns = settle["payload"]["params"]["namespaces"]["vorteline"].toObject();
    EXPECT_EQ(ns["chains"].toArray(), (QJsonArray{"vorteline:Dunmoor", "vorteline:Pravon"}));
    EXPECT_EQ(ns["accounts"].toArray(), (QJsonArray{"vorteline:Dunmoor:addr_Dunmoor"}));
    EXPECT_EQ(ns["events"].toArray(), (QJsonArray{"accountsChanged", "chainChanged"}));
    EXPECT_TRUE(ns["methods"].toArray().contains(QJsonValue("vorteline_ping")));
    EXPECT_FALSE(s_storedSession().isEmpty());
    EXPECT_TRUE(QJsonDocument::fromJson(s_storedSession()).object()["topic"].toString() == topic);

    // A granted method reaches the Web3 path; the answer goes back with tag 1108.
    relay.command({{"op", "dapp_request"}, {"id", 11}, {"method", "vorteline_ping"}, {"params", QJsonArray{1}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(requests.at(0).at(1).toString(), QStringLiteral("11"));
    EXPECT_EQ(requests.at(0).at(2).toString(), QStringLiteral("vorteline_ping"));
    EXPECT_TRUE(requests.at(0).at(3).toJsonObject().isEmpty());  // an array becomes {}
    p->sendResponse(topic, QStringLiteral("11"), QJsonObject{{"pong", true}});
    const QJsonObject answer = s_awaitInbox(relay, s_payloadId(11));
    EXPECT_EQ(answer["tag"].toInt(), 1108);
    EXPECT_EQ(answer["payload"]["result"]["pong"].toBool(), true);

    // A redelivered request is not run twice; a method outside the grant is refused here.
    relay.command({{"op", "redeliver"}});
    relay.command({{"op", "dapp_request"}, {"id", 12}, {"method", "vorteline_unknownThing"}});
    const QJsonObject refused = s_awaitInbox(relay, s_payloadId(12));
    EXPECT_EQ(refused["payload"]["error"]["code"].toInt(), 5101);
    EXPECT_EQ(requests.count(), 1);

    // Ping is answered true; a request id that is not decimal is answered with id 0.
    relay.command({{"op", "dapp_send"},
                   {"payload", QJsonObject{{"id", 13}, {"jsonrpc", "2.0"}, {"method", "wc_sessionPing"}, {"params", QJsonObject{}}}}});
    const QJsonObject pong = s_awaitInbox(relay, s_payloadId(13));
    EXPECT_EQ(pong["tag"].toInt(), 1108);
    EXPECT_EQ(pong["payload"]["result"].toBool(), true);
    p->sendError(topic, QStringLiteral("x12"), -32601, QStringLiteral("Method not found: x"));
    const QJsonObject zero = s_awaitInbox(relay, s_payloadId(0));
    EXPECT_EQ(zero["payload"]["error"]["code"].toInt(), -32601);

    // The user disconnects: delete (6000, tag 1112), then unsubscribe; state and setting gone.
    relay.command({{"op", "clear"}});
    p->disconnectSession(QStringLiteral("other"));
    EXPECT_EQ(closed.count(), 0);
    p->disconnectSession(topic);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(1).toString(), QStringLiteral("User disconnected"));
    const QJsonObject del = s_awaitInbox(relay, [](const QJsonObject& m) {
        return m["payload"]["method"].toString() == QLatin1String("wc_sessionDelete");
    });
    EXPECT_EQ(del["tag"].toInt(), 1112);
    EXPECT_EQ(del["payload"]["params"]["code"].toInt(), 6000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_unsubscribe").size() == 1; }, zyr_test::scaled_ms(5000)));
    QStringList after;
    for (const QJsonValue& r : relay.records())
        after << r["msg"]["method"].toString();
    EXPECT_LT(after.indexOf("irn_publish"), after.indexOf("irn_unsubscribe"));
    EXPECT_TRUE(p->activeSessions().isEmpty());
    EXPECT_TRUE(s_storedSession().isEmpty());
    MessageCapture log;
    p->sendResponse(topic, QStringLiteral("14"), true);
    EXPECT_TRUE(log.contains("No active session for response"));
}

// What an approval grants: the networks the dApp asked for (required or optional) that the
// wallet offers, and the named wallets, or the wallet list when it names none, with an
// address on one of them. A proposal for none of the offered networks is refused on arrival
// (code 5100) and never reaches the user, and so is one with a required chain the wallet does
// not offer, the chains named (its optional networks are not offered alone); with no wallet to
// grant, the dApp is refused at once and the user told why; a later proposal is approved as
// usual.
TEST(WcProtocol, ApprovalGrantsTheAskedNetworksAndWalletsWithAnAddressThere)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    WcProtocol p(QVariantMap{{"projectId", kProjectId}, {"networks", QStringList{"Dunmoor", "Pravon"}}}, relay.url(),
                 nullptr);
    p.setAddressGetter([](const QString& wallet, const QString& network) {
        if (wallet == QLatin1String("savings"))
            return QStringLiteral("sv_%1").arg(network);
        if (wallet == QLatin1String("travel") && network == QLatin1String("Pravon"))
            return QStringLiteral("tr_Pravon");
        return QString();
    });
    QSignalSpy errors(&p, &IWeb3Protocol::error);
    QSignalSpy notices(&p, &IWeb3Protocol::notice);
    p.start();
    const auto chains = [](const QJsonArray& list) {
        return QJsonObject{{"vorteline", QJsonObject{{"chains", list}, {"methods", QJsonArray{"vorteline_ping"}}}}};
    };
    const QJsonObject dunmoor = chains({"vorteline:Dunmoor"});
    const QJsonObject both = chains({"vorteline:Dunmoor", "vorteline:Pravon"});
    enum Outcome { Settled, NoWallet, UnsupportedChains };
    struct Case {
        const char* name;
        QStringList walletList;
        QVariantMap approval;
        QJsonObject required;
        QJsonObject optional;
        Outcome outcome;
        QStringList shownNetworks;
        QStringList shownWallets;
        QJsonArray chains;
        QJsonArray accounts;
        const char* refusal = "Unsupported chains.";  // the answer's message when refused
    } cases[] = {
        {"one network asked", {"empty", "savings"}, {}, dunmoor, {}, Settled, {"Dunmoor"}, {"savings"},
         {"vorteline:Dunmoor"}, {"vorteline:Dunmoor:sv_Dunmoor"}},
        {"both asked", {"empty", "savings"}, {}, both, {}, Settled, {"Dunmoor", "Pravon"}, {"savings"},
         {"vorteline:Dunmoor", "vorteline:Pravon"}, {"vorteline:Dunmoor:sv_Dunmoor", "vorteline:Pravon:sv_Pravon"}},
        {"the named wallet wins", {"savings", "travel"}, {{"wallets", QStringList{"travel"}}}, both, {}, Settled,
         {"Dunmoor", "Pravon"}, {"savings", "travel"}, {"vorteline:Dunmoor", "vorteline:Pravon"},
         {"vorteline:Pravon:tr_Pravon"}},
        {"optional network as a key", {"travel"}, {}, {}, {{"vorteline:Pravon", QJsonObject{}}}, Settled, {"Pravon"},
         {"travel"}, {"vorteline:Pravon"}, {"vorteline:Pravon:tr_Pravon"}},
        {"no wallet on the asked network", {"travel"}, {}, dunmoor, {}, NoWallet, {"Dunmoor"}, {}, {}, {}},
        {"no network asked", {"savings"}, {}, {}, {}, UnsupportedChains, {}, {}, {}, {}},
        {"only networks the wallet lacks", {"savings"}, {}, chains({"vorteline:Halvern", "eip155:1"}), {},
         UnsupportedChains, {}, {}, {}, {}, "Unsupported chains: vorteline:Halvern, eip155:1"},
        {"a required network the wallet lacks beside one it offers", {"savings"}, {},
         chains({"vorteline:Dunmoor", "vorteline:Nowhere"}), {}, UnsupportedChains, {}, {}, {}, {},
         "Unsupported chains: vorteline:Nowhere"},
        {"a required namespace of another kind, an offered network optional", {"savings"}, {},
         {{"eip155", QJsonObject{{"chains", QJsonArray{"eip155:1"}}, {"methods", QJsonArray{"eth_sign"}}}}}, dunmoor,
         UnsupportedChains, {}, {}, {}, {}, "Unsupported chains: eip155:1"},
        {"a required network as a key the wallet lacks", {"savings"}, {}, {{"vorteline:Nowhere", QJsonObject{}}},
         dunmoor, UnsupportedChains, {}, {}, {}, {}, "Unsupported chains: vorteline:Nowhere"},
        {"approvable after refusals", {"savings"}, {}, dunmoor, {}, Settled, {"Dunmoor"}, {"savings"},
         {"vorteline:Dunmoor"}, {"vorteline:Dunmoor:sv_Dunmoor"}},
    };
    qint64 id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.setAvailableWallets(c.walletList);
        const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
        QSignalSpy proposals(&p, &IWeb3Protocol::proposalReceived);
        ASSERT_TRUE(p.initiatePairing(pairing["uri"].toString()));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QJsonObject& sub : relay.sent("irn_subscribe"))
                if (sub["params"]["topic"].toString() == pairing["topic"].toString())
                    return true;
            return false;
        }, zyr_test::scaled_ms(8000)));
        notices.clear();
        relay.command({{"op", "dapp_propose"}, {"id", ++id}, {"required", c.required}, {"optional", c.optional}});
        if (c.outcome == UnsupportedChains) {
            const QJsonObject refusal = s_awaitInbox(relay, s_payloadId(id));
            EXPECT_EQ(refusal["payload"]["error"]["code"].toInt(), 5100);
            EXPECT_EQ(refusal["payload"]["error"]["message"].toString(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(proposals.count(), 0);
            EXPECT_TRUE(p.pendingProposals().isEmpty());
            ASSERT_EQ(notices.count(), 1);
            EXPECT_TRUE(notices.at(0).at(0).toString().contains(QStringLiteral("was refused")));
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
        // The popup is given what the approval would grant.
        const QVariantMap info = proposals.at(0).at(0).toMap();
        EXPECT_EQ(info.value("networks").toStringList(), c.shownNetworks);
        EXPECT_EQ(info.value("wallets").toStringList(), c.shownWallets);
        errors.clear();
        p.approveProposal(QString::number(id), c.approval);
        EXPECT_TRUE(p.pendingProposals().isEmpty());
        if (c.outcome == NoWallet) {
            ASSERT_EQ(errors.count(), 1);
            EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("no wallet has an address")));
            QElapsedTimer waited;
            waited.start();
            const QJsonObject refusal = s_awaitInbox(relay, s_payloadId(id), zyr_test::scaled_ms(1000));
            EXPECT_LT(waited.elapsed(), zyr_test::scaled_ms(1000));
            EXPECT_EQ(refusal["payload"]["error"]["code"].toInt(), 4001);
            EXPECT_EQ(refusal["payload"]["error"]["message"].toString(),
                      QStringLiteral("No wallet with an address on a requested network"));
            continue;
        }
        EXPECT_EQ(errors.count(), 0);
        const QString topic = p.session()->topic;
        QJsonObject state;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            state = relay.command({{"op", "dapp_state"}});
            return state["session_topic"].toString() == topic && state["settled"].isObject();
        }, zyr_test::scaled_ms(8000)));
        const QJsonValue settled = state.value("settled");
        EXPECT_EQ(settled["namespaces"]["vorteline"]["chains"].toArray(), c.chains);
        EXPECT_EQ(settled["namespaces"]["vorteline"]["accounts"].toArray(), c.accounts);
    }
    s_setStoredSession({});
}

// A dApp that asked for Dunmoor alone holds Dunmoor alone: its popup names Dunmoor and the
// wallet, the settle grants that chain and that wallet's account on it, and a request on
// Pravon, which the wallet also offers, is refused without reaching the request path.
TEST(WcProtocol, OneNetworkProposalIsGrantedThatNetworkAlone)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    WcProtocol p(QVariantMap{{"projectId", kProjectId}, {"networks", QStringList{"Dunmoor", "Pravon"}},
                             {"wallets", QStringList{"savings"}}},
                 relay.url(), nullptr);
    p.setAddressGetter([](const QString&, const QString& network) { return QStringLiteral("sv_%1").arg(network); });
    QSignalSpy proposals(&p, &IWeb3Protocol::proposalReceived);
    QSignalSpy requests(&p, &IWeb3Protocol::requestReceived);
    p.start();
    const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
    ASSERT_TRUE(p.initiatePairing(pairing["uri"].toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.transport()->isSubscribed(pairing["topic"].toString()); },
                                zyr_test::scaled_ms(10000)));
    relay.command({{"op", "dapp_propose"}, {"id", 701},
                   {"required", QJsonObject{{"vorteline", QJsonObject{{"chains", QJsonArray{"vorteline:Dunmoor"}},
                                                                     {"methods", QJsonArray{"vorteline_getNetworks"}}}}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(proposals.at(0).at(0).toMap().value("networks").toStringList(), QStringList{"Dunmoor"});
    EXPECT_EQ(proposals.at(0).at(0).toMap().value("wallets").toStringList(), QStringList{"savings"});
    EXPECT_EQ(p.pendingProposals().value(0).toMap().value("networks").toStringList(), QStringList{"Dunmoor"});

    p.approveProposal(QStringLiteral("701"), {});
    QJsonObject state;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        state = relay.command({{"op", "dapp_state"}});
        return state["settled"].isObject();
    }, zyr_test::scaled_ms(8000)));
    const QJsonValue settled = state.value("settled");
    EXPECT_EQ(settled["namespaces"]["vorteline"]["chains"].toArray(), QJsonArray{"vorteline:Dunmoor"});
    EXPECT_EQ(settled["namespaces"]["vorteline"]["accounts"].toArray(),
              QJsonArray{"vorteline:Dunmoor:sv_Dunmoor"});
    EXPECT_EQ(p.session()->connectedChains(), QStringList{"vorteline:Dunmoor"});

    relay.command({{"op", "dapp_request"}, {"id", 702}, {"method", "vorteline_getNetworks"}, {"chainId", "vorteline:Pravon"}});
    const QJsonObject refused = s_awaitInbox(relay, s_payloadId(702));
    EXPECT_EQ(refused["payload"]["error"]["code"].toInt(), 5100);
    relay.command({{"op", "dapp_request"}, {"id", 703}, {"method", "vorteline_ping"}, {"chainId", "vorteline:Dunmoor"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(requests.at(0).at(1).toString(), QStringLiteral("703"));
    s_setStoredSession({});
}

// The approval grants no more than the popup showed: a dApp that asked for Dunmoor and
// Pravon (optional) while the wallet offered Dunmoor alone was shown Dunmoor; Pravon offered
// by a change of the wallet before Approve is not granted, the session holds Dunmoor only. A
// network it requires that the wallet stops offering before Approve refuses the proposal.
TEST(WcProtocol, TheApprovalHoldsTheNetworksThePopupShowed)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    WcProtocol p(QVariantMap{{"projectId", kProjectId}, {"networks", QStringList{"Dunmoor"}},
                             {"wallets", QStringList{"savings"}}},
                 relay.url(), nullptr);
    p.setAddressGetter([](const QString&, const QString& network) { return QStringLiteral("sv_%1").arg(network); });
    QSignalSpy proposals(&p, &IWeb3Protocol::proposalReceived);
    QSignalSpy errors(&p, &IWeb3Protocol::error);
    p.start();
    const auto propose = [&](qint64 id, const QJsonObject& required, const QJsonObject& optional) {
        const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
        proposals.clear();
        EXPECT_TRUE(p.initiatePairing(pairing["uri"].toString()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.transport()->isSubscribed(pairing["topic"].toString()); },
                                    zyr_test::scaled_ms(10000)));
        relay.command({{"op", "dapp_propose"}, {"id", id}, {"required", required}, {"optional", optional}});
        return QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000));
    };
    const auto ns = [](const QJsonArray& chains) {
        return QJsonObject{{"vorteline", QJsonObject{{"chains", chains}, {"methods", QJsonArray{"vorteline_ping"}}}}};
    };
    ASSERT_TRUE(propose(801, {}, ns({"vorteline:Dunmoor", "vorteline:Pravon"})));
    EXPECT_EQ(proposals.at(0).at(0).toMap().value("networks").toStringList(), QStringList{"Dunmoor"});
    p.setAvailableNetworks({"Dunmoor", "Pravon"});
    p.approveProposal(QStringLiteral("801"), {});
    QJsonObject state;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        state = relay.command({{"op", "dapp_state"}});
        return state["settled"].isObject();
    }, zyr_test::scaled_ms(8000)));
    const QJsonValue settled = state.value("settled");
    EXPECT_EQ(settled["namespaces"]["vorteline"]["chains"].toArray(), QJsonArray{"vorteline:Dunmoor"});
    EXPECT_EQ(settled["namespaces"]["vorteline"]["accounts"].toArray(), QJsonArray{"vorteline:Dunmoor:sv_Dunmoor"});
    EXPECT_EQ(p.session()->connectedChains(), QStringList{"vorteline:Dunmoor"});

    // Required Pravon, shown; Pravon no longer offered at Approve: refused, the chain named.
    ASSERT_TRUE(propose(802, ns({"vorteline:Pravon"}), ns({"vorteline:Dunmoor"})));
    EXPECT_EQ(proposals.at(0).at(0).toMap().value("networks").toStringList(), (QStringList{"Dunmoor", "Pravon"}));
    p.setAvailableNetworks({"Dunmoor"});
    errors.clear();
    p.approveProposal(QStringLiteral("802"), {});
    const QJsonObject refusal = s_awaitInbox(relay, s_payloadId(802));
    EXPECT_EQ(refusal["payload"]["error"]["code"].toInt(), 5100);
    EXPECT_EQ(refusal["payload"]["error"]["message"].toString(), QStringLiteral("Unsupported chains: vorteline:Pravon"));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains("a network it requires is no longer offered"));
    s_setStoredSession({});
}

// A pairing that times out is the relay's fault when the relay never confirmed its topic
// (unreachable, or refusing the connection), the dApp's otherwise.
TEST(WcProtocol, PairingTimeoutNamesTheRelayOrTheDapp)
{
    ZyrFakeRelay relay;
    struct Case {
        const char* name;
        QString url;
        bool refuse;
        const char* says;
        const char* never;
    } cases[] = {
        {"closed port", QStringLiteral("ws://127.0.0.1:1"), false, "The relay cannot be reached", "dApp did not respond"},
        {"relay refuses connections", relay.url(), true, "The relay cannot be reached", "dApp did not respond"},
        {"dApp silent", relay.url(), false, "The dApp did not respond", "relay cannot be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay.command({{"op", "mode"}, {"refuse_connections", c.refuse}});
        WcProtocol p(QVariantMap{{"projectId", kProjectId}}, c.url, nullptr);
        QSignalSpy errors(&p, &IWeb3Protocol::error);
        QSignalSpy confirmed(p.transport(), &WcTransport::topicSubscribed);
        p.start();
        const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
        ASSERT_TRUE(p.initiatePairing(pairing["uri"].toString()));
        if (!c.refuse && c.url == relay.url())
            ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed.contains(QVariantList{pairing["topic"].toString()}); }, zyr_test::scaled_ms(8000)));
        else
            QTest::qWait(500);  // the first attempt fails meanwhile
        errors.clear();
        QMetaObject::invokeMethod(&p, "onPairingTimeout", Qt::DirectConnection);
        ASSERT_EQ(errors.count(), 1);
        const QString text = errors.at(0).at(0).toString();
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.never))) << text.toStdString();
    }
    relay.command({{"op", "mode"}, {"refuse_connections", false}});

    // A relay that stayed away through every retry is tried again by the next pairing.
    WcProtocol p(QVariantMap{{"projectId", kProjectId}}, relay.url(), nullptr);
    ASSERT_FALSE(p.transport()->isConnected());
    ASSERT_TRUE(p.initiatePairing(relay.command({{"op", "dapp_pair"}})["uri"].toString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.transport()->isConnected(); }, zyr_test::scaled_ms(10000)));
}

TEST(WcProtocol, RejectionAnswers4001WithoutTag)
{
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_pairAndPropose(relay, *p, 42));
    MessageCapture log;
    p->rejectProposal(QStringLiteral("43"), QStringLiteral("User rejected"));  // unknown: silent
    EXPECT_TRUE(log.lines().isEmpty());
    p->rejectProposal(QStringLiteral("42"), QStringLiteral("User rejected"));
    const QJsonObject rejection = s_awaitInbox(relay, s_payloadId(42));
    EXPECT_EQ(rejection["payload"]["error"]["code"].toInt(), 4001);
    EXPECT_EQ(rejection["payload"]["error"]["message"].toString(), QStringLiteral("User rejected"));
    EXPECT_EQ(rejection["tag"].toInt(), 0);
    for (const QJsonObject& pub : relay.sent("irn_publish"))
        EXPECT_FALSE(pub["params"].toObject().contains("tag"));
    EXPECT_TRUE(p->pendingProposals().isEmpty());
}

TEST(WcProtocol, RestartRestoresAndANewApprovalEndsTheOldSession)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    QString topic;
    {
        auto p = s_protocol(relay.url());
        p->start();
        ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 7));
        topic = p->session()->topic;
    }
    auto p = s_protocol(relay.url());
    QSignalSpy established(p.get(), &IWeb3Protocol::sessionEstablished);
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    QSignalSpy closed(p.get(), &IWeb3Protocol::sessionClosed);
    p->start();
    ASSERT_EQ(established.count(), 1);
    EXPECT_EQ(p->session()->topic, topic);
    EXPECT_EQ(p->activeSessions().size(), 1);
    // The restored session still talks to its dApp.
    relay.command({{"op", "dapp_request"}, {"id", 21}, {"method", "vorteline_ping"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(10000)));

    // A second approval first ends the live session with its dApp.
    ASSERT_NO_FATAL_FAILURE(s_pairAndPropose(relay, *p, 8));
    p->approveProposal(QStringLiteral("8"), {{"wallets", QStringList{"savings"}}});
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), topic);
    EXPECT_NE(p->session()->topic, topic);
    EXPECT_EQ(established.count(), 2);
    // The new dApp gets its answer, sealed with its pairing key, which the end of the old
    // session kept.
    const QJsonObject answer = s_awaitInbox(relay, s_payloadId(8));
    EXPECT_EQ(answer["payload"]["result"]["responderPublicKey"].toString(), p->session()->publicKeyHex());

    // A proposal whose key cannot make a session fails without ending the live one.
    const QString live = p->session()->topic;
    QSignalSpy errors(p.get(), &IWeb3Protocol::error);
    QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
    const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
    relay.command({{"op", "dapp_send"}, {"topic", pairing["topic"]},
                   {"payload", QJsonObject{{"id", 9}, {"jsonrpc", "2.0"}, {"method", "wc_sessionPropose"},
                                           {"params", QJsonObject{{"proposer", QJsonObject{{"publicKey", "abcd"}}},
                                                                  {"requiredNamespaces",
                                                                   QJsonObject{{"vorteline:Dunmoor", QJsonObject{}}}}}}}}});
    ASSERT_TRUE(p->initiatePairing(pairing["uri"].toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
    p->approveProposal(QStringLiteral("9"), {{"wallets", QStringList{"savings"}}});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Failed to derive session key"));
    EXPECT_EQ(p->session()->topic, live);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(p->pendingProposals().isEmpty());
}

// A request whose expiry passes while it waits for the user is answered "Request expired" and
// withdrawn from the approvals (requestAbandoned); one answered in time is not.
TEST(WcProtocol, ARequestThatExpiresWhileItWaitsIsWithdrawn)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    QSignalSpy abandoned(p.get(), &IWeb3Protocol::requestAbandoned);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 51));
    const qint64 soon = QDateTime::currentSecsSinceEpoch() + 60;
    relay.command({{"op", "dapp_request"}, {"id", 52}, {"method", "vorteline_ping"}, {"expiryTimestamp", soon}});
    relay.command({{"op", "dapp_request"}, {"id", 53}, {"method", "vorteline_ping"}, {"expiryTimestamp", soon}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 2; }, zyr_test::scaled_ms(8000)));
    p->sendResponse(p->session()->topic, QStringLiteral("53"), true);  // answered in time
    ASSERT_FALSE(s_awaitInbox(relay, s_payloadId(53)).isEmpty());
    {
        zyr_test::stepped_clock clock(uint64_t(QDateTime::currentMSecsSinceEpoch()) * 1000000u);
        p->checkRequestExpiries();
        EXPECT_EQ(abandoned.count(), 0) << "not expired yet";
        clock.step_s(120);
        p->checkRequestExpiries();
    }
    ASSERT_EQ(abandoned.count(), 1);
    EXPECT_EQ(abandoned.at(0).at(0).toString(), QStringLiteral("52"));
    const QJsonObject expired = s_awaitInbox(relay, s_payloadId(52));
    EXPECT_EQ(expired["payload"]["error"]["message"].toString(), "Request expired");
}

// The wallet restarts; on the session topic the relay delivers again what the dApp sent
// before (a ping, a request the user answered, one still open, the proposal on the pairing
// topic): none is handled again and nothing asks the user. A request past its expiry is
// refused.
TEST(WcProtocol, ReplaysAfterARestartAreNotHandledAgain)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    QString topic;
    {
        auto p = s_protocol(relay.url());
        QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
        p->start();
        ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 41));
        topic = p->session()->topic;
        relay.command({{"op", "dapp_send"},
                       {"payload", QJsonObject{{"id", 42}, {"jsonrpc", "2.0"}, {"method", "wc_sessionPing"},
                                               {"params", QJsonObject{}}}}});
        ASSERT_FALSE(s_awaitInbox(relay, s_payloadId(42)).isEmpty());
        relay.command({{"op", "dapp_request"}, {"id", 43}, {"method", "vorteline_ping"}});
        relay.command({{"op", "dapp_request"}, {"id", 44}, {"method", "vorteline_ping"}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 2; }, zyr_test::scaled_ms(8000)));
        p->sendResponse(topic, QStringLiteral("43"), true);  // answered; 44 never is
        ASSERT_FALSE(s_awaitInbox(relay, s_payloadId(43)).isEmpty());
        relay.command({{"op", "dapp_request"}, {"id", 45}, {"method", "vorteline_ping"},
                       {"expiryTimestamp", QDateTime::currentSecsSinceEpoch() - 5}});
        const QJsonObject expired = s_awaitInbox(relay, s_payloadId(45));
        EXPECT_EQ(expired["payload"]["error"]["code"].toInt(), 8000);
        EXPECT_EQ(expired["payload"]["error"]["message"].toString(), "Request expired");
        EXPECT_EQ(requests.count(), 2);
    }
    // The record has its own file; the settings keep the session alone. Only what asked the
    // user or ran a method is in it, not the ping.
    EXPECT_TRUE(s_recordedIds(topic).contains("43"));
    EXPECT_TRUE(s_recordedIds(topic).contains("44"));
    EXPECT_FALSE(s_recordedIds(topic).contains("42"));
    EXPECT_FALSE(QJsonDocument::fromJson(s_storedSession()).object().contains("handledRequests"));
    EXPECT_FALSE(QJsonDocument::fromJson(s_storedSession()).object().contains("seenDeliveries"));
    EXPECT_EQ(QFile(s_recordPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A newer version wrote the record last (its format 2, with a member of its own): what this
    // version knows of it still refuses the replays, and the file as found is kept once and
    // told once before this version writes over it.
    QJsonObject newer = s_storedRecord();
    EXPECT_EQ(newer["version"].toInt(), 1);
    newer["version"] = 2;
    newer["answeredAt"] = QJsonObject{{topic, 17}};
    const QByteArray newerText = QJsonDocument(newer).toJson(QJsonDocument::Compact);
    {
        QFile f(s_recordPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(newerText), newerText.size());
    }
    const QString newerCopy = s_recordPath() + QStringLiteral(".format-2");
    QFile::remove(newerCopy);
    ZyrStorageAlerts::instance()->reset();

    const qsizetype answersBefore = relay.inbox().size();
    relay.command({{"op", "clear"}});
    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
    p->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.sent("irn_subscribe").size() >= 1; }, zyr_test::scaled_ms(10000)));
    // The relay's store is delivered on the new subscription; the answers to them would
    // follow within moments.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonValue& r : relay.records())
            if (r["msg"]["result"].toBool())
                return true;
        return false;
    }, zyr_test::scaled_ms(8000)));
    QTest::qWait(1000);
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(proposals.count(), 0);
    EXPECT_TRUE(relay.sent("irn_publish").isEmpty());
    EXPECT_EQ(relay.inbox().size(), answersBefore);

    // A new request is still handled.
    relay.command({{"op", "dapp_request"}, {"id", 46}, {"method", "vorteline_ping"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(requests.at(0).at(1).toString(), QStringLiteral("46"));

    QFile kept(newerCopy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), newerText);
    EXPECT_EQ(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade(), QStringList{newerCopy});
    EXPECT_FALSE(QFile::exists(s_recordPath() + QStringLiteral(".unreadable")));
    p->recordFile()->flush();
    EXPECT_EQ(s_storedRecord()["version"].toInt(), 1);
    EXPECT_TRUE(s_recordedIds(topic).contains("43"));
    QFile::remove(newerCopy);
}

// A request that reached the user is on disk before its answer goes out, and the start of
// the shutdown sequence (which ends the process without destructors) writes what is pending:
// a stop right after an answer never lets the relay's replay be answered again.
TEST(WcProtocol, AnAnswerIsRecordedOnDiskFirstAndShutdownWritesWhatIsPending)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 61));
    const QString topic = p->session()->topic;
    ASSERT_TRUE(s_handedOn(relay, requests, 62, 1));
    p->sendResponse(topic, QStringLiteral("62"), true);
    EXPECT_TRUE(s_recordedIds(topic).contains("62")) << "answered before it was recorded";

    ASSERT_TRUE(s_handedOn(relay, requests, 63, 2));
    EXPECT_FALSE(s_recordedIds(topic).contains("63"));  // waits for the next save
    emit ShutdownManager::instance()->shutdownPhaseChanged(ShutdownManager::STOPPING_SERVICES);
    EXPECT_TRUE(s_recordedIds(topic).contains("63"));
}

TEST(WcProtocol, ExpiredRestoredSessionIsEndedByTheCheck)
{
    // A stored session whose expiry passed: announced, not active, ended by the check.
    WcProtocol maker(kProjectId);
    WcSession* s = maker.session();
    s->topic = QString(64, QLatin1Char('e'));
    s->sessionKey = QByteArray(32, '\x09');
    s->peer.name = QStringLiteral("Halvern Market");
    s->expiry = QDateTime::currentDateTime().addSecs(-60);
    s_setStoredSession(QJsonDocument(s->toJson()).toJson(QJsonDocument::Compact));

    WcProtocol p(QVariantMap{{"projectId", kProjectId}}, QStringLiteral("ws://127.0.0.1:1"), nullptr);
    QSignalSpy established(&p, &IWeb3Protocol::sessionEstablished);
    QSignalSpy closed(&p, &IWeb3Protocol::sessionClosed);
    p.start();
    ASSERT_EQ(established.count(), 1);
    EXPECT_TRUE(p.activeSessions().isEmpty());
    QMetaObject::invokeMethod(&p, "onSessionExpiryCheck", Qt::DirectConnection);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(1).toString(), QStringLiteral("Session expired"));
    EXPECT_TRUE(s_storedSession().isEmpty());
    QMetaObject::invokeMethod(&p, "onSessionExpiryCheck", Qt::DirectConnection);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(p.findSession(QString()), p.session());
    EXPECT_EQ(p.anonymousSession(), p.anonymousSession());
    EXPECT_EQ(p.anonymousSession()->peerName(), QStringLiteral("Anonymous"));

    // Stored values that are not a session restore nothing.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[1]"), QByteArray(R"({"topic":""})")}) {
        s_setStoredSession(bad);
        WcProtocol q(QVariantMap{{"projectId", kProjectId}}, QStringLiteral("ws://127.0.0.1:1"), nullptr);
        QSignalSpy none(&q, &IWeb3Protocol::sessionEstablished);
        q.start();
        EXPECT_EQ(none.count(), 0) << bad.constData();
        EXPECT_EQ(q.session()->publicKey.size(), 32);
    }
    s_setStoredSession({});
}

TEST(WcProtocol, ControlMessagesExpiryOnRequestAndDeleteByTheDapp)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    QSignalSpy closed(p.get(), &IWeb3Protocol::sessionClosed);
    QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 5));
    const QString topic = p->session()->topic;
    const auto send = [&](qint64 id, const char* method) {
        relay.command({{"op", "dapp_send"},
                       {"payload", QJsonObject{{"id", id}, {"jsonrpc", "2.0"}, {"method", method}, {"params", QJsonObject{}}}}});
    };
    struct Case {
        qint64 id;
        const char* method;
        int errorCode;  // 0: answered true
    };
    for (const Case& c : {Case{31, "wc_sessionEvent", 0}, Case{32, "wc_sessionExtend", 3003},
                          Case{33, "wc_sessionUpdate", 3003}}) {
        send(c.id, c.method);
        const QJsonObject a = s_awaitInbox(relay, s_payloadId(c.id));
        ASSERT_FALSE(a.isEmpty()) << c.method;
        EXPECT_EQ(a["tag"].toInt(), 1108) << c.method;
        if (c.errorCode)
            EXPECT_EQ(a["payload"]["error"]["code"].toInt(), c.errorCode) << c.method;
        else
            EXPECT_EQ(a["payload"]["result"].toBool(), true) << c.method;
    }
    // A proposal method in another letter case is no proposal.
    send(34, "WC_SESSIONPROPOSE");
    QTest::qWait(300);
    EXPECT_EQ(proposals.count(), 1);

    // Past its expiry the session no longer hands requests on, even before the hourly check.
    p->session()->expiry = QDateTime::currentDateTime().addSecs(-1);
    relay.command({{"op", "dapp_request"}, {"id", 35}, {"method", "vorteline_ping"}});
    const QJsonObject expired = s_awaitInbox(relay, s_payloadId(35));
    EXPECT_EQ(expired["payload"]["error"]["code"].toInt(), 5300);
    EXPECT_EQ(requests.count(), 0);
    p->session()->expiry = QDateTime::currentDateTime().addDays(1);

    // The dApp ends the session: answered, closed with its reason, setting removed.
    relay.command({{"op", "dapp_send"},
                   {"payload", QJsonObject{{"id", 36}, {"jsonrpc", "2.0"}, {"method", "wc_sessionDelete"},
                                           {"params", QJsonObject{{"code", 6000}, {"message", "Bye from Halvern"}}}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(closed.at(0).at(0).toString(), topic);
    EXPECT_EQ(closed.at(0).at(1).toString(), QStringLiteral("Bye from Halvern"));
    const QJsonObject deleteAnswer = s_awaitInbox(relay, s_payloadId(36));
    EXPECT_EQ(deleteAnswer["payload"]["result"].toBool(), true);
    EXPECT_TRUE(s_storedSession().isEmpty());
    EXPECT_TRUE(p->activeSessions().isEmpty());
}

// The relay sees every topic: a link naming the live session's topic, or a pairing's, would
// swap that key. Each is refused, the session's key stays (also after a restart) and the
// real dApp is still answered; a proposal on the session topic is nobody's.
TEST(WcProtocol, PastedLinkNeverTakesOverTheSession)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    QString topic;
    QByteArray sessionKey;
    {
        auto p = s_protocol(relay.url());
        QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
        QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
        QSignalSpy errors(p.get(), &IWeb3Protocol::error);
        p->start();
        ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 61));
        topic = p->session()->topic;
        sessionKey = p->session()->sessionKey;
        const QString pairingTopic = p->session()->pairingTopic;

        struct Case {
            QString uri;
            const char* error;  // the start of the text shown
        };
        const Case cases[] = {
            {"wc:" + topic + "@2?relay-protocol=irn&symKey=" + kSymKey, "This link names the topic of the connected"},
            {"wc:" + topic.toUpper() + "@2?symKey=" + kSymKey, "This link names the topic of the connected"},
            {"wc:" + pairingTopic + "@2?symKey=" + kSymKey, "This link's pairing was already used"},
            {"wc:" + topic.left(60) + "@2?symKey=" + kSymKey, "Invalid URI: the topic is not 64 hexadecimal"},
            {"wc:" + topic + "@2?symKey=" + kSymKey.left(63) + "x", "Invalid symKey"},
        };
        for (const Case& c : cases) {
            errors.clear();
            EXPECT_FALSE(p->initiatePairing(c.uri)) << c.uri.toStdString();
            ASSERT_EQ(errors.count(), 1) << c.uri.toStdString();
            EXPECT_TRUE(errors.at(0).at(0).toString().startsWith(QString::fromLatin1(c.error)))
                << errors.at(0).at(0).toString().toStdString();
            EXPECT_EQ(p->session()->symKeyForTopic(topic), sessionKey);
            EXPECT_EQ(p->session()->topic, topic);
        }
        EXPECT_FALSE(p->session()->pairingKeys.contains(topic));
        // A pairing time-out never drops the session topic.
        QMetaObject::invokeMethod(p.get(), "onPairingTimeout", Qt::DirectConnection);
        EXPECT_TRUE(p->transport()->isSubscribed(topic));

        // A proposal sealed on the session topic asks nobody.
        relay.command({{"op", "dapp_send"},
                       {"payload", QJsonObject{{"id", 62}, {"jsonrpc", "2.0"}, {"method", "wc_sessionPropose"},
                                               {"params", QJsonObject{{"proposer", QJsonObject{{"publicKey",
                                                                                                QString(64, '1')}}}}}}}});
        ASSERT_TRUE(s_handedOn(relay, requests, 63, 1));
        EXPECT_EQ(proposals.count(), 1);
        p->sendResponse(topic, QStringLiteral("63"), true);
        const QJsonObject pong = s_awaitInbox(relay, s_payloadId(63));
        EXPECT_EQ(pong["payload"]["result"].toBool(), true);
    }
    const QJsonObject stored = QJsonDocument::fromJson(s_storedSession()).object();
    EXPECT_FALSE(stored["pairingKeys"].toObject().contains(topic));

    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    p->start();
    EXPECT_EQ(p->session()->topic, topic);
    EXPECT_EQ(p->session()->symKeyForTopic(topic), sessionKey);
    EXPECT_TRUE(s_handedOn(relay, requests, 64, 1));
}

// A request answered once is never handled again while it can still be valid: not after
// 600 newer messages, and not after a restart once the record had to let it go (its id is
// then below what the record keeps, and refused as expired).
TEST(WcProtocol, ReplayAfterManyNewerMessagesIsNotHandledAgain)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    QString topic;
    {
        auto p = s_protocol(relay.url());
        QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
        p->start();
        ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 71));
        topic = p->session()->topic;
        const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 300;
        relay.command({{"op", "dapp_request"}, {"id", 1000}, {"method", "vorteline_ping"}, {"expiryTimestamp", expiry}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(8000)));
        p->sendResponse(topic, QStringLiteral("1000"), true);
        const int acks = relay.command({{"op", "counts"}})["acks"].toInt();
        for (int i = 1; i <= 600; ++i)
            relay.command({{"op", "dapp_send"},
                           {"payload", QJsonObject{{"id", 3000 + i}, {"jsonrpc", "2.0"}, {"method", "wc_sessionPing"},
                                                   {"params", QJsonObject{}}}}});
        // The topic's share of messages refills before the replay comes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return relay.command({{"op", "counts"}})["acks"].toInt() >= acks + 600; },
                                    zyr_test::scaled_ms(30000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->availableMessages(topic) >= 2; }, zyr_test::scaled_ms(10000)));
        relay.command({{"op", "dapp_request"}, {"id", 1000}, {"method", "vorteline_ping"}, {"expiryTimestamp", expiry}});
        // Messages are handled in order: once the next new request is in, the replay was seen.
        relay.command({{"op", "dapp_request"}, {"id", 2000}, {"method", "vorteline_ping"}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() >= 2; }, zyr_test::scaled_ms(30000)));
        EXPECT_EQ(requests.count(), 2);
        EXPECT_EQ(requests.at(1).at(1).toString(), QStringLiteral("2000"));
    }
    // The record let go of ids up to 1500 on this topic, and kept 1600 with a time older
    // than a request can be valid: written as an older version kept it, inside the stored
    // session, and without the record file, which the restart takes over once.
    EXPECT_EQ(s_recordedIds(topic), (QStringList{"1000", "2000"}));
    QJsonArray handled;
    QJsonArray handledAt;
    for (const QJsonValue& e : s_storedRecord()["handled"][topic].toArray()) {
        handled.append(topic + "#" + e.toArray().at(0).toString());
        handledAt.append(e.toArray().at(1));
    }
    QFile::remove(s_recordPath());
    QJsonObject stored = QJsonDocument::fromJson(s_storedSession()).object();
    handled.prepend(topic + "#1600");
    handledAt.prepend(QDateTime::currentSecsSinceEpoch() - 8 * 24 * 3600);
    stored["handledRequests"] = handled;
    stored["handledAt"] = handledAt;
    stored["handledFloors"] = QJsonObject{{topic, "1500"}};
    s_setStoredSession(QJsonDocument(stored).toJson(QJsonDocument::Compact));
    relay.command({{"op", "clear"}});
    const int acks = relay.command({{"op", "counts"}})["acks"].toInt();

    auto p = s_protocol(relay.url());
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    p->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->transport()->isSubscribed(topic); }, zyr_test::scaled_ms(10000)));
    // The relay delivers its store again on the new subscription; the share refills after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.command({{"op", "counts"}})["acks"].toInt() >= acks + 600; },
                                zyr_test::scaled_ms(30000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->availableMessages(topic) >= 3; }, zyr_test::scaled_ms(10000)));
    for (qint64 id : {1400, 1600}) {
        relay.command({{"op", "dapp_request"}, {"id", id}, {"method", "vorteline_ping"}});
        const QJsonObject refused = s_awaitInbox(relay, s_payloadId(id));
        EXPECT_EQ(refused["payload"]["error"]["code"].toInt(), 8000) << id;
    }
    EXPECT_TRUE(s_handedOn(relay, requests, 2500, 1));
    // Taken over: the record file holds the floor, the settings no longer hold the record.
    EXPECT_EQ(s_storedRecord()["floors"][topic].toString(), QStringLiteral("1600"));
    EXPECT_FALSE(QJsonDocument::fromJson(s_storedSession()).object().contains("handledRequests"));
    EXPECT_FALSE(QJsonDocument::fromJson(s_storedSession()).object().contains("handledFloors"));
}

// A proposal past its own expiry asks nobody (at arrival, or when the user comes to approve
// it late); a request for a chain the session does not hold is refused.
TEST(WcProtocol, ExpiredProposalsAndForeignChainsAreRefused)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
    QSignalSpy established(p.get(), &IWeb3Protocol::sessionEstablished);
    QSignalSpy errors(p.get(), &IWeb3Protocol::error);
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    p->start();
    const QJsonObject pairing = relay.command({{"op", "dapp_pair"}});
    ASSERT_TRUE(p->initiatePairing(pairing["uri"].toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->transport()->isSubscribed(pairing["topic"].toString()); },
                                zyr_test::scaled_ms(10000)));
    relay.command({{"op", "dapp_propose"}, {"id", 81}, {"expiryTimestamp", QDateTime::currentSecsSinceEpoch() - 5}});
    const QJsonObject expired = s_awaitInbox(relay, s_payloadId(81));
    EXPECT_EQ(expired["payload"]["error"]["code"].toInt(), 8000);
    EXPECT_EQ(expired["payload"]["error"]["message"].toString(), QStringLiteral("Proposal expired"));
    EXPECT_EQ(expired["topic"].toString(), pairing["topic"].toString());
    EXPECT_EQ(proposals.count(), 0);

    const qint64 soon = QDateTime::currentSecsSinceEpoch() + 1;
    relay.command({{"op", "dapp_propose"}, {"id", 82}, {"expiryTimestamp", soon}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 1; }, zyr_test::scaled_ms(8000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > soon; }, zyr_test::scaled_ms(5000)));
    p->approveProposal(QStringLiteral("82"), {{"wallets", QStringList{"savings"}}});
    EXPECT_EQ(established.count(), 0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().contains(QStringLiteral("expired")));
    const QJsonObject late = s_awaitInbox(relay, s_payloadId(82));
    EXPECT_EQ(late["payload"]["error"]["code"].toInt(), 8000);
    EXPECT_TRUE(p->pendingProposals().isEmpty());

    relay.command({{"op", "dapp_propose"}, {"id", 83}, {"expiryTimestamp", QDateTime::currentSecsSinceEpoch() + 300}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 2; }, zyr_test::scaled_ms(8000)));
    p->approveProposal(QStringLiteral("83"), {{"wallets", QStringList{"savings"}}});
    ASSERT_EQ(established.count(), 1);
    ASSERT_FALSE(s_awaitInbox(relay, s_payloadId(83)).isEmpty());

    relay.command({{"op", "dapp_request"}, {"id", 84}, {"method", "vorteline_ping"}, {"chainId", "eip155:1"}});
    const QJsonObject foreign = s_awaitInbox(relay, s_payloadId(84));
    EXPECT_EQ(foreign["payload"]["error"]["code"].toInt(), 5100);
    relay.command({{"op", "dapp_request"}, {"id", 85}, {"method", "vorteline_ping"}, {"chainId", "vorteline:Pravon"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, zyr_test::scaled_ms(8000)));
    EXPECT_EQ(requests.at(0).at(1).toString(), QStringLiteral("85"));
}

namespace {

// One ping to the local API from another thread, as a dApp's page sends it: true when the
// whole answer came within `ms`.
bool s_localPing(quint16 port, int ms)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const QByteArray request = "GET /?method=ping HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                   "\r\nOrigin: http://localhost:3000\r\n\r\n";
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            QByteArray reply;
            while (clock.elapsed() < ms) {
                pollfd pfd{fd, POLLIN, 0};
                if (::poll(&pfd, 1, int(ms - clock.elapsed())) <= 0)
                    break;
                char buf[4096];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                reply.append(buf, n);
            }
            answered = reply.contains("\"pong\"");
        }
    }
    ::close(fd);
    return answered;
}

}  // namespace

// A second dApp, whose link was pasted and never approved, sends 6,000 pings on its pairing
// topic. The wallet keeps answering the local API's pings in time all through, writes neither
// the settings file nor (for pings) the record file, answers only the pings within the
// topic's share, and tells the user once. The session's own requests are still handed on,
// and many of them make a few saves of the record, not one each.
TEST(WcProtocol, FloodFromASecondPairedDappNeitherStallsNorWrites)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy notices(p.get(), &IWeb3Protocol::notice);
    QSignalSpy requests(p.get(), &IWeb3Protocol::requestReceived);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_settle(relay, *p, 91));
    const QString session = p->session()->topic;
    const QJsonObject second = relay.command({{"op", "dapp_pair"}});
    const QString flooded = second["topic"].toString();
    ASSERT_TRUE(p->initiatePairing(second["uri"].toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QJsonObject& sub : relay.sent("irn_subscribe"))
            if (sub["params"]["topic"].toString() == flooded)
                return true;
        return false;
    }, zyr_test::scaled_ms(8000)));
    ASSERT_EQ(p->recordFile()->flush(), 0);
    const qint64 writesBefore = p->recordFile()->writes();
    const qint64 bytesBefore = p->recordFile()->bytesWritten();
    const QString settingsPath = Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/config.conf");
    const QFileInfo settingsBefore(settingsPath);
    ASSERT_TRUE(settingsBefore.exists());

    // The local API, answering its pings as the method path does.
    Web3::HttpProtocol http(QVariantMap{{"port", 0}});
    QObject::connect(&http, &IWeb3Protocol::requestReceived,
                     [&http](IWeb3Session* s, const QString& id, const QString&, const QJsonObject&) {
                         http.sendResponse(s->sessionId(), id, QJsonObject{{"pong", 1}});
                     });
    http.start();
    ASSERT_TRUE(http.isRunning());
    const quint16 port = http.server()->port();

    const int baseAcks = relay.command({{"op", "counts"}})["acks"].toInt();
    std::atomic<bool> stop{false};
    std::atomic<int> pings{0}, late{0};
    std::thread pinger([&] {
        while (!stop.load()) {
            if (!s_localPing(port, zyr_test::scaled_ms(2000)))
                late.fetch_add(1);
            pings.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The topic's share stands still with the clock of the rules: what the flood may have
    // answered is the burst, however long the flood takes on this machine.
    const int answeredBefore = relay.command({{"op", "counts"}})["published"][flooded].toInt();
    zyr_test::stepped_clock rulesClock;
    relay.command({{"op", "dapp_flood"}, {"topic", flooded}, {"count", 6000}, {"first_id", 500000}});
    const bool allDelivered = QTest::qWaitFor([&] {
        return relay.command({{"op", "counts"}})["acks"].toInt() >= baseAcks + 6000;
    }, zyr_test::scaled_ms(120000));
    (void)QTest::qWaitFor([&] { return pings.load() >= 3; }, zyr_test::scaled_ms(10000));
    stop = true;
    pinger.join();
    ASSERT_TRUE(allDelivered);
    // A stalled main thread (a save per message) left most pings unanswered for seconds; one
    // late ping (or one in ten, over a long flood) is what a loaded machine may cost a quiet
    // wallet, not a stall.
    EXPECT_LE(late.load(), std::max(1, pings.load() / 10)) << late.load() << " of " << pings.load()
                                                             << " local pings late";
    EXPECT_GE(pings.load(), 3);

    // Pings are not kept: no save of the record, and the settings file untouched.
    EXPECT_EQ(p->recordFile()->writes(), writesBefore);
    EXPECT_FALSE(p->recordFile()->pending());
    const QFileInfo settingsAfter(settingsPath);
    EXPECT_EQ(settingsAfter.lastModified(), settingsBefore.lastModified());
    EXPECT_EQ(settingsAfter.size(), settingsBefore.size());
    // Answered within the topic's share only; the user is told once.
    const int answered = relay.command({{"op", "counts"}})["published"][flooded].toInt();
    EXPECT_LE(answered - answeredBefore, WcProtocol::kTopicBurst);
    EXPECT_GT(answered - answeredBefore, 0);
    EXPECT_LT(answered, 6000);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.at(0).at(0).toString().contains(QStringLiteral("messages a second")));

    // The session is not touched by the other topic's flood: 30 requests are handed on and
    // kept with a few saves of the record.
    for (int i = 0; i < 30; ++i)
        relay.command({{"op", "dapp_request"}, {"id", 7000 + i}, {"method", "vorteline_ping"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 30; }, zyr_test::scaled_ms(20000)));
    ASSERT_EQ(p->recordFile()->flush(), 0);
    const qint64 saves = p->recordFile()->writes() - writesBefore;
    EXPECT_GE(saves, 1);
    EXPECT_LE(saves, 10);
    EXPECT_LE(p->recordFile()->bytesWritten() - bytesBefore, saves * 64 * 1024);
    EXPECT_TRUE(s_recordedIds(session).contains("7029"));
    EXPECT_EQ(notices.count(), 1);
}

// Saves asked for in a burst are one write once the delay has passed; a flush writes what
// is due at once; a file too long to be a record is kept aside, not read.
TEST(WcRecordFile, BurstsAreOneSaveAndLongFilesAreKeptAside)
{
    const QString path = Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/wc-record-test.json");
    QFile::remove(path);
    int snapshots = 0;
    Web3::WcRecordFile file(path, [&snapshots] {
        const QByteArray bytes = "{\"n\":" + QByteArray::number(++snapshots) + "}";
        return [bytes] { return bytes; };
    });
    for (int i = 0; i < 1000; ++i)
        file.schedule();
    EXPECT_EQ(file.writes(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.writes() == 1; }, zyr_test::scaled_ms(20000)));
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(file.read(), QByteArray("{\"n\":1}"));
    file.schedule();
    EXPECT_EQ(file.flush(), 0);
    EXPECT_EQ(file.writes(), 2);
    EXPECT_EQ(file.bytesWritten(), 14);
    EXPECT_EQ(file.flush(), 0);
    EXPECT_EQ(file.writes(), 2);

    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    big.write(QByteArray(Web3::WcRecordFile::kMaxFileBytes + 1, ' '));
    big.close();
    bool aside = false;
    EXPECT_TRUE(file.read(&aside).isEmpty());
    EXPECT_TRUE(aside);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".unreadable")));
    QFile::remove(path + QStringLiteral(".unreadable"));
    QFile::remove(path);
}

// A pairing that sends 17 proposals: the oldest is let go (refused to its dApp, withdrawn so
// its popup closes, the user told once); approving it afterwards says it no longer waits.
TEST(WcProtocol, SeventeenthProposalLetsTheOldestGo)
{
    s_setStoredSession({});
    ZyrFakeRelay relay;
    auto p = s_protocol(relay.url());
    QSignalSpy withdrawn(p.get(), &IWeb3Protocol::proposalWithdrawn);
    QSignalSpy notices(p.get(), &IWeb3Protocol::notice);
    QSignalSpy errors(p.get(), &IWeb3Protocol::error);
    QSignalSpy proposals(p.get(), &IWeb3Protocol::proposalReceived);
    p->start();
    ASSERT_NO_FATAL_FAILURE(s_pairAndPropose(relay, *p, 201));
    for (int id = 202; id <= 218; ++id)
        relay.command({{"op", "dapp_propose"}, {"id", id}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return proposals.count() == 18; }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(p->pendingProposals().size(), WcProtocol::kMaxProposals);
    ASSERT_EQ(withdrawn.count(), 2);
    EXPECT_EQ(withdrawn.at(0).at(0).toString(), QStringLiteral("201"));
    EXPECT_EQ(withdrawn.at(1).at(0).toString(), QStringLiteral("202"));
    EXPECT_EQ(notices.count(), 1);
    const QJsonObject refused = s_awaitInbox(relay, s_payloadId(201));
    EXPECT_EQ(refused["payload"]["error"]["code"].toInt(), 4001);

    p->approveProposal(QStringLiteral("201"), {{"wallets", QStringList{"savings"}}});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.at(0).at(0).toString().startsWith(QStringLiteral("This connection request is no longer waiting")));
    EXPECT_TRUE(p->session()->topic.isEmpty());
    p->approveProposal(QStringLiteral("218"), {{"wallets", QStringList{"savings"}}});
    EXPECT_EQ(p->session()->topic.size(), 64);
}
