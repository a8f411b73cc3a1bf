// The transaction queue: its files and removal history, the chooser and queue hash, the
// execution of a wallet's operations and the queue queries. Commands go to a recording
// runner that the tests answer by hand; the clock is fixed by the test.
#include "tests/app/command_answer.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_file_write.h"
#include "qt_test_app.h"
#include "tests/app/app_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace CommandExecution;
using Queue = ZyrTransactionQueueController;
using Reason = Queue::RemovalReason;

namespace {

class DappSession : public ExecutionSessionBase {
public:
    explicit DappSession(const std::string& id) : ExecutionSessionBase(id) {}
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "dapp"; }
};

struct Call {
    QString command;
    QVariantMap params;
    ZyrJsonObject json;
    std::string sessionId;
    ZyrQueueCommandRunner::Answer reply;
    // Answers with the value of a JSON text.
    void answer(const QByteArray& json) const { reply(zyrAnswerValue(QVariant(json))); }
};

class RecordingRunner : public ZyrQueueCommandRunner {
public:
    explicit RecordingRunner(std::shared_ptr<std::vector<Call>> calls) : m_calls(std::move(calls)) {}
    void dispatch(const QString& command, const QVariantMap& params, IExecutionSession* session, Answer answer) override
    {
        m_calls->push_back({command, params, {}, session ? session->sessionId() : "", std::move(answer)});
    }
    void run(const QString& command, const ZyrJsonObject& params, const OperationContext&, IExecutionSession* session,
             Answer answer) override
    {
        m_calls->push_back({command, {}, params, session ? session->sessionId() : "", std::move(answer)});
    }

private:
    std::shared_ptr<std::vector<Call>> m_calls;
};

QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray walletInfo(const std::string& wallet, const std::string& tokensJson)
{
    return bytes(R"({"result":{"walletAddress":")" + wallet + R"(","network":{"tokens":)" + tokensJson + "}}}");
}

const char kMaxMivanto[] = "115792089237316195423570985008687907853269984665640564039457584007913129639935";
const char kHashA[] = "0xAAAA000000000000000000000000000000000000000000000000000000000001";
const char kHashB[] = "0xBBBB000000000000000000000000000000000000000000000000000000000002";

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        ASSERT_TRUE(dir.isValid());
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setClock([this]() { return clock; });
        queue->setPathToSaves(dir.path(), true);
    }
    void TearDown() override
    {
        Queue::deleteTransactionController();
        if (stepped)
            zyr_clock_set_real();
        for (const auto& s : sessions)
            SessionRegistry::instance()->unregisterSession(s->sessionId());
    }

    OperationContext op(const std::string& wallet, const std::string& queueHash,
                        const std::string& session = SessionRegistry::UI_SESSION_ID)
    {
        OperationContext c;
        c.commandName = "ZyrTxCreateCommand";
        c.walletAddress = wallet;
        c.queueHash = queueHash;
        c.sessionId = session;
        c.createdAt = clock;
        c.nodeUrl = "http://127.0.0.1:8079";
        c.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZYR"}, {"amount", "1.0"}};
        return c;
    }
    void addSession(const std::string& id)
    {
        sessions.push_back(std::make_unique<DappSession>(id));
        SessionRegistry::instance()->registerSession(sessions.back().get());
    }
    QString filePath(const char* name) const { return dir.path() + "/" + name; }
    // The file as it is, without waiting for the writer.
    QByteArray onDisk(const char* name) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The queue hashes of the wallet as the queue file alone holds them.
    QStringList queuedOnDisk(const char* wallet) const
    {
        ZyrJsonArray entries;
        EXPECT_TRUE(Queue::fileEntries(onDisk(Queue::kQueueFileName), "operations", entries));
        QStringList out;
        for (const ZyrJsonValue& entry : entries.elements()) {
            if (entry.toObject().value("walletAddress").toString() != wallet)
                continue;
            const ZyrJsonArray ops = entry.toObject().value("operations").toArray();
            for (const ZyrJsonValue& o : ops.elements())
                out << QString::fromStdString(o.toObject().value("queueHash").toString());
        }
        return out;
    }
    QByteArray readFile(const char* name) const
    {
        // A removal hands the files to the queue's writer thread: read what it wrote.
        if (Queue* q = Queue::existingController())
            q->flushFiles();
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const char* name, const QByteArray& data) const
    {
        QFile f(filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // The last call made, which the test then answers.
    Call& last()
    {
        EXPECT_FALSE(calls->empty());
        return calls->back();
    }
    // Starts W's head through the chooser's idle road and lets it pass the balance check.
    void startAndSend(const std::string& wallet, const std::string& queueHash, const char* txHash)
    {
        ASSERT_TRUE(queue->addOperation(op(wallet, queueHash), false));
        queue->startHead(QString::fromStdString(wallet), nullptr);
        ASSERT_EQ(last().command, "ZyrGetWalletInfoCommand");
        last().answer(walletInfo(wallet, R"([{"tokenName":"ZYR","balance":"100.0"}])"));
        ASSERT_EQ(last().command, "ZyrTxCreateCommand");
        last().answer(bytes(std::string(R"({"result":{"success":true,"tx_hash":")") + txHash + "\"}}"));
    }

    // Moves the stamps and the one clock (both its readings) on by `seconds`.
    void advance(qint64 seconds)
    {
        if (!stepped) {
            zyr_clock_set_stepped(zyr_nanotime_t(clock) * 1000000000u);
            stepped = true;
        }
        clock += seconds;
        zyr_clock_step_ms(uint64_t(seconds) * 1000u);
    }
    // The user sets the wall clock by `seconds` (forward or back); spans go on.
    void setWallClock(qint64 seconds)
    {
        clock += seconds;
        zyr_clock_set_wall_ns(zyr_nanotime_t(qint64(zyr_clock_wall_ns()) + seconds * 1000000000));
    }

    QTemporaryDir dir;
    bool stepped = false;
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    std::vector<std::unique_ptr<DappSession>> sessions;
    qint64 clock = 1700000000;
    Queue* queue = nullptr;
};

// --- files and removal history ---------------------------------------------------------------

// The files are journals: a header line, then one splice of a wallet's list per line, each
// line led by the SHA-256 of its JSON.
TEST_F(QueueTest, QueueFileFormatRoundTripAndExternalOperations)
{
    queue->saveToFile();
    // An empty queue: the header alone (its SHA-256 from Python's hashlib).
    const QByteArray header = "d1d67bb759b49939d2256d95b9953a4180b45b2e6fad80dcf86fedda5af52b11 "
                              "{\"compacted\":0,\"format\":3,\"journal\":\"operations\"}\n";
    EXPECT_EQ(readFile(Queue::kQueueFileName), header);

    OperationContext a = op("W2", "0xQ1");
    a.effectiveParams = {{"amount", "2.5"}};
    queue->addExternalMempoolOperation("W1", kHashA, "Dunmoor");  // kept in memory only
    ASSERT_TRUE(queue->addOperation(a, false));
    QByteArray text = readFile(Queue::kQueueFileName);
    ASSERT_TRUE(text.startsWith(header)) << "an addition is appended";
    const auto lineOf = [](const QByteArray& json) {
        return QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex() + " " + json + "\n";
    };
    const QByteArray added = "{\"at\":0,\"insert\":[" + QByteArray::fromStdString(a.toJsonString()) +
                             "],\"remove\":0,\"walletAddress\":\"W2\"}";
    // External operations left out; the element is the operation's JSON form, keys sorted.
    EXPECT_EQ(text.mid(header.size()), lineOf(added));
    EXPECT_TRUE(added.contains("\"effectiveParams\":{\"amount\":\"2.5\"}"));
    // The queue file goes to disk with the removal history of the same moment (empty here).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{Queue::kQueueFileName, Queue::kHistoryFileName}));

    ASSERT_TRUE(queue->addOperation(op("W2", "0xQ2"), false));
    // Removals are written by the writer thread, and two that reach it together are one splice:
    // each is waited for here, so that each is a line of its own.
    queue->clearCurrentOperation("W2", Reason::ManualRequest);
    ASSERT_TRUE(queue->flushFiles());
    queue->clearCurrentOperation("W2", Reason::ManualRequest);
    ASSERT_TRUE(queue->flushFiles());
    text = readFile(Queue::kQueueFileName);
    EXPECT_TRUE(text.endsWith(lineOf("{\"at\":0,\"gone\":true,\"insert\":[],\"remove\":1,\"walletAddress\":\"W2\"}")))
        << text.constData();
    const QByteArray history = readFile(Queue::kHistoryFileName);
    EXPECT_TRUE(history.startsWith(QCryptographicHash::hash("{\"compacted\":0,\"format\":3,\"journal\":\"removed\"}",
                                                            QCryptographicHash::Sha256)
                                       .toHex()));
    EXPECT_TRUE(history.contains("{\"at\":1,\"insert\":[{\"commandName\":\"ZyrTxCreateCommand\",\"createdAt\":"))
        << "the second record is appended after the first";

    // What the journal says is what the next start has.
    a.queueHash = "0xQ3";
    ASSERT_TRUE(queue->addOperation(a, false));
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setClock([this]() { return clock; });
    queue->setPathToSaves(dir.path(), false);
    EXPECT_EQ(queue->wallets(), QStringList{"W2"});
    ASSERT_EQ(queue->operations("W2").size(), 1);
    EXPECT_EQ(queue->operations("W2")[0].effectiveParams.at("amount"), "2.5");
    EXPECT_EQ(queue->operations("W2")[0].queueHash, "0xQ3");
    EXPECT_EQ(queue->removedOperations("W2").size(), 2);
}

TEST_F(QueueTest, OperationsOfClosedSessionsAreDroppedAndRecorded)
{
    addSession("dapp-live");
    writeFile(Queue::kQueueFileName, R"([
        {"walletAddress": "W1", "operations": [
            {"commandName": "A", "queueHash": "0x01", "sessionId": "ui-session", "walletAddress": "W1"},
            {"commandName": "B", "queueHash": "0x02", "sessionId": "dapp-gone", "walletAddress": "W1",
             "createdAt": 1699990000},
            {"commandName": "C", "queueHash": "0x03", "sessionId": "", "walletAddress": "W1"},
            {"commandName": "S", "queueHash": "0x06", "sessionId": "dapp-gone", "walletAddress": "W1",
             "txHash": "0xAB"},
            {"commandName": "D", "queueHash": "0x04", "sessionId": "dapp-live", "walletAddress": "W1"}]},
        {"walletAddress": "W2", "operations": [
            {"commandName": "E", "queueHash": "0x05", "sessionId": "dapp-gone", "walletAddress": "W2"}]},
        {"operations": [{"commandName": "F"}]}
    ])");
    queue->loadQueue();
    EXPECT_EQ(queue->wallets(), QStringList{"W1"});
    QStringList hashes;
    for (const auto& o : queue->operations("W1"))
        hashes << QString::fromStdString(o.queueHash);
    // A transfer already sent (0x06, its hash known) stays to be watched though its site's
    // session is gone: the node holds it, and "nothing was sent" would be false.
    EXPECT_EQ(hashes, (QStringList{"0x01", "0x03", "0x06", "0x04"}));

    // The record lives on in the history file, with no transaction hash and the load time.
    queue->saveRemovedHistory();
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setClock([this]() { return clock; });
    queue->setPathToSaves(dir.path(), false);
    const auto removed = queue->removedOperations("W1");
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].commandName, "B");
    EXPECT_EQ(removed[0].queueHash, "0x02");
    EXPECT_EQ(removed[0].sessionId, "dapp-gone");
    EXPECT_EQ(removed[0].txHash, "");
    EXPECT_EQ(removed[0].createdAt, 1699990000);
    EXPECT_EQ(removed[0].removedAt, clock);
    EXPECT_EQ(removed[0].reason, Reason::SessionClosed);
    EXPECT_EQ(queue->removedOperations("W2").size(), 1);
}

