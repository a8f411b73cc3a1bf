// The paths a save dialog writes: a typed name in the folder shown and nowhere else.
#include "app/ui/common/zyr_file_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
