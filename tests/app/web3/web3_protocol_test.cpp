// The protocol and session interfaces' defaults, and the protocol factory.
#include "app/web3/zyr_web3_protocol_factory.h"

#include "app_test_util.h"
#include "web3_test_util.h"

#include <gtest/gtest.h>

using Web3::Web3ProtocolFactory;
using Web3Test::StubProtocol;
using Web3Test::StubSession;

TEST(Web3Protocol, DefaultsComeFromTheVirtualOperations)
{
    StubProtocol protocol;
    QVariantMap status = protocol.statusInfo();
    // A key missing from the map would also read as false or 0 in the checks below, so the count
    // is what notices a dropped or added key.
    EXPECT_EQ(status.size(), 6);
    EXPECT_EQ(status.value("protocolId").toString(), "stub");
    EXPECT_EQ(status.value("protocolName").toString(), "Stub");
    EXPECT_FALSE(status.value("running").toBool());
    EXPECT_FALSE(status.value("connected").toBool());
    EXPECT_EQ(status.value("sessionCount").toLongLong(), 0);
    EXPECT_FALSE(status.value("hasActiveSession").toBool());

    StubSession session;
    // The session goes into the stub's own list; the count of 1 and hasActiveSession in the next
    // status map follow from that entry, while running follows from start().
    protocol.sessions << &session;
    protocol.start();
    status = protocol.statusInfo();
    EXPECT_TRUE(status.value("running").toBool());
    EXPECT_TRUE(status.value("connected").toBool());  // no relay: connected follows running
    EXPECT_EQ(status.value("sessionCount").toLongLong(), 1);
    EXPECT_TRUE(status.value("hasActiveSession").toBool());

    const QVariantMap caps = protocol.capabilities();
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(caps, (QVariantMap{{"canInitiatePairing", false},
                                 {"hasRelayConnection", false},
                                 {"supportsMultipleSessions", true}}));
    // The protocol is running at this point, so the refusal comes from the default, in line with
    // canInitiatePairing being false.
    EXPECT_FALSE(protocol.initiatePairing("wc:abc"));

    protocol.setAddressGetter([](const QString&, const QString&) { return QStringLiteral("first"); });
    // A second setter call replaces the first, so the lookup below gives "main@Dunmoor" and not
    // "first".
    protocol.setAddressGetter([](const QString& w, const QString& n) { return w + "@" + n; });
    EXPECT_EQ(protocol.addressOf("main", "Dunmoor"), "main@Dunmoor");
}

TEST(Web3Protocol, SessionExpiryAndMap)
{
    StubSession session;
    EXPECT_FALSE(session.isExpired());  // invalid expiry: never
    QVariantMap map = session.toVariantMap();
    EXPECT_EQ(map.size(), 15);
    // An invalid expiry is exported as 0, so a reader of the map must take 0 as "no expiry" and
    // not as a time long past.
    EXPECT_EQ(map.value("expiryTimestamp").toLongLong(), 0);
    EXPECT_FALSE(map.value("localProgram").toBool());
    EXPECT_FALSE(map.value("askerUnknown").toBool());
    EXPECT_EQ(map.value("peerName").toString(), "Halvern Market");

    session.expiry = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(session.isExpired());
    // The margin is one second, so the next check has to run within that second of this line.
    session.expiry = QDateTime::currentDateTime().addSecs(1);
    EXPECT_FALSE(session.isExpired());
    EXPECT_EQ(session.toVariantMap().value("expiryTimestamp").toLongLong(), session.expiry.toSecsSinceEpoch());
}

namespace {

// Registers under test-only ids and takes them out again, so the program's own
// registrations stay as they were.
struct FactoryIds {
    // Runs on every exit from the test, including the early return of a failed ASSERT. Ids that
    // were already removed, or never added, do no harm here.
    ~FactoryIds()
    {
        for (const QString& id : {QStringLiteral("test-a"), QStringLiteral("test-b")})
            Web3ProtocolFactory::instance().unregisterProtocol(id);
        // Unregistering leaves the default configuration in place, so it has to be emptied
        // separately. Only "test-a" is ever given one.
        Web3ProtocolFactory::instance().setDefaultConfig("test-a", {});
    }
};

}  // namespace

TEST(Web3ProtocolFactory, RegistersCreatesAndOverlaysConfiguration)
{
    // Declared first so that it is destroyed last, after the protocols owned by the parent object
    // are gone.
    FactoryIds cleanup;
    Web3ProtocolFactory& factory = Web3ProtocolFactory::instance();
    QVariantMap received;
    MessageCapture log;
    factory.registerProtocol("test-a", [](const QVariantMap&, QObject*) { return nullptr; });
    // Registering the same id again replaces the creator. If the null-returning one above were
    // still in use, the ASSERT_NE further down would fail.
    factory.registerProtocol("test-a", [&received](const QVariantMap& config, QObject* parent) {
        received = config;
        return new StubProtocol(config, parent);
    });
    ASSERT_GE(log.lines().size(), 3);
    EXPECT_TRUE(log.contains("[Web3Factory] Overwriting protocol: test-a"));
    EXPECT_TRUE(factory.hasProtocol("test-a"));
    EXPECT_FALSE(factory.hasProtocol("Test-A"));

    factory.setDefaultConfig("test-a", {{"port", 1}});
    QObject parent;
    // The caller's values are laid over the defaults: port 1 is the default, port 2 is passed, and
    // the creator receives 2 along with the extra key.
    Web3::IWeb3Protocol* p = factory.createProtocol("test-a", {{"port", 2}, {"extra", "x"}}, &parent);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), &parent);
    EXPECT_EQ(received, (QVariantMap{{"port", 2}, {"extra", "x"}}));
    // Without a port from the caller the default 1 shows through again, which also proves that the
    // earlier overlay did not alter the stored defaults. The returned object is not kept, as the
    // parent owns it.
    factory.createProtocol("test-a", {{"extra", "x"}}, &parent);
    EXPECT_EQ(received, (QVariantMap{{"port", 1}, {"extra", "x"}}));
    EXPECT_TRUE(log.contains("[Web3Factory] Created protocol: test-a"));

    // Differently cased or unknown ids are different ids.
    EXPECT_EQ(factory.createProtocol("TEST-A", {}, &parent), nullptr);
    EXPECT_TRUE(log.contains("[Web3Factory] Unknown protocol: TEST-A"));

    // Removing keeps the default configuration for a later registration.
    const qsizetype before = log.lines().size();
    // "test-b" is not registered yet, and removing an unknown id logs nothing, hence the unchanged
    // line count.
    factory.unregisterProtocol("test-b");
    EXPECT_EQ(log.lines().size(), before);
    factory.unregisterProtocol("test-a");
    EXPECT_TRUE(log.contains("[Web3Factory] Unregistered protocol: test-a"));
    EXPECT_EQ(factory.defaultConfig("test-a"), (QVariantMap{{"port", 1}}));
    EXPECT_TRUE(factory.defaultConfig("test-b").isEmpty());

    // A creator that returns null is a different failure from an unknown id: the id is found, the
    // result is still null, and the log message differs.
    factory.registerProtocol("test-b", [](const QVariantMap&, QObject*) { return nullptr; });
    EXPECT_EQ(factory.createProtocol("test-b", {}, &parent), nullptr);
    EXPECT_TRUE(log.contains("[Web3Factory] Failed to create protocol: test-b"));
    const QStringList ids = factory.availableProtocols();
    // The failed creation does not remove the registration, so the id is still listed.
    EXPECT_TRUE(ids.contains("test-b"));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}
