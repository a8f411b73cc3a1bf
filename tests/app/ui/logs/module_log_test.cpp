// The log viewer module: finding the newest file, parsing lines, filling the rows, export.
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/logs/zyr_logs_reader.h"
#include "app/ui/logs/zyr_module_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The assertion sits in a void helper, so a failed open returns from this function alone; the
// failure is recorded, but the calling test carries on. Without a valid time the file keeps the
// one the write gave it.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush(); // the time set below must not be overwritten by a later write
    if (modified.isValid())
        f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// gtest builds a new fixture for each test, so every test starts with its own empty wallet and
// node folders and can't see another test's files.
class ModuleLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders must exist before a test writes into them, since opening a file doesn't
        // create its parent folder. A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("wallet")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("node")));
        ZyrModuleLog::setLogDirectoriesForTests(dir.filePath("wallet"), dir.filePath("node"));
    }
    // The folders are set by a static call and would outlast the fixture. They are reset here
    // while dir still exists, because its destructor deletes the folder.
    void TearDown() override { ZyrModuleLog::setLogDirectoriesForTests({}, {}); }
    QTemporaryDir dir;
};

TEST_F(ModuleLog, NewestFileOfTheKind)
{
    // Explicit times a minute apart fix the order, so the result doesn't hang on how fast the
    // files are written or how fine the file system's clock is.
    const QDateTime t = QDateTime::currentDateTime().addDays(-1);
    const QString w = dir.filePath("wallet/");
    writeFile(w + "Vorteline-WalletGUI_14-12-2025.log", "a\n", t);
    writeFile(w + "Vorteline-WalletGUI_15-12-2025.log", "b\n", t.addSecs(60));
    EXPECT_EQ(ZyrModuleLog::getLogFileName(w, ZyrModuleLog::GUI), w + "Vorteline-WalletGUI_15-12-2025.log");
    // This name has another prefix, another extension and no date, yet it wins with t + 120 s
    // against t + 60 s. The modification time decides, not the date in the name.
    writeFile(w + "old-Vorteline-WalletGUI.txt", "c\n", t.addSecs(120));
    EXPECT_EQ(ZyrModuleLog::getLogFileName(w, ZyrModuleLog::GUI), w + "old-Vorteline-WalletGUI.txt");
    // The folder carries the latest date in its name and was modified just now, about a day after
    // t, so it would win on either ground if folders were considered.
    ASSERT_TRUE(QDir().mkpath(w + "Vorteline-WalletGUI_16-12-2025.log")); // a folder never counts
    EXPECT_EQ(ZyrModuleLog::getLogFileName(w, ZyrModuleLog::GUI), w + "old-Vorteline-WalletGUI.txt");
    // With no file of the asked kind the answer is empty, not the newest file of another kind. A
    // folder that doesn't exist gives the same answer.
    EXPECT_TRUE(ZyrModuleLog::getLogFileName(w, ZyrModuleLog::Node).isEmpty());
    EXPECT_TRUE(ZyrModuleLog::getLogFileName(dir.filePath("missing"), ZyrModuleLog::GUI).isEmpty());
}

