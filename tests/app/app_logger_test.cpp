// Application logger: file names, line layout, rotation by size and day, removal by age
// (own files only) and by total size.
#include "app/core/zyr_logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The logger's clock. Tests move s_now forward to cross midnight without waiting; it sits at
// namespace scope because s_fakeNow is handed over as a plain function pointer and can capture
// nothing.
QDateTime s_now;
QDateTime s_fakeNow() { return s_now; }

class AppLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        s_now = QDateTime::currentDateTime();
        ZyrLogger::setNowFunction(&s_fakeNow);
        m_savedLevel = zyr_log_level_get();
        // Lowered to debug so that the level filter drops none of the messages a test expects; the
        // earlier value returns in TearDown.
        zyr_log_level_set(ZYR_LOG_DEBUG);
    }
    void TearDown() override
    {
        // The logger is ended while the fake clock is still installed. Passing null to
        // qInstallMessageHandler brings back Qt's default handler, so later messages do not go to
        // a logger that is gone.
        ZyrLogger::deleteLogger();
        qInstallMessageHandler(nullptr);
        zyr_common_deinit();
        zyr_log_level_set(m_savedLevel);
        ZyrLogger::setNowFunction(nullptr);
    }
    ZyrLogger* makeLogger(TypeLogCleaning type = LOG_CLEANING_FULL, const QString& name = "Vorteline-Wallet")
    {
        // Tests do not delete the returned pointer themselves: deleteLogger() ends the logger,
        // either in TearDown or earlier when a test plays a restart.
        return new ZyrLogger(nullptr, QStringLiteral("GUI"), 10, type, m_dir.path(), name);
    }
    QString today() const { return s_now.toString("dd-MM-yyyy"); }
    // The date is read from s_now at each call. On 5 March 2026 named(2) gives
    // "Vorteline-WalletGUI_05-03-2026(2).log"; once the clock moves, the same index names another
    // file.
    QString named(int index) const
    {
        return QStringLiteral("Vorteline-WalletGUI_%1(%2).log").arg(today()).arg(index);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A file of the given apparent size (sparse) and modification time.
    void makeFile(const QString& name, qint64 size, const QDateTime& modified = QDateTime())
    {
        QFile f(path(name));
        // ReadWrite creates a missing file but does not empty an existing one, so this can also
        // grow the log in use.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(size));
        if (modified.isValid()) {
            // Set after the resize, because changing the size would itself refresh the
            // modification time.
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
    QString read(const QString& name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty text, so a check that something is absent
        // needs a second one that something is present.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    zyr_log_level m_savedLevel = 0;
    static constexpr qint64 MiB = 1024 * 1024;
};

}  // namespace

TEST_F(AppLoggerTest, FirstFileNameAndLineLayout)
{
    makeLogger();
    EXPECT_EQ(ZyrLogger::pathToFile(), path(named(0)));
    ASSERT_TRUE(QFileInfo::exists(path(named(0))));

    qWarning() << "[ZyrLoggerTest] plain warning";
    QMessageLogContext winCtx("C:\\src\\app\\ZyrLogger.cpp", 42, "fn", "default");
    ZyrLogger::writeMessage(QtDebugMsg, winCtx, QStringLiteral("with windows source"));
    QMessageLogContext posixCtx("/src/app/core/zyr_paths.cpp", 7, "fn", "default");
    ZyrLogger::writeMessage(QtCriticalMsg, posixCtx, QStringLiteral("with posix source"));
    QMessageLogContext noDot("Makefile", 3, "fn", "default");
    ZyrLogger::writeMessage(QtInfoMsg, noDot, QStringLiteral("no extension"));

    const QStringList lines = read(named(0)).split('\n', Qt::SkipEmptyParts);
    // Lines are found by their ending because the file opens with header lines. No match gives an
    // empty string, which then fails the checks.
    auto find = [&](const QString& text) {
        for (const QString& l : lines)
            if (l.endsWith(text))
                return l;
        return QString();
    };
    const QString warn = find("[ZyrLoggerTest] plain warning");
    ASSERT_FALSE(warn.isEmpty());
    // Anchored at both ends: the message's own bracketed tag must follow the level directly, with
    // no source tag between them.
    EXPECT_TRUE(QRegularExpression(R"(^\[\d\d/\d\d/\d\d-\d\d:\d\d:\d\d\] \[WRN\] \[ZyrLoggerTest\] plain warning$)")
                    .match(warn)
                    .hasMatch())
        << warn.toStdString();
    EXPECT_TRUE(find("with windows source").endsWith(" [DBG] [ZyrLogger:42] with windows source"));
    EXPECT_TRUE(find("with posix source").endsWith(" [ERR] [zyr_paths:7] with posix source"));
    EXPECT_TRUE(find("no extension").endsWith(" [INF] [Makefile:3] no extension"));
}

TEST_F(AppLoggerTest, FileStartsWithVersionAndSystemLines)
{
    makeLogger();
    const QStringList lines = read(named(0)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("App: Vorteline-Wallet")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("GUI")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Kernel: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("Machine host name: ")) << lines[1].toStdString();
}

TEST_F(AppLoggerTest, MessagesBelowMinimumLevelAreDropped)
{
    makeLogger();
    // Raised after the logger exists, so the level has to be consulted for each message and not
    // just once at construction.
    zyr_log_level_set(ZYR_LOG_WARNING);
    qDebug() << "dropped-debug";
    qWarning() << "kept-warning";
    const QString text = read(named(0));
    EXPECT_FALSE(text.contains("dropped-debug"));
    // Also proves the file was readable, without which the check above would pass on empty text.
    EXPECT_TRUE(text.contains(" [WRN] kept-warning"));
}

TEST_F(AppLoggerTest, NamingVariants)
{
    makeLogger(LOG_CLEANING_DATED_ONLY, QString());
    // The dated-only type leaves out the "(index)" part, and a null name still gives the usual
    // prefix.
    EXPECT_EQ(ZyrLogger::pathToFile(), path(QStringLiteral("Vorteline-WalletGUI_%1.log").arg(today())));
}

TEST_F(AppLoggerTest, RestartContinuesHighestIndexOrMovesPastAFullOne)
{
    makeFile(named(0), 10);
    makeFile(named(2), 10);
    makeFile("Vorteline-WalletGUI_01-01-2020(9).log", 10);  // another day's index does not count
    ZyrLogger* logger = makeLogger();
    // The highest index wins, not the first gap: with 0 and 2 present the run continues 2, and 1
    // stays unused.
    EXPECT_EQ(logger->currentIndex(), 2);
    ZyrLogger::deleteLogger();

    // The next constructor must scan the folder again. At 52428800 bytes index 2 is full for a
    // start, so 3 is opened.
    makeFile(named(2), 52428800);  // exactly the limit already counts as full
    logger = makeLogger();
    EXPECT_EQ(logger->currentIndex(), 3);
    EXPECT_EQ(ZyrLogger::pathToFile(), path(named(3)));
}

TEST_F(AppLoggerTest, PeriodicCheckRotatesPastTheSizeLimit)
{
    ZyrLogger* logger = makeLogger();
    // Unlike a start, the periodic check stays in a file of exactly 52428800 bytes; one byte more
    // makes it rotate.
    makeFile(named(0), 52428800);
    logger->updateLogFilesInfo();
    EXPECT_EQ(logger->currentFileName(), named(0));

    makeFile(named(0), 52428801);
    logger->updateLogFilesInfo();
    EXPECT_EQ(logger->currentFileName(), named(1));
    qWarning() << "after-rotation";
    // Checks that writing moved to the new file too, not just the reported name.
    EXPECT_TRUE(read(named(1)).contains("after-rotation"));
}

TEST_F(AppLoggerTest, PeriodicCheckMovesToTheNewDayOnce)
{
    ZyrLogger* logger = makeLogger();
    makeFile(named(0), 10);
    s_now = s_now.addDays(1);
    logger->updateLogFilesInfo();
    // A new day starts again at index 0 and does not carry the old index on.
    EXPECT_EQ(logger->currentFileName(), named(0));  // named() follows the new date
    EXPECT_EQ(ZyrLogger::pathToFile(), path(named(0)));
    qWarning() << "next-day";
    EXPECT_TRUE(read(named(0)).contains("next-day"));
    // A second check on the same day must stay in that file; (1) here would mean the day change
    // was handled twice.
    logger->updateLogFilesInfo();
    EXPECT_EQ(logger->currentFileName(), named(0));
}

TEST_F(AppLoggerTest, MissingCurrentFileIsRecreated)
{
    ZyrLogger* logger = makeLogger();
    // On POSIX a removed file can still be written through an open handle, so the check has to
    // notice that the path is gone and open it anew.
    ASSERT_TRUE(QFile::remove(path(named(0))));
    logger->updateLogFilesInfo();
    qWarning() << "recreated";
    EXPECT_TRUE(read(named(0)).contains("recreated"));
}

TEST_F(AppLoggerTest, TotalSizeBoundRemovesOldestOwnFiles)
{
    const QDateTime real = QDateTime::currentDateTime();
    // Ages run from six hours down to one, too young for the age rule, so only the total size can
    // remove them.
    for (int i = 0; i < 6; ++i)  // 600 MiB of older logs, oldest first
        makeFile(QStringLiteral("Vorteline-WalletGUI_0%1-12-2026(0).log").arg(i + 1), 100 * MiB,
                 real.addSecs(-3600 * (6 - i)));
    // Older than every log here, so it would be the first to go if its name were counted.
    makeFile("notes-GUI.txt", 100 * MiB, real.addSecs(-7 * 3600));  // not a log file
    ZyrLogger* logger = makeLogger();
    // The extra bytes decide the count: after one removal 500 MiB and a little remain, still too
    // much; after the second about 400 MiB remain, which is accepted.
    qWarning() << "the current file is not empty";
    logger->updateLogFilesInfo();

    // 600 MiB and a little: the two oldest go, the bound is then met.
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_01-12-2026(0).log")));
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_02-12-2026(0).log")));
    for (int i = 3; i <= 6; ++i)
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Vorteline-WalletGUI_0%1-12-2026(0).log").arg(i)))) << i;
    EXPECT_TRUE(QFileInfo::exists(path(named(0))));
    EXPECT_TRUE(QFileInfo::exists(path("notes-GUI.txt")));
}

TEST_F(AppLoggerTest, OldLogsRemovedByAgeOnlyWhenTheyAreOwnLogs)
{
    const QDateTime real = QDateTime::currentDateTime();
    makeFile("Vorteline-WalletGUI_01-12-2026(0).log", 10, real.addDays(-3));
    // The names hold fixed dates while the times are relative to the run, so age comes from the
    // modification time. 36 hours survives the start, three days does not.
    makeFile("Vorteline-WalletGUI_14-12-2026(0).log", 10, real.addSecs(-36 * 3600));
    makeFile("node.log", 10, real.addDays(-3));
    makeFile("keep-me.txt", 10, real.addDays(-30));
    ZyrLogger* logger = makeLogger();
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_01-12-2026(0).log")));
    EXPECT_TRUE(QFileInfo::exists(path("Vorteline-WalletGUI_14-12-2026(0).log")));
    EXPECT_TRUE(QFileInfo::exists(path("node.log")));
    EXPECT_TRUE(QFileInfo::exists(path("keep-me.txt")));

    // The daily check does the same once the day changes.
    makeFile("Vorteline-WalletGUI_02-12-2026(0).log", 10, real.addSecs(-36 * 3600));
    // The clock gains a day, so files 36 hours old now count as 60 and pass the age limit.
    s_now = s_now.addDays(1);
    logger->updateLogFiles();
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_14-12-2026(0).log")));
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_02-12-2026(0).log")));
    EXPECT_TRUE(QFileInfo::exists(path("node.log")));
}

// The file a run began with holds its start: neither the total-size bound nor the age bound
// removes it during the run, while older files of earlier runs still go.
TEST_F(AppLoggerTest, TheRunsFirstFileIsKeptByTheSizeAndAgeBounds)
{
    const QDateTime real = QDateTime::currentDateTime();
    makeFile("Vorteline-WalletGUI_01-12-2026(0).log", 100 * MiB, real.addDays(-1));  // an earlier run's
    ZyrLogger* logger = makeLogger();
    // Kept as a string, because named(0) means the new day's file once the clock moves.
    const QString first = logger->firstFileName();
    EXPECT_EQ(first, named(0));
    // At 550 MiB this file alone breaks the size bound, and at three days it is past the age
    // limit, so only its being the run's first file can save it.
    makeFile(first, 550 * MiB, real.addDays(-3));  // the run's start, long ago and large
    s_now = s_now.addDays(1);
    logger->updateLogFilesInfo();  // a new day's file
    // The first file is no longer the current one, so it cannot survive merely by being in use.
    EXPECT_NE(logger->currentFileName(), first);
    qWarning() << "the next day";
    logger->updateLogFilesInfo();
    EXPECT_TRUE(QFileInfo::exists(path(first)));
    EXPECT_FALSE(QFileInfo::exists(path("Vorteline-WalletGUI_01-12-2026(0).log")));
    s_now = s_now.addDays(1);
    logger->updateLogFiles();
    EXPECT_TRUE(QFileInfo::exists(path(first))) << "past the age bound";
}
