// Thread-safe timer: calls from the owner thread act at once, calls from other threads
// are carried out by the owner's event loop; expiry is signalled in the owner thread.
#include "app/core/thread_safe_timer.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// Runs the event loop until pred() holds or ms pass; always at least one pass, so that a
// descheduled test thread still delivers what was posted.
template <typename Pred>
bool s_pumpUntil(Pred pred, int ms)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (!pred() && !deadline.hasExpired());
    return pred();
}

void s_pumpFor(int ms)
{
    s_pumpUntil([] { return false; }, ms);
}

}  // namespace

TEST(AppThreadSafeTimerTest, StartFromWorkerFiresInOwnerThread)
{
    ThreadSafeTimer timer;
    std::atomic<int> fired{0};
    QThread* firedOn = nullptr;
    QObject::connect(&timer, &ThreadSafeTimer::timeout, [&]() {
        firedOn = QThread::currentThread();
        ++fired;
    });
    std::thread worker([&]() {
        timer.setSingleShot(true);
        timer.start(10);
    });
    worker.join();
    EXPECT_EQ(fired.load(), 0);  // posted, not yet carried out
    ASSERT_TRUE(s_pumpUntil([&] { return fired.load() > 0; }, 30000));
    s_pumpFor(200);
    EXPECT_EQ(fired.load(), 1);  // single shot set from the worker took effect first
    EXPECT_EQ(firedOn, QThread::currentThread());
}

TEST(AppThreadSafeTimerTest, StopFromOwnerActsAtOnceAndFromWorkerViaLoop)
{
    ThreadSafeTimer timer;
    int fired = 0;
    QObject::connect(&timer, &ThreadSafeTimer::timeout, [&]() { ++fired; });

    timer.start(5);
    QThread::msleep(20);  // expired, but not yet delivered
    timer.stop();
    s_pumpFor(50);
    EXPECT_EQ(fired, 0);

    timer.start(5);
    ASSERT_TRUE(s_pumpUntil([&] { return fired >= 2; }, 30000));  // repeating
    std::thread worker([&]() { timer.stop(); });
    worker.join();
    s_pumpFor(200);  // the posted stop is carried out in the first pass
    const int after = fired;
    s_pumpFor(200);
    EXPECT_EQ(fired, after);
}

TEST(AppThreadSafeTimerTest, DestroyingStopsAndConnectTimeoutUsesSlotText)
{
    int fired = 0;
    auto* timer = new ThreadSafeTimer();
    QObject::connect(timer, &ThreadSafeTimer::timeout, [&]() { ++fired; });
    timer->start(5);
    delete timer;
    s_pumpFor(40);
    EXPECT_EQ(fired, 0);

    ThreadSafeTimer named;
    QTimer receiver;  // a slot reached through its text form
    receiver.setSingleShot(true);
    named.connectTimeout(&receiver, SLOT(stop()));
    receiver.start(100000);
    named.setSingleShot(true);
    named.start(5);
    ASSERT_TRUE(s_pumpUntil([&] { return !receiver.isActive(); }, 30000));
}
