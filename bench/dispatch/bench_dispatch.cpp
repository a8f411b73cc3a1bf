// Cost of running a command through the command framework, and of one wallet-info update from
// a recorded node reply to the wallets manager's table. Each figure is given as the median of
// the repetitions (--reps N, default 5) with their spread (lowest and highest).
//
// Read commands with a trivial body, --commands N of them (default 100,000), at most
// --window W (default 1,000) in flight:
//   client      the screens' command client -> dispatch (id, rights, quotas, history) ->
//               router -> read processor -> task runner (16 workers) -> result posted to the
//               main thread -> typed result in the caller's callback;
//   full path   the same from the dispatcher on, with the dispatcher's own callback;
//   dispatcher  dispatch with a handler that answers at once: the dispatcher's own cost;
//   runner      the peer: the same command handed to ZyrTaskRunner::run directly.
// Wallet info, --updates N (default 2,000) one after the other: the node wallets manager asks
// "ZyrGetWalletInfoQueueCommand" for one wallet in one network; the command reads a recorded
// node reply of --tokens T tokens (default 50) through the wallet-info request's reader (no
// network), builds its answer as the real command does, and the answer travels through the
// client, dispatcher, router and runner back to the manager, which reads it into its table.
// Log records are formatted as usual but discarded, so disk speed does not enter the figures.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/requests/zyr_requests.h"
#include "app/requests/zyr_wallet_info_response.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager_node.h"
#include "sdk/core/zyr_log.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace CommandExecution;

namespace {

using clock_type = std::chrono::steady_clock;

class TrivialCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject&) override { return ZyrJsonValue("ok"); }
};

std::string s_walletInfoReply(int tokens)
{
    std::string s = R"({"result":[[{"wallet":"bench","addr":"o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3","network":"Dunmoor","signs":"sig_dil","tokens":[)";
    for (int i = 0; i < tokens; ++i) {
        if (i)
            s += ",";
        s += R"({"coins":"12345.678901234567890123","mivanto":"12345678901234567890123","token":{"ticker":"TOK)" +
             std::to_string(i) + R"(","description":"token number )" + std::to_string(i) + R"("}})";
    }
    return s + "]}]]}";
}

const std::string& s_recordedReply()
{
    static std::string reply;
    return reply;
}

// The wallet-info request's reader over the recorded reply instead of the node.
class RecordedWalletInfo : public ZyrWalletInfoResponse {
public:
    Zyr::ZyrJsonResult requestToNode(const ZyrRequestParams&) override
    {
        return Zyr::ZyrJsonResult::fromText(s_recordedReply());
    }
};

// The wallet-info command's answer for one network, built as the command builds it.
class RecordedWalletInfoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        const std::string wallet = params.value("wallet").toString();
        const std::string network = params.value("network").toString();
        const ZyrWalletSpace::WalletInfoType info =
            RecordedWalletInfo().getWalletInfo({{"wallet", wallet}, {"network", network}, {"nodeUrl", "recorded"}});
        ZyrJsonArray tokens;
        for (const ZyrWalletSpace::BalanceType& balance : info.balances) {
            ZyrJsonObject token;
            token.insert("tokenName", balance.ticker);
            token.insert("balance", balance.coins);
            token.insert("mivanto", balance.mivanto);
            token.insert("availableCoins", std::string());
            token.insert("availableMivanto", std::string());
            tokens.append(std::move(token));
        }
        ZyrJsonObject object;
        object.insert("tokens", std::move(tokens));
        object.insert("address", info.address);
        object.insert("network", network);
        object.insert("sign_type", info.signs);
        ZyrJsonObject result;
        result.insert("walletName", wallet);
        result.insert("walletAddress", std::string());
        result.insert("networkName", network);
        ZyrJsonArray networks;
        networks.append(object);
        result.insert("network", std::move(object));
        result.insert("networks", std::move(networks));
        ZyrJsonObject reply;
        reply.insert("result", std::move(result));
        return reply;
    }
};

// The node wallets manager with one wallet record, asked directly.
class BenchNodeManager : public ZyrWalletsManagerNode {
public:
    explicit BenchNodeManager(ZyrDataManager* hub) : ZyrWalletsManagerNode(hub)
    {
        CommonWallet::WalletInfo w;
        w.walletName = QStringLiteral("bench");
        m_wallets.insert(w.walletName, w);
    }
    void ask() { requestWalletInfo(QStringLiteral("bench"), QStringLiteral("Dunmoor")); }
    int tokensKept() const { return int(m_wallets.value(QStringLiteral("bench")).networks.value("Dunmoor").tokens.size()); }
};

