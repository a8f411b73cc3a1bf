// The wallet table as worker threads meet it: they take the manager provider's snapshot and
// walk every record while the main thread, the only writer, publishes new tables (some of
// them for a new wallets manager) and reads its own. Built from the provider's sources over
// Qt Core, so that the ThreadSanitizer build runs it as well. (The hand-back of what a worker
// learns goes through the toolkit's event queue, whose locking ThreadSanitizer cannot see in
// the distribution's Qt; it is tested in the framework's own suite.)
#include "app/commands/framework/ports.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class TableProvider : public ZyrManagerProvider {
public:
    using ZyrManagerProvider::publishWalletTable;
    NodeConfig nodeConfig() const override { return {}; }
    QString getDataPath() const override { return {}; }
    QStringList getNetworkList() const override { return {}; }
    QString networkManagerKind() const override { return {}; }

protected:
    void applyWalletNetworkInfo(const QString&, const QString&, const CommonWallet::WalletNetworkInfo&) override {}
};

// A table of `wallets` wallets on two networks; every balance reads `round`.
std::shared_ptr<const ZyrWalletTable> s_table(int wallets, int round)
{
    auto table = std::make_shared<ZyrWalletTable>();
    for (int w = 0; w < wallets; ++w) {
        CommonWallet::WalletInfo info;
        info.walletName = QStringLiteral("w%1").arg(w);
        info.status = QStringLiteral("Active");
        for (const char* net : {"Dunmoor", "Pravon"}) {
            CommonWallet::WalletNetworkInfo n;
            n.network = QString::fromLatin1(net);
            n.address = QStringLiteral("Rj7addr%1").arg(w);
            n.isLoad = true;
            CommonWallet::WalletTokensInfo t;
            t.ticker = QStringLiteral("ZORB");
            t.value = QString::number(round);
            n.tokens.append(t);
            info.networks.insert(n.network, n);
        }
        table->insert(info.walletName, info);
    }
    return table;
}

// What a worker checks of one snapshot: every record is whole, and all balances of one
// table read the same round.
bool s_consistent(const ZyrWalletTable& table)
{
    QString round;
    for (const CommonWallet::WalletInfo& w : table) {
        if (w.networks.size() != 2)
            return false;
        for (const CommonWallet::WalletNetworkInfo& n : w.networks) {
            if (n.tokens.size() != 1 || !n.address.startsWith(QLatin1String("Rj7addr")))
                return false;
            if (round.isEmpty())
                round = n.tokens.first().value;
            else if (n.tokens.first().value != round)
                return false;
        }
    }
    return true;
}

}  // namespace

TEST(WalletTableThreads, WorkersReadSnapshotsWhileTheMainThreadPublishes)
{
    int argc = 1;
    char name[] = "wallet_table_threads";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TableProvider provider;
    provider.publishWalletTable(s_table(8, 0), true);

    constexpr int kThreads = 3;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<int> bad(kThreads, 0);
    std::vector<uint64_t> lastGeneration(kThreads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t]() {
            while (!stop.load()) {
                const ZyrWalletTableSnapshot snap = provider.walletTable();
                if (snap.generation < lastGeneration[t])
                    ++bad[t];  // generations never go back
                lastGeneration[t] = snap.generation;
                if (snap.table && !s_consistent(*snap.table))
                    ++bad[t];
                reads.fetch_add(1);
            }
        });
    }
    // The main thread builds every table whole before it publishes it, and never changes one
    // it has published; now and then a new manager starts with no table at all.
    for (int round = 1; round <= 300; ++round) {
        const bool newManager = round % 50 == 0;
        provider.publishWalletTable(newManager ? nullptr : s_table(1 + round % 8, round), newManager);
        const ZyrWalletTableSnapshot own = provider.walletTable();
        EXPECT_EQ(own.table == nullptr, newManager);
    }
    while (reads.load() < 100)
        std::this_thread::yield();
    stop = true;
    for (std::thread& th : workers)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(bad[t], 0) << "thread " << t;
        EXPECT_LE(lastGeneration[t], 7u);
    }
    EXPECT_EQ(provider.walletTable().generation, 7u);
}
