// Recovery files (exact bytes, former header, refused shapes, a safe save) and words
// drawn from the word list.
#include "app/core/zyr_random_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

using Zyr::RandomFile;
using Zyr::RandomWords;

namespace {

// Tests recovery files by writing raw bytes and comparing them with what RandomFile saves and
// loads, then tests the words RandomWords draws from its built-in list or from a list file. The
// two helpers go around the classes under test, so the format on disk is checked apart from the
// code that produces it. Each test that touches files works in a temporary folder of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed open ends only this helper, not the test
// that called it. The file closes on return, so its bytes are there for the next reader.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(RecoveryFile, SavedBytesAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wallet.recovery");
    RandomFile file;
    const QByteArray data = file.generateRandomData();
    ASSERT_EQ(data.size(), 1024);
    EXPECT_NE(data, file.generateRandomData());

    // Longer old content and a stray temporary are laid out first: the save must replace the one
    // entirely and clear away the other, which the folder listing below confirms.
    writeAll(path, "older content that is much longer than nothing");
    writeAll(path + ".tmp.Ab12Cd", "left by an interrupted save");
    ASSERT_TRUE(file.saveDataToFile(path, data));
    const QByteArray bytes = readAll(path);
    // 38 bytes of header with its line end, plus base64 of 1024 bytes: 342 groups of 4 characters,
    // 1368, giving 1406.
    ASSERT_EQ(bytes.size(), 1406);
    EXPECT_EQ(bytes.left(38), "VorteLine-Wallet wallet recovery file\n");
    EXPECT_EQ(bytes.mid(38), data.toBase64());
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(file.loadDataFromFile(path), data);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden files are listed too, so a temporary under a dotted name would also show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wallet.recovery"});

    EXPECT_FALSE(file.saveDataToFile(path, QByteArray())) << "a file without a seed is never written";
    EXPECT_FALSE(file.saveDataToFile(dir.filePath("missing/folder/x"), data));
    // Both refused saves must leave the earlier file whole.
    EXPECT_EQ(file.loadDataFromFile(path), data);
}

TEST(RecoveryFile, LoadAcceptsOnlyTheKnownHeaders)
{
    QTemporaryDir dir;
    const QByteArray body = QByteArray("\x01\x02\xfe\xff seed", 9).toBase64();
    // Holds bytes that are not valid UTF-8, so a load that passed the seed through text would
    // change it.
    const QByteArray seed("\x01\x02\xfe\xff seed", 9);
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray expected;
    } cases[] = {
        {"current header", "VorteLine-Wallet wallet recovery file\n" + body, seed},
        {"former header", "VorteLine-Dashboard wallet recovery file\n" + body, seed},
        {"CR LF line end", "VorteLine-Wallet wallet recovery file\r\n" + body + "\r\n", seed},
        {"header in another case", "vorteline-wallet wallet recovery file\n" + body, {}},
        {"header without line end", "VorteLine-Wallet wallet recovery file", {}},
        {"empty second line", "VorteLine-Wallet wallet recovery file\n\n" + body, {}},
        {"header only", "VorteLine-Wallet wallet recovery file\n", {}},
    };
    RandomFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("f");
        writeAll(path, c.content);
        // An empty array is the answer for every refused shape, the same as for the absent file
        // below.
        EXPECT_EQ(file.loadDataFromFile(path), c.expected);
    }
    EXPECT_TRUE(file.loadDataFromFile(dir.filePath("absent")).isEmpty());
}

TEST(RandomWordsTest, DrawsFromTheWordList)
{
    RandomWords words;
    ASSERT_EQ(words.words().size(), 8999);
    for (const QString& w : words.words())
        ASSERT_FALSE(w.isEmpty());
    EXPECT_TRUE(words.getRandomWords(0).isEmpty());
    EXPECT_TRUE(words.getRandomWords(-3).isEmpty());
    const QStringList drawn = words.getRandomWords(24);
    ASSERT_EQ(drawn.size(), 24);
    const QSet<QString> all(words.words().begin(), words.words().end());
    for (const QString& w : drawn)
        EXPECT_TRUE(all.contains(w)) << w.toStdString();
    // Two draws of 24 from 8999 words match by chance so rarely that equality means the draw is
    // fixed.
    EXPECT_NE(drawn, words.getRandomWords(24));
}

TEST(RandomWordsTest, TrailingLineEndGivesNoEmptyWordAndMissingListNoWords)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("two.txt"), "alpha\nbeta\n");
    RandomWords two(dir.filePath("two.txt"));
    EXPECT_EQ(two.words(), (QStringList{"alpha", "beta"}));
    // With 200 even draws from two words, the chance of missing either one is about 1 in 2^199, so
    // both are expected; an empty entry from the last line end would show up as a third member.
    QSet<QString> seen;
    for (const QString& w : two.getRandomWords(200))
        seen.insert(w);
    EXPECT_EQ(seen, (QSet<QString>{"alpha", "beta"}));

    // A list that cannot be read must give an empty result even for a positive count, where there
    // is nothing to pick from.
    RandomWords none(dir.filePath("absent.txt"));
    EXPECT_TRUE(none.getRandomWords(5).isEmpty());
}

}  // namespace
