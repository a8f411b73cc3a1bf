// Cost of running a command through the command framework. Three figures per repetition,
// each over the same number of commands (--commands N, default 100,000), at most --window W
// (default 1,000) in flight:
//   full path   dispatch (id, rights, quotas, history) -> router -> read processor -> task
//               runner (16 workers) -> result posted to the main thread -> caller's callback;
//   dispatcher  dispatch with a handler that answers at once: the dispatcher's own cost;
//   runner      the peer: the same command handed to ZyrTaskRunner::run directly.
// Log records are formatted as usual but discarded, so disk speed does not enter the figures.
// Each figure is the median of the repetitions (--reps N, default 3).
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "sdk/core/zyr_log.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace CommandExecution;

namespace {

using clock_type = std::chrono::steady_clock;

class TrivialCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject&) override { return ZyrJsonValue("ok"); }
};

int s_dropLog(zyr_log_level, const char*, size_t) { return 0; }
void s_dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

double s_median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Starts `total` commands with `start(onDone)`, keeping at most `window` in flight, and
// runs the event loop until every one has answered. Returns the seconds taken.
double s_drive(int total, int window, const std::function<void(std::function<void()>)>& start)
{
    int started = 0, done = 0;
    auto onDone = [&done] { ++done; };
    const auto t0 = clock_type::now();
    while (done < total) {
        while (started < total && started - done < window) {
            ++started;
            start(onDone);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int total = 100000, window = 1000, reps = 3;
    const char* only = "";  // "full", "dispatcher" or "runner": one path, for profiling
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--only"))
            only = argv[i + 1];
        if (!strcmp(argv[i], "--commands"))
            total = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--window"))
            window = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    zyr_log_set_print_callback(s_dropLog);
    qInstallMessageHandler(s_dropQtMessage);

    registerCommandEntry(
        "ZyrBenchTrivial", [](const std::string& n) -> ZyrAbstractCommand* { return new TrivialCommand(n); },
        CommandType::Read, "general", ApprovalRequirement::None, "", true, false);
    ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    });
    AppCommandDispatcher* dispatcher = AppCommandDispatcher::instance();
    const QVariantMap params{{QStringLiteral("network"), QStringLiteral("A")}};

    auto routeAll = [](const CommandRequest& r, const ICommandDescriptor* d, const QuotaDecision& q) {
        CommandRouter::instance()->route(r, d, q);
    };
    auto answerAtOnce = [](const CommandRequest& r, const ICommandDescriptor*, const QuotaDecision&) {
        r.onSuccess(QVariant(QStringLiteral("ok")));
    };

    std::vector<double> full, own, peer;
    for (int rep = 0; rep < reps; ++rep) {
        auto wanted = [only](const char* path) { return !*only || !strcmp(only, path); };
        dispatcher->setReadCommandHandler(routeAll);
        if (wanted("full"))
            full.push_back(s_drive(total, window, [&](std::function<void()> done) {
            dispatcher->dispatch(CommandRequest::forUI(
                QStringLiteral("ZyrBenchTrivial"), params, [done](const QVariant&) { done(); },
                [done](int, const QString&) { done(); }));
        }));

        dispatcher->setReadCommandHandler(answerAtOnce);
        if (wanted("dispatcher"))
            own.push_back(s_drive(total, window, [&](std::function<void()> done) {
            dispatcher->dispatch(CommandRequest::forUI(
                QStringLiteral("ZyrBenchTrivial"), params, [done](const QVariant&) { done(); },
                [done](int, const QString&) { done(); }));
        }));

        const ZyrJsonObject jsonParams = Zyr::toJsonObject(params);
        if (wanted("runner"))
            peer.push_back(s_drive(total, window, [&](std::function<void()> done) {
            ZyrTaskRunner::run("ZyrBenchTrivial", jsonParams, OperationContext(), dispatcher->uiSession(),
                               [done](const ZyrJsonValue&) { done(); });
        }));
    }
    ZyrTaskRunner::shutdown(500);

    const double tFull = s_median(full), tOwn = s_median(own), tPeer = s_median(peer);
    std::printf("commands per run: %d, in flight at most %d, median of %d runs\n", total, window, reps);
    std::printf("%-40s %12s %14s\n", "path", "commands/s", "us/command");
    std::printf("%-40s %12.0f %14.2f\n", "dispatcher + processor + runner", total / tFull, tFull * 1e6 / total);
    std::printf("%-40s %12.0f %14.2f\n", "dispatcher alone (answers at once)", total / tOwn, tOwn * 1e6 / total);
    std::printf("%-40s %12.0f %14.2f\n", "task runner alone (peer)", total / tPeer, tPeer * 1e6 / total);
    return 0;
}
