// The notice of a damaged file the wallet kept aside: the real shell started on a data folder
// holding a damaged settings or queue file shows the notice once, naming the kept copy, in
// either layout; started again on the same folder (whose files the first run wrote whole) it
// shows none. Each start is a process of its own (this executable, running the disabled phase
// suite below in the case's folder), as a restart of the program is.
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_first_frame.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/core/qml_helpers.h"
#include "app/core/zyr_gui_application.h"
#include "app/core/zyr_paths.h"
#include "app/shell/zyr_application.h"
#include "app/shell/zyr_damaged_file_notices.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/zyr_file_tmp.h"
#include "sdk/crypto/zyr_sign.h"
#include "shell_harness.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace zyr_shell_harness;

namespace {

QByteArray s_read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void s_write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The copies kept aside of `name` in `folder`.
QStringList s_keptCopies(const QString& folder, const QString& name)
{
    return QDir(folder).entryList({name + QStringLiteral(".damaged-*")}, QDir::Files);
}

struct StartResult {
    int exitCode = -1;
    QString output;
};

// This executable once more, in `home`, running the phase suite: the layout's window must
// come up and tell of a file of each of `expectKinds` ("settings,queue"; none when empty)
// exactly once, in that order.
StartResult s_start(const QString& home, const QString& layout, const QString& expectKinds,
                    const QString& phase = QStringLiteral("DISABLED_ShellDamagedFilePhase.*"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZYR_APP_TEST_HOME"), home);
    env.insert(QStringLiteral("ZYR_DOCUMENTS_DIR"), home + QStringLiteral("/docs"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("ZYR_DAMAGED_LAYOUT"), layout);
    env.insert(QStringLiteral("ZYR_DAMAGED_EXPECT"), expectKinds);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=") + phase,
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    StartResult run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QString s_settings(const QString& layout, const QString& walletName)
{
    return QStringLiteral("[General]\ndontShowNodeModeFlag=true\ngui_mode=%1\nnode_mode=2\nwalletName=%2\n")
        .arg(layout, walletName);
}

}  // namespace

// Each case in its own folder: the damaged file, a start that tells of it once, a restart
// that tells of nothing.
TEST(ShellDamagedFileNoticeTest, EachLayoutTellsOnceOfADamagedSettingsOrQueueFileAndNotAfterARestart)
{
    struct Case {
        const char* layout;
        const char* kinds;  // the damaged files, in the order the notices come
    };
    const Case cases[] = {{"horizontal", "settings"}, {"vertical", "settings"},      {"horizontal", "queue"},
                          {"vertical", "queue"},      {"horizontal", "settings,queue"}};
    for (const Case& c : cases) {
        const QString layout = QLatin1String(c.layout);
        const QString kinds = QLatin1String(c.kinds);
        SCOPED_TRACE((layout + QLatin1Char(' ') + kinds).toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        for (const char* sub : {"/docs", "/config", "/data", "/run"})
            QDir().mkpath(home.path() + QLatin1String(sub));
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        const QString data = Zyr::WalletDefines::storageFor(home.path() + "/docs").data;

        QMap<QString, QByteArray> damaged;  // file name -> what it held
        const QByteArray settings = s_settings(layout, QStringLiteral("Dunmoor")).toUtf8();
        // Settings of this version, with their digest (an earlier version's file is told of
        // on its own, as kept before the upgrade).
        s_write(data + QStringLiteral("/config.conf"), settings);
        s_write(data + QStringLiteral("/config.digest"),
                "sha256 " + QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex() + '\n');
        if (kinds.contains(QLatin1String("settings"))) {
            // One changed byte after the last save, which leaves a line that is no key: the
            // digest beside the file disagrees and the file does not read whole (a file that
            // reads whole is an edit, taken as it is).
            QByteArray cut = settings;
            cut[cut.indexOf('=')] = '\n';
            damaged.insert(QStringLiteral("config.conf"), cut);
        }
        if (kinds.contains(QLatin1String("queue")))
            damaged.insert(QStringLiteral("ZyrTrQueue.bin"),
                           QByteArrayLiteral("[\n    {\n        \"operations\": [\n            {\"walletAddress\": \"Dun"));
        for (auto it = damaged.cbegin(); it != damaged.cend(); ++it)
            s_write(data + QLatin1Char('/') + it.key(), it.value());

        const StartResult first = s_start(home.path(), layout, kinds);
        EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
        EXPECT_TRUE(first.output.contains(QLatin1String("[  PASSED  ] 1 test."))) << first.output.toStdString();
        QMap<QString, QStringList> kept;
        for (auto it = damaged.cbegin(); it != damaged.cend(); ++it) {
            kept.insert(it.key(), s_keptCopies(data, it.key()));
            ASSERT_EQ(kept.value(it.key()).size(), 1) << "the damaged file is kept aside once";
            EXPECT_EQ(s_read(data + QLatin1Char('/') + kept.value(it.key()).first()), it.value()) << "as it was";
        }

        const StartResult second = s_start(home.path(), layout, QString());
        EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
        EXPECT_TRUE(second.output.contains(QLatin1String("[  PASSED  ] 1 test."))) << second.output.toStdString();
        for (auto it = damaged.cbegin(); it != damaged.cend(); ++it)
            EXPECT_EQ(s_keptCopies(data, it.key()), kept.value(it.key())) << "the restart found its files whole";
    }
}

// A queue file of an earlier version (no digest) with 2,000 operations that have no session
// and no hash: the start reaches the main window, the operations are cleared (each recorded
// as "session_closed", the head as "no_hash") and the files say so.
TEST(ShellOldQueueTest, AnEarlierVersionsQueueWithoutSessionsStartsToTheMainWindow)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"/docs", "/config", "/data", "/run"})
        QDir().mkpath(home.path() + QLatin1String(sub));
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString data = Zyr::WalletDefines::storageFor(home.path() + "/docs").data;
    const QByteArray settings = s_settings(QStringLiteral("horizontal"), QStringLiteral("Dunmoor")).toUtf8();
    s_write(data + QStringLiteral("/config.conf"), settings);
    s_write(data + QStringLiteral("/config.digest"),
            "sha256 " + QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex() + '\n');
    constexpr int kOperations = 2000;
    QByteArray queue = "[{\"walletAddress\": \"Rj7J7MiX2bWy8sNyanBnS48FhteaZZh3iJR38VqWx87jx\", \"operations\": [";
    for (int i = 0; i < kOperations; ++i) {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = "Rj7J7MiX2bWy8sNyanBnS48FhteaZZh3iJR38VqWx87jx";
        op.queueHash = "old" + std::to_string(i);
        op.createdAt = 1750000000;
        op.effectiveParams = {{"network", "Dunmoor"}, {"token_name", "ZORB"}, {"amount", "1.0"}};
        queue += QByteArray::fromStdString(op.toJsonString()) + (i + 1 < kOperations ? "," : "");
    }
    queue += "]}]";
    s_write(data + QStringLiteral("/ZyrTrQueue.bin"), queue);

    const StartResult run = s_start(home.path(), QStringLiteral("horizontal"), QString(),
                                    QStringLiteral("DISABLED_ShellOldQueuePhase.*"));
    EXPECT_EQ(run.exitCode, 0) << run.output.right(4000).toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test."))) << run.output.right(4000).toStdString();
    ZyrJsonArray left, history;
    ASSERT_TRUE(ZyrTransactionQueueController::fileEntries(s_read(data + QStringLiteral("/ZyrTrQueue.bin")), "operations", left));
    EXPECT_TRUE(left.isEmpty()) << "cleared on disk";
    ASSERT_TRUE(ZyrTransactionQueueController::fileEntries(s_read(data + QStringLiteral("/ZyrTrQueueRemoved.bin")), "removed",
                                                          history));
    ASSERT_EQ(history.size(), 1);
    int closed = 0;
    const ZyrJsonArray records = history.at(0).toObject().value("removed").toArray();
    for (const ZyrJsonValue& r : records.elements())
        closed += r.toObject().value("reason").toString() == "session_closed";
    EXPECT_EQ(closed, kOperations - 1);
}

// One start of the shell for the test above; not run on its own.
TEST(DISABLED_ShellOldQueuePhase, StartsToTheMainWindow)
{
    s_shell();
    ASSERT_TRUE(s_waitLayout(QStringLiteral("horizontalMainWindow")));
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    ASSERT_TRUE(queue);
    EXPECT_TRUE(s_wait([&]() { return queue->wallets().isEmpty(); }, 15000));
    EXPECT_TRUE(queue->flushFiles());
}

// One start of the shell for the test above; not run on its own.
TEST(DISABLED_ShellDamagedFilePhase, StartsAndTellsOfWhatWasDamaged)
{
    const QString layout = qEnvironmentVariable("ZYR_DAMAGED_LAYOUT");
    const QString kinds = qEnvironmentVariable("ZYR_DAMAGED_EXPECT");
    ASSERT_FALSE(layout.isEmpty());
    s_shell();
    ASSERT_TRUE(s_waitLayout(layout + QStringLiteral("MainWindow")));
    QObject* popup = s_find(QStringLiteral("popupDamagedFile"));
    ASSERT_TRUE(popup);
    auto* notices = qobject_cast<ZyrDamagedFileNotices*>(
        s_gui()->qmlEngine()->rootContext()->contextProperty("damagedFileNotices").value<QObject*>());
    ASSERT_TRUE(notices);

    // What the sources found while the window loaded is gathered at its first frame, and a
    // notice opens as it is announced: once the frame has shown and the sources were asked once
    // more, a popup that is not showing was told nothing.
    const auto toldNothing = [&]() {
        notices->collect();
        QCoreApplication::processEvents();
        EXPECT_FALSE(popup->property("visible").toBool())
            << popup->property("kind").toString().toStdString() << ": " << popup->property("keptAs").toString().toStdString();
        EXPECT_EQ(notices->pending(), 0);
    };
    if (kinds.isEmpty()) {
        ASSERT_TRUE(s_wait([]() { return ZyrFirstFrame::isOpen(); }, 15000));
        toldNothing();
        return;
    }
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    QQuickItem* text = s_findItem(content, QStringLiteral("popupText"));
    ASSERT_TRUE(text);
    for (const QString& kind : kinds.split(QLatin1Char(','))) {
        SCOPED_TRACE(kind.toStdString());
        ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }, 15000));
        EXPECT_EQ(popup->property("kind").toString(), kind);
        const QString keptAs = popup->property("keptAs").toString();
        const QString name =
            kind == QLatin1String("settings") ? QStringLiteral("config.conf") : QStringLiteral("ZyrTrQueue.bin");
        EXPECT_TRUE(QFileInfo(keptAs).fileName().startsWith(name + QStringLiteral(".damaged-"))) << keptAs.toStdString();
        EXPECT_TRUE(QFileInfo::exists(keptAs)) << keptAs.toStdString();
        EXPECT_TRUE(text->property("text").toString().contains(keptAs)) << text->property("text").toString().toStdString();
        EXPECT_EQ(text->property("textFormat").toInt(), 0) << "the path is shown as plain text";
        s_shot(QStringLiteral("damaged-%1-%2").arg(kind, layout));
        // It opens with the keyboard on its button, the ring shown.
        // The item with the keyboard, named by its nearest named holder when it has no name.
        const auto focusedName = []() {
            QQuickItem* f = s_window()->activeFocusItem();
            if (!f)
                return std::string("nothing");
            std::string name = f->objectName().toStdString();
            for (QQuickItem* p = f; name.empty() && p; p = p->parentItem())
                if (!p->objectName().isEmpty())
                    name = std::string(f->metaObject()->className()) + " in " + p->objectName().toStdString();
            return (name.empty() ? std::string(f->metaObject()->className()) : name) +
                   (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)");
        };
        EXPECT_TRUE(s_wait([&]() {
            QQuickItem* f = s_window()->activeFocusItem();
            return f && f->objectName() == QLatin1String("popupButton_Ok") && f->property("visualFocus").toBool();
        })) << "focus on " << focusedName();
        // Its button stays inside the card as it first shows (it stood past the card's right
        // edge, its row measured as empty) and in every language, the longest texts too.
        auto* card = popup->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        QQuickItem* row = s_findItem(content, QStringLiteral("popupButtons"));
        ASSERT_TRUE(row);
        const auto out = [&]() {
            const QRectF inside = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            QStringList names;
            for (QQuickItem* b : row->childItems())
                if (b->isVisible() && !inside.contains(b->mapRectToScene(QRectF(0, 0, b->width(), b->height()))))
                    names << b->objectName();
            return names;
        };
        ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), zyr_test::scaled_ms(5000)));
        EXPECT_EQ(out().join(QLatin1Char(',')).toStdString(), "") << "as it first shows";
        for (const char* code : {"ru", "pt", "en"}) {
            s_gui()->translator()->setLanguage(QLatin1String(code));
            // The buttons made anew are placed by the polish passes that follow.
            ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), zyr_test::scaled_ms(5000))) << code;
            EXPECT_EQ(out().join(QLatin1Char(',')).toStdString(), "") << code;
            // The switch made the button anew: the keyboard is on the new one, ring shown (it
            // was left on the popup itself, where nothing shows).
            EXPECT_TRUE(s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && f->parentItem() == row && f->property("visualFocus").toBool();
            })) << code << ": focus on " << focusedName();
        }
        QQuickItem* ok = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (ok = s_findItem(content, QStringLiteral("popupButton_Ok"))) != nullptr; }));
        EXPECT_EQ(s_window()->activeFocusItem(), ok) << "focus on " << focusedName();
        const bool choiceBeneath = s_opened(s_find(QStringLiteral("popupNodeMode")));
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(popup) || popup->property("keptAs").toString() != keptAs; }));
        // Closed by the keyboard over the node-mode choice, the keyboard is seen again there.
        if (choiceBeneath && !s_opened(popup))
            EXPECT_TRUE(s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && f->objectName() == QLatin1String("nodeModeSelector") && f->property("visualFocus").toBool();
            })) << "focus on " << focusedName();
    }
    // Told once: gathering again (as when another source reports) brings nothing back.
    toldNothing();
}

