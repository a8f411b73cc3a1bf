// The formatter factory from two threads at once, as the approval dialog (main thread) and
// the queue-list command (a worker) use it: first requests that create formatters, cached
// and fallback requests, registration and the name list. Built from the formatter sources
// over Qt Core, so that the ThreadSanitizer build runs it as well.
#include "app/formatters/zyr_ui_formatter_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class Plain : public IUIFormatter {
public:
    QVariantMap format(const CommandExecution::OperationContext&) override { return {{"head", "plain"}}; }
    QString commandName() const override { return "ZyrThreadsPlain"; }
};

}  // namespace

TEST(FormatterThreads, MarkupAndRowsFromTwoThreads)
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    ZyrUIFormatterFactory* factory = ZyrUIFormatterFactory::instance();
    std::atomic<int> made{0};
    for (int i = 0; i < 8; ++i)
        factory->registerFormatter(QStringLiteral("ZyrThreadsPlain%1").arg(i), [&made]() -> IUIFormatter* {
            ++made;
            return new Plain;
        });

    std::atomic<bool> go{false};
    auto work = [&](int side) {
        while (!go.load())
            std::this_thread::yield();
        CommandExecution::OperationContext context;
        context.effectiveParams = {{"addr_to", "A,B"}, {"amount", "1.0,2.0"}, {"addr", "A,B"}, {"fee", "0.1"}};
        context.feeNet = "1000";
        context.nativeTicker = "ZORB";
        for (int i = 0; i < 300; ++i) {
            const QString plain = QStringLiteral("ZyrThreadsPlain%1").arg(i % 8);
            if (side == 0) {
                EXPECT_EQ(factory->format(plain, context).value("head").toString(), "plain");
                factory->format(QStringLiteral("ZyrTxCreate"), context);
                factory->format(QStringLiteral("ZyrThreadsUnknown"), context);
                factory->registeredCommands();
            } else {
                EXPECT_EQ(factory->formatForQueueList(plain, context).value("address").toString(), "A (+1)");
                factory->formatForQueueList(QStringLiteral("ZyrTxJson"), context);
                factory->hasFormatter(plain);
                factory->registerFormatter(QStringLiteral("ZyrThreadsLate%1").arg(i % 3), [] { return new Plain; });
            }
        }
    };
    std::thread worker(work, 1);
    go = true;
    work(0);
    worker.join();
    // Each formatter was made once, whichever thread asked first.
    EXPECT_EQ(made.load(), 8);
    qInstallMessageHandler(previous);
}
