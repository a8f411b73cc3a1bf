// The settings module's node information: node-information replies, the installer
// address choice, and the wiring of the version timers and the data-removal result.
#include "app/node/zyr_settings_node_info.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Q_OBJECT in a .cpp file needs the generated .moc included at the end of that file.
class FakeServiceController : public QObject {
    Q_OBJECT
signals:
    void rcvRemoveResult(const QVariant& result);
};

// The two addresses differ, so a result shows which of the two methods supplied it.
class FakeAddresses : public ZyrNodeInstallerAddresses {
public:
    QString getUrl(const QString& version) override { return "https://dl.example/vorteline-node-" + version; }
    QString getUrlForDownload() override { return "https://dl.example/vorteline-node-latest"; }
};

// Calls the slot by name, so a rename or a changed parameter type fails at run time, not at
// compile time. A failed ASSERT here leaves only this helper; the calling test goes on.
void deliver(ZyrSettingsNodeInfo& info, const char* reply)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&info, "nodeInfoRcv", Q_ARG(QVariant, routedAnswer(reply))));
}

// A reply with activeNode sets the state and its "result" is ignored; only a JSON true counts as
// started, so "yes" means stopped. Without activeNode, "result" wins over "error". Replies that
// are no object, or an empty one, emit nothing.
TEST(SettingsNodeInfo, NodeInformationReplies)
{
    const struct {
        const char* reply;
        int started;  // -1: no change signal
        // nullptr means no signal, while "" means a signal with empty text, as for the number 42.
        const char* result;
        const char* error;
    } cases[] = {
        {R"({"activeNode": true})", 1, nullptr, nullptr},
        {R"({"activeNode": "yes", "result": "x"})", 0, nullptr, nullptr},
        {R"({"result": "done", "error": "bad"})", -1, "done", nullptr},
        {R"({"result": 42})", -1, "", nullptr},
        {R"({"error": "bad"})", -1, nullptr, "bad"},
        {"not json", -1, nullptr, nullptr},
        {"{}", -1, nullptr, nullptr},
        {"[1, 2]", -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ZyrSettingsNodeInfo info;
        // Sets the state to started first, so that ending at false proves the reply changed it.
        // The spies are created afterwards and don't count this delivery.
        if (c.started == 0)
            deliver(info, R"({"activeNode": true})");
        QSignalSpy started(&info, &ZyrSettingsNodeInfo::isNodeStartedChanged);
        QSignalSpy results(&info, &ZyrSettingsNodeInfo::resultNodeRequest);
        QSignalSpy errors(&info, &ZyrSettingsNodeInfo::errorNodeRequest);
        deliver(info, c.reply);
        EXPECT_EQ(started.count(), c.started < 0 ? 0 : 1);
        if (c.started >= 0) {
            EXPECT_EQ(info.isNodeStarted(), c.started == 1);
        }
        // Has to be an ASSERT: at(0) below is out of range when the spy is empty.
        ASSERT_EQ(results.count(), c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(results.at(0).at(0).toString(), QString::fromUtf8(c.result));
        }
        ASSERT_EQ(errors.count(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromUtf8(c.error));
        }
    }

    ZyrSettingsNodeInfo same;
    QSignalSpy started(&same, &ZyrSettingsNodeInfo::isNodeStartedChanged);
    deliver(same, R"({"activeNode": false})");
    EXPECT_EQ(started.count(), 1) << "the change signal comes even when the value stays";

    // The answer arrives as its value; JSON text is not parsed again.
    ASSERT_TRUE(QMetaObject::invokeMethod(&same, "nodeInfoRcv",
                                          Q_ARG(QVariant, QVariant(QByteArray(R"({"activeNode": true})")))));
    // Still the one signal from the first reply: the bytes were ignored as a whole.
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(same.isNodeStarted());
}

// Without an address source the result is empty. With one, a version selects getUrl() and an empty
// version getUrlForDownload().
TEST(SettingsNodeInfo, InstallerAddress)
{
    ZyrSettingsNodeInfo info;
    EXPECT_EQ(info.getNodeUrl("5.7-35"), "");
    FakeAddresses addresses;
    info.setInstallerAddresses(&addresses);
    EXPECT_EQ(info.getNodeUrl("5.7-35"), "https://dl.example/vorteline-node-5.7-35");
    EXPECT_EQ(info.getNodeUrl(""), "https://dl.example/vorteline-node-latest");
}

TEST(SettingsNodeInfo, TimersAndRemovalResultRunTheModulesHandlersOnlyAfterInitConnect)
{
    ZyrSettingsNodeInfo info;
    FakeServiceController service;
    QList<bool> checks;
    int timeouts = 0;
    QVariantList removals;
    info.versionCheckTimer().setInterval(10);
    info.versionReplyTimer().setInterval(10);
    // Single shot keeps each start to one timeout, so the counts below can be compared exactly.
    info.versionCheckTimer().setSingleShot(true);
    info.versionReplyTimer().setSingleShot(true);

    // Both the timer and the signal fire before anything is connected; the wait gives the 10 ms
    // timer time to run out.
    info.versionCheckTimer().start();
    emit service.rcvRemoveResult(QVariant("early"));
    QTest::qWait(50);
    EXPECT_TRUE(checks.isEmpty());

    // The handlers go in the order removal result, version check, reply timeout.
    info.initConnect(&service, {[&](const QVariant& r) { removals << r; }, [&](bool manual) { checks << manual; },
                                [&] { ++timeouts; }});
    info.versionCheckTimer().start();
    info.versionReplyTimer().start();
    emit service.rcvRemoveResult(QVariant("removed"));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return timeouts == 1; }, zyr_test::scaled_ms(2000))) << "timeouts";
    ASSERT_TRUE(QTest::qWaitFor([&]() { return checks.size() == 1; }, zyr_test::scaled_ms(2000))) << "checks.size()";
    // A check started by the timer reports manual as false.
    EXPECT_EQ(checks, QList<bool>{false});
    // Also proves that "early", emitted before initConnect(), was neither delivered nor kept for
    // later.
    EXPECT_EQ(removals, QVariantList{QVariant("removed")});
}

}  // namespace

#include "node_settings_info_test.moc"
