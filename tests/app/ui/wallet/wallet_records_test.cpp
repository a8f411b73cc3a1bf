// The wallet records: defaults, independent copies, and a record carried whole through a
// queued signal to another thread and back.
#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Builds the same filled record on every call, so a test can compare a changed or delivered record
// with a fresh one. isSignDeprecated and isMigrate are left at their defaults; the other fields of
// the wallet get a value that differs from the default.
CommonWallet::WalletInfo s_wallet()
{
    CommonWallet::WalletInfo w;
    w.walletName = QStringLiteral("w1");
    w.status = QStringLiteral("Active");
    w.path = QStringLiteral("/wallets");
    w.publicKeyHash = QStringLiteral("0xAB");
    w.walletSign = QStringLiteral("sig_dil");
    w.isNodeWallet = true;
    w.isLoad = true;
    for (const char* net : {"Dunmoor", "Pravon"}) {
        CommonWallet::WalletNetworkInfo n;
        n.network = QString::fromLatin1(net);
        n.address = QStringLiteral("Addr") + n.network;
        n.isLoad = true;
        // The number needs more than 32 bits, so a carrier that narrowed it would hand back
        // another value.
        n.lastUpdateMs = 1700000000123;
        CommonWallet::WalletTokensInfo t;
        t.isLoad = true;
        t.tokenName = t.ticker = QStringLiteral("ZORB");
        t.value = QStringLiteral("1.5");
        t.mivanto = QStringLiteral("1500000000000000000");
        t.network = n.network;
        t.availableCoins = QStringLiteral("1.0");
        t.availableMivanto = QStringLiteral("1000000000000000000");
        // The same token goes in twice: the list has to keep duplicates, and the queued signal
        // test counts two of them on arrival.
        n.tokens << t << t;
        w.networks.insert(n.network, n);
    }
    return w;
}

// Compares field by field, down to the tokens, and stops at the first difference. A field added to
// the record types has to be added here too, or its loss on the way would go unnoticed.
bool s_same(const CommonWallet::WalletInfo& a, const CommonWallet::WalletInfo& b)
{
    if (a.walletName != b.walletName || a.status != b.status || a.path != b.path || a.publicKeyHash != b.publicKeyHash ||
        a.walletSign != b.walletSign || a.isSignDeprecated != b.isSignDeprecated || a.isNodeWallet != b.isNodeWallet ||
        a.isMigrate != b.isMigrate || a.isLoad != b.isLoad || a.networks.keys() != b.networks.keys())
        return false;
    // The key lists are equal by now, so each key of a is present in b as well.
    for (const QString& key : a.networks.keys()) {
        const auto& x = a.networks[key];
        const auto& y = b.networks[key];
        if (x.network != y.network || x.address != y.address || x.isLoad != y.isLoad ||
            x.lastUpdateMs != y.lastUpdateMs || x.tokens.size() != y.tokens.size())
            return false;
        // The sizes were compared above, so the index is valid in both lists. Position counts: the
        // same tokens in another order make the records differ.
        for (int i = 0; i < x.tokens.size(); ++i) {
            const auto& s = x.tokens[i];
            const auto& t = y.tokens[i];
            if (s.isLoad != t.isLoad || s.tokenName != t.tokenName || s.value != t.value || s.mivanto != t.mivanto ||
                s.ticker != t.ticker || s.network != t.network || s.availableMivanto != t.availableMivanto ||
                s.availableCoins != t.availableCoins)
                return false;
        }
    }
    return true;
}

// Sends a record from its own thread through a queued signal.
class RecordSender : public QObject {
    Q_OBJECT
signals:
    // A queued connection copies the argument into an event, which needs the record type known to
    // Qt's meta-type system.
    void send(const CommonWallet::WalletInfo& info);
};

}  // namespace

TEST(WalletRecords, DefaultRecordIsUnprotectedNotNodeSideNotLoaded)
{
    // Declared without an initializer, so the checks see the defaults the type itself gives. With
    // braces, a flag that lacks a default could still come out false.
    const CommonWallet::WalletInfo w;
    EXPECT_TRUE(w.walletName.isEmpty() && w.status.isEmpty() && w.path.isEmpty() && w.publicKeyHash.isEmpty() &&
                w.walletSign.isEmpty());
    EXPECT_FALSE(w.isSignDeprecated || w.isNodeWallet || w.isMigrate || w.isLoad);
    EXPECT_TRUE(w.networks.isEmpty());
    const CommonWallet::WalletNetworkInfo n;
    EXPECT_FALSE(n.isLoad);
    EXPECT_EQ(n.lastUpdateMs, 0);
    EXPECT_TRUE(n.tokens.isEmpty() && n.address.isEmpty());
    EXPECT_FALSE(CommonWallet::WalletTokensInfo().isLoad);
}

TEST(WalletRecords, CopiesAreIndependent)
{
    const CommonWallet::WalletInfo first = s_wallet();
    CommonWallet::WalletInfo copy = first;
    // The edits reach into a list inside a map. Qt containers share their data until the first
    // write, so each level has to detach or the change would show in the first record too.
    copy.networks[QStringLiteral("Dunmoor")].tokens[0].value = QStringLiteral("9.0");
    copy.networks[QStringLiteral("Dunmoor")].address.clear();
    copy.networks.remove(QStringLiteral("Pravon"));
    copy.status.clear();
    EXPECT_TRUE(s_same(first, s_wallet())) << "the original is untouched";
    EXPECT_FALSE(s_same(first, copy));
}

TEST(WalletRecords, QueuedSignalCarriesTheWholeRecord)
{
    ZyrDataManager hub;  // registers the record types
    QThread thread;
    RecordSender sender;
    // The sender is moved before the thread starts and while it still belongs to the calling
    // thread, as Qt requires of moveToThread.
    sender.moveToThread(&thread);
    // The receiver stays in the test's thread, so its slot runs there and received and count need
    // no lock.
    QObject receiver;
    CommonWallet::WalletInfo received;
    int count = 0;
    QObject::connect(&sender, &RecordSender::send, &receiver,
                     [&](const CommonWallet::WalletInfo& info) {
                         received = info;
                         ++count;
                     },
                     Qt::QueuedConnection);
    thread.start();
    // The call is queued to the sender's thread, so the record is built and emitted there. Calling
    // send directly would emit it from the test's own thread.
    QMetaObject::invokeMethod(&sender, [&sender]() { emit sender.send(s_wallet()); }, Qt::QueuedConnection);
    // qWaitFor keeps processing events while it waits. The queued slot runs from this event loop,
    // so a plain sleep would leave count at 0.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count == 1; }, zyr_test::scaled_ms(5000)));
    // quit ends the thread's event loop and wait blocks until it has finished. A QThread must not
    // be destroyed while it runs, and the sender is destroyed at the end of this scope too.
    thread.quit();
    thread.wait();
    EXPECT_TRUE(s_same(received, s_wallet()));
    EXPECT_EQ(received.networks.value(QStringLiteral("Pravon")).tokens.size(), 2);
}

#include "wallet_records_test.moc"
