// The log export and the log tail: block copies, the folders they may read and write, the
// temporary-file replace, the line counts and the bound.
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_log_files.h"
#include "tests/app/commands/console/console_test_util.h"
#include "tests/app/commands/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ConsoleCommandTest;

namespace {

class LogCommands : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"log", "node-log", "out"})
            QDir(m_dir.path()).mkdir(sub);
        ZyrConsoleFiles::setPlaces({path("data"), path("log"), path("node-log")});
    }
    void TearDown() override { ZyrConsoleFiles::resetPlaces(); }
    std::string path(const std::string& rel) const { return (m_dir.path() + "/").toStdString() + rel; }
    void write(const std::string& rel, const QByteArray& data) const
    {
        QFile f(QString::fromStdString(path(rel)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    QByteArray content(const std::string& rel) const
    {
        QFile f(QString::fromStdString(path(rel)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    std::string exportLog(const std::string& source, const std::string& target)
    {
        ZyrJsonObject params;
        params.insert("sourcePath", source);
        params.insert("targetPath", target);
        return run("ZyrExportLogCommand", ZyrJsonDocument(params).toJson(), "");
    }
    std::string tail(const std::string& extra)
    {
        return run("ZyrUpdateLogsCommand", "{\"filePath\":" + ZyrJsonDocument::quote(path("node-log/vorteline-node.log")) +
                                               extra + "}",
                   "");
    }
    QTemporaryDir m_dir;
};

QByteArray numberedLines(int n, const char* end = "\n")
{
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += "line " + QByteArray::number(i) + end;
    return out;
}

}  // namespace

TEST_F(LogCommands, ExportCopiesInBlocksThroughATemporaryFile)
{
    QByteArray data(20000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    write("log/Vorteline-WalletGUI_05-03-2026.log", data);
    std::vector<size_t> reads;
    std::string error;
    ASSERT_TRUE(ZyrLogFiles::copyFile(path("log/Vorteline-WalletGUI_05-03-2026.log"), path("out/a.log"), error, &reads));
    EXPECT_EQ(reads, (std::vector<size_t>{8192, 8192, 3616, 0}));
    EXPECT_EQ(content("out/a.log"), data);

    // Through the command, over an existing longer target, which is replaced whole.
    write("out/b.log", QByteArray(50000, 'z'));
    EXPECT_EQ(exportLog(path("log/Vorteline-WalletGUI_05-03-2026.log"), path("out/b.log")), R"({"result":true})");
    EXPECT_EQ(content("out/b.log"), data);
    EXPECT_EQ(QDir(m_dir.path() + "/out").entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left

    write("node-log/vorteline-node.log", "");
    EXPECT_EQ(exportLog(path("node-log/vorteline-node.log"), path("out/empty.log")), R"({"result":true})");
    EXPECT_EQ(content("out/empty.log"), "");

    // The "params" form, and its short form that counts as no parameters.
    EXPECT_EQ(run("ZyrExportLogCommand",
                  "{\"params\":[" + ZyrJsonDocument::quote(path("node-log/vorteline-node.log")) + "," +
                      ZyrJsonDocument::quote(path("out/c.log")) + "]}",
                  ""),
              R"({"result":true})");
    LogCapture log;
    EXPECT_EQ(run("ZyrExportLogCommand",
                  "{\"params\":[\"x\"],\"sourcePath\":" + ZyrJsonDocument::quote(path("node-log/vorteline-node.log")) +
                      ",\"targetPath\":" + ZyrJsonDocument::quote(path("out/d.log")) + "}",
                  ""),
              R"({"result":false})");
    EXPECT_EQ(log.count("Invalid parameters - need sourcePath and targetPath"), 1);
}

TEST_F(LogCommands, ExportReadsOnlyLogFilesAndNeverWritesIntoALogFolder)
{
    write("log/wallet.log", "wallet log\n");
    write("node-log/vorteline-node.log", "node log\n");
    write("secret.txt", "secret\n");
    QFile::link(QString::fromStdString(path("secret.txt")), QString::fromStdString(path("log/link.log")));
    struct Case {
        std::string source, target;
    };
    const Case refused[] = {
        {path("secret.txt"), path("out/x")},                      // not a log file
        {path("log/link.log"), path("out/x")},                    // a link out of the log folder
        {path("log/missing.log"), path("out/x")},                 // no such file
        {path("log"), path("out/x")},                             // a folder
        {path("log/wallet.log"), path("missing/x")},              // no target folder
        {path("log/wallet.log"), "bare.log"},                     // no folder at all
        {path("log/wallet.log"), path("node-log/vorteline-node.log")},  // onto a log file
        {path("log/wallet.log"), path("log/copy.log")},           // into a log folder
        {path("log/wallet.log"), path("out")},                    // a folder as target
    };
    for (const Case& c : refused)
        EXPECT_EQ(exportLog(c.source, c.target), R"({"result":false})") << c.source << " -> " << c.target;
    EXPECT_EQ(content("node-log/vorteline-node.log"), "node log\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("log/copy.log"))));
    EXPECT_FALSE(QDir(QString::fromStdString(path("missing"))).exists());
}

TEST_F(LogCommands, TailAnswersTheLastLinesWithinItsCount)
{
    write("node-log/vorteline-node.log", numberedLines(100));
    const char* last5 = R"({"result":["line 96","line 97","line 98","line 99","line 100"]})";
    EXPECT_EQ(tail(R"(,"bufferSize":5)"), last5);
    EXPECT_EQ(tail(R"(,"params":[5])"), last5);
    EXPECT_EQ(tail(R"(,"0":5)"), last5);
    EXPECT_EQ(tail(R"(,"bufferSize":5,"params":[50])"), last5);

    // A count as text counts as 20; "params" [] counts as none.
    const ZyrJsonArray twenty =
        runValue("ZyrUpdateLogsCommand", "{\"filePath\":" + ZyrJsonDocument::quote(path("node-log/vorteline-node.log")) +
                                             ",\"bufferSize\":\"5\"}",
                 "")
            .toObject()
            .value("result")
            .toArray();
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(twenty.at(0).toString(), "line 81");
    EXPECT_EQ(runValue("ZyrUpdateLogsCommand",
                       "{\"filePath\":" + ZyrJsonDocument::quote(path("node-log/vorteline-node.log")) +
                           ",\"params\":[50]}",
                       "")
                  .toObject()
                  .value("result")
                  .toArray()
                  .size(),
              50);
    {
        LogCapture log;
        EXPECT_EQ(tail(R"(,"params":[])"), R"({"result":[]})");
        EXPECT_EQ(tail(""), R"({"result":[]})");
        EXPECT_EQ(log.count("executeCommand called with empty params"), 2);
    }
    EXPECT_EQ(tail(R"(,"bufferSize":0)"), R"({"result":[]})");
    EXPECT_EQ(tail(R"(,"bufferSize":-3)"), R"({"result":[]})");

    // Three lines, the last without a line end, CR LF ends, an empty line kept.
    write("node-log/vorteline-node.log", "a\r\n\r\nc");
    EXPECT_EQ(tail(R"(,"bufferSize":20)"), R"({"result":["a","","c"]})");
    write("node-log/vorteline-node.log", "a\nb\n\n");
    EXPECT_EQ(tail(R"(,"bufferSize":2)"), R"({"result":["b",""]})");
}

TEST_F(LogCommands, TailReadsOnlyLogFilesAndBoundsItsAnswer)
{
    write("secret.txt", "secret\n");
    LogCapture log;
    EXPECT_EQ(run("ZyrUpdateLogsCommand",
                  "{\"bufferSize\":5,\"filePath\":" + ZyrJsonDocument::quote(path("secret.txt")) + "}", ""),
              R"({"result":[]})");
    EXPECT_EQ(run("ZyrUpdateLogsCommand",
                  "{\"bufferSize\":5,\"filePath\":" + ZyrJsonDocument::quote(path("log/none.log")) + "}", ""),
              R"({"result":[]})");
    EXPECT_EQ(log.count("The node log file does not open"), 2);

    // The count is held to the bound; the lines agree with a forward read.
    write("node-log/vorteline-node.log", numberedLines(ZyrLogFiles::kTailMaxLines + 500, "\r\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ZyrLogFiles::tailLines(path("node-log/vorteline-node.log"), 1 << 30, lines));
    ASSERT_EQ(lines.size(), static_cast<size_t>(ZyrLogFiles::kTailMaxLines));
    EXPECT_EQ(lines.front(), "line 501");
    EXPECT_EQ(lines.back(), "line " + std::to_string(ZyrLogFiles::kTailMaxLines + 500));

    // One line longer than the byte bound keeps its last bytes.
    QByteArray huge(ZyrLogFiles::kTailMaxBytes + 1000, 'x');
    huge[999] = 'y';
    write("node-log/vorteline-node.log", "old\n" + huge + "\n");
    ASSERT_TRUE(ZyrLogFiles::tailLines(path("node-log/vorteline-node.log"), 3, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), ZyrLogFiles::kTailMaxBytes);
    EXPECT_EQ(lines[0].find('y'), std::string::npos);
}
