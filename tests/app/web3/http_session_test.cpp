// The HTTP session: lifetime and sliding expiry, method allow-list, JSON record.
#include "app/web3/zyr_http_session.h"

#include "web3_test_util.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <limits>

using Web3::HttpSession;

namespace {

// Builds a local wall-clock time in March 2026, on the hour. No zone is passed, so the expected
// values below are read in the machine's own zone.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// Kept at namespace scope because setNowFunction is given a plain function, which cannot capture a
// local. A test moves time by assigning this while a ClockGuard is alive.
QDateTime s_clock;
QDateTime testClock()
{
    return s_clock;
}

// Swaps the session clock for testClock during one scope. Restoring in the destructor means a
// failed ASSERT, which returns early, cannot leave the frozen clock installed for later tests.
struct ClockGuard {
    explicit ClockGuard(const QDateTime& start)
    {
        // Set before the function is installed, so no read through testClock can see the value an
        // earlier test left behind.
        s_clock = start;
        HttpSession::setNowFunction(&testClock);
    }
    ~ClockGuard() { HttpSession::setNowFunction(nullptr); }
};

}  // namespace

TEST(HttpSession, LifetimeCountsFromConnectionAndTouchSlides)
{
    // Declared before the sessions on purpose. Each session is a QObject child of the protocol,
    // and locals are destroyed in reverse order, so the sessions detach first; the other way round
    // the protocol would delete objects that live on the stack.
    Web3Test::StubProtocol protocol;
    HttpSession fresh(&protocol, "0x01");
    EXPECT_EQ(fresh.parent(), &protocol);
    EXPECT_FALSE(fresh.expiresAt().isValid());
    EXPECT_FALSE(fresh.isExpired());
    // Using a session that has no lifetime must not give it an expiry.
    fresh.touch();
    EXPECT_FALSE(fresh.expiresAt().isValid());
    // A negative lifetime is stored as 0, and 0 means the session has no expiry.
    fresh.setLifetimeDays(-5);
    EXPECT_EQ(fresh.lifetimeDays(), 0);
    EXPECT_FALSE(fresh.expiresAt().isValid());

    ClockGuard clock(at(1, 10));
    HttpSession s(&protocol, "0x02");
    // The clock moves between connecting and setting the lifetime to tell the two starting points
    // apart: 1 March 10:00 plus 7 days is 8 March 10:00, while counting from now would give 9
    // March 15:00.
    s_clock = at(2, 15);
    s.setLifetimeDays(7);
    EXPECT_EQ(s.expiresAt(), at(8, 10));
    s_clock = at(3, 12);
    // Use restarts the full lifetime from the current time: 3 March 12:00 plus 7 days is 10 March
    // 12:00.
    s.touch();
    EXPECT_EQ(s.expiresAt(), at(10, 12));
    // The expiry instant itself still counts as live; the session is expired from one second
    // later.
    s_clock = at(10, 12);
    EXPECT_FALSE(s.isExpired());
    s_clock = at(10, 12).addSecs(1);
    EXPECT_TRUE(s.isExpired());
}

TEST(HttpSession, PeerNameDefaultIsNotStored)
{
    Web3Test::StubProtocol protocol;
    HttpSession s(&protocol, "0x01");
    EXPECT_EQ(s.peerName(), "HTTP Client");
    EXPECT_EQ(s.protocolId(), "http");
    const QJsonObject json = s.toJson();
    // The record keeps the stored, empty name, while peerName() and toVariantMap() put the default
    // in its place. Saving the default would turn it into a name the peer seems to have given.
    EXPECT_EQ(json.value("peerName").toString(), "");
    QStringList keys = json.keys();
    keys.sort();
    // The whole key set is compared, so optional members must stay out when unset: no expiresAt
    // without a lifetime and no connectedWallets without wallets.
    EXPECT_EQ(keys,
              (QStringList{"active", "clientId", "connectedAt", "lifetimeDays", "localProgram", "peerName",
                           "peerUrl"}));
    EXPECT_EQ(s.toVariantMap().value("peerName").toString(), "HTTP Client");
}