TEST(ModuleLogParse, Lines)
{
    // Dates come out as year-month-day whatever the input form: with slashes the month is first
    // (12/15/25), with dots the day is first (15.12.25), and both give 2025-12-15. The line end
    // doesn't reach the text.
    const ZyrLogsModel::Item a = ZyrModuleLog::parseLine("[12/15/25-10:00:01] [INF] [wallet] Started\n");
    EXPECT_TRUE(a.isFilled);
    EXPECT_EQ(a.date, "2025-12-15");
    EXPECT_EQ(a.time, "10:00:01");
    EXPECT_EQ(a.type, "INF");
    EXPECT_EQ(a.file, "wallet");
    EXPECT_EQ(a.info, "Started");
    EXPECT_EQ(ZyrModuleLog::parseLine("[15.12.25-10:00:01] [INF] [wallet] Started").date, "2025-12-15");
    // A four-digit year is accepted too, and the padding inside the type's brackets is cut, so "[
    // * ]" gives "*".
    const ZyrLogsModel::Item b = ZyrModuleLog::parseLine("[15.12.2025-08:30:00] [ * ] [net] Up");
    EXPECT_EQ(b.date, "2025-12-15");
    EXPECT_EQ(b.type, "*");
    // Empty brackets and an empty message still make a filled item; the time stamp and a known
    // type are there.
    const ZyrLogsModel::Item e = ZyrModuleLog::parseLine("[12/15/25-10:00:01] [ERR] [] ");
    EXPECT_TRUE(e.isFilled);
    EXPECT_EQ(e.type, "ERR");
    EXPECT_TRUE(e.file.isEmpty());
    EXPECT_TRUE(e.info.isEmpty());
    // A null character inside the message becomes a space, so the text after it is kept.
    EXPECT_EQ(ZyrModuleLog::parseLine(QString("[12/15/25-10:00:01] [WRN] [net] a") + QChar(0) + "b").info, "a b");
    // A rejected line is reported through isFilled alone. The first two have the right shape but
    // an unaccepted type, although "*" is accepted above; the others have no time stamp.
    for (const char* bad : {"[12/15/25-10:00:01] [ ! ] [net] x", "[12/15/25-10:00:01] [???] [net] x",
                            "[INF] [net] no time stamp", "", "   continued text"})
        EXPECT_FALSE(ZyrModuleLog::parseLine(bad).isFilled) << bad;
}

TEST_F(ModuleLog, RowsAreTheMatchingLinesNewestFirst)
{
    const QString path = dir.filePath("wallet/Vorteline-WalletGUI_15-12-2025.log");
    writeFile(path, "[12/15/25-10:00:01] [INF] [wallet] C\n"
                    "junk line\n"
                    "[12/15/25-10:00:02] [INF] [wallet] B\n"
                    "[12/15/25-10:00:03] [INF] [wallet] A\n");
    ZyrModuleLog module(nullptr);
    ZyrLogsModel* model = module.currentLogModel();
    // The spies are created before processing starts, so they also catch the first load; they are
    // cleared before the refreshes are counted.
    QSignalSpy added(model, &QAbstractItemModel::rowsInserted), changed(model, &ZyrLogsModel::sigItemChanged);
    module.setStatusProcessing(true);
    // No event loop runs between the start and these checks, so the first read must be finished
    // when setStatusProcessing returns.
    EXPECT_TRUE(module.dataIsLoad());
    ASSERT_EQ(model->size(), 3);
    // The file holds C, junk, B, A from top to bottom. The junk line gives no row, and the order
    // is reversed, so the last line written becomes row 0.
    EXPECT_EQ(model->at(0).info, "A");
    EXPECT_EQ(model->at(2).info, "C");
    // The row's fields are joined with single spaces, using the normalised date. An index just
    // outside either end, -1 or 3 for three rows, gives an empty text.
    EXPECT_EQ(module.getLineText(1), "2025-12-15 10:00:02 INF wallet B");
    EXPECT_TRUE(module.getLineText(-1).isEmpty());
    EXPECT_TRUE(module.getLineText(3).isEmpty());

    // An unchanged refresh (every tick while the page follows an idle log) touches no row:
    // nothing is added, changed, removed or reset, so nothing is drawn again.
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved), reset(model, &QAbstractItemModel::modelReset),
        data(model, &QAbstractItemModel::dataChanged);
    added.clear();
    changed.clear();
    for (int tick = 0; tick < 3; ++tick)
        module.reader()->updateLogList();
    EXPECT_EQ(added.size() + changed.size() + removed.size() + reset.size() + data.size(), 0);
    EXPECT_EQ(model->size(), 3);
    EXPECT_EQ(model->at(2).info, "C");

    // New lines: one insertion at the top, the rows below untouched.
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write("[12/15/25-10:00:05] [INF] [wallet] Z1\n[12/15/25-10:00:06] [INF] [wallet] Z2\n");
    more.close();
    module.reader()->updateLogList();
    ASSERT_EQ(added.size(), 1);
    // The arguments of rowsInserted are parent, first and last, so 0 and 1 here mean that both new
    // rows came in a single insertion at the top.
    EXPECT_EQ(added.at(0).at(1).toInt(), 0);
    EXPECT_EQ(added.at(0).at(2).toInt(), 1);
    EXPECT_EQ(changed.size() + removed.size() + reset.size() + data.size(), 0);
    ASSERT_EQ(model->size(), 5);
    EXPECT_EQ(model->at(0).info, "Z2");
    EXPECT_EQ(model->at(4).info, "C");

    // Fewer lines than rows: cleared first.
    writeFile(path, "[12/15/25-10:00:04] [INF] [wallet] D\n");
    module.reader()->updateLogList();
    ASSERT_EQ(model->size(), 1);
    EXPECT_EQ(model->at(0).info, "D");

    // Stopping ends the updates and clears the loaded flag but leaves the rows, so the last
    // content can still be shown.
    module.setStatusProcessing(false);
    EXPECT_FALSE(module.dataIsLoad());
    EXPECT_FALSE(module.reader()->isUpdating());
    EXPECT_EQ(model->size(), 1);
}