int s_dropLog(zyr_log_level, const char*, size_t) { return 0; }
void s_dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread s_spread(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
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

void s_row(const char* path, const std::vector<double>& seconds, int count, const char* unit)
{
    const Spread s = s_spread(seconds);
    std::printf("%-44s %10.2f %10.2f %10.2f  %s\n", path, s.median * 1e6 / count, s.low * 1e6 / count,
                s.high * 1e6 / count, unit);
}

}  // namespace

int main(int argc, char** argv)
{
    int total = 100000, window = 1000, reps = 5, updates = 2000, tokens = 50;
    const char* only = "";  // "client", "full", "dispatcher", "runner" or "wallet": one path, for profiling
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--only"))
            only = argv[i + 1];
        else if (!strcmp(argv[i], "--commands"))
            total = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--window"))
            window = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--updates"))
            updates = std::max(1, atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--tokens"))
            tokens = std::max(0, atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    zyr_log_set_print_callback(s_dropLog);
    qInstallMessageHandler(s_dropQtMessage);
    const_cast<std::string&>(s_recordedReply()) = s_walletInfoReply(tokens);

    registerCommandEntry(
        "ZyrBenchTrivial", [](const std::string& n) -> ZyrAbstractCommand* { return new TrivialCommand(n); },
        CommandType::Read, "general", ApprovalRequirement::None, "", true, false);
    registerCommandEntry(
        "ZyrGetWalletInfoQueueCommand",
        [](const std::string& n) -> ZyrAbstractCommand* { return new RecordedWalletInfoCommand(n); },
        CommandType::Read, "wallet", ApprovalRequirement::None, "", true, false);
    ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    });
    AppCommandDispatcher* dispatcher = AppCommandDispatcher::instance();
    const QVariantMap params{{QStringLiteral("network"), QStringLiteral("A")}};

    auto routeAll = [](const CommandRequest& r, const ICommandDescriptor* d, const QuotaDecision& q) {
        CommandRouter::instance()->route(r, d, q);
    };
    auto answerAtOnce = [](const CommandRequest& r, const ICommandDescriptor*, const QuotaDecision&) {
        r.onSuccess({});
    };

    ZyrDataManager hub;
    BenchNodeManager wallets(&hub);
    std::vector<double> client, full, own, peer, wallet;
    int kept = -1;
    for (int rep = 0; rep < reps; ++rep) {
        auto wanted = [only](const char* path) { return !*only || !strcmp(only, path); };
        dispatcher->setReadCommandHandler(routeAll);
        if (wanted("client"))
            client.push_back(s_drive(total, window, [&](std::function<void()> done) {
                ZyrCommandClient::run(QStringLiteral("ZyrBenchTrivial"), params, nullptr,
                                      [done](const ZyrCommandResult&) { done(); });
            }));
        if (wanted("full"))
            full.push_back(s_drive(total, window, [&](std::function<void()> done) {
                dispatcher->dispatch(CommandRequest::forUI(
                    QStringLiteral("ZyrBenchTrivial"), params, [done](const auto&) { done(); },
                    [done](int, const QString&) { done(); }));
            }));
        if (wanted("wallet"))
            wallet.push_back(s_drive(updates, 1, [&](std::function<void()> done) {
                wallets.ask();
                while (wallets.isRequestInProgress())
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                kept = wallets.tokensKept();
                done();
            }));

        dispatcher->setReadCommandHandler(answerAtOnce);
        if (wanted("dispatcher"))
            own.push_back(s_drive(total, window, [&](std::function<void()> done) {
                dispatcher->dispatch(CommandRequest::forUI(
                    QStringLiteral("ZyrBenchTrivial"), params, [done](const auto&) { done(); },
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

    std::printf("trivial read commands per run: %d, in flight at most %d; wallet-info updates per run: %d of %d "
                "tokens; %d runs\n",
                total, window, updates, tokens, reps);
    std::printf("%-44s %10s %10s %10s\n", "path", "median", "lowest", "highest");
    s_row("client + dispatcher + router + runner", client, total, "us/command");
    s_row("dispatcher + router + processor + runner", full, total, "us/command");
    s_row("dispatcher alone (answers at once)", own, total, "us/command");
    s_row("task runner alone (peer)", peer, total, "us/command");
    s_row("wallet info: recorded reply -> manager table", wallet, updates, "us/update");
    if (!wallet.empty() && kept != tokens) {
        std::fprintf(stderr, "the wallets manager kept %d tokens of %d\n", kept, tokens);
        return 1;
    }
    return 0;
}
