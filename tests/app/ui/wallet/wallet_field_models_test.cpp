// The wallet screens' field-table models: token balances, the networks of a wallet with their
// nested token models, and the wallet lists.
#include "app/ui/wallet/zyr_info_wallet_model.h"
#include "app/ui/wallet/zyr_name_list_models.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"
#include "tests/app/ui/models/field_model_log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// The ticker falls back to the name, so a test that passes only names can look a token up either
// way. mivanto is the value with "e18" appended: "1.0" becomes "1.0e18". The network field stays
// "Dunmoor" even when the token is later put under another network.
CommonWallet::WalletTokensInfo token(const QString& name, const QString& value = QStringLiteral("1.0"),
                                     const QString& ticker = QString())
{
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = name;
    t.ticker = ticker.isEmpty() ? name : ticker;
    t.value = value;
    t.mivanto = value + QStringLiteral("e18");
    t.network = QStringLiteral("Dunmoor");
    return t;
}

// Keeps the order of the given names, so a list passed in unsorted shows whether the model does
// the sorting.
QList<CommonWallet::WalletTokensInfo> tokens(const QStringList& names)
{
    QList<CommonWallet::WalletTokensInfo> list;
    for (const QString& n : names)
        list.append(token(n));
    return list;
}

// Reads items() directly and so gives the names in row order, without going through roles or
// bridges.
QStringList rowNames(const ZyrTokensWalletModel& model)
{
    QStringList names;
    for (const auto& item : model.items())
        names << item.tokenName;
    return names;
}

// get(row) wraps a QObject pointer in a QVariant. The caller owns that object here: the unique_ptr
// deletes the bridge when the test ends, so the model must not delete it as well. A type other
// than the one the model hands out would make qobject_cast give null, hence the ASSERT_TRUE at the
// first use.
template <class Bridge>
std::unique_ptr<Bridge> bridgeOf(const ZyrFieldTableModelBase& model, int row)
{
    return std::unique_ptr<Bridge>(qobject_cast<Bridge*>(model.get(row).value<QObject*>()));
}

// The tokens are built from names alone, so each has the value "1.0" and a ticker equal to its
// name. A test that needs other tickers overwrites the tokens afterwards.
CommonWallet::WalletNetworkInfo network(const QString& name, const QString& address, const QStringList& names)
{
    CommonWallet::WalletNetworkInfo n;
    n.network = name;
    n.address = address;
    n.tokens = tokens(names);
    return n;
}

}  // namespace

// Role numbers are part of what views and scripts depend on, so they are checked as plain numbers:
// the load flag sits at role 0, the other fields checked here from 256 (Qt::UserRole) upwards.
TEST(ZyrTokensWalletModel, RolesAndEmptyBridge)
{
    ZyrTokensWalletModel model;
    const auto roles = model.roleNames();
    EXPECT_EQ(roles.size(), 10);
    EXPECT_EQ(roles.value(263), "unconfirmed");
    EXPECT_EQ(roles.value(264), "confirmedAt");
    EXPECT_EQ(roles.value(0), "isLoad");
    EXPECT_EQ(roles.value(256), "tokenName");
    EXPECT_EQ(roles.value(259), "tiker");
    EXPECT_EQ(roles.value(262), "availableCoins");
    // The field is spelled "tiker" in the model although the source struct says ticker. The other
    // spelling is an unknown field and gives -1.
    EXPECT_EQ(model.fieldId(QStringLiteral("ticker")), -1);

    // Row -1 has no record, yet get() still returns a bridge, one that reads false and empty
    // strings. Callers can read its properties without a null check.
    auto empty = bridgeOf<ItemTokensBridge>(model, -1);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isLoad());
    EXPECT_TRUE(empty->tokenName().isEmpty());
    EXPECT_TRUE(empty->value().isEmpty());
}