TEST_F(ModuleLog, SwitchingKindsAndTheUpdateFlag)
{
    writeFile(dir.filePath("wallet/Vorteline-WalletGUI_15-12-2025.log"), "[12/15/25-10:00:01] [INF] [wallet] W\n");
    writeFile(dir.filePath("node/vorteline-node.log"), "[12/15/25-10:00:01] [INF] [chain] N\n");
    ZyrModuleLog module(nullptr);
    module.setStatusProcessing(true);
    EXPECT_TRUE(module.reader()->isUpdating());
    // These spies start after the first load, so the counts below come from selectLog alone.
    QSignalSpy type(&module, &ZyrModuleLog::currentTypeChanged), model(&module, &ZyrModuleLog::currentLogModelChanged);

    // The type signal is sent even though the kind stays GUI, while the model signal is sent only
    // when another model becomes current.
    module.selectLog("gui"); // names are case-sensitive: same kind, no model change
    EXPECT_EQ(type.size(), 1);
    EXPECT_EQ(model.size(), 0);
    EXPECT_EQ(module.getCurentTypeString(), "GUI");

    module.selectLog("Node");
    EXPECT_EQ(module.currentType(), ZyrModuleLog::Node);
    EXPECT_EQ(model.size(), 1);
    ASSERT_EQ(module.currentLogModel()->size(), 1);
    EXPECT_EQ(module.currentLogModel()->at(0).info, "N");
    module.selectLog("GUI");
    EXPECT_EQ(module.currentLogModel()->at(0).info, "W"); // kept while the node log was shown

    // The flag is already on at the start, so setting it to true is no change and sends nothing.
    // Turning it off also stops the reader.
    QSignalSpy flag(&module, &ZyrModuleLog::flagLogUpdateChanged);
    module.setFlagLogUpdate(true);
    EXPECT_EQ(flag.size(), 0);
    module.setFlagLogUpdate(false);
    EXPECT_EQ(flag.size(), 1);
    EXPECT_FALSE(module.reader()->isUpdating());
}