TEST_F(QueueTest, HistoryReadingReasonsTimesAndPruning)
{
    const qint64 week = Queue::kHistoryRetention;
    const QString rec = R"({"commandName":"X","queueHash":"%1","reason":%2,"createdAt":%3,"removedAt":%4})";
    const QString file = "[" +
        QString(R"({"walletAddress":"W1","removed":[{"queueHash":"dropped"}]},)") +  // replaced below
        R"({"walletAddress":"W0","removed":[]},)" +
        R"({"walletAddress":"W1","removed":[)" +
        rec.arg("r1", "\"Timeout\"", "0", QString::number(clock - week)) + "," +       // exactly a week: kept
        rec.arg("r2", "\"5\"", "0", QString::number(clock - week - 1)).replace("}", R"(,"dismissed":true})") + "," +  // a second more, dismissed: pruned
        rec.arg("r3", "\"12\"", QString::number(clock - week - 1), "0") + "," +        // aged by createdAt: pruned
        rec.arg("r4", "\"5\"", "0", "0") + "," +                                      // no time: never pruned
        rec.arg("r5", "\"SESSION_CLOSED\"", "\"" + QString::number(clock - 9) + "\"",
                QString::number(clock - 3) + ".9") + "," +                                // text and double times
        rec.arg("r6", "\"12\"", "-5", "-7") + "," +                                         // negative: never pruned
        rec.arg("r7", "\"5\"", "0", QString::number(clock - 4 * week)) + "]}]";  // a failure not dismissed: kept
    writeFile(Queue::kHistoryFileName, file.toUtf8());
    queue->loadQueue();

    const auto w1 = queue->removedOperations("W1");
    QStringList kept;
    for (const auto& r : w1)
        kept << r.queueHash;
    EXPECT_EQ(kept, (QStringList{"r1", "r4", "r5", "r6", "r7"}));
    EXPECT_EQ(w1[0].reason, Reason::Timeout);
    EXPECT_EQ(w1[1].reason, Reason::InsufficientFunds);
    EXPECT_EQ(w1[2].reason, Reason::SessionClosed);
    EXPECT_EQ(w1[2].createdAt, clock - 9);
    EXPECT_EQ(w1[2].removedAt, clock - 3);
    EXPECT_EQ(Queue::removalReasonToCode(w1[3].reason), 0);
    EXPECT_EQ(w1[3].createdAt, -5);
    EXPECT_TRUE(queue->removedOperations("W0").isEmpty());

    // Pruning rewrote the file: the empty wallet is gone and unknown reasons read "unknown".
    ZyrJsonArray saved;
    ASSERT_TRUE(Queue::fileEntries(readFile(Queue::kHistoryFileName), "removed", saved));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).toObject().value("walletAddress").toString(), "W1");
    EXPECT_EQ(saved.at(0).toObject().value("removed").toArray().at(3).toObject().value("reason").toString(), "unknown");
    EXPECT_FALSE(queue->pruneRemovedHistory());
}

TEST_F(QueueTest, DamagedQueueFileIsKeptAsideAndReported)
{
    const QByteArray damaged = "[{\"walletAddress\": \"W1\", \"operations\": [{\"queueHash\": \"0x";
    writeFile(Queue::kQueueFileName, damaged);
    writeFile(Queue::kHistoryFileName, "{}");  // JSON, but not ours either
    QSignalSpy spy(queue, &Queue::queueFileDamaged);
    queue->loadQueue();
    EXPECT_EQ(spy.count(), 2);
    const QStringList aside = queue->damagedFiles();
    ASSERT_EQ(aside.size(), 2);
    QFile kept(aside.filter(Queue::kQueueFileName).value(0));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_TRUE(queue->wallets().isEmpty());

    // The next save writes a fresh file and leaves the kept copy alone.
    ASSERT_TRUE(queue->addOperation(op("W2", "0xQ"), false));
    EXPECT_TRUE(readFile(Queue::kQueueFileName).contains("\"walletAddress\":\"W2\""));
    EXPECT_TRUE(QFile::exists(kept.fileName()));
}

// Files of an earlier version have no digest entry, so a changed value cannot be told from
// a true one: each is kept once as found ("<name>.before-upgrade") before a save replaces it.
TEST_F(QueueTest, QueueFilesWithoutDigestAreKeptOnceBeforeTheFirstSave)
{
    const QByteArray queueText = R"([{"walletAddress": "W1", "operations": [{"queueHash": "0xQ9",
        "commandName": "ZyrTxCreateCommand", "walletAddress": "W1"}]}])";
    const QByteArray historyText = R"([{"walletAddress": "W1", "removed": []}])";
    writeFile(Queue::kQueueFileName, queueText);
    writeFile(Queue::kHistoryFileName, historyText);
    queue->loadQueue();
    EXPECT_TRUE(queue->damagedFiles().isEmpty());
    EXPECT_EQ(queue->wallets(), QStringList{"W1"});
    ASSERT_TRUE(queue->addOperation(op("W2", "0xQ"), false));  // the next save
    const QString queueCopy = filePath(Queue::kQueueFileName) + ".before-upgrade";
    const QString historyCopy = filePath(Queue::kHistoryFileName) + ".before-upgrade";
    for (const auto& [path, text] : {std::pair{queueCopy, queueText}, std::pair{historyCopy, historyText}}) {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(kept.readAll(), text);
        EXPECT_EQ(kept.permissions().toInt() & 0x0077, 0);
    }
    // With their digests now, a later load keeps the copies as they are.
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setPathToSaves(dir.path(), false);
    QFile kept(queueCopy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), queueText);
}

// A history written by a newer version (format 4, with a field this version does not know):
// it is kept once as found before this version first writes over it, said once, and the
// unknown field of each record is written back with it. The files this version writes carry
// their format.
TEST_F(QueueTest, AHistoryOfANewerFormatIsKeptOnceAndItsUnknownFieldsKept)
{
    const QByteArray entries = R"([{"walletAddress":"W1","removed":[{"commandName":"X","queueHash":"r1",)"
                               R"("reason":"Timeout","message":"node busy","row":{"amount":"1"},"removedAt":0,)"
                               R"("retries":{"count":4}}]}])";
    const ZyrJsonArray list = ZyrJsonDocument::fromJson(entries.toStdString()).array();
    const std::string compact = ZyrJsonDocument(ZyrJsonValue(list)).toJson(false);
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(compact), QCryptographicHash::Sha256).toHex();
    const QByteArray newer = entries.left(entries.size() - 1) + R"(,{"removed":[],"sha256":")" + digest +
                             R"(","format":4}])";
    writeFile(Queue::kHistoryFileName, newer);
    MessageCapture log;
    queue->loadQueue();
    EXPECT_TRUE(queue->damagedFiles().isEmpty());
    ASSERT_EQ(queue->removedOperations("W1").size(), 1);
    const QString copy = filePath(Queue::kHistoryFileName) + ".format-4";
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), newer);
    EXPECT_EQ(log.lines().filter("was written by a newer version (format 4").size(), 1);
    EXPECT_TRUE(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().contains(copy));

    ASSERT_TRUE(queue->saveRemovedHistory());
    const QByteArray savedBytes = readFile(Queue::kHistoryFileName);
    ZyrJsonArray saved;
    ASSERT_TRUE(Queue::fileEntries(savedBytes, "removed", saved));
    ASSERT_EQ(saved.size(), 1);
    const ZyrJsonObject record = saved.at(0).toObject().value("removed").toArray().at(0).toObject();
    EXPECT_EQ(record.value("retries").toObject().value("count").toDouble(), 4);
    EXPECT_EQ(record.value("message").toString(), "node busy");
    EXPECT_EQ(record.value("row").toObject().value("amount").toString(), "1");
    EXPECT_TRUE(savedBytes.left(savedBytes.indexOf('\n')).contains("\"format\":3")) << "written whole, in this version's format";

    // Met again (another start of this version): the copy stays as it was, nothing more is said.
    writeFile(Queue::kHistoryFileName, newer);
    queue->loadQueue();
    EXPECT_EQ(log.lines().filter("was written by a newer version").size(), 1);
    EXPECT_FALSE(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().contains(copy));
}

