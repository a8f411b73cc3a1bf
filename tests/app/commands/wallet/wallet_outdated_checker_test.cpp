// The outdated-signature checker: the popup once until reset, reshowing, and the list.
#include "app/commands/wallet/zyr_wallet_outdated_checker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Runs one checker over a table that the test edits between calls, and counts its popup signals to
// see which calls raise one. The first check signals with the outdated wallets; later checks stay
// silent until the flag is reset. A forced reshow signals again only while the list has entries,
// and a second checker with nothing outdated never signals.
TEST(WalletOutdatedChecker, SignalsOnceUntilReset)
{
    using Record = ZyrWalletOutdatedChecker::WalletRecord;
    std::vector<Record> table{{"b", false, true, "Active", "sig_bliss", true},
                              {"c", false, false, "", "sig_dil", false},
                              {"d", true, false, "", "sig_tesla", true}};
    // The table is captured by reference, so the signOutdated edits further down are what the next
    // check reads.
    ZyrWalletOutdatedChecker checker(nullptr, [&table] { return table; });
    QSignalSpy spy(&checker, &ZyrWalletOutdatedChecker::showPopupRequested);

    checker.walletsUpdatedSlot();
    checker.walletsUpdatedSlot();
    ASSERT_EQ(spy.count(), 1);
    const QVariantList wallets = spy.at(0).at(2).toList();
    // Only records whose last field is true are listed, in table order: b and d, without c.
    ASSERT_EQ(wallets.size(), 2);
    EXPECT_EQ(wallets.at(0).toMap().value("name").toString(), "b");
    EXPECT_EQ(wallets.at(0).toMap().value("signature").toString(), "sig_bliss");
    EXPECT_TRUE(wallets.at(1).toMap().value("isMigrate").toBool());
    EXPECT_EQ(spy.at(0).at(0).toString(), "Wallets with outdated signatures");

    checker.resetPopupShownFlag();
    checker.checkWallets();
    EXPECT_EQ(spy.count(), 2);

    // After the window closes, the conditional reshow leaves the count at 2, while the plain
    // reshow raises it to 3.
    checker.windowClosed();
    checker.reshowPopupIfNeeded();
    EXPECT_EQ(spy.count(), 2);
    checker.reshowPopup();
    EXPECT_EQ(spy.count(), 3);

    // Fixed wallets leave the list; no new popup while the flag is set.
    table[0].signOutdated = false;
    table[2].signOutdated = false;
    checker.checkWallets();
    EXPECT_TRUE(checker.outdatedWallets().isEmpty());
    checker.reshowPopup();
    EXPECT_EQ(spy.count(), 3);

    ZyrWalletOutdatedChecker none(nullptr, [] {
        return std::vector<Record>{{"a", false, false, "", "sig_dil", false}};
    });
    QSignalSpy quiet(&none, &ZyrWalletOutdatedChecker::showPopupRequested);
    none.checkWallets();
    none.reshowPopup();
    none.reshowPopupIfNeeded();
    EXPECT_EQ(quiet.count(), 0);
}
