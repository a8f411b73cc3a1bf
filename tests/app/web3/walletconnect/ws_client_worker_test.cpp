/*
 * Tests the worker that runs a WebSocket client on a thread of its own: starting, stopping,
 * starting again, and stopping while the client is busy. The worker gets its client from a
 * factory, which lets one test supply a client with a slow disconnect. An atomic flag owned by
 * that test tells it when the disconnect has run on the other thread.
 */
#include "app/web3/walletconnect/zyr_ws_client_worker.h"
#include "app_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

using namespace ZyrWebSocket;

namespace {

// A client whose disconnect keeps its thread busy for a while.
class SlowClient : public ZyrWsClient {
public:
    std::atomic<bool>* disconnected;
    explicit SlowClient(std::atomic<bool>* flag) : disconnected(flag) {}
    void disconnect(bool disableReconnect) override {
        QThread::msleep(zyr_test::scaled_ms(600));  // longer than the stop waits, scaled alike
        disconnected->store(true);
        ZyrWsClient::disconnect(disableReconnect);
    }
};

}  // namespace

TEST(WsClientWorkerTest, StartsOnItsOwnNamedThreadOnce) {
    ZyrWsClientWorker worker;
    EXPECT_EQ(worker.workerThread()->objectName(), "ZyrWsThread");
    EXPECT_EQ(worker.state(), Disconnected);
    EXPECT_FALSE(worker.isConnected());
    EXPECT_FALSE(worker.isRunning());
    {
        MessageCapture log;
        // Stopping a worker that was not started is a quiet no-op.
        worker.stop();
        EXPECT_TRUE(log.lines().isEmpty());
    }
    worker.sendTextMessage("ignored");  // no client: no effect
    worker.start();
    EXPECT_TRUE(worker.isRunning());
    {
        MessageCapture log;
        worker.start();
        EXPECT_TRUE(log.contains("Already started"));
    }
    EXPECT_EQ(worker.state(), Disconnected);
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    worker.start();  // a new client on the same thread object
    EXPECT_TRUE(worker.isRunning());
    worker.stop();
}

TEST(WsClientWorkerTest, StopNeverTerminatesABusyThread) {
    std::atomic<bool> disconnected{false};
    ZyrWsClientWorker worker([&] { return new SlowClient(&disconnected); });
    worker.setStopWaitMs(100);
    worker.start();
    QThread* first = worker.workerThread();
    MessageCapture log;
    QElapsedTimer t;
    t.start();
    worker.stop();
    // The disconnect alone sleeps for 600, so returning before 550 shows that stop did not wait
    // for it.
    EXPECT_LT(t.elapsed(), zyr_test::scaled_ms(550));
    EXPECT_TRUE(log.contains("it is left to end on its own"));
    EXPECT_FALSE(worker.isRunning());
    // The worker has moved to a fresh thread object, so it can start again while the old thread is
    // still finishing.
    EXPECT_NE(worker.workerThread(), first);
    // The busy thread was not killed: its disconnect runs to the end.
    while (!disconnected.load() && t.elapsed() < zyr_test::scaled_ms(5000)) QThread::msleep(10);
    EXPECT_TRUE(disconnected.load());
    // The factory makes a slow client again. The longer wait lets the last stop see its disconnect
    // through, before the flag goes out of scope.
    worker.setStopWaitMs(5000);
    worker.start();
    EXPECT_TRUE(worker.isRunning());
    worker.stop();
}