// JSON that is not of the files' shape is kept aside like unreadable text: loading nothing
// and writing [] at the next save would lose what the file held.
TEST_F(QueueTest, QueueFilesOfTheWrongShapeAreKeptAside)
{
    const char* op = R"({"queueHash":"0xQ","commandName":"ZyrTxCreateCommand","walletAddress":"W1"})";
    struct Case {
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        {Queue::kQueueFileName, std::string(R"([{"walletAddress":"W1","operations":{"0":)") + op + "}}]"},
        {Queue::kQueueFileName, std::string(R"([{"walletAddress":"W1","operations":[)") + op + ",5]}]"},
        {Queue::kQueueFileName, std::string(R"([{"walletAddress":"W1"}])")},
        {Queue::kQueueFileName, std::string(R"([{"walletAddress":7,"operations":[]}])")},
        {Queue::kQueueFileName, std::string(R"([[]])")},
        {Queue::kQueueFileName, std::string(R"({"W1":[]})")},
        {Queue::kHistoryFileName, std::string(R"([{"walletAddress":"W1","removed":{"reason":"timeout"}}])")},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray::fromStdString(c.text);
        writeFile(c.file, text);
        QSignalSpy spy(queue, &Queue::queueFileDamaged);
        queue->loadQueue();
        ASSERT_EQ(spy.count(), 1) << c.text;
        const QString keptAs = spy.at(0).at(0).toString();
        EXPECT_TRUE(keptAs.startsWith(filePath(c.file) + ".damaged-")) << keptAs.toStdString();
        QFile kept(keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.text;
        EXPECT_EQ(kept.readAll(), text);
        EXPECT_FALSE(QFile::exists(filePath(c.file))) << c.text;
        EXPECT_TRUE(queue->wallets().isEmpty()) << c.text;
    }
    // A file of the right shape still loads, with or without operations.
    writeFile(Queue::kQueueFileName, QByteArray(R"([{"walletAddress":"W0","operations":[]},{"walletAddress":"W1","operations":[)") + op + "]}]");
    QSignalSpy spy(queue, &Queue::queueFileDamaged);
    queue->loadQueue();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(queue->wallets(), QStringList{"W1"});
}

// One bit flipped at every byte and the file cut at every length: the load either gives
// back every operation as saved, or keeps the file aside and reports it; the save after it
// never writes less than was saved without that copy.
TEST_F(QueueTest, DamagedQueueFileSweepNeverLosesOperationsSilently)
{
    OperationContext a = op("W1", "0xQ1");
    a.effectiveParams = {{"amount", "2.5"}, {"to", "mJUUJk6Yk2gB"}};
    ASSERT_TRUE(queue->addOperation(a, false));
    const QByteArray valid = readFile(Queue::kQueueFileName);
    ASSERT_EQ(valid.count('\n'), 2) << "written whole: the header and the wallet's line";
    const QString savedOp = QString::fromStdString(queue->operations("W1").at(0).toJsonString());
    Queue::deleteTransactionController();

    std::vector<QByteArray> cases;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        QByteArray flipped = valid;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        cases.push_back(flipped);
    }
    for (qsizetype n = 0; n < valid.size(); n += 3)
        cases.push_back(valid.left(n));

    int keptAside = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeFile(Queue::kQueueFileName, cases[c]);
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setClock([this]() { return clock; });
        queue->setPathToSaves(dir.path(), false);
        const QStringList damaged = queue->damagedFiles();
        const QList<Queue::QueuedOperation> ops = queue->operations("W1");
        const bool whole = ops.size() == 1 && QString::fromStdString(ops.at(0).toJsonString()) == savedOp &&
                           queue->wallets() == QStringList{"W1"};
        if (!damaged.isEmpty()) {
            ++keptAside;
            QFile kept(damaged.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "case " << c;
            EXPECT_EQ(kept.readAll(), cases[c]) << "case " << c;
        } else {
            EXPECT_TRUE(whole) << "case " << c << " read other operations without keeping the file:\n"
                               << cases[c].constData();
        }
        queue->saveToFile();
        Queue::deleteTransactionController();
        queue = nullptr;
    }
    EXPECT_GT(keptAside, 0);
    queue = Queue::getTransactionController();
    queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
    queue->setPathToSaves(dir.path(), true);
}

// What lies under a file's name and is not a regular file that can be read is kept aside and
// told, never read as an empty queue: a FIFO (it would hang the start), a link that names
// nothing (every save through it failed), a file without read rights (the next save replaced
// it with less than it held). The saves after it write a fresh file.
TEST_F(QueueTest, AQueueFileThatCannotBeReadIsKeptAsideNeverTakenAsEmpty)
{
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ1"), false));
    const QByteArray saved = readFile(Queue::kQueueFileName);
    Queue::deleteTransactionController();
    enum class Kind { Fifo, DanglingLink, NoRights };
    for (const Kind kind : {Kind::Fifo, Kind::DanglingLink, Kind::NoRights}) {
        SCOPED_TRACE(int(kind));
        if (kind == Kind::NoRights && geteuid() == 0)
            continue;  // root reads it all the same
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        const QByteArray path = QFile::encodeName(filePath(Queue::kQueueFileName));
        switch (kind) {
        case Kind::Fifo: ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); break;
        case Kind::DanglingLink: ASSERT_EQ(::symlink("gone/ZyrTrQueue.bin", path.constData()), 0); break;
        case Kind::NoRights:
            writeFile(Queue::kQueueFileName, saved);
            ASSERT_EQ(::chmod(path.constData(), 0), 0);
            break;
        }
        // A load blocked on the FIFO is let go after the deadline, and the case fails.
        std::mutex m;
        std::condition_variable cv;
        bool loaded = false, unblocked = false;
        std::thread guard([&] {
            std::unique_lock<std::mutex> lock(m);
            if (cv.wait_for(lock, zyr_test::scaled(std::chrono::seconds(10)), [&] { return loaded; }))
                return;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            unblocked = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        });
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setClock([this]() { return clock; });
        queue->setPathToSaves(dir.path(), false);
        {
            std::lock_guard<std::mutex> lock(m);
            loaded = true;
        }
        cv.notify_all();
        guard.join();
        EXPECT_FALSE(unblocked) << "the load waited on the FIFO";
        const QStringList damaged = queue->damagedFiles();
        EXPECT_EQ(damaged.size(), 1);
        EXPECT_TRUE(damaged.value(0).startsWith(filePath(Queue::kQueueFileName) + ".damaged-"));
        if (kind == Kind::NoRights && !damaged.isEmpty()) {
            ASSERT_EQ(::chmod(QFile::encodeName(damaged.first()).constData(), 0600), 0);
            QFile kept(damaged.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), saved);
        }
        ASSERT_TRUE(queue->addOperation(op("W2", "0xQ2"), false));
        EXPECT_EQ(queuedOnDisk("W2"), QStringList{"0xQ2"});
        Queue::deleteTransactionController();
    }
    queue = Queue::getTransactionController();
    queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
    queue->setPathToSaves(dir.path(), true);
}

// An append cut anywhere (a kill while it was written) reads as the save before it, and the
// next save cuts it off; a line that fails its check before the last one is damage, kept aside.
TEST_F(QueueTest, ACutLastLineIsASaveThatNeverFinished)
{
    ASSERT_TRUE(queue->addOperation(op("W1", "0x1"), false));
    const QByteArray one = readFile(Queue::kQueueFileName);
    ASSERT_TRUE(queue->addOperation(op("W1", "0x2"), false));
    const QByteArray two = readFile(Queue::kQueueFileName);
    ASSERT_TRUE(two.startsWith(one));
    const auto hashes = [](Queue* q) {
        QStringList out;
        for (const OperationContext& o : q->operations("W1"))
            out << QString::fromStdString(o.queueHash);
        return out;
    };
    const auto restart = [this]() {
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setPathToSaves(dir.path(), false);
    };
    for (qsizetype n = one.size(); n < two.size(); n += 7) {
        Queue::deleteTransactionController();
        writeFile(Queue::kQueueFileName, two.left(n));
        restart();
        EXPECT_TRUE(queue->damagedFiles().isEmpty()) << n;
        EXPECT_EQ(hashes(queue), QStringList{"0x1"}) << n;
        // The next save goes after the last whole line, and reads back.
        ASSERT_TRUE(queue->addOperation(op("W1", "0x3"), false));
        restart();
        EXPECT_EQ(hashes(queue), (QStringList{"0x1", "0x3"})) << n;
    }
    // A whole last line that fails its check (a flipped byte, bytes after its JSON, a blank
    // line) is not read either, but no kill leaves it: the file is kept as found and told before
    // the next save cuts the line off. In an earlier line it is damage.
    QByteArray flipped = two;
    flipped[flipped.size() - 10] = char(flipped[flipped.size() - 10] ^ 1);
    QByteArray trailing = two;
    trailing.insert(trailing.size() - 1, "}x");
    const std::pair<QByteArray, QStringList> wholeLast[] = {
        {flipped, {"0x1"}}, {trailing, {"0x1"}}, {two + "\n", {"0x1", "0x2"}}};
    for (const auto& [last, read] : wholeLast) {
        Queue::deleteTransactionController();
        for (const QString& old : QDir(dir.path()).entryList({"*.damaged-*"}, QDir::Files))
            QFile::remove(dir.filePath(old));
        writeFile(Queue::kQueueFileName, last);
        restart();
        EXPECT_EQ(hashes(queue), read) << last.right(40).constData();
        const QStringList kept = queue->damagedFiles();
        ASSERT_EQ(kept.size(), 1) << last.right(40).constData();
        ASSERT_TRUE(queue->addOperation(op("W1", "0x4"), false));
        QFile copy(kept.first());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), last);
        restart();
        EXPECT_EQ(hashes(queue), read + QStringList{"0x4"});
        EXPECT_TRUE(queue->damagedFiles().isEmpty());
    }
    QByteArray earlier = two;
    earlier[one.size() - 10] = char(earlier[one.size() - 10] ^ 1);
    Queue::deleteTransactionController();
    writeFile(Queue::kQueueFileName, earlier);
    restart();
    ASSERT_EQ(queue->damagedFiles().size(), 1);
    EXPECT_TRUE(queue->wallets().isEmpty());
}

// One damaged line between appends (not the last one) is damage, never the end of the queue:
// the file is kept aside as found and told, and its operations are not read as a shorter queue
// whose next save would drop the lines after the damage.
TEST_F(QueueTest, ADamagedLineInTheMiddleOfTheJournalKeepsTheFileAside)
{
    QList<QByteArray> saves;
    for (const char* hash : {"0x1", "0x2", "0x3", "0x4"}) {
        ASSERT_TRUE(queue->addOperation(op("W1", hash), false));
        saves << readFile(Queue::kQueueFileName);
    }
    for (int i = 1; i < saves.size(); ++i)
        ASSERT_TRUE(saves[i].startsWith(saves[i - 1])) << "appended, not written whole";
    // A byte flipped inside the line that appended 0x3: neither cut nor last.
    QByteArray damaged = saves.last();
    const qsizetype inThird = saves[2].size() - 10;
    ASSERT_GT(inThird, saves[1].size());
    damaged[inThird] = char(damaged[inThird] ^ 1);
    Queue::deleteTransactionController();
    writeFile(Queue::kQueueFileName, damaged);
    queue = Queue::getTransactionController();
    queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
    queue->setPathToSaves(dir.path(), false);
    const QStringList kept = queue->damagedFiles();
    ASSERT_EQ(kept.size(), 1) << "read as a shorter queue";
    QFile copy(kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
    EXPECT_TRUE(queue->operations("W1").empty()) << "the operations before the damage were read as the queue";
}

// Churn keeps the file small: appends while it is under twice what its last whole write left,
// then written whole again once half of it no longer describes the queue.
TEST_F(QueueTest, AJournalThatDoublesIsWrittenWholeAgain)
{
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(queue->addOperation(op("W1", "c" + std::to_string(i)), false));
        queue->clearCurrentOperation("W1", Reason::ManualRequest);
        ASSERT_TRUE(queue->flushFiles());
        ASSERT_LT(QFileInfo(filePath(Queue::kQueueFileName)).size(), 2 * 64 * 1024 + 4096) << i;
    }
    ASSERT_TRUE(queue->addOperation(op("W1", "last"), false));
    const QByteArray text = readFile(Queue::kQueueFileName);
    EXPECT_LT(text.count('\n'), 400) << "written whole at least once";
    ASSERT_TRUE(queue->rewriteFiles());
    EXPECT_EQ(readFile(Queue::kQueueFileName).count('\n'), 2);
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setClock([this]() { return clock; });
    queue->setPathToSaves(dir.path(), false);
    ASSERT_EQ(queue->operations("W1").size(), 1);
    EXPECT_EQ(queue->operations("W1")[0].queueHash, "last");
    EXPECT_EQ(queue->removedOperations("W1").size(), 400);
}