// The list itself: nothing before the window shows, then each kept copy once, in order,
// whichever source reports it and however often.
TEST(ZyrDamagedFileNoticesTest, HandsOutEachKeptCopyOnceAndOnlyAfterTheWindowShows)
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("ZyrTrQueue.bin.damaged-20260101-000000"));
    s_write(kept, "x");
    const QString missing = folder.filePath(QStringLiteral("config_dApps.ini.damaged-20260101-000000"));
    const QString original = folder.filePath(QStringLiteral("config.conf"));

    ZyrFirstFrame::arm(300);
    ZyrDamagedFileNotices notices(nullptr, nullptr);
    QSignalSpy added(&notices, &ZyrDamagedFileNotices::noticeAdded);
    notices.addFile(QLatin1String(ZyrDamagedFileNotices::kQueue), kept);
    notices.add(QLatin1String(ZyrDamagedFileNotices::kQueue), kept, true);
    EXPECT_TRUE(notices.takeNext().isEmpty()) << "nothing before the window shows";
    EXPECT_EQ(notices.pending(), 0);
    ASSERT_TRUE(added.wait(3000));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(notices.pending(), 1);

    notices.addFile(QLatin1String(ZyrDamagedFileNotices::kDappsRegistry), missing);
    notices.addFile(QLatin1String(ZyrDamagedFileNotices::kSettings), original);
    EXPECT_EQ(added.count(), 3) << "each later one is announced";
    const QVariantMap a = notices.takeNext();
    const QVariantMap b = notices.takeNext();
    const QVariantMap c = notices.takeNext();
    EXPECT_EQ(a.value("keptAs").toString(), kept);
    EXPECT_TRUE(a.value("kept").toBool());
    EXPECT_EQ(b.value("kind").toString(), "dappsRegistry");
    EXPECT_FALSE(b.value("kept").toBool()) << "a copy that is not on disk was not kept";
    EXPECT_EQ(c.value("keptAs").toString(), original);
    EXPECT_FALSE(c.value("kept").toBool());
    EXPECT_TRUE(notices.takeNext().isEmpty());
    // A link that named nothing as the settings, kept aside under the copy's name: a copy kept
    // (the notice names it), not "no copy could be kept".
    const QString link = folder.filePath(QStringLiteral("config.conf.damaged-20260101-000001"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nowhere.conf")), link));
    notices.addFile(QLatin1String(ZyrDamagedFileNotices::kSettings), link);
    const QVariantMap d = notices.takeNext();
    EXPECT_EQ(d.value("keptAs").toString(), link);
    EXPECT_TRUE(d.value("kept").toBool()) << "the link kept aside was told as no copy";
    notices.addFile(QLatin1String(ZyrDamagedFileNotices::kQueueHistory), kept);
    EXPECT_TRUE(notices.takeNext().isEmpty()) << "a copy already told of is not told again";
    ZyrFirstFrame::reset();
}

// What could not be stored, and the copy an upgrade kept, reach the window as notices too:
// the first failed write of the run once (a later one, however often, brings nothing), by
// its kind (no space, a folder that cannot be written, any other failure).
TEST(ZyrDamagedFileNoticesTest, TellsOnceOfChangesNotStoredAndOfTheEarlierVersionsCopy)
{
    struct Case {
        int err;
        const char* kind;
    };
    for (const Case& c : {Case{ENOSPC, "noSpace"}, Case{EROFS, "readOnly"}, Case{EACCES, "readOnly"},
                          Case{EIO, "notStored"}}) {
        SCOPED_TRACE(c.kind);
        ZyrStorageAlerts::instance()->reset();
        ZyrFirstFrame::arm(100);
        ZyrDamagedFileNotices notices(nullptr, nullptr);
        QSignalSpy added(&notices, &ZyrDamagedFileNotices::noticeAdded);
        ZyrStorageAlerts::instance()->reportWriteFailure(QStringLiteral("/data/ZyrTrQueue.bin"), c.err);
        ZyrStorageAlerts::instance()->reportWriteFailure(QStringLiteral("/data/config.conf"), c.err);
        ZyrStorageAlerts::instance()->reportKeptBeforeUpgrade(QStringLiteral("/data/config.conf.before-upgrade"));
        ASSERT_TRUE(added.wait(3000));  // the window shows
        const QVariantMap first = notices.takeNext();
        EXPECT_EQ(first.value("kind").toString(), c.kind);
        EXPECT_EQ(first.value("keptAs").toString(), "/data/ZyrTrQueue.bin");
        const QVariantMap second = notices.takeNext();
        EXPECT_EQ(second.value("kind").toString(), "beforeUpgrade");
        EXPECT_EQ(second.value("keptAs").toString(), "/data/config.conf.before-upgrade");
        EXPECT_TRUE(notices.takeNext().isEmpty()) << "the second failure is not told again";
        ZyrFirstFrame::reset();
    }
    ZyrStorageAlerts::instance()->reset();
}

// A whole wallet that a killed save left as its temporary, kept by the start-up sweep under a
// name of its own, reaches the window as a notice naming that file, once.
TEST(ZyrDamagedFileNoticesTest, TellsOnceOfAWholeWalletTheSweepKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const zyr_sign_type_t types[] = {ZYR_SIGN_TYPE_DILITHIUM};
    const uint8_t seed[32] = {9};
    zyr_chain_wallet_t* w = zyr_chain_wallet_create_with_seed_multi("n", QFile::encodeName(folder.path()).constData(),
                                                                    types, 1, seed, sizeof seed, nullptr);
    ASSERT_NE(w, nullptr);
    zyr_chain_wallet_close(w);
    const QByteArray whole = s_read(folder.filePath("n.vwallet"));
    ASSERT_TRUE(QFile::rename(folder.filePath("n.vwallet"), folder.filePath(".n.vwallet.zyrtmp.Ww1Ww1")));
    free(zyr_file_tmp_take_kept());
    EXPECT_EQ(zyr_chain_wallet_sweep_temporaries(QFile::encodeName(folder.path()).constData()), 0);
    const QString keptAs = folder.filePath("n.vwallet.unsaved-Ww1Ww1");
    EXPECT_EQ(s_read(keptAs), whole);

    ZyrStorageAlerts::instance()->reset();
    ZyrFirstFrame::arm(100);
    ZyrDamagedFileNotices notices(nullptr, nullptr);
    QSignalSpy added(&notices, &ZyrDamagedFileNotices::noticeAdded);
    ASSERT_TRUE(added.wait(3000));
    const QVariantMap notice = notices.takeNext();
    EXPECT_EQ(notice.value("kind").toString(), ZyrDamagedFileNotices::kUnsavedKept);
    EXPECT_EQ(notice.value("keptAs").toString(), keptAs);
    EXPECT_TRUE(notice.value("kept").toBool());
    notices.collect();
    EXPECT_TRUE(notices.takeNext().isEmpty()) << "told once";
    ZyrFirstFrame::reset();
}