// The log strings fix both which signals are sent and in what order. take() returns what was
// logged and empties the log, so each expectation covers only the signals since the take() before
// it.
TEST(ZyrTokensWalletModel, MergeOrders)
{
    ZyrTokensWalletModel model;
    ZyrTesterGuard tester(&model);
    ZyrFieldModelLog log(&model);

    model.updateAllToken({});  // empty into empty: nothing at all
    EXPECT_EQ(log.take(), QString());

    // The first fill is one insertion, already sorted when it ends.
    QStringList seenAtInsert;
    // Copies the rows while rowsInserted is being emitted, which is the moment a view would read
    // them. Later insertions overwrite the list, so it has to be compared right after the first
    // fill.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, [&] { seenAtInsert = rowNames(model); });
    model.updateAllToken(tokens({QStringLiteral("ZORB"), QStringLiteral("KELT"), QStringLiteral("AMBER")}));
    EXPECT_EQ(log.take(), QStringLiteral("ins 0-2, size"));
    EXPECT_EQ(seenAtInsert, (QStringList{QStringLiteral("AMBER"), QStringLiteral("KELT"), QStringLiteral("ZORB")}));

    // The same list again: no removal, no insertion, one dataChanged per record.
    model.updateAllToken(tokens({QStringLiteral("ZORB"), QStringLiteral("KELT"), QStringLiteral("AMBER")}));
    // The matched rows are updated from the last to the first. The size signal comes at the end
    // even though the count is still 3, so it marks the end of a merge rather than a changed
    // count.
    EXPECT_EQ(log.take(), QStringLiteral("data 2, data 1, data 0, size"));

    // Vanished tokens go bottom up; a newcomer is appended, then sorted into place.
    model.updateAllToken(tokens({QStringLiteral("KELT"), QStringLiteral("BRASS")}));
    // Traced from AMBER, KELT, ZORB: row 2 (ZORB) goes, then row 0 (AMBER). Going upwards keeps
    // the indexes of the rows still to be checked valid. KELT has now moved to row 0 and is
    // updated there, BRASS is appended as row 1, and the layout change moves it ahead of KELT.
    EXPECT_EQ(log.take(), QStringLiteral("rem 2-2, rem 0-0, data 0, ins 1-1, layout, size"));
    EXPECT_EQ(rowNames(model), (QStringList{QStringLiteral("BRASS"), QStringLiteral("KELT")}));

    // Duplicate names in one list: both update the first row, the later values remain.
    model.updateAllToken({token(QStringLiteral("KELT"), QStringLiteral("1")), token(QStringLiteral("KELT"), QStringLiteral("2"))});
    // BRASS is in neither entry and goes, and the second KELT does not become a row of its own.
    EXPECT_EQ(rowNames(model), (QStringList{QStringLiteral("KELT")}));
    EXPECT_EQ(model.value(0).value, QStringLiteral("2"));
    // Drops the signals of the duplicate merge so that they do not show up in the next
    // expectation.
    log.take();

    model.updateAllToken({});
    // Emptying a filled model is one reset, not a removal per row. An empty list given to an empty
    // model, as at the start of this test, sends nothing.
    EXPECT_EQ(log.take(), QStringLiteral("reset, size"));

    // addToken appends unsorted and says nothing of the size.
    model.updateAllToken(tokens({QStringLiteral("M")}));
    log.take();
    // "A" would sort ahead of "M", so finding it in row 1 proves that no sort ran.
    model.addToken(token(QStringLiteral("A")));
    EXPECT_EQ(log.take(), QStringLiteral("ins 1-1"));
    EXPECT_EQ(rowNames(model), (QStringList{QStringLiteral("M"), QStringLiteral("A")}));
}