// A write that failed stays pending: the next save of either file writes the queue too, a
// flush writes it, and so does the stop. Each follow-up in its own case, read from the queue
// file alone (the history would hide a stale queue file at the next start).
TEST_F(QueueTest, AFailedWriteIsWrittenByTheNextSaveTheFlushAndTheStop)
{
    enum class Then { HistorySave, Flush, Stop };
    for (const Then then : {Then::HistorySave, Then::Flush, Then::Stop}) {
        SCOPED_TRACE(int(then));
        Queue::deleteTransactionController();
        QFile::remove(filePath(Queue::kQueueFileName));
        QFile::remove(filePath(Queue::kHistoryFileName));
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setClock([this]() { return clock; });
        queue->setPathToSaves(dir.path(), true);
        ASSERT_TRUE(queue->addOperation(op("W1", "0x1"), false));
        ASSERT_TRUE(queue->addOperation(op("W1", "0x2"), false));
        zyr_file_fault_set(ENOSPC, 0);
        queue->clearCurrentOperation("W1", Reason::CreationFailed);
        EXPECT_FALSE(queue->flushFiles());
        zyr_file_fault_set(0, 0);
        EXPECT_EQ(queuedOnDisk("W1"), (QStringList{"0x1", "0x2"})) << "a failed write changes nothing";
        switch (then) {
        case Then::HistorySave: EXPECT_TRUE(queue->dismissFailure("W1", "0x1")); break;
        case Then::Flush: EXPECT_TRUE(queue->flushFiles()); break;
        case Then::Stop: Queue::deleteTransactionController(); break;
        }
        EXPECT_EQ(queuedOnDisk("W1"), QStringList{"0x2"});
    }
    queue = Queue::getTransactionController();
    queue->setPathToSaves(dir.path(), true);
}

// History first: when the history's write fails, the queue is not written after it, even
// when the queue's own write would go through (the failure is made for the history alone).
TEST_F(QueueTest, TheQueueIsNotWrittenWhenItsHistoryFailed)
{
    ASSERT_TRUE(queue->addOperation(op("W1", "0x1"), false));
    ASSERT_TRUE(queue->addOperation(op("W1", "0x2"), false));
    queue->setFileWriteHook([](const QString& name) {
        zyr_file_fault_set(name == Queue::kHistoryFileName ? ENOSPC : 0, 0);
    });
    queue->clearCurrentOperation("W1", Reason::ManualRequest);
    EXPECT_FALSE(queue->flushFiles());
    queue->setFileWriteHook(nullptr);
    zyr_file_fault_set(0, 0);
    EXPECT_EQ(queuedOnDisk("W1"), (QStringList{"0x1", "0x2"})) << "0x1 would be in neither file";
    ZyrJsonArray history;
    ASSERT_TRUE(Queue::fileEntries(onDisk(Queue::kHistoryFileName), "removed", history));
    EXPECT_TRUE(history.isEmpty());
    // With the disk back, both go through.
    EXPECT_TRUE(queue->flushFiles());
    EXPECT_EQ(queuedOnDisk("W1"), QStringList{"0x2"});
}

// --- chooser and queue hash --------------------------------------------------------------------

TEST(QueueHash, FormRandomnessAndVector)
{
    const QRegularExpression form("^0x[0-9A-F]{64}$");
    const QString a = ZyrHashGenerator::getHash();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, ZyrHashGenerator::getHash());
    const QString s = ZyrHashGenerator::getRandomString();
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{8}$").match(s).hasMatch());
    // tests/vectors/queue_hash/make_vector.py (Python's hashlib).
    EXPECT_EQ(ZyrHashGenerator::hashOfText("abcdefgh"),
              "0x27EBC18E9D3224D8639554B6E1D4BCE2374912326D529DCFDE87C92D7EBD7C50");
}

TEST_F(QueueTest, FinalizeFillsOnlyUnsetFields)
{
    OperationContext empty;
    const qint64 before = qint64(zyr_clock_wall_s());
    ZyrQueueTransactionChooser::finalizeContextForQueue(empty);
    const qint64 after = qint64(zyr_clock_wall_s());
    EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{64}$").match(QString::fromStdString(empty.queueHash)).hasMatch());
    // Stamped by the one clock: within its readings around the call.
    EXPECT_GE(empty.createdAt, before);
    EXPECT_LE(empty.createdAt, after);
    EXPECT_NEAR(empty.startTime, empty.createdAt, 1);
    EXPECT_EQ(empty.sessionId, "ui-session");

    OperationContext set = op("W1", "0xQ", "dapp");
    set.startTime = 7;
    ZyrQueueTransactionChooser::finalizeContextForQueue(set);
    EXPECT_EQ(set.queueHash, "0xQ");
    EXPECT_EQ(set.createdAt, clock);
    EXPECT_EQ(set.startTime, 7);
    EXPECT_EQ(set.sessionId, "dapp");
}

TEST_F(QueueTest, ProcessTransactionResult)
{
    const OperationContext withWallet = op("W1", "0xQ");
    const OperationContext noWallet = op("", "0xQ");
    const QByteArray failed = R"({"result":{"success":false,"queueHash":"0xQ","message":"m"},"x":1})";
    const ZyrJsonObject out =
        ZyrQueueTransactionChooser::processTransactionResult(zyrAnswerValue(failed), withWallet).toObject();
    EXPECT_EQ(out.value("x").toInt(), 1);
    const ZyrJsonObject inner = out.value("result").toObject();
    EXPECT_FALSE(inner.contains("queueHash"));
    EXPECT_EQ(inner.value("wallet_address").toString(), "W1");
    EXPECT_EQ(inner.value("message").toString(), "m");
    const ZyrJsonObject inner2 = ZyrQueueTransactionChooser::processTransactionResult(zyrAnswerValue(failed), noWallet)
                                     .toObject()
                                     .value("result")
                                     .toObject();
    EXPECT_FALSE(inner2.contains("wallet_address"));
    EXPECT_FALSE(inner2.contains("queueHash"));
    // Unchanged: success, no boolean success, no object.
    for (const ZyrJsonValue& v : {zyrJson(R"({"result":{"success":true,"queueHash":"0xQ"}})"),
                                  zyrJson(R"({"result":{"success":"no"}})"), ZyrJsonValue("Invalid task name"),
                                  ZyrJsonValue()})
        EXPECT_EQ(ZyrQueueTransactionChooser::processTransactionResult(v, withWallet), v);
}

TEST_F(QueueTest, IdleWalletRunsAfterBalanceCheckBusyWalletGetsQueueAnswer)
{
    QSignalSpy updated(queue, &Queue::queueUpdated);
    std::vector<ZyrJsonValue> replies;
    auto reply = [&replies](const ZyrJsonValue& v) { replies.push_back(v); };

    ZyrQueueTransactionChooser::sendTxWithContext("ZyrTxCreateCommand", op("W1", ""), reply);
    EXPECT_EQ(updated.count(), 0);  // an idle wallet's head is added silently
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");
    EXPECT_EQ(last().params.value("wallet_address"), "W1");
    EXPECT_EQ(last().params.value("wallet"), "w1");
    EXPECT_EQ(last().params.value("network"), "Dunmoor");
    EXPECT_EQ(last().sessionId, "ui-session");
    const std::string headHash = queue->operations("W1").value(0).queueHash;

    // A second operation of the same wallet waits and is answered at once.
    ZyrQueueTransactionChooser::sendTxWithContext("ZyrTxCreateCommand", op("W1", ""), reply);
    ASSERT_EQ(replies.size(), 1u);
    const std::string waiting = queue->operations("W1").value(1).queueHash;
    const std::string expected = R"({"result":{"idQueue":")" + waiting + R"(","queueHash":")" + waiting +
                                 R"(","success":true,"toQueue":true}})";
    EXPECT_EQ(replies[0], zyrJson(expected.c_str()));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(calls->size(), 1u);

    calls->front().answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"5.0"}])"));
    ASSERT_EQ(calls->size(), 2u);
    EXPECT_EQ(last().command, "ZyrTxCreateCommand");
    EXPECT_EQ(last().json.value("amount").toString(), "1.0");
    const QByteArray answer = R"({"result":{"success":true,"tx_hash":"0xABC"}})";
    last().answer(answer);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1], zyrAnswerValue(answer));
    const auto head = queue->operations("W1").value(0);
    EXPECT_EQ(head.queueHash, headHash);
    EXPECT_EQ(head.txHash, "0xABC");
    EXPECT_EQ(head.startTime, clock);
    EXPECT_TRUE(readFile(Queue::kQueueFileName).contains("\"txHash\":\"0xABC\""));
}

TEST_F(QueueTest, DirectCommandBypassesTheQueueOnlyByExactName)
{
    std::vector<ZyrJsonValue> replies;
    OperationContext shared = op("W1", "", "dapp-x");
    shared.effectiveParams = {{"a", "1"}};
    ZyrQueueTransactionChooser::sendTxWithContext("ZyrTxSharedSign", shared,
                                                  [&](const ZyrJsonValue& v) { replies.push_back(v); });
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(last().command, "ZyrTxSharedSign");
    EXPECT_EQ(last().json.value("a").toString(), "1");
    EXPECT_TRUE(queue->wallets().isEmpty());
    last().answer(QByteArray(R"({"result":{"success":false,"queueHash":"q"}})"));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].toObject().value("result").toObject().value("wallet_address").toString(), "W1");

    ZyrQueueTransactionChooser::sendTxWithContext("zyrTxSharedSign", op("W1", ""), nullptr);
    EXPECT_EQ(queue->wallets(), QStringList{"W1"});
}

// --- execution ----------------------------------------------------------------------------------