TEST(HttpSession, JsonRoundTripAndReadingRules)
{
    Web3Test::StubProtocol protocol;
    ClockGuard clock(at(1, 10));
    // Not deleted in this test: the protocol is its parent and deletes it at the end of the scope.
    auto* s = new HttpSession(&protocol, "0xAB");
    s->setPeerName("Dunmoor Swap");
    s->setPeerUrl("http://localhost:3000");
    s->setConnectedWallets({"main", "spare"});
    s->setPKeyHashCert("0xCERT");
    s->setAllowedMethods({"ping"});
    s->setLifetimeDays(3);
    const QJsonObject json = s->toJson();
    EXPECT_EQ(json.value("expiresAt").toInteger(), at(4, 10).toSecsSinceEpoch());

    // Starts with an empty id, so the id in the compared record can only have come from fromJson.
    HttpSession back(&protocol, "");
    ASSERT_TRUE(back.fromJson(json));
    EXPECT_EQ(back.toJson(), json);
    EXPECT_FALSE(back.localProgram());
    EXPECT_FALSE(back.askerUnknown());

    // Who connected: a program on this computer's mark reads back; a record without a
    // boolean mark (an earlier version's, or damaged) tells neither, and is written again
    // without one.
    s->setLocalProgram(true);
    HttpSession program(&protocol, "");
    ASSERT_TRUE(program.fromJson(s->toJson()));
    EXPECT_TRUE(program.localProgram());
    EXPECT_TRUE(program.toVariantMap().value("localProgram").toBool());
    for (const QJsonValue& mark : {QJsonValue(QJsonValue::Undefined), QJsonValue("true"), QJsonValue(1)}) {
        QJsonObject record = json;
        record.remove("localProgram");
        // An undefined mark stands for a record without the key; the other two put in a value of
        // the wrong type, which must not be converted to a boolean.
        if (!mark.isUndefined())
            record.insert("localProgram", mark);
        HttpSession older(&protocol, "");
        ASSERT_TRUE(older.fromJson(record));
        EXPECT_FALSE(older.localProgram());
        EXPECT_TRUE(older.askerUnknown());
        EXPECT_TRUE(older.toVariantMap().value("askerUnknown").toBool());
        EXPECT_FALSE(older.toJson().contains("localProgram"));
    }

    // Three days after connectedAt when no expiry is stored.
    HttpSession derived(&protocol, "");
    ASSERT_TRUE(derived.fromJson({{"clientId", "0x02"}, {"connectedAt", at(1, 10).toSecsSinceEpoch()},
                                  {"lifetimeDays", 3}}));
    EXPECT_EQ(derived.expiresAt(), at(4, 10));

    // Non-whole, out-of-range or non-numeric lifetimes read as 0; odd list items stay as empty text.
    for (const QJsonValue& v : {QJsonValue(2.5), QJsonValue(1e12), QJsonValue(3.9e41), QJsonValue(-1e40),
                                QJsonValue("7")}) {
        HttpSession odd(&protocol, "");
        ASSERT_TRUE(odd.fromJson({{"clientId", "x"}, {"lifetimeDays", v}, {"connectedWallets", QJsonArray{"a", 5}}}));
        // The large values fit no int, and 3.9e41 and -1e40 not even a 64-bit integer, where a
        // bare cast from double is undefined in C++. The text "7" is not parsed as a number
        // either.
        EXPECT_EQ(odd.lifetimeDays(), 0);
        EXPECT_FALSE(odd.expiresAt().isValid());
        EXPECT_EQ(odd.connectedWallets(), (QStringList{"a", ""}));
    }
    // A date far outside any calendar does not overflow.
    HttpSession far(&protocol, "");
    ASSERT_TRUE(far.fromJson({{"clientId", "x"}, {"connectedAt", 1e300}}));
    // An unusable connection time falls back to second 0 and the record is still accepted.
    EXPECT_EQ(far.connectedAt().toSecsSinceEpoch(), 0);
    // A lifetime reaching past the last storable second ends there, whether derived on
    // reading, set, or slid by use, and the saved record reads back the same.
    constexpr qint64 kLastSecond = 253402300799;  // 9999-12-31T23:59:59Z
    HttpSession longLived(&protocol, "");
    // 388888888 days are about 3.4e13 seconds, over a hundred times the last storable second, so
    // the sum has to be capped.
    ASSERT_TRUE(longLived.fromJson({{"clientId", "0xAB"}, {"connectedAt", 10}, {"lifetimeDays", 388888888}}));
    EXPECT_EQ(longLived.expiresAt().toSecsSinceEpoch(), kLastSecond);
    HttpSession longBack(&protocol, "");
    ASSERT_TRUE(longBack.fromJson(longLived.toJson()));
    EXPECT_EQ(longBack.toJson(), longLived.toJson());
    HttpSession set(&protocol, "0x03");
    set.setLifetimeDays(std::numeric_limits<int>::max());
    EXPECT_EQ(set.expiresAt().toSecsSinceEpoch(), kLastSecond);
    set.touch();
    EXPECT_EQ(set.expiresAt().toSecsSinceEpoch(), kLastSecond);
    EXPECT_FALSE(set.isExpired());

    HttpSession unchanged(&protocol, "keep");
    // Without a clientId key the record is refused before anything is changed.
    EXPECT_FALSE(unchanged.fromJson({{"peerName", "x"}}));
    EXPECT_EQ(unchanged.sessionId(), "keep");
    EXPECT_EQ(unchanged.peerName(), "HTTP Client");
    HttpSession empty(&protocol, "keep");
    // An empty clientId is refused too, but only after other members were read, so the name has
    // already changed. A caller must not rely on the old contents after false; createFromJson
    // returns null in both cases.
    EXPECT_FALSE(empty.fromJson({{"clientId", ""}, {"peerName", "x"}}));
    EXPECT_EQ(empty.peerName(), "x");
    EXPECT_EQ(HttpSession::createFromJson(&protocol, {{"peerName", "x"}}), nullptr);
    EXPECT_EQ(HttpSession::createFromJson(&protocol, {{"clientId", ""}}), nullptr);
}