// Names are compared in lower case, character by character. "token10" comes before "token9"
// because '1' is less than '9'; the digits are not read as numbers. A case-sensitive compare would
// put "ALPHA1" ahead of "Alpha", since 'L' is less than 'l'.
TEST(ZyrTokensWalletModel, SortsByLowerCaseName)
{
    const std::pair<QStringList, QStringList> cases[] = {
        {{QStringLiteral("TOKEN9"), QStringLiteral("TOKEN10")}, {QStringLiteral("TOKEN10"), QStringLiteral("TOKEN9")}},
        {{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("ALPHA1")},
         {QStringLiteral("Alpha"), QStringLiteral("ALPHA1"), QStringLiteral("alpha2"), QStringLiteral("beta")}},
    };
    for (const auto& [in, out] : cases) {
        ZyrTokensWalletModel model;
        model.updateAllToken(tokens(in));
        EXPECT_EQ(rowNames(model), out);
        // The first fill and the merge reach their order in different ways: one inserts rows that
        // are already sorted, the other appends and then sorts. Both have to agree. "zz" is in
        // neither input, so it must be gone from the result too.
        ZyrTokensWalletModel merged;  // the same order after a merge into filled rows
        merged.updateAllToken(tokens({QStringLiteral("zz")}));
        merged.updateAllToken(tokens(in));
        EXPECT_EQ(rowNames(merged), out);
    }
}

