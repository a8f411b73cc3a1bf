// Reading the tail of a log file and following a growing file.
#include "app/ui/logs/zyr_logs_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// WriteOnly truncates an existing file, while Append keeps it. The file closes on return, so the
// bytes are flushed before a reader looks. A failed ASSERT leaves only this helper, not the
// calling test.
void writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    ASSERT_TRUE(f.open(mode));
    f.write(bytes);
}

TEST(LogsReader, KeepsTheLastThousandLinesNewestFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.log");
    QByteArray bytes;
    for (int i = 1; i <= 1500; ++i)
        bytes += "line " + QByteArray::number(i) + '\n';
    bytes += "tail"; // no line feed
    writeFile(path, bytes);

    ZyrLogsReader reader;
    QSignalSpy spy(&reader, &ZyrLogsReader::sigLogUpdated);
    // Choosing a file reads it at once and signals once, with no timer needed.
    reader.setLogType(path);
    EXPECT_EQ(spy.size(), 1);
    ASSERT_EQ(reader.lines().size(), 1000);
    EXPECT_EQ(reader.lines().at(0), "tail");
    EXPECT_EQ(reader.lines().at(1), "line 1500\n");
    EXPECT_EQ(reader.lines().at(999), "line 502\n");
}

TEST(LogsReader, ReadsOnlyTheLastBytesOfABigFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.log");
    // 600 lines: the first 600 bytes, the last 400, the others 500, 300000 bytes in all. The
    // read starts at byte 50000, 400 bytes into line 99 (which starts at 49600).
    QByteArray bytes;
    for (int i = 0; i < 600; ++i) {
        const int len = i == 0 ? 600 : i == 599 ? 400 : 500;
        bytes += QByteArray::number(i).leftJustified(len - 1, '.') + '\n';
    }
    ASSERT_EQ(bytes.size(), 300000);
    writeFile(path, bytes);
    ZyrLogsReader reader;
    reader.setLogType(path);
    ASSERT_EQ(reader.lines().size(), 501);
    EXPECT_TRUE(reader.lines().at(0).startsWith("599."));
    EXPECT_TRUE(reader.lines().at(499).startsWith("100."));
    EXPECT_EQ(reader.lines().at(500), QString(99, '.') + '\n'); // the tail of line 99
}

TEST(LogsReader, MissingFileAndTimer)
{
    ZyrLogsReader reader;
    QSignalSpy spy(&reader, &ZyrLogsReader::sigLogUpdated);
    reader.setLogType(QStringLiteral("/nonexistent/zorb.log"));
    // A file that cannot be read still signals, so listeners learn that the list is now empty.
    EXPECT_EQ(spy.size(), 1);
    EXPECT_TRUE(reader.lines().isEmpty());
    reader.setLogType(QString());
    EXPECT_EQ(spy.size(), 2);

    EXPECT_FALSE(reader.isUpdating());
    reader.setStatusUpdate(true);
    EXPECT_TRUE(reader.isUpdating());
    reader.setStatusUpdate(false);
    EXPECT_FALSE(reader.isUpdating());
}

TEST(LogHandler, HandsOutOnlyNewCompleteLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("node.log");
    writeFile(path, "old 1\nold 2\n");
    ZyrLogHandler handler(path);
    // The caret is a byte offset that starts at the end of the existing file: two lines of 6 bytes
    // give 12, and the old lines are never handed out.
    EXPECT_EQ(handler.caret(), 12);
    QSignalSpy changed(&handler, &ZyrLogHandler::logChanged);

    writeFile(path, "new 1\nnew 2\n", QIODevice::Append);
    EXPECT_TRUE(changed.wait(5000));
    EXPECT_EQ(handler.request(), QStringList({"new 1", "new 2"}));
    // The first request moved the caret past both lines, so asking again gives nothing.
    EXPECT_TRUE(handler.request().isEmpty());

    // A line still being written waits; multi-byte text and CR LF keep the caret exact.
    writeFile(path, "Dunmoor \xc3\xa9t\xc3\xa9\r\nhalf", QIODevice::Append);
    // This line takes 15 bytes for 11 visible characters: each accented letter is two bytes and
    // the line end two more. The caret moves from 24 to 39, and "half" stays unread until its line
    // feed arrives.
    EXPECT_EQ(handler.request(), QStringList({QString::fromUtf8("Dunmoor \xc3\xa9t\xc3\xa9")}));
    writeFile(path, " done\n", QIODevice::Append);
    EXPECT_EQ(handler.request(), QStringList({"half done"}));

    // Truncated and rewritten: followed from the start again.
    writeFile(path, "fresh\n");
    // The caret stood at 49 and the file now has 6 bytes; being shorter than the caret shows it
    // was rewritten.
    EXPECT_EQ(handler.request(), QStringList({"fresh"}));
}

TEST(LogHandler, FileThatDoesNotOpenYet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("later.log");
    ZyrLogHandler handler(path);
    EXPECT_EQ(handler.caret(), 0);
    // The failed move reports -1 but must not disturb the reading position: once the file appears,
    // its lines are read from the first byte.
    EXPECT_EQ(handler.moveCaretToEnd(), -1);
    EXPECT_TRUE(handler.request().isEmpty());
    writeFile(path, "a\nb\n");
    EXPECT_EQ(handler.request(), QStringList({"a", "b"}));
}

} // namespace