TEST(HttpSession, AllowListMatchesNamesAndAliases)
{
    Web3Test::StubProtocol protocol;
    HttpSession s(&protocol, "0x01");
    EXPECT_TRUE(s.isMethodAllowed("noSuchMethod"));  // empty list: everything

    // (The catalogue's own lookup is put back at the end: other suites in this process use it.)
    HttpSession::MethodNamesLookup catalogue = HttpSession::setMethodNamesLookup([](const QString& m) -> QStringList {
        // Either name returns the full set of names for the method, so a list holding one of them
        // also admits the other. An unknown name returns an empty list.
        if (m == "vorteline_getFee" || m == "GetFee")
            return {"vorteline_getFee", "GetFee"};
        return {};
    });
    s.setAllowedMethods({"GetFee"});
    EXPECT_TRUE(s.isMethodAllowed("GetFee"));
    EXPECT_TRUE(s.isMethodAllowed("vorteline_getFee"));
    // Matching is case-sensitive: this spelling is neither in the list nor known to the lookup.
    EXPECT_FALSE(s.isMethodAllowed("getfee"));
    EXPECT_FALSE(s.isMethodAllowed("ping"));
    s.setAllowedMethods({"vorteline_getFee"});
    EXPECT_TRUE(s.isMethodAllowed("GetFee"));
    // With no lookup installed just the literal names in the list match, so the alias allowed a
    // moment ago is refused.
    HttpSession::setMethodNamesLookup({});
    EXPECT_FALSE(s.isMethodAllowed("GetFee"));
    // The lookup is static and shared by the process. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even when one fails.
    HttpSession::setMethodNamesLookup(std::move(catalogue));
}
