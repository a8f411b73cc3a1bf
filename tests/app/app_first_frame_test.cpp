// The first-frame gate: work that waits for the window's first picture, the fallback delay,
// a load without a window, and waiting work whose owner is gone.
#include "app/core/zyr_first_frame.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThread>

#include <memory>
#include <string>

namespace {

// Drives the process-wide gate through its static calls: a test arms it, queues work that appends
// a letter to a string, opens the gate by a drawn window, a null window or the delay, then
// compares the string, so both lost and reordered work show. The gate's state outlives a test,
// hence the reset after each one.
class FirstFrameTest : public ::testing::Test {
protected:
    void TearDown() override { ZyrFirstFrame::reset(); }

    // Processes events between checks, since a window draws and timers fire only while the event
    // loop runs; a plain sleep would stall both.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done())
                return true;
            QThread::msleep(5);
        }
        // One last check, for a condition that came true in the final pass or sleep before the
        // deadline.
        return done();
    }
};

TEST_F(FirstFrameTest, WithoutArmingWorkRunsAtOnce)
{
    std::string order;
    ZyrFirstFrame::whenShown(nullptr, [&]() { order += "a"; });
    EXPECT_EQ(order, "a");
    EXPECT_TRUE(ZyrFirstFrame::isOpen());
}

TEST_F(FirstFrameTest, WorkWaitsForTheWindowsFirstFrameInOrderAndSkipsGoneOwners)
{
    // The fallback of 60000 ms is far beyond the 10000 ms default wait, so an early opening comes
    // from the frame.
    ZyrFirstFrame::arm(60000);
    std::string order;
    QObject keeper;
    auto gone = std::make_unique<QObject>();
    ZyrFirstFrame::whenShown(&keeper, [&]() { order += "1"; });
    ZyrFirstFrame::whenShown(gone.get(), [&]() { order += "x"; });
    ZyrFirstFrame::whenShown(nullptr, [&]() { order += "2"; });
    // Destroyed while its work still waits: the result must be "12", without the "x".
    gone.reset();

    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 200; height: 100; visible: true; color: \"navy\" }");
    ASSERT_EQ(engine.rootObjects().size(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(order, "") << "nothing runs before the window is watched and drawn";
    ZyrFirstFrame::watch(qobject_cast<QQuickWindow*>(engine.rootObjects().first()));
    ASSERT_TRUE(waitFor([&]() { return ZyrFirstFrame::isOpen(); }));
    EXPECT_EQ(order, "12");

    ZyrFirstFrame::whenShown(nullptr, [&]() { order += "3"; });  // later work runs at once
    EXPECT_EQ(order, "123");
}

TEST_F(FirstFrameTest, LoadWithoutWindowOrNoFrameOpensTheGate)
{
    std::string order;
    ZyrFirstFrame::arm(60000);
    ZyrFirstFrame::whenShown(nullptr, [&]() { order += "w"; });
    ZyrFirstFrame::watch(nullptr);  // the load produced no window
    EXPECT_EQ(order, "w");

    // The null window opened the gate, so it is reset before being armed again.
    ZyrFirstFrame::reset();
    ZyrFirstFrame::arm(50);  // a window that never draws: the fallback delay opens it
    ZyrFirstFrame::whenShown(nullptr, [&]() { order += "f"; });
    EXPECT_EQ(order, "w");
    ASSERT_TRUE(waitFor([&]() { return order == "wf"; }));
}

}  // namespace
