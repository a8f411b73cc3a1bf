// The console history file: the saved line's form, reading back every line, the one file the
// commands accept, masking, the line bound, and saves from several threads.
#include "app/commands/console/zyr_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/console/zyr_console_text.h"
#include "tests/app/commands/console/console_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace ConsoleCommandTest;

namespace {

class HistoryFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ZyrConsoleFiles::setPlaces({m_dir.path().toStdString(), "", ""});
        // 5 March 2026, 14:07:09 local time.
        std::tm local{};
        local.tm_year = 126;
        local.tm_mon = 2;
        local.tm_mday = 5;
        local.tm_hour = 14;
        local.tm_min = 7;
        local.tm_sec = 9;
        local.tm_isdst = -1;
        const std::time_t when = std::mktime(&local);
        ZyrConsoleFiles::setClock([when] { return when; });
    }
    void TearDown() override
    {
        ZyrConsoleFiles::setClock(nullptr);
        ZyrConsoleFiles::resetPlaces();
    }
    std::string path() const { return (m_dir.path() + "/cmd_history.ini").toStdString(); }
    std::string save(const std::string& command, const std::string& file)
    {
        ZyrJsonObject params;
        params.insert("commandKey", command);
        params.insert("filePath", file);
        return run("ZyrSaveHistoryExecutedCmdCommand", ZyrJsonDocument(params).toJson(), "");
    }
    std::string read(const std::string& file)
    {
        ZyrJsonObject params;
        params.insert("filePath", file);
        params.insert("amount", 2);
        return run("ZyrGetHistoryExecutedCmdCommand", ZyrJsonDocument(params).toJson(), "");
    }
    QByteArray content() const
    {
        QFile f(QString::fromStdString(path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(HistoryFile, SavesOneStampedLinePerCommandAndReadsThemBack)
{
    EXPECT_EQ(save("net list", path()), "null");
    EXPECT_EQ(save("", path()), "null");
    EXPECT_EQ(save("wallet info\n[01.01.26 - 00:00:00] forged", path()), "null");
    EXPECT_EQ(content(), "[05.03.26 - 14:07:09] net list\n[05.03.26 - 14:07:09] \n"
                         "[05.03.26 - 14:07:09] wallet info [01.01.26 - 00:00:00] forged\n");
    EXPECT_EQ(read(path()), R"({"result":["[05.03.26 - 14:07:09] net list","[05.03.26 - 14:07:09]",)"
                            R"("[05.03.26 - 14:07:09] wallet info [01.01.26 - 00:00:00] forged"]})");
}

TEST_F(HistoryFile, MasksSecretsTheCommandHistoryMasks)
{
    save("wallet activate -w w1 -password hunter2 -ttl 60", path());
    save("wallet new -w w2 -seed word1 -restore_seed_hash abc", path());
    // As the console lists them; a line the console masked already stays as it came.
    save("wallet info -w a -new_password <hidden> -cert_secret=s3 -mnemonic \"two words\"", path());
    EXPECT_EQ(content(), "[05.03.26 - 14:07:09] wallet activate -w w1 -password <hidden> -ttl 60\n"
                         "[05.03.26 - 14:07:09] wallet new -w w2 -seed <hidden> -restore_seed_hash <hidden>\n"
                         "[05.03.26 - 14:07:09] wallet info -w a -new_password <hidden> -cert_secret=<hidden> "
                         "-mnemonic <hidden>\n");
}

TEST_F(HistoryFile, AFileOverOneMebibyteIsReadFromItsNewestWholeLines)
{
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray line = "[01.02.26 - 10:00:00] " + QByteArray(1000, 'x') + "\n";  // 1023 bytes
    for (int i = 0; i < 1100; ++i)
        f.write(line);
    f.write("[01.02.26 - 10:00:01] last\n");
    f.close();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(read(path()));
    const ZyrJsonArray lines = doc.object().value("result").toArray();
    ASSERT_GT(lines.size(), 1000);
    EXPECT_LT(lines.size(), 1100);
    EXPECT_EQ(lines.at(0).toString(), line.trimmed().toStdString());  // no line cut in half
    EXPECT_EQ(lines.at(lines.size() - 1).toString(), "[01.02.26 - 10:00:01] last");
}

TEST_F(HistoryFile, ReadsCrLfAndALastLineWithoutBreak)
{
    QFile f(QString::fromStdString(path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[01.02.26 - 10:00:00] a  \r\n\r\n \t\r\n[01.02.26 - 10:00:01] b");
    f.close();
    EXPECT_EQ(read(path()), R"({"result":["[01.02.26 - 10:00:00] a","\r"," \t\r","[01.02.26 - 10:00:01] b"]})");
    // A save after a last line without a break starts a line of its own.
    save("c", path());
    EXPECT_EQ(read(path()), R"({"result":["[01.02.26 - 10:00:00] a","\r"," \t\r","[01.02.26 - 10:00:01] b",)"
                            R"("[05.03.26 - 14:07:09] c"]})");
}

TEST_F(HistoryFile, OnlyTheDataFoldersHistoryFileIsAccepted)
{
    EXPECT_EQ(save("x", ""), "null");
    EXPECT_EQ(read(""), R"({"result":[]})");
    const std::string other = (m_dir.path() + "/other.ini").toStdString();
    EXPECT_EQ(save("x", other), "null");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other)));
    EXPECT_EQ(read("/etc/passwd"), R"({"result":[]})");
    EXPECT_EQ(read(path()), R"({"result":[]})");  // not saved yet

    // The same file named another way is the same file.
    const std::string dotted = (m_dir.path() + "/./sub/../cmd_history.ini").toStdString();
    QDir(m_dir.path()).mkdir("sub");
    save("y", dotted);
    EXPECT_EQ(read(path()), R"({"result":["[05.03.26 - 14:07:09] y"]})");

    // A data folder that does not exist: nothing is written.
    ZyrConsoleFiles::setPlaces({(m_dir.path() + "/missing").toStdString(), "", ""});
    const std::string missing = (m_dir.path() + "/missing/cmd_history.ini").toStdString();
    EXPECT_EQ(save("z", missing), "null");
    EXPECT_FALSE(QDir(m_dir.path() + "/missing").exists());
}

TEST_F(HistoryFile, KeepsTheNewestLinesAndSerialisesSaves)
{
    {
        QFile f(QString::fromStdString(path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (size_t i = 0; i < ZyrConsoleFiles::kHistoryMaxLines; ++i)
            f.write(QByteArray("[01.01.26 - 00:00:00] old ") + QByteArray::number(qulonglong(i)) + "\n");
    }
    save("newest", path());
    const ZyrJsonArray lines = runValue("ZyrGetHistoryExecutedCmdCommand",
                                        "{\"filePath\":" + ZyrJsonDocument::quote(path()) + "}", "")
                                   .toObject()
                                   .value("result")
                                   .toArray();
    ASSERT_EQ(static_cast<size_t>(lines.size()), ZyrConsoleFiles::kHistoryMaxLines);
    EXPECT_EQ(lines.at(0).toString(), "[01.01.26 - 00:00:00] old 1");
    EXPECT_EQ(lines.at(lines.size() - 1).toString(), "[05.03.26 - 14:07:09] newest");

    // Saves from several threads each leave one whole line.
    QFile::remove(QString::fromStdString(path()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                ZyrJsonObject params;
                params.insert("commandKey", "t" + std::to_string(t) + " " + std::to_string(i));
                params.insert("filePath", path());
                ZyrSaveHistoryExecutedCmdCommand("ZyrSaveHistoryExecutedCmdCommand").executeCommand(params);
            }
        });
    for (std::thread& t : threads)
        t.join();
    const std::vector<std::string> saved = ZyrConsoleText::historyLines(content().toStdString());
    EXPECT_EQ(saved.size(), 200u);
    for (const std::string& line : saved)
        EXPECT_EQ(line.rfind("[05.03.26 - 14:07:09] t", 0), 0u) << line;
}