TEST_F(ModuleLog, ExportThroughTheCommand)
{
    const QString source = dir.filePath("wallet/Vorteline-WalletGUI_15-12-2025.log");
    writeFile(source, "x\n");
    // The transport below captures both lists by reference and is set statically, so it is
    // replaced at the end of the test, before they go out of scope.
    std::vector<QVariantMap> sent;
    std::vector<std::function<void(const QVariant&)>> replies;
    ZyrCommandClient::setTransport([&](const QString& command, const QVariantMap& params, ZyrCommandClient::Session,
                                       std::function<void(const ZyrJsonValue&)> onReplyValue, std::function<void(int, const QString&)>) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
        EXPECT_EQ(command, "ZyrExportLogCommand");
        sent.push_back(params);
        // Replies are kept instead of being answered at once, which leaves several exports open
        // together and lets the test choose each answer later.
        replies.push_back(std::move(onReply));
    });
    ZyrModuleLog module(nullptr);
    QSignalSpy exported(&module, &ZyrModuleLog::logsExported);

    // One leading slash or backslash is cut when a drive letter follows it, so "/C:/x/log.txt"
    // becomes "C:/x/log.txt". A path such as "/home/zorb/out.log" keeps its slash.
    const struct {
        const char* given;
        const char* target;
    } paths[] = {{"/C:/x/log.txt", "C:/x/log.txt"}, {"\\D:\\x.log", "D:\\x.log"}, {"/home/zorb/out.log", "/home/zorb/out.log"}, {"out.log", "out.log"}};
    for (const auto& p : paths) {
        module.exportLog(p.given, "GUI", "24h");
        EXPECT_EQ(sent.back().value("targetPath").toString(), p.target);
        EXPECT_EQ(sent.back().value("sourcePath").toString(), source);
    }
    module.exportLog("/tmp/n.log", "nonsense", "24h"); // the wallet log after a warning
    EXPECT_EQ(sent.back().value("sourcePath").toString(), source);

    // The first three of the five exports are answered. A reply without a "result" key counts as a
    // failure, just like an explicit false.
    replies[0](QVariant(QByteArray(R"({"result": true})")));
    replies[1](QVariant(QByteArray(R"({"other": 1})")));
    replies[2](QVariant(QByteArray(R"({"result": false})")));
    ASSERT_EQ(exported.size(), 3);
    EXPECT_TRUE(exported.at(0).at(0).toBool());
    EXPECT_FALSE(exported.at(1).at(0).toBool());
    EXPECT_FALSE(exported.at(2).at(0).toBool());
    ZyrCommandClient::setTransport({});
}

} // namespace

// The window of the last lines slides: new lines on top, the oldest fall off the bottom, in one
// insertion and one removal; rows that moved otherwise are set one by one, only where they differ.
TEST(ModuleLogRows, FewestNotices)
{
    // Skipping empty parts turns "" into an empty list; otherwise it would give one item with an
    // empty text, and the cases for an empty model would test something else.
    auto rows = [](const QString& infos) {
        QList<ZyrLogsModel::Item> out;
        for (const QString& info : infos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            ZyrLogsModel::Item item;
            item.info = info;
            item.isFilled = true;
            out.append(item);
        }
        return out;
    };
    // The three numbers count signals, not rows: "A,B,C" to "X,Y,A,B,C" adds two rows in one
    // insertion. "X,B,C" has nothing to slide, so just the first row is set. "A,A,B" to "A,A,A,B"
    // checks that equal rows still give one insertion.
    struct Case {
        const char* held;
        const char* read;
        int inserted, removed, changed;
    } cases[] = {
        {"A,B,C", "A,B,C", 0, 0, 0}, {"A,B,C", "X,A,B", 1, 1, 0}, {"A,B,C", "X,Y,A,B,C", 1, 0, 0},
        {"A,B,C", "X,B,C", 0, 0, 1}, {"A,B,C", "A", 0, 1, 0},      {"", "A,B", 1, 0, 0},
        {"A,B", "", 0, 1, 0},        {"A,A,B", "A,A,A,B", 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh model is filled before the spies exist, so the counts cover the second applyRows
        // and not the preparation.
        ZyrLogsModel model;
        ZyrModuleLog::applyRows(&model, rows(c.held));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted), removed(&model, &QAbstractItemModel::rowsRemoved),
            changed(&model, &QAbstractItemModel::dataChanged), reset(&model, &QAbstractItemModel::modelReset);
        ZyrModuleLog::applyRows(&model, rows(c.read));
        QStringList infos;
        for (const ZyrLogsModel::Item& item : model.items())
            infos << item.info;
        EXPECT_EQ(infos.join(QLatin1Char(',')), QString::fromLatin1(c.read)) << c.held << " -> " << c.read;
        EXPECT_EQ(inserted.size(), c.inserted) << c.held << " -> " << c.read;
        EXPECT_EQ(removed.size(), c.removed) << c.held << " -> " << c.read;
        EXPECT_EQ(changed.size(), c.changed) << c.held << " -> " << c.read;
        // A reset is ruled out for all cases, including those that fill or empty the model.
        EXPECT_EQ(reset.size(), 0);
    }
}