TEST_F(QueueTest, BalanceCheckAddsAmountAndFeesOfOneToken)
{
    struct Case {
        const char* name;
        const char* tokens;
        const char* token;
        const char* amount;
        const char* nativeTicker;
        const char* feeNet;
        const char* fee;
        bool passes;
    };
    const Case cases[] = {
        {"balance equal to amount", R"([{"tokenName":"ZYR","balance":"1.0"}])", "ZYR", "1.0", "", "", "", false},
        {"balance above amount", R"([{"tokenName":"ZYR","balance":"1.5"}])", "ZYR", "1.0", "", "", "", true},
        {"token missing", R"([{"tokenName":"OTHER","balance":"9.0"}])", "ZYR", "1.0", "", "", "", false},
        {"native pays amount and fee", R"([{"tokenName":"ZYR","balance":"10.5"}])", "ZYR", "10.0", "ZYR",
         "1000000000000000000", "", false},
        {"native covers the sum", R"([{"tokenName":"ZYR","balance":"11.5"}])", "ZYR", "10.0", "ZYR",
         "1000000000000000000", "", true},
        {"validator fee counts too", R"([{"tokenName":"ZYR","balance":"11.5"}])", "ZYR", "10.0", "ZYR",
         "1000000000000000000", "500000000000000000", false},
        {"fee token separate", R"([{"tokenName":"T","balance":"10.5"},{"tokenName":"ZYR","balance":"2.0"}])", "T",
         "10.0", "ZYR", "1000000000000000000", "", true},
        {"fee token short", R"([{"tokenName":"T","balance":"10.5"},{"tokenName":"ZYR","balance":"1.0"}])", "T",
         "10.0", "ZYR", "1000000000000000000", "", false},
        {"mivanto amount", R"([{"tokenName":"ZYR","balance":"0.000000000000000006"}])", "ZYR", "5", "", "", "", true},
        {"exponent amount", R"([{"tokenName":"ZYR","balance":"0.001"}])", "ZYR", "1e-3", "", "", "", false},
        // Sums beyond 2^256 - 1 mivanto must not wrap to a small amount that a balance covers.
        {"amount and network fee wrap around", R"([{"tokenName":"ZYR","balance":"1.0"}])", "ZYR", kMaxMivanto,
         "ZYR", "2", "", false},
        // An operation that names no token spends only the fees.
        {"no token, fees covered", R"([{"tokenName":"ZYR","balance":"1.5"}])", "", "", "ZYR",
         "1000000000000000000", "", true},
        {"no token, fees short", R"([{"tokenName":"ZYR","balance":"0.5"}])", "", "", "ZYR",
         "1000000000000000000", "", false},
        {"network and validator fees wrap around", R"([{"tokenName":"T","balance":"5.0"},{"tokenName":"ZYR","balance":"1.0"}])",
         "T", "1.0", "ZYR", kMaxMivanto, "2", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string wallet = "W" + std::to_string(n++);
        OperationContext o = op(wallet, "0xQ" + wallet);
        o.effectiveParams["token_name"] = c.token;
        o.effectiveParams["amount"] = c.amount;
        if (*c.fee)
            o.effectiveParams["fee"] = c.fee;
        o.nativeTicker = c.nativeTicker;
        o.feeNet = c.feeNet;
        ASSERT_TRUE(queue->addOperation(o, false));
        std::vector<ZyrJsonValue> replies;
        queue->startHead(QString::fromStdString(wallet), [&replies](const ZyrJsonValue& v) { replies.push_back(v); });
        last().answer(walletInfo(wallet, c.tokens));
        if (c.passes) {
            EXPECT_EQ(last().command, "ZyrTxCreateCommand") << c.name;
            EXPECT_EQ(queue->operations(QString::fromStdString(wallet)).size(), 1) << c.name;
        } else {
            EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand") << c.name;
            EXPECT_TRUE(queue->isReady(QString::fromStdString(wallet))) << c.name;
            const auto removed = queue->removedOperations(QString::fromStdString(wallet));
            ASSERT_EQ(removed.size(), 1) << c.name;
            EXPECT_EQ(removed[0].reason, Reason::InsufficientFunds) << c.name;
            // The waiting caller learns why.
            ASSERT_EQ(replies.size(), 1u) << c.name;
            EXPECT_EQ(replies[0].toObject().value("reason").toString(), "insufficient_funds") << c.name;
        }
    }
}

TEST_F(QueueTest, TokensOfTheOperationsNetworkFromTheNetworksList)
{
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ"), false));
    queue->startHead("W1", nullptr);
    last().answer(QByteArray(R"({"result":{"walletAddress":"W1","network":{"tokens":[]},"networks":[
        {"network":"Other","tokens":[{"tokenName":"ZYR","balance":"0.5"}]},
        {"name":"Dunmoor","tokens":[{"tokenName":"ZYR","balance":"3.0"}]}]}})"));
    EXPECT_EQ(last().command, "ZyrTxCreateCommand");
}

TEST_F(QueueTest, MempoolFollowUpAndRemovalReasons)
{
    QSignalSpy removedSpy(queue, &Queue::operationRemoved);
    advance(0);
    startAndSend("W1", "0xQ1", kHashA);
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ2"), true));

    advance(5);
    queue->updateInfoHash();
    ASSERT_EQ(last().command, "MempoolCheckCommand");
    EXPECT_EQ(last().params.value("tx_hash"), kHashA);
    EXPECT_EQ(last().params.value("network"), "Dunmoor");
    EXPECT_EQ(last().params.value("nodeUrl"), "http://127.0.0.1:8079");

    const QString base = QString(R"({"result":{"datum_hash":"%1","net":"Dunmoor","source":"%2"%3}})");
    // Still in the mempool; then not found within the grace: the head stays.
    last().answer(base.arg(kHashA, "mempool", "").toUtf8());
    advance(5);
    last().answer(QByteArray(R"({"result":{"datum_hash":")") + kHashA + "\"}}");  // no "net": not found
    EXPECT_EQ(queue->operations("W1").size(), 2);

    // Not found 30 s after the hash: removed as mempool_left, not confirmed; the next one starts.
    advance(20);
    queue->updateInfoHash();
    last().answer(QByteArray(R"({"result":{"datum_hash":")") + kHashA + R"(","net":"Dunmoor","find":false}})");
    EXPECT_EQ(queue->operations("W1").size(), 1);
    ASSERT_EQ(removedSpy.count(), 1);
    EXPECT_EQ(removedSpy[0][3].toInt(), Queue::removalReasonToCode(Reason::MempoolLeft));
    EXPECT_FALSE(removedSpy[0][4].toBool());
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");

    // The second one is sent, rejected by the ledger: creation_failed.
    last().answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"100.0"}])"));
    last().answer(QByteArray(R"({"result":[{"tx_hash":")") + kHashB + "\"}]}");
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ3"), true));
    queue->updateInfoHash();
    last().answer(base.arg(kHashB, "mempool", R"(,"ledger_response_code":"ZYR_LEDGER_BAD")").toUtf8());
    ASSERT_EQ(removedSpy.count(), 2);
    EXPECT_EQ(removedSpy[1][3].toInt(), Queue::removalReasonToCode(Reason::CreationFailed));

    // The third one left the mempool into the ledger: mempool_left, confirmed.
    last().answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"100.0"}])"));
    last().answer(QByteArray(R"({"result":{"tx_hash":")") + kHashA + "\"}}");
    queue->updateInfoHash();
    last().answer(base.arg(kHashA, "ledger", "").toUtf8());
    ASSERT_EQ(removedSpy.count(), 3);
    EXPECT_EQ(removedSpy[2][3].toInt(), Queue::removalReasonToCode(Reason::MempoolLeft));
    EXPECT_TRUE(removedSpy[2][4].toBool());
    EXPECT_TRUE(queue->isReady("W1"));

    QStringList reasons;
    for (const auto& r : queue->removedOperations("W1"))
        reasons << Queue::removalReasonToString(r.reason);
    EXPECT_EQ(reasons, (QStringList{"mempool_left", "creation_failed", "mempool_left"}));
    ASSERT_TRUE(queue->flushFiles());  // removals go to disk on the writer thread
    EXPECT_TRUE(readFile(Queue::kHistoryFileName).contains("\"reason\":\"creation_failed\""));
}

// A check the node does not answer is no answer: the transfer stays pending however long the
// silence lasts, its row says the node is silent, and only the node's own word ("find":
// false after the grace, or where it stands) ends it.
TEST_F(QueueTest, AnUnansweredCheckKeepsTheTransferPending)
{
    QSignalSpy removedSpy(queue, &Queue::operationRemoved);
    QSignalSpy updated(queue, &Queue::queueUpdated);
    advance(0);
    startAndSend("W1", "0xQ1", kHashA);
    const auto note = [this]() { return queue->getHistoryInfo("W1").at(0).toObject().value("note").toString(); };
    EXPECT_EQ(note(), "");
    // No reply, a failed request, an answer that says nothing: each past the grace.
    for (const QByteArray& silence : {QByteArray(), QByteArray(R"({"result":{}})"), QByteArray(R"({"error":"x"})"),
                                      QByteArray(R"({"result":{"errors":[{"message":"timeout"}]}})")}) {
        advance(40);
        queue->updateInfoHash();
        last().answer(silence);
        ASSERT_EQ(queue->operations("W1").size(), 1) << silence.constData();
        EXPECT_EQ(removedSpy.count(), 0);
        EXPECT_EQ(queue->getHistoryInfo("W1").at(0).toObject().value("status").toString(), "Pending");
        EXPECT_EQ(note(), Queue::kSilentNodeText) << silence.constData();
    }
    const QString base = QString(R"({"result":{"datum_hash":"%1","net":"Dunmoor","source":"%2"}})");
    // The node speaks again and still holds it: the note goes.
    updated.clear();
    queue->updateInfoHash();
    last().answer(base.arg(kHashA, "mempool").toUtf8());
    EXPECT_EQ(note(), "");
    EXPECT_GE(updated.count(), 1);
    // Then it reaches the ledger: sent.
    queue->updateInfoHash();
    last().answer(base.arg(kHashA, "chain").toUtf8());
    ASSERT_EQ(removedSpy.count(), 1);
    EXPECT_TRUE(removedSpy[0][4].toBool());
}

