// The paths a save dialog writes: a typed name in the folder shown and nowhere else.
#include "app/ui/common/zyr_file_paths.h"
#include "tests/app/fresh_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

TEST(ZyrFilePaths, SavePathIsATypedNameInTheFolderShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("inner")));
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    struct Case {
        QString name;
        QString expected;  // relative to the folder, "" for refused
    };
    for (const Case& c : {Case{"wallet", "wallet.vwallet"}, Case{"  spaced  ", "spaced.vwallet"},
                          Case{"kept.bak", "kept.bak"}, Case{"Кошелёк", "Кошелёк.vwallet"}, Case{"", ""},
                          Case{"   ", ""}, Case{".", ""}, Case{"..", ""}, Case{"../up", ""}, Case{"inner/deep", ""},
                          Case{"/abs", ""}, Case{"back\\slash", ""}}) {
        const QString got = ZyrFilePaths::savePath(folder, c.name, "vwallet");
        EXPECT_EQ(got, c.expected.isEmpty() ? QString() : dir.filePath(c.expected)) << c.name.toStdString();
    }
    EXPECT_EQ(ZyrFilePaths::savePath(folder, "plain"), dir.filePath("plain"));
    EXPECT_EQ(ZyrFilePaths::savePath(QUrl::fromLocalFile(dir.filePath("missing")), "x", "png"), QString());
    EXPECT_EQ(ZyrFilePaths::savePath(QUrl(dir.path()), "bare", "png"), dir.filePath("bare.png"));
}

TEST(ZyrFilePaths, OnlyAFileOfTheFolderItselfIsInIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("inner")));
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    EXPECT_TRUE(ZyrFilePaths::isInFolder(dir.filePath("new.png"), folder));
    EXPECT_TRUE(ZyrFilePaths::isInFolder(dir.path() + "/./new.png", folder));
    EXPECT_FALSE(ZyrFilePaths::isInFolder(dir.filePath("inner"), folder));  // a folder is no file
    EXPECT_FALSE(ZyrFilePaths::isInFolder(dir.filePath("inner/new.png"), folder));
    EXPECT_FALSE(ZyrFilePaths::isInFolder(dir.path() + "/../new.png", folder));
    EXPECT_FALSE(ZyrFilePaths::isInFolder(QString(), folder));
    EXPECT_EQ(ZyrFilePaths::parentFolder(QUrl::fromLocalFile(dir.filePath("inner"))), folder);
    EXPECT_EQ(ZyrFilePaths::parentFolder(QUrl::fromLocalFile("/")), QUrl::fromLocalFile("/"));
}

// A fresh account has no documents folder: a dialog starts in the home folder, and a folder
// that has gone is shown as the nearest one above that still exists (never a folder that
// is not there, whose list would be another folder's).
TEST(ZyrFilePaths, ADialogStartsInAFolderThatExists)
{
    ZyrFreshHome home;
    ASSERT_TRUE(home.isValid());
    const QUrl homeUrl = QUrl::fromLocalFile(home.path());
    EXPECT_EQ(ZyrFilePaths::startFolder(), homeUrl);
    EXPECT_EQ(ZyrFilePaths::existingFolder(QUrl::fromLocalFile(home.filePath("Documents"))), homeUrl);
    EXPECT_EQ(ZyrFilePaths::existingFolder(QUrl::fromLocalFile(home.filePath("gone/deeper"))), homeUrl);
    EXPECT_EQ(ZyrFilePaths::existingFolder(QUrl()), homeUrl);
    ASSERT_TRUE(QDir().mkpath(home.filePath("Documents")));
    EXPECT_EQ(ZyrFilePaths::startFolder(), QUrl::fromLocalFile(home.filePath("Documents")));
    EXPECT_EQ(ZyrFilePaths::existingFolder(QUrl::fromLocalFile(home.filePath("Documents/gone"))),
              QUrl::fromLocalFile(home.filePath("Documents")));
    EXPECT_EQ(ZyrFilePaths::existingFolder(homeUrl), homeUrl);
}

// What stops a save, one reason each, so the dialog can say what is wrong.
TEST(ZyrFilePaths, SaveProblemNamesWhatIsWrong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    struct Case {
        QString name;
        QString problem;
    };
    for (const Case& c : {Case{"plain", ""}, Case{"", "empty"}, Case{"  ", "empty"}, Case{"a/b", "folder"},
                          Case{"../up", "folder"}, Case{"back\\slash", "folder"}, Case{".", "dots"},
                          Case{"..", "dots"}})
        EXPECT_EQ(ZyrFilePaths::saveProblem(folder, c.name), c.problem) << c.name.toStdString();
    EXPECT_EQ(ZyrFilePaths::saveProblem(QUrl::fromLocalFile(dir.filePath("missing")), "x"), "missing");
    if (geteuid() != 0) {  // root writes anywhere
        const QString locked = dir.filePath("locked");
        ASSERT_TRUE(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(ZyrFilePaths::saveProblem(QUrl::fromLocalFile(locked), "x"), "readonly");
        EXPECT_EQ(ZyrFilePaths::savePath(QUrl::fromLocalFile(locked), "x"), QString());
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