// A bridge holds on to a row, not to a record. It reads whatever is in that row at the time of the
// call, and it has to stay usable when the row or the whole model is gone.
TEST(ZyrTokensWalletModel, BridgeSurvivesMergesAndRemovals)
{
    auto model = std::make_unique<ZyrTokensWalletModel>();
    model->updateAllToken(tokens({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    auto bridge = bridgeOf<ItemTokensBridge>(*model, 2);
    // The bridge stands on row 2, while the merge below updates rows 0 and 1. The two signals
    // counted later show that a bridge announces changes in other rows too, and that neither the
    // removal of C nor the sort adds a third.
    QSignalSpy spy(bridge.get(), &ItemTokensBridge::tikerChanged);
    EXPECT_EQ(bridge->tokenName(), QStringLiteral("C"));
    EXPECT_EQ(bridge->property("tiker").toString(), QStringLiteral("C"));
    // C is removed, and AA is appended as row 2. Sorting by lower-case name gives A, AA, B, so B
    // ends up under the bridge.
    model->updateAllToken(tokens({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AA")}));
    EXPECT_EQ(bridge->tokenName(), QStringLiteral("B"));  // what the sort moved into row 2
    EXPECT_EQ(spy.count(), 2);  // the two matched rows; the newcomer is an insertion
    model->updateAllToken(tokens({QStringLiteral("A")}));
    // One row is left, so row 2 is past the end and reads as empty.
    EXPECT_TRUE(bridge->tokenName().isEmpty());
    model->clear();
    // The bridge outlives its model here. Its reads must notice that the model is destroyed and
    // fall back to empty values instead of following a dangling pointer.
    model.reset();
    EXPECT_TRUE(bridge->tokenName().isEmpty());
    EXPECT_FALSE(bridge->isLoad());
}

// Each row of the info model has a token model of its own. The test covers both levels: the row
// signals of the info model and the moment at which the nested model is filled.
TEST(ZyrInfoWalletModel, MergeOrdersAndNestedTokens)
{
    ZyrInfoWalletModel model;
    ZyrTesterGuard tester(&model);
    ZyrFieldModelLog log(&model);
    EXPECT_EQ(model.roleNames().value(259), "networkTokensModel");
    EXPECT_EQ(model.roleNames().value(0), "networkName");

    // QMap iterates in key order, so the network names decide the order in which rows are added,
    // whatever order a test inserts them in.
    QMap<QString, CommonWallet::WalletNetworkInfo> map;
    map.insert(QStringLiteral("Dunmoor"), network(QStringLiteral("Dunmoor"), QStringLiteral("addr1"), {QStringLiteral("ZORB")}));
    // Reads the nested model from inside rowsInserted. It must hold its one token already, because
    // a view that builds a delegate in that slot would otherwise start with an empty token list.
    int tokensAtInsert = -1;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&](const QModelIndex&, int r) { tokensAtInsert = model.getModel(r)->size(); });
    model.updateModel(map);
    // The number after "sig" is the count after the step: 1 here, 2 once Kessfall is added.
    EXPECT_EQ(log.take(), QStringLiteral("ins 0-0, add 0, size, sig 1"));
    EXPECT_EQ(tokensAtInsert, 1);
    auto* tokens0 = model.data(model.index(0, 0), 259).value<ZyrTokensWalletModel*>();
    ASSERT_TRUE(tokens0);
    // The role and the lookup by name return the same object, so a pointer taken through either
    // one sees the later merges.
    EXPECT_EQ(tokens0, model.getModel(QStringLiteral("Dunmoor")));
    EXPECT_TRUE(model.data(model.index(0, 0), 258).toBool());

    // The same map: no row signal of the info model.
    model.updateModel(map);
    // The log listens to the info model only. Whatever the nested token model announces during its
    // own merge does not appear in it.
    EXPECT_EQ(log.take(), QString());

    // An address change: the token merge first, then one change of the row.
    QStringList order;
    // sizeChanged comes at the end of a token merge even when the count stays the same, which
    // makes it usable as a marker here. Code that reacts to the row change therefore finds the
    // tokens already merged.
    QObject::connect(tokens0, &ZyrTokensWalletModel::sizeChanged, &model, [&] { order << QStringLiteral("tokens"); });
    QObject::connect(&model, &ZyrFieldTableModelBase::sigItemChanged, &model, [&] { order << QStringLiteral("row"); });
    map[QStringLiteral("Dunmoor")].address = QStringLiteral("addr2");
    model.updateModel(map);
    EXPECT_EQ(log.take(), QStringLiteral("chg 0, data 0"));
    EXPECT_EQ(order, (QStringList{QStringLiteral("tokens"), QStringLiteral("row")}));

    // getFilterModel keeps row order and only the two tickers.
    map.insert(QStringLiteral("Kessfall"), network(QStringLiteral("Kessfall"), QStringLiteral("k"), {}));
    // Rows sort by token name, so t1, t2, t3 give the tickers AAA, CCC, BBB in that order. The
    // filter for AAA and BBB has to drop the row in the middle.
    map[QStringLiteral("Kessfall")].tokens = {token(QStringLiteral("t1"), QStringLiteral("1"), QStringLiteral("AAA")),
                                              token(QStringLiteral("t2"), QStringLiteral("1"), QStringLiteral("CCC")),
                                              token(QStringLiteral("t3"), QStringLiteral("1"), QStringLiteral("BBB"))};
    model.updateModel(map);
    EXPECT_EQ(log.take(), QStringLiteral("ins 1-1, add 1, size, sig 2"));
    EXPECT_EQ(model.getFilterModel(QStringLiteral("Kessfall"), QStringLiteral("AAA"), QStringLiteral("BBB")),
              (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB")}));
    // An unknown network gives an empty list, as it goes through the same lookup that answers with
    // an empty token model.
    EXPECT_TRUE(model.getFilterModel(QStringLiteral("Nowhere"), QStringLiteral("AAA"), QStringLiteral("BBB")).isEmpty());

    // Unknown networks share one empty model owned by the info model.
    EXPECT_EQ(model.getModel(QStringLiteral("Nowhere")), model.getModel(QStringLiteral("Elsewhere")));
    EXPECT_EQ(model.getModel(QStringLiteral("Nowhere"))->parent(), &model);

    auto empty = bridgeOf<ItemItemBridge>(model, -1);
    EXPECT_TRUE(empty->networkName().isEmpty());
    EXPECT_FALSE(empty->isLoad());
}

// Views may still hold a nested token model when its row goes. It must therefore stay alive
// through rowsRemoved and be deleted later, from the event loop.
TEST(ZyrInfoWalletModel, DroppedTokenModelOutlivesTheRemovalNotice)
{
    auto model = std::make_unique<ZyrInfoWalletModel>();
    QMap<QString, CommonWallet::WalletNetworkInfo> map;
    for (const QString& n : {QStringLiteral("Dunmoor"), QStringLiteral("Kessfall"), QStringLiteral("Orrin")})
        map.insert(n, network(n, n + QStringLiteral("-addr"), {QStringLiteral("ZORB")}));
    model->updateModel(map);
    auto bridge = bridgeOf<ItemItemBridge>(*model, 2);
    EXPECT_EQ(bridge->networkName(), QStringLiteral("Orrin"));

    // QPointer turns null when the object is deleted, so the test can tell when that happens
    // without touching freed memory.
    QPointer<ZyrTokensWalletModel> dropped = model->getModel(QStringLiteral("Dunmoor"));
    bool aliveAtNotice = false;
    // The slot runs for both removals and keeps the last answer. Dunmoor, whose model is being
    // watched, is the second to go, so the value that remains is the one for its removal.
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, model.get(), [&] { aliveAtNotice = !dropped.isNull(); });
    ZyrFieldModelLog log(model.get());
    map.remove(QStringLiteral("Dunmoor"));
    map.remove(QStringLiteral("Orrin"));
    model->updateModel(map);
    // Removal runs from the bottom up: Orrin in row 2 first, then Dunmoor in row 0. The count
    // after "sig" falls from 2 to 1 along the way.
    EXPECT_EQ(log.take(), QStringLiteral("rem 2-2, removed 2, size, sig 2, rem 0-0, removed 0, size, sig 1"));
    EXPECT_TRUE(aliveAtNotice);
    // No event loop runs in this test, so pending deleteLater() calls would wait. This delivers
    // them by hand, and only after it may the dropped model be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull());
    EXPECT_TRUE(bridge->networkName().isEmpty());  // its row is gone
    // With the model alive, a bridge without a row returns the shared empty token model rather
    // than null, so bindings to it keep working.
    EXPECT_EQ(bridge->networkTokensModel(), model->emptyTokens());

    // Kessfall is the only network left and so is row 0. Its token model has to be freed after a
    // direct remove() too, not just after a merge.
    QPointer<ZyrTokensWalletModel> kept = model->getModel(0);
    model->remove(0);
    model->addClearNetwork(QStringLiteral("Vael"));
    model->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    model.reset();
    EXPECT_TRUE(bridge->networkName().isEmpty());
    // The shared empty model belongs to the info model and goes with it, so null is the only
    // answer left for the bridge.
    EXPECT_EQ(bridge->networkTokensModel(), nullptr);
}

// The revision is a counter of real changes. Through this test it goes 1 and 2 for the two
// refills, 3 for the refresh that changes something and 4 for clear().
TEST(ZyrListWalletsModel, RefillRefreshAndRevision)
{
    ZyrListWalletsModel model;
    ZyrTesterGuard tester(&model);
    const auto roles = model.roleNames();
    EXPECT_EQ(roles.size(), 8);
    EXPECT_EQ(roles.value(0), "walletName");
    EXPECT_EQ(roles.value(1), "signature");
    EXPECT_EQ(roles.value(256), "isLoad");
    EXPECT_EQ(roles.value(261), "isSignatureOutdated");

    ZyrFieldModelLog log(&model);
    // Unlike the token model, this one resets and raises the revision even when an empty map meets
    // an empty model.
    model.updateWallets({});
    EXPECT_EQ(model.revision(), 1);
    EXPECT_EQ(log.take(), QStringLiteral("reset, size"));

    QMap<QString, CommonWallet::WalletInfo> map;
    for (const QString& n : {QStringLiteral("savings"), QStringLiteral("daily")}) {
        CommonWallet::WalletInfo w;
        w.walletName = n;
        w.status = QStringLiteral("Active");
        w.walletSign = QStringLiteral("sig_dil");
        map.insert(n, w);
    }
    model.updateWallets(map);
    EXPECT_EQ(model.revision(), 2);
    EXPECT_EQ(log.take(), QStringLiteral("reset, data 0-1, size"));
    // "savings" was inserted first, but the map is sorted by key, so "daily" is row 0 and
    // "savings" row 1.
    EXPECT_EQ(model.value(0).walletName, QStringLiteral("daily"));

    auto bridge = bridgeOf<ItemListWalletBridge>(model, 1);
    QSignalSpy announced(bridge.get(), &ItemListWalletBridge::isSignatureOutdatedChanged);

    // The signature text stays the same in this copy while three flags change. updateWallet finds
    // nothing to refresh: no signal, no new revision, and the row keeps its former flags.
    CommonWallet::WalletInfo same = map.value(QStringLiteral("savings"));
    same.isMigrate = true;
    same.isNodeWallet = true;
    same.isSignDeprecated = true;  // not refreshed on its own
    model.updateWallet(same);
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(model.revision(), 2);
    EXPECT_FALSE(model.value(1).isSignatureOutdated);

    // A changed signature refreshes the row, and isSignDeprecated now arrives as
    // isSignatureOutdated. isMigrate is still not taken over, although it is set in the same
    // struct.
    same.walletSign = QStringLiteral("sig_old");
    model.updateWallet(same);
    EXPECT_EQ(log.take(), QStringLiteral("data 1"));
    EXPECT_EQ(model.revision(), 3);
    EXPECT_TRUE(bridge->isSignatureOutdated());
    EXPECT_FALSE(bridge->isMigrate());
    // One signal for two updates: the quiet one before did not reach the bridge.
    EXPECT_EQ(announced.count(), 1);

    CommonWallet::WalletInfo stranger;
    stranger.walletName = QStringLiteral("nobody");
    // updateWallet changes known wallets only. A name without a row is not added, and the revision
    // stays at 3, as the 4 after clear() shows.
    model.updateWallet(stranger);
    EXPECT_EQ(model.size(), 2);

    model.clear();
    EXPECT_EQ(model.revision(), 4);
    EXPECT_TRUE(bridge->walletName().isEmpty());
    EXPECT_FALSE(bridge->isSignatureOutdated());
}

TEST(ZyrAbstractWalletList, FamilyOrdersAndWritableBridge)
{
    ZyrAbstractWalletList list;
    ZyrTesterGuard tester(&list);
    // These rows are added before the log exists, so their signals are not recorded and the next
    // add is row 3.
    for (const char* n : {"a", "b", "c"})
        list.add({QString::fromLatin1(n), QStringLiteral("Active")});
    ZyrFieldModelLog log(&list);
    // add() returns the row of the new item. This family announces the size before the insertion,
    // the reverse of the token model, so a slot on the size signal runs before rowsInserted.
    EXPECT_EQ(list.add({QStringLiteral("d"), QString()}), 3);
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 4, ins 3-3"));
    // insert() also logs "add 0" ahead of the size, which add() does not.
    list.insert(0, {QStringLiteral("first"), QString()});
    EXPECT_EQ(log.take(), QStringLiteral("add 0, size, sig 5, ins 0-0"));

    // A write goes to the row found by its key: the property signal, then one dataChanged
    // over the row; every other bridge of the model announces too.
    auto bridge = bridgeOf<ItemWalletListBridge>(list, 2);
    auto other = bridgeOf<ItemWalletListBridge>(list, 0);
    QStringList seen;
    QObject::connect(bridge.get(), &ItemWalletListBridge::statusProtectChanged, [&] { seen << QStringLiteral("own"); });
    QObject::connect(other.get(), &ItemWalletListBridge::nameChanged, [&] { seen << QStringLiteral("other"); });
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { seen << QStringLiteral("data"); });
    bridge->setStatusProtect(QStringLiteral("non-Active"));
    // "c0-1" is the column range: a write to one property marks both columns of the row as
    // changed.
    EXPECT_EQ(log.take(), QStringLiteral("data 2 c0-1"));
    EXPECT_EQ(seen.first(), QStringLiteral("own"));
    EXPECT_TRUE(seen.contains(QStringLiteral("other")));
    EXPECT_EQ(list.value(2).statusProtect, QStringLiteral("non-Active"));
    bridge->setName(QStringLiteral("renamed"));  // the key itself can be written
    EXPECT_EQ(list.value(2).name, QStringLiteral("renamed"));
    // After the rename the bridge still finds its row and reads the new name, so writing the key
    // does not cut it off.
    EXPECT_EQ(bridge->property("name").toString(), QStringLiteral("renamed"));
    log.take();
    // Row 99 does not exist. The write is dropped without a signal, and no row is created for it.
    auto orphan = bridgeOf<ItemWalletListBridge>(list, 99);
    orphan->setName(QStringLiteral("x"));
    EXPECT_EQ(log.take(), QString());
}

TEST(ZyrWalletListModel, SetModelUpdatesInPlaceOrResets)
{
    // global() is one list for the whole process, and ZyrWalletListModel writes into it. Clearing
    // it first keeps rows left by another test out of the expectations.
    ZyrAbstractWalletList* global = ZyrAbstractWalletList::global();
    global->clear();
    ZyrWalletListModel model;
    auto doc = [](const QStringList& names) {
        QJsonArray a;
        for (const QString& n : names)
            a.append(QJsonObject{{QStringLiteral("name"), n}, {QStringLiteral("status"), QStringLiteral("Active")}});
        return QJsonDocument(a);
    };
    model.setModel(doc({QStringLiteral("a"), QStringLiteral("b")}));
    ZyrFieldModelLog log(global);
    model.setModel(doc({QStringLiteral("c"), QStringLiteral("d")}));
    // The same number of names, 2 and 2, is rewritten row by row, so views keep their rows. A
    // different number, 3 after 2, takes the reset path below.
    EXPECT_EQ(log.take(), QStringLiteral("chg 0, data 0, chg 1, data 1"));
    EXPECT_EQ(global->value(1).name, QStringLiteral("d"));
    model.setModel(doc({QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")}));
    EXPECT_EQ(log.take(), QStringLiteral("reset"));
    // A document that holds an object instead of an array counts as an empty list and clears the
    // rows with one reset.
    model.setModel(QJsonDocument(QJsonObject{}));
    EXPECT_EQ(log.take(), QStringLiteral("reset"));
    EXPECT_TRUE(global->isEmpty());
    EXPECT_TRUE(model.isEmpty());
    // The name is a JSON number here. It is not converted to "5" but read as empty.
    EXPECT_EQ(ZyrWalletListModel::getItem(QJsonObject{{QStringLiteral("name"), 5}}).name, QString());
}

TEST(ZyrStringListModel, RefillAndReads)
{
    ZyrStringListModel model;
    ZyrTesterGuard tester(&model);
    ZyrFieldModelLog log(&model);
    EXPECT_EQ(model.columnCount(), 1);
    model.setStringList({QStringLiteral("All"), QStringLiteral("Dunmoor"), QStringLiteral("Kessfall")});
    EXPECT_EQ(log.take(), QStringLiteral("reset, size"));
    EXPECT_EQ(model.data(model.index(1, 0), 0).toString(), QStringLiteral("Dunmoor"));
    // Role 0 is the only field checked here; role 1 is unknown and gives an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(1, 0), 1).isValid());
    EXPECT_EQ(model.indexOf(QStringLiteral("name"), QStringLiteral("Kessfall")), 2);
    // An unknown field name gives -1, the same answer as a value that is not found.
    EXPECT_EQ(model.indexOf(QStringLiteral("nome"), QStringLiteral("Kessfall")), -1);
    // The compare is case-sensitive. Without a match getBy() returns an invalid QVariant, whereas
    // get() with a bad row returns an empty bridge.
    EXPECT_FALSE(model.getBy(QStringLiteral("name"), QStringLiteral("kessfall")).isValid());
    EXPECT_EQ(bridgeOf<ItemStringListBridge>(model, 0)->name(), QStringLiteral("All"));
}

TEST(ZyrTokensModel, RefillKeysAndSet)
{
    ZyrTokensModel model;
    ZyrTesterGuard tester(&model);
    EXPECT_EQ(model.roleNames().value(258), "type");
    model.updateModel({{QStringLiteral("ZORB"), QStringLiteral("ZORB"), QStringLiteral("2.5"), QStringLiteral("buy")},
                       {QStringLiteral("KELT"), QStringLiteral("KELT"), QStringLiteral("0.4"), QStringLiteral("sell")}});
    // Only displayText is set, so it alone decides the match: indexOf(item) compares the key of
    // this model, not the whole item.
    ZyrTokensModel::Item probe;
    probe.displayText = QStringLiteral("KELT");
    EXPECT_EQ(model.indexOf(probe), 1);
    ZyrFieldModelLog log(&model);
    // Replacing a row sends the item change first and dataChanged second, as in the other models.
    model.set(1, {QStringLiteral("KELT"), QStringLiteral("KELT"), QStringLiteral("0.5"), QStringLiteral("sell")});
    EXPECT_EQ(log.take(), QStringLiteral("chg 1, data 1"));
    EXPECT_EQ(bridgeOf<ItemTokensListBridge>(model, 1)->rate(), QStringLiteral("0.5"));
}

TEST(ZyrTokensWalletModel, ReadsByRoleAndName)
{
    ZyrTokensWalletModel model;
    // Name and ticker differ on purpose, so that each lookup below shows which of the two it uses.
    model.updateAllToken({token(QStringLiteral("Zorb coin"), QStringLiteral("3.25"), QStringLiteral("ZORB"))});
    EXPECT_EQ(model.data(model.index(0, 0), 259).toString(), QStringLiteral("ZORB"));
    EXPECT_EQ(model.data(model.index(0, 0), 257).toString(), QStringLiteral("3.25"));
    // The value keeps its type: a bool field reads as a bool, not as text.
    EXPECT_EQ(model.data(model.index(0, 0), 0).typeId(), QMetaType::Bool);
    auto byName = std::unique_ptr<ItemTokensBridge>(qobject_cast<ItemTokensBridge*>(model.get(QStringLiteral("Zorb coin")).value<QObject*>()));
    EXPECT_EQ(byName->tiker(), QStringLiteral("ZORB"));
    // get() with a string searches the token name only. "ZORB" is a ticker, so the result is the
    // empty bridge.
    auto missing = std::unique_ptr<ItemTokensBridge>(qobject_cast<ItemTokensBridge*>(model.get(QStringLiteral("ZORB")).value<QObject*>()));
    EXPECT_TRUE(missing->tokenName().isEmpty());
    ZyrTokensWalletModel::Item probe;
    probe.tiker = QStringLiteral("ZORB");  // indexOf(item) matches the ticker
    EXPECT_EQ(model.indexOf(probe), 0);
}

// What a screen's script sees: the count, the field ids, and rows read through bridges that
// the engine owns and frees.
TEST(ZyrTokensWalletModel, ScriptReadsRowsThroughBridges)
{
    // The rows sort to Amber, Zorb coin, so get(1) in the script is the token passed first.
    ZyrTokensWalletModel model;
    model.updateAllToken({token(QStringLiteral("Zorb coin"), QStringLiteral("3.25"), QStringLiteral("ZORB")),
                          token(QStringLiteral("Amber"), QStringLiteral("7"), QStringLiteral("AMB"))});
    // Declared after the model and so destroyed before it, which means that the bridges the engine
    // still owns go while the model is alive.
    QJSEngine engine;
    QJSEngine::setObjectOwnership(&model, QJSEngine::CppOwnership);  // the test keeps the model
    engine.globalObject().setProperty(QStringLiteral("tokens"), engine.newQObject(&model));
    EXPECT_EQ(engine.evaluate(QStringLiteral("tokens.count")).toInt(), 2);
    EXPECT_EQ(engine.evaluate(QStringLiteral("tokens.fieldId('tiker')")).toInt(), 259);
    EXPECT_EQ(engine.evaluate(QStringLiteral("tokens.get(1).tiker")).toString(), QStringLiteral("ZORB"));
    EXPECT_EQ(engine.evaluate(QStringLiteral("tokens.get('Amber').value")).toString(), QStringLiteral("7"));
    EXPECT_EQ(engine.evaluate(QStringLiteral("tokens.getBy('tiker', 'AMB').tokenName")).toString(), QStringLiteral("Amber"));
    // An invalid QVariant may reach the script as undefined or null, and scripts have to expect
    // either.
    const QJSValue none = engine.evaluate(QStringLiteral("tokens.getBy('tiker', 'NONE')"));
    EXPECT_TRUE(none.isUndefined() || none.isNull());
    // The bridges from the calls above are no longer referenced and may be freed here, while the
    // model has to stay.
    engine.collectGarbage();
}