// A transfer the node lists neither in its mempool nor in its ledger after the grace (its
// "mempool check" answers "find": false) leaves the queue as mempool_left, not confirmed: the
// user is told, its record says so on disk ("confirmed": false, written for it alone) and it is
// listed as failed until dismissed, across restarts and past the week other records keep. One
// the node took keeps the record's earlier shape; a record without the field reads confirmed.
TEST_F(QueueTest, ATransferTheNodeDidNotListIsAFailureUntilDismissed)
{
    QSignalSpy failedSpy(queue, &Queue::operationFailed);
    advance(0);
    startAndSend("W1", "0xQ1", kHashA);
    const QString notKept = QString(R"({"result":{"datum_hash":"%1","net":"Dunmoor","chain":null,"find":false}})");
    queue->updateInfoHash();
    last().answer(notKept.arg(kHashA).toUtf8());
    EXPECT_EQ(queue->operations("W1").size(), 1) << "within the grace the head stays";
    advance(31);
    queue->updateInfoHash();
    last().answer(notKept.arg(kHashA).toUtf8());
    EXPECT_TRUE(queue->operations("W1").isEmpty());
    ASSERT_EQ(failedSpy.count(), 1);
    EXPECT_EQ(failedSpy[0][3].toString(), "mempool_left");
    EXPECT_EQ(failedSpy[0][4].toString(), Queue::kNotListedText);

    // Another wallet's transfer the node took into its chain.
    startAndSend("W2", "0xQ2", kHashB);
    queue->updateInfoHash();
    last().answer(QString(R"({"result":{"datum_hash":"%1","net":"Dunmoor","source":"chain","find":true}})")
                      .arg(kHashB)
                      .toUtf8());
    ASSERT_TRUE(queue->operations("W2").isEmpty());
    EXPECT_EQ(failedSpy.count(), 1);

    const auto record = [this](const char* wallet) {
        ZyrJsonArray saved;
        EXPECT_TRUE(Queue::fileEntries(readFile(Queue::kHistoryFileName), "removed", saved));
        for (const ZyrJsonValue& e : saved.elements())
            if (e.toObject().value("walletAddress").toString() == wallet)
                return e.toObject().value("removed").toArray().at(0).toObject();
        return ZyrJsonObject();
    };
    const ZyrJsonObject w1 = record("W1");
    EXPECT_EQ(w1.value("reason").toString(), "mempool_left");
    ASSERT_TRUE(w1.value("confirmed").isBool());
    EXPECT_FALSE(w1.value("confirmed").toBool());
    EXPECT_FALSE(w1.contains("message")) << "the record's known fields keep their meaning";
    EXPECT_FALSE(record("W2").contains("confirmed"));
    EXPECT_FALSE(record("W2").value("row").toObject().isEmpty());

    const auto restart = [this]() {
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setClock([this]() { return clock; });
        queue->setPathToSaves(dir.path(), false);
    };
    const auto failedHashes = [this](const char* wallet) {
        QStringList out;
        const ZyrJsonArray failed = queue->getFailedInfo(wallet);
        for (const ZyrJsonValue& v : failed.elements()) {
            const ZyrJsonObject row = v.toObject();
            EXPECT_EQ(row.value("status").toString(), "Error");
            EXPECT_EQ(row.value("failure").toString(), Queue::kNotListedText);
            EXPECT_EQ(row.value("queueHash").toString(), "0xQ1");
            out << QString::fromStdString(row.value("tx_hash").toString());
        }
        return out;
    };
    restart();
    ASSERT_EQ(queue->removedOperations("W1").size(), 1);
    EXPECT_FALSE(queue->removedOperations("W1")[0].confirmed);
    EXPECT_TRUE(queue->removedOperations("W2")[0].confirmed);
    EXPECT_EQ(failedHashes("W1"), QStringList{kHashA});
    EXPECT_TRUE(failedHashes("W2").isEmpty());

    // Two weeks on: the one the node took is pruned, the one not listed waits for the user.
    advance(2 * Queue::kHistoryRetention);
    EXPECT_TRUE(queue->pruneRemovedHistory());
    EXPECT_TRUE(queue->removedOperations("W2").isEmpty());
    EXPECT_EQ(failedHashes("W1"), QStringList{kHashA});

    EXPECT_TRUE(queue->dismissFailure("W1", "0xQ1"));
    EXPECT_TRUE(failedHashes("W1").isEmpty());
    EXPECT_FALSE(queue->dismissFailure("W1", "0xQ1"));
    ASSERT_TRUE(queue->flushFiles());
    EXPECT_TRUE(record("W1").value("dismissed").toBool());
    restart();
    EXPECT_TRUE(failedHashes("W1").isEmpty());
    EXPECT_TRUE(queue->removedOperations("W1").isEmpty()) << "dismissed, it ages like any record";

    // Records as other versions wrote them.
    struct Case {
        const char* extra;
        bool confirmed;
    };
    const Case cases[] = {
        {"", true},                       // an earlier version's record: the node took it
        {R"(,"confirmed":true)", true},
        {R"(,"confirmed":false)", false},
        {R"(,"confirmed":"false")", true},  // not a boolean: as without it
    };
    for (const Case& c : cases) {
        const QString file =
            QString(R"([{"walletAddress":"W3","removed":[{"commandName":"ZyrTxCreateCommand","queueHash":"0xQ3",)"
                    R"("txHash":"%1","reason":"mempool_left","createdAt":%2,"removedAt":%2,"row":{"amount":"1.0"}%3}]}])")
                .arg(kHashA)
                .arg(clock)
                .arg(c.extra);
        writeFile(Queue::kHistoryFileName, file.toUtf8());
        queue->loadQueue();
        ASSERT_EQ(queue->removedOperations("W3").size(), 1) << c.extra;
        EXPECT_EQ(queue->removedOperations("W3")[0].confirmed, c.confirmed) << c.extra;
        EXPECT_EQ(queue->getFailedInfo("W3").size(), c.confirmed ? 0 : 1) << c.extra;
        ASSERT_TRUE(queue->saveRemovedHistory());
        const bool written = readFile(Queue::kHistoryFileName).contains("\"confirmed\"");
        EXPECT_EQ(written, !c.confirmed) << c.extra;
    }
}

TEST_F(QueueTest, TransactionAnswersWithoutOrWithBadHash)
{
    struct Case {
        const char* answer;
        Reason reason;
    };
    const Case cases[] = {
        {R"({"error":"node refused"})", Reason::CreationFailed},
        {R"("Invalid task name")", Reason::CreationFailed},
        {R"({"result":{"tx_hash":"abc"}})", Reason::InvalidHash},
        {R"({"result":{"tx_hash":"0xg"}})", Reason::InvalidHash},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString wallet = "W" + QString::number(n++);
        ASSERT_TRUE(queue->addOperation(op(wallet.toStdString(), "0xQ"), false));
        queue->startHead(wallet, nullptr);
        last().answer(walletInfo(wallet.toStdString(), R"([{"tokenName":"ZYR","balance":"9.0"}])"));
        last().answer(QByteArray(c.answer));
        ASSERT_EQ(queue->removedOperations(wallet).size(), 1) << c.answer;
        EXPECT_EQ(queue->removedOperations(wallet)[0].reason, c.reason) << c.answer;
    }
}

namespace {

QStringList s_queueLog;

void s_catchQueueLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_queueLog.append(message);
}

}  // namespace

TEST_F(QueueTest, ErrorsOfAnyShapeReachTheLogAsText)
{
    const char* const answers[] = {R"({"error":"node refused"})", R"({"error":{"code":-3,"message":"no funds"}})"};
    const char* const logged[] = {"node refused", R"({"code":-3,"message":"no funds"})"};
    s_queueLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&s_catchQueueLog);
    for (int i = 0; i < 2; ++i) {
        const QString wallet = "E" + QString::number(i);
        ASSERT_TRUE(queue->addOperation(op(wallet.toStdString(), "0xQ"), false));
        queue->startHead(wallet, nullptr);
        last().answer(walletInfo(wallet.toStdString(), R"([{"tokenName":"ZYR","balance":"9.0"}])"));
        last().answer(QByteArray(answers[i]));
    }
    qInstallMessageHandler(previous);
    for (const char* text : logged)
        EXPECT_TRUE(s_queueLog.filter("Transaction error:").filter(text).size() == 1)
            << text << "\n" << s_queueLog.join('\n').toStdString();
}

TEST_F(QueueTest, AddOperationRefusesMissingWalletAndMalformedHash)
{
    QSignalSpy updated(queue, &Queue::queueUpdated);
    EXPECT_FALSE(queue->addOperation(op("", "0xQ"), true));
    for (const char* hash : {"abc", "0x", "0xg"}) {
        OperationContext o = op("W1", "0xQ");
        o.txHash = hash;
        EXPECT_FALSE(queue->addOperation(o, true)) << hash;
    }
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FALSE(QFile::exists(filePath(Queue::kQueueFileName)));
    for (const char* hash : {"0xAB", "x0x1"}) {
        OperationContext o = op("W1", "0xQ");
        o.txHash = hash;
        EXPECT_TRUE(queue->addOperation(o, true)) << hash;
    }
    EXPECT_EQ(updated.count(), 2);
}

TEST_F(QueueTest, RestartDropsHashlessHeadAndSessionsGoneCascade)
{
    addSession("dapp-live");
    OperationContext sent = op("W2", "0xS");
    sent.txHash = kHashA;
    writeFile(Queue::kQueueFileName, "[]");
    ASSERT_TRUE(queue->addOperation(op("W1", "0xH"), false));           // interrupted before it was sent
    ASSERT_TRUE(queue->addOperation(op("W1", "0xN1", "dapp-live"), false));
    ASSERT_TRUE(queue->addOperation(sent, false));
    SessionRegistry::instance()->unregisterSession("dapp-live");        // gone before its turn
    ASSERT_TRUE(queue->addOperation(op("W1", "0xN2"), false));

    QSignalSpy updated(queue, &Queue::queueUpdated);
    queue->onInit();
    EXPECT_TRUE(queue->isStarted());
    QStringList reasons;
    for (const auto& r : queue->removedOperations("W1"))
        reasons << r.queueHash + ":" + Queue::removalReasonToString(r.reason);
    EXPECT_EQ(reasons, (QStringList{"0xH:no_hash", "0xN1:session_closed"}));
    EXPECT_EQ(queue->operations("W1").value(0).queueHash, "0xN2");
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");
    EXPECT_EQ(queue->operations("W2").size(), 1);  // a sent head is followed, not dropped
    ASSERT_GE(updated.count(), 1);
    EXPECT_EQ(updated.last()[0].toString(), "");
}

TEST_F(QueueTest, StuckBalanceCheckIsRetriedWithinABound)
{
    advance(0);
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ"), false));
    std::vector<ZyrJsonValue> replies;
    queue->startHead("W1", [&replies](const ZyrJsonValue& v) { replies.push_back(v); });
    ASSERT_EQ(calls->size(), 1u);

    advance(10);
    queue->updateInfoHash();
    EXPECT_EQ(calls->size(), 1u);  // not yet
    advance(25);
    queue->updateInfoHash();
    ASSERT_EQ(calls->size(), 2u);  // no answer for 30 s: asked again
    last().answer(QByteArray(R"({"error":"Command not found","errorCode":-32601})"));
    queue->updateInfoHash();
    ASSERT_EQ(calls->size(), 3u);  // a failed answer is retried on the next tick
    advance(60);
    queue->updateInfoHash();
    EXPECT_TRUE(queue->isReady("W1"));
    EXPECT_EQ(queue->removedOperations("W1").value(0).reason, Reason::CreationFailed);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].toObject().value("success"), ZyrJsonValue(false));
}

// The grace after a send and the retries of a balance check are spans of the one clock's
// monotonic reading: the user's wall clock set an hour forward two seconds after a send
// clears nothing, and set back it holds nothing up.
TEST_F(QueueTest, AWallClockSetForwardOrBackMovesNoSpan)
{
    queue->setClock(nullptr);  // the one clock's wall reading for the stamps too
    QSignalSpy removedSpy(queue, &Queue::operationRemoved);
    advance(0);
    startAndSend("W1", "0xQ1", kHashA);
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ2"), true));
    const QByteArray notFound = QByteArray(R"({"result":{"datum_hash":")") + kHashA + R"(","net":"Dunmoor","find":false}})";

    advance(2);
    setWallClock(3600);
    queue->updateInfoHash();
    ASSERT_EQ(last().command, "MempoolCheckCommand");
    last().answer(notFound);
    EXPECT_EQ(queue->operations("W1").size(), 2) << "cleared within its grace";
    EXPECT_EQ(removedSpy.count(), 0);

    // Set two hours back (an hour behind the start): 30 s after the send the grace is over.
    setWallClock(-7200);
    advance(28);
    queue->updateInfoHash();
    last().answer(notFound);
    ASSERT_EQ(removedSpy.count(), 1) << "held up by the wall clock";
    EXPECT_EQ(removedSpy[0][3].toInt(), Queue::removalReasonToCode(Reason::MempoolLeft));
    EXPECT_FALSE(removedSpy[0][4].toBool());
    ASSERT_EQ(last().command, "ZyrGetWalletInfoCommand");  // the next one is asked about

    // Its balance check gets no answer: asked again 30 s later, whatever the wall clock says.
    const size_t asked = calls->size();
    setWallClock(3600);
    queue->updateInfoHash();
    EXPECT_EQ(calls->size(), asked) << "asked again within 30 s";
    setWallClock(-7200);
    advance(31);
    queue->updateInfoHash();
    EXPECT_EQ(calls->size(), asked + 1);
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");
}

TEST_F(QueueTest, LedgerCleanupReport)
{
    startAndSend("W1", "0xQ", kHashA);
    queue->updateInfoTransaction("W1", kHashA, "SOMETHING_ELSE");
    queue->updateInfoTransaction("W1", kHashB, "");
    EXPECT_FALSE(queue->isReady("W1"));
    queue->updateInfoTransaction("W1", kHashA, "ZYR_LEDGER_TX_ALREADY_CACHED");
    EXPECT_TRUE(queue->isReady("W1"));
    EXPECT_EQ(queue->removedOperations("W1").value(0).reason, Reason::LedgerCleanup);
}

TEST_F(QueueTest, LateAnswersNeverReachTheNextOperation)
{
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ1"), false));
    queue->startHead("W1", nullptr);
    last().answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"9.0"}])"));
    Call sending = last();
    ASSERT_TRUE(queue->addOperation(op("W1", "0xQ2"), true));
    // The head is removed on request while its command runs; the next one is started.
    queue->tryRemoveTransactions(QVariantMap{{"wallet_address", "W1"}, {"queueHash", "0xQ1"}, {"addParam", "hard"}});
    QCoreApplication::processEvents();
    const size_t asked = calls->size();
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");
    sending.answer(QByteArray(R"({"result":{"tx_hash":")") + kHashA + "\"}}");
    EXPECT_EQ(queue->operations("W1").value(0).txHash, "");
    // A repeated wallet-info answer does not send the new head twice.
    Call info = last();
    info.answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"9.0"}])"));
    info.answer(walletInfo("W1", R"([{"tokenName":"ZYR","balance":"9.0"}])"));
    EXPECT_EQ(calls->size(), asked + 1);
}

// --- queries ------------------------------------------------------------------------------------

TEST_F(QueueTest, RemovalRequests)
{
    const auto fill = [this](std::initializer_list<const char*> hashes) {
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setPathToSaves(dir.path(), true);
        for (const char* h : hashes)
            EXPECT_TRUE(queue->addOperation(op("W1", h), false));
    };
    struct Case {
        QVariantMap request;
        const char* key;
        const char* message;
        const char* result;
        int left;
    };
    const Case cases[] = {
        {{{"queueHash", "0x1"}, {"type", "all"}, {"addParam", "hard"}}, "error", "Wallet address not specified",
         "Nothing deleted", 3},
        {{{"wallet_address", "W9"}, {"queueHash", "0x1"}}, "error", "Wallet not found in queue", "Nothing deleted", 3},
        {{{"wallet_address", "W1"}}, "error", "Hash not specified", "Nothing deleted", 3},
        {{{"wallet_address", "W1"}, {"queueHash", "0x9"}}, "error", "Transaction not found: 0x9", "Nothing deleted", 3},
        {{{"wallet_address", "W1"}, {"queueHash", "0x1"}}, "error", "Transaction in mempool, use 'hard' to force remove",
         "Nothing deleted", 3},
        {{{"wallet_address", "W1"}, {"queueHash", "0x2"}}, "message", "Transaction removed", "Deleted", 2},
        {{{"wallet_address", "W1"}, {"queueHash", "0x9"}, {"type", "all"}}, "message", "Queue cleared except first",
         "Deleted", 1},
        {{{"wallet_address", "W1"}, {"type", "all"}, {"addParam", "hard"}}, "message", "Queue cleared completely",
         "Deleted", 0},
    };
    for (const Case& c : cases) {
        fill({"0x1", "0x2", "0x3"});
        const ZyrJsonObject answer = queue->tryRemoveTransactions(c.request);
        EXPECT_EQ(answer.value(c.key).toString(), c.message);
        EXPECT_EQ(answer.value("result").toString(), c.result);
        EXPECT_EQ(queue->operations("W1").size(), c.left) << c.message;
        // What was removed stays removed after a restart.
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setPathToSaves(dir.path(), false);
        EXPECT_EQ(queue->operations("W1").size(), c.left) << c.message;
    }

    fill({"0x1"});
    EXPECT_EQ(queue->tryRemoveTransactions(QVariantMap{{"wallet_address", "W1"}, {"type", "all"}}).value("message")
                  .toString(), "Queue cleared except first");
    EXPECT_EQ(queue->operations("W1").size(), 1);

    // Removing the head with "hard" starts the next operation (on the main thread).
    fill({"0x1", "0x2"});
    calls->clear();
    queue->tryRemoveTransactions(QVariantMap{{"wallet_address", "W1"}, {"queueHash", "0x1"}, {"addParam", "hard"}});
    EXPECT_TRUE(calls->empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(last().command, "ZyrGetWalletInfoCommand");
    // Removing the last operation drops the wallet and starts nothing.
    queue->tryRemoveTransactions(QVariantMap{{"wallet_address", "W1"}, {"queueHash", "0x2"}, {"addParam", "hard"}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(queue->wallets().isEmpty());
    EXPECT_EQ(calls->size(), 1u);
}

// A removal on request answers "removed" only once the queue file no longer holds the
// operation. On a full disk the answer says it could not be removed, the operation stays queued
// (in memory and in the file, so nothing is sent that the user was told is gone), and with
// space back the pending write goes through and the removal can be asked again.
TEST_F(QueueTest, ARemovalTheFilesDoNotTakeIsNotAnswered)
{
    for (const char* h : {"0x1", "0x2", "0x3", "0x4"})
        ASSERT_TRUE(queue->addOperation(op("W1", h), false));
    const auto restart = [this]() {
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setPathToSaves(dir.path(), false);
    };
    const auto hashes = [this]() {
        QStringList out;
        for (const OperationContext& o : queue->operations("W1"))
            out << QString::fromStdString(o.queueHash);
        return out;
    };
    struct Case {
        QVariantMap request;
        QStringList left;
    } cases[] = {
        {{{"wallet_address", "W1"}, {"queueHash", "0x2"}}, {"0x1", "0x3", "0x4"}},
        {{{"wallet_address", "W1"}, {"queueHash", "0x1"}, {"addParam", "hard"}}, {"0x2", "0x3", "0x4"}},
        {{{"wallet_address", "W1"}, {"type", "all"}}, {"0x1"}},
        {{{"wallet_address", "W1"}, {"type", "all"}, {"addParam", "hard"}}, {}},
    };
    for (const Case& c : cases) {
        restart();
        const QStringList all = {"0x1", "0x2", "0x3", "0x4"};
        ASSERT_EQ(hashes(), all);
        zyr_file_fault_set(ENOSPC, 0);
        const ZyrJsonObject refused = queue->tryRemoveTransactions(c.request);
        zyr_file_fault_set(0, 0);
        EXPECT_EQ(refused.value("result").toString(), "Nothing deleted");
        EXPECT_EQ(refused.value("error").toString().rfind("The transaction could not be removed: ", 0), 0u)
            << refused.value("error").toString();
        EXPECT_NE(refused.value("error").toString().find("not enough space"), std::string::npos);
        EXPECT_EQ(hashes(), all) << "the row must stay";
        EXPECT_TRUE(queue->removedOperations("W1").isEmpty());
        EXPECT_TRUE(queue->flushFiles()) << "the failed write stays pending and goes through with space";
        restart();
        EXPECT_EQ(hashes(), all) << "a removal that was refused must not take effect at the next start";
        // With space, the same request removes and the next start agrees.
        const ZyrJsonObject done = queue->tryRemoveTransactions(c.request);
        EXPECT_EQ(done.value("result").toString(), "Deleted");
        EXPECT_EQ(hashes(), c.left);
        restart();
        EXPECT_EQ(hashes(), c.left);
        // Back to four operations for the next case.
        Queue::deleteTransactionController();
        QFile::remove(filePath(Queue::kQueueFileName));
        QFile::remove(filePath(Queue::kHistoryFileName));
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        queue->setPathToSaves(dir.path(), true);
        for (const QString& h : all)
            ASSERT_TRUE(queue->addOperation(op("W1", h.toStdString()), false));
    }
}

// A head removed while the previous removal's save is still being handed over, then a waited
// save of the queue (an addition): whatever the moment a kill comes, every removed operation is
// in the queue file or its record in the history file, never in neither. The files are read as
// they are on disk after the waited save, before anything else is written.
TEST_F(QueueTest, AQueueSaveNeverDropsAnOperationWhoseRecordIsNotOnDisk)
{
    startAndSend("W1", "0xQ1", kHashA);
    startAndSend("W2", "0xQ2", kHashB);
    QCoreApplication::processEvents();
    // Two heads leave the mempool; the first removal's later save is in flight (its end is posted
    // to this thread, which does not run it yet), so the second only marks the files dirty.
    queue->updateInfoTransaction("W1", kHashA, "ZYR_LEDGER_TX_ALREADY_CACHED");
    queue->updateInfoTransaction("W2", kHashB, "ZYR_LEDGER_TX_ALREADY_CACHED");
    ASSERT_TRUE(queue->addOperation(op("W3", "0xQ3"), false));
    const auto onDisk = [this](const char* name) {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray queued = onDisk(Queue::kQueueFileName);
    const QByteArray history = onDisk(Queue::kHistoryFileName);
    ASSERT_TRUE(queued.contains("\"0xQ3\""));
    for (const char* hash : {"\"0xQ1\"", "\"0xQ2\""})
        EXPECT_TRUE(queued.contains(hash) || history.contains(hash)) << hash << " is in neither file";
    QCoreApplication::processEvents();
}

TEST_F(QueueTest, HistoryRowsUnsentSpendingAndExternalOperations)
{
    queue->setRowFormatter([](const QString& command, const OperationContext&) {
        ZyrJsonObject row;
        row.insert("command", command.toStdString());
        row.insert("status", "formatter");
        return row;
    });
    startAndSend("W1", "0xQ1", kHashA);
    OperationContext second = op("W1", "0xQ2");
    second.effectiveParams = {{"amount", "1.5e-3"}, {"token_name", "T"}};
    second.nativeTicker = "ZYR";
    second.feeNet = "10";
    ASSERT_TRUE(queue->addOperation(second, true));

    const ZyrJsonArray rows = queue->getHistoryInfo("W1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("queue_position").toInt(), 0);
    EXPECT_EQ(rows.at(0).toObject().value("status").toString(), "Pending");
    EXPECT_EQ(rows.at(0).toObject().value("tx_hash").toString(), kHashA);
    EXPECT_EQ(rows.at(1).toObject().value("queue_position").toInt(), 1);
    EXPECT_EQ(rows.at(1).toObject().value("status").toString(), "Queued");
    EXPECT_EQ(rows.at(1).toObject().value("tx_hash").toString(), "UNKNOWN");
    EXPECT_EQ(rows.at(1).toObject().value("command").toString(), "ZyrTxCreateCommand");
    EXPECT_TRUE(queue->getHistoryInfo("W9").isEmpty());

    const auto info = queue->getTransactionsInfo("W1");
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].walletAddress, "W1");
    EXPECT_EQ(info[0].tokenName, "T");
    EXPECT_EQ(info[0].amount, "0.0015");
    EXPECT_EQ(info[0].fee, "");
    EXPECT_EQ(info[0].nativeTicker, "ZYR");
    EXPECT_EQ(info[0].feeNet, "10");

    // External operations: once per hash, in memory only, cleared with a signal.
    QSignalSpy updated(queue, &Queue::queueUpdated);
    queue->addExternalMempoolOperation("W5", kHashB, "Dunmoor");
    queue->addExternalMempoolOperation("W5", kHashB, "Dunmoor");
    queue->addExternalMempoolOperation("W1", kHashA, "Dunmoor");  // already the head's hash
    ASSERT_EQ(queue->operations("W5").size(), 1);
    EXPECT_EQ(queue->operations("W5")[0].commandName, "ExternalTransaction");
    EXPECT_EQ(queue->operations("W5")[0].effectiveParams.at("network"), "Dunmoor");
    EXPECT_TRUE(queue->getTransactionsInfo("W5").isEmpty());
    EXPECT_EQ(updated.count(), 1);
    queue->clearExternalOperations("W5");
    EXPECT_FALSE(queue->wallets().contains("W5"));
    EXPECT_EQ(updated.count(), 2);
    queue->clearExternalOperations("W9");
    EXPECT_EQ(updated.count(), 2);
}

}  // namespace

TEST_F(QueueTest, HistoryRowsComeFromTheFormattersWithoutAHook)
{
    OperationContext first = op("W1", "0xQ1");
    first.commandName = "ZyrTxCreate";
    first.effectiveParams = {{"addr", "A,B,C"}, {"amount", "1.5, 2.5"}, {"token_name", "ZORB"}};
    first.createdAt = 0;
    ASSERT_TRUE(queue->addOperation(first, true));
    OperationContext second = op("W1", "0xQ2");
    second.effectiveParams = {{"addr", " A ,B"}, {"amount", "2.5e-7"}};
    ASSERT_TRUE(queue->addOperation(second, true));

    const ZyrJsonArray rows = queue->getHistoryInfo("W1");
    ASSERT_EQ(rows.size(), 2);
    const ZyrJsonObject a = rows.at(0).toObject();
    EXPECT_EQ(a.value("address").toString(), "A (+2)");
    EXPECT_EQ(a.value("value").toString(), "4.0");
    EXPECT_EQ(a.value("token").toString(), "ZORB");
    EXPECT_EQ(a.value("date_to_secs").toString(), "0");
    EXPECT_EQ(a.value("queue_position").toInt(), 0);
    EXPECT_EQ(a.value("status").toString(), "Queued");
    const ZyrJsonObject b = rows.at(1).toObject();
    EXPECT_EQ(b.value("address").toString(), "A (+1)");
    EXPECT_EQ(b.value("value").toString(), "0.00000025");
    EXPECT_EQ(b.value("tx_hash").toString(), "UNKNOWN");
}

// Operations leaving the queue while the process is killed at random moments: each one is in
// the queue or in the removal history afterwards, never in neither (and, once the next start
// has read both, never in both).
TEST_F(QueueTest, KillsWhileOperationsLeaveKeepEachInTheQueueOrTheHistory)
{
    constexpr int kOps = 30;
    std::vector<std::string> hashes;
    for (int i = 0; i < kOps; ++i) {
        hashes.push_back("kq" + std::to_string(i));
        ASSERT_TRUE(queue->addOperation(op("W", hashes.back()), false));
    }
    const QByteArray queued = readFile("ZyrTrQueue.bin");
    Queue::deleteTransactionController();
    std::mt19937 random(152);
    int cutMidway = 0;
    for (int round = 0; round < 200; ++round) {
        QTemporaryDir roundDir;
        ASSERT_TRUE(roundDir.isValid());
        {
            QFile f(roundDir.filePath("ZyrTrQueue.bin"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(queued);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Queue* q = Queue::getTransactionController();
            q->setCommandRunner(std::make_unique<RecordingRunner>(std::make_shared<std::vector<Call>>()));
            q->setClock([]() { return qint64(1700000000); });
            q->setPathToSaves(roundDir.path(), false);
            while (!q->operations("W").isEmpty())
                q->clearCurrentOperation("W", Reason::ManualRequest);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        cutMidway += WIFSIGNALED(status);

        Queue* q = Queue::getTransactionController();
        q->setClock([]() { return qint64(1700000000); });
        q->setPathToSaves(roundDir.path(), false);
        QSet<QString> inQueue, inHistory;
        for (const Queue::QueuedOperation& o : q->operations("W"))
            inQueue.insert(QString::fromStdString(o.queueHash));
        for (const Queue::RemovedOperation& r : q->removedOperations("W"))
            inHistory.insert(r.queueHash);
        for (const std::string& h : hashes) {
            const QString hash = QString::fromStdString(h);
            EXPECT_TRUE(inQueue.contains(hash) || inHistory.contains(hash)) << "round " << round << ": " << h << " lost";
            EXPECT_FALSE(inQueue.contains(hash) && inHistory.contains(hash)) << "round " << round << ": " << h;
        }
        Queue::deleteTransactionController();
    }
    std::printf("rounds killed midway: %d of 200\n", cutMidway);
    EXPECT_GT(cutMidway, 0);
}

namespace {

// The work one removal of a head costs the thread it runs on, at two queue sizes in the same
// run: no file is written or waited for there (the writer thread writes, once for a burst),
// whatever the queue holds.
TEST_F(QueueTest, ARemovalWritesNothingOnItsOwnThreadAtAnyQueueSize)
{
    struct Seen {
        quint64 waitedWrites = 0, waitedBytes = 0, writerWrites = 0, writerBytes = 0;
    };
    const auto run = [&](int queued) {
        Queue::deleteTransactionController();
        Queue* q = Queue::getTransactionController();
        q->setCommandRunner(std::make_unique<RecordingRunner>(calls));
        q->setClock([this]() { return clock; });
        QTemporaryDir folder;
        q->setPathToSaves(QString(), true);  // filled without a file, then saved once
        for (int i = 0; i < queued; ++i)
            EXPECT_TRUE(q->addOperation(op("W1", "q" + std::to_string(i)), false));
        q->setPathToSaves(folder.path(), true);
        EXPECT_TRUE(q->saveToFile());
        const Queue::FileStats before = q->fileStats();
        constexpr int kRemovals = 20;
        for (int i = 0; i < kRemovals; ++i)
            q->clearCurrentOperation("W1", Reason::CreationFailed);
        const Queue::FileStats during = q->fileStats();
        EXPECT_TRUE(q->flushFiles());
        const Queue::FileStats after = q->fileStats();
        EXPECT_EQ(q->operations("W1").size(), queued - kRemovals);
        Seen seen{during.waitedWrites - before.waitedWrites, during.waitedBytes - before.waitedBytes,
                  after.writerWrites - before.writerWrites, after.writerBytes - before.writerBytes};
        // Both files, at most once per removal, and at least once in all.
        EXPECT_GE(seen.writerWrites, 2u);
        EXPECT_LE(seen.writerWrites, 2u * kRemovals);
        // What was written is what the next start reads.
        Queue::deleteTransactionController();
        Queue* again = Queue::getTransactionController();
        again->setClock([this]() { return clock; });
        again->setPathToSaves(folder.path(), false);
        EXPECT_EQ(again->operations("W1").size(), queued - kRemovals);
        EXPECT_EQ(again->removedOperations("W1").size(), kRemovals);
        return seen;
    };
    const Seen small = run(100);
    const Seen large = run(2000);
    for (const Seen& s : {small, large}) {
        EXPECT_EQ(s.waitedWrites, 0u) << "a removal waits for no file";
        EXPECT_EQ(s.waitedBytes, 0u);
    }
}

// A queue file of an earlier version (no digest) whose operations have no session and no
// hash: the start clears them at once, each recorded and told, with a constant number of
// file writes, not one rewrite of both files per operation.
TEST_F(QueueTest, AnEarlierVersionsQueueWithoutSessionsIsClearedAtOnceAtStart)
{
    constexpr int kOperations = 3000;
    QByteArray file = "[{\"walletAddress\": \"W1\", \"operations\": [";
    for (int i = 0; i < kOperations; ++i) {
        OperationContext c = op("W1", "old" + std::to_string(i), "");
        file += bytes(c.toJsonString());
        file += i + 1 < kOperations ? "," : "";
    }
    file += "]}]";
    writeFile(Queue::kQueueFileName, file);
    queue->setPathToSaves(dir.path(), false);
    ASSERT_EQ(queue->operations("W1").size(), kOperations) << "an operation without a session is loaded";
    QSignalSpy failed(queue, &Queue::operationFailed);
    const Queue::FileStats before = queue->fileStats();
    queue->onInit();
    EXPECT_TRUE(queue->flushFiles());
    const Queue::FileStats after = queue->fileStats();
    EXPECT_TRUE(queue->operations("W1").isEmpty());
    EXPECT_EQ(failed.count(), kOperations) << "each one told";
    const auto removed = queue->removedOperations("W1");
    ASSERT_EQ(removed.size(), kOperations);
    EXPECT_EQ(removed.first().reason, Reason::NoHash) << "the head, interrupted before its transaction existed";
    EXPECT_EQ(removed.last().reason, Reason::SessionClosed);
    EXPECT_LE((after.waitedWrites + after.writerWrites) - (before.waitedWrites + before.writerWrites), 6u);
    EXPECT_TRUE(calls->empty()) << "nothing was sent for them";
    ZyrJsonArray left;
    ASSERT_TRUE(Queue::fileEntries(readFile(Queue::kQueueFileName), "operations", left));
    EXPECT_TRUE(left.isEmpty());
}

}  // namespace
