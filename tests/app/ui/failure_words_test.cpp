// Failures in words for a person, as both layouts' notices and Last actions tell them: the
// node's "Error code: N message: M" frame never reaches the user, a reason the wallet knows
// says what happened, whether anything was sent and what to do, any other is named as given.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QTranslator>
#include <QVariant>

#include <memory>

namespace {
// The object of a small QML scene that imports the texts' script under test.
std::unique_ptr<QObject> s_scene(QQmlEngine& engine, const char* qml, const char* name)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/") + QLatin1String(name)));
    std::unique_ptr<QObject> scene(component.create());
    EXPECT_TRUE(scene) << component.errorString().toStdString();
    return scene;
}
}  // namespace

TEST(FailureWords, TheNodesFrameGoesAndEachReasonSaysWhatToDo)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> words = s_scene(engine, R"(
import QtQml
import "qrc:/commonComponents/FailureWords.js" as Words
QtObject { function said(raw) { return Words.failureText(raw) } }
)", "failure_words_scene.qml");
    ASSERT_TRUE(words);
    const struct {
        const char* raw;
        const char* said;
    } cases[] = {
        {"Error code: -7 message: Not enough funds to transfer",
         "Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again."},
        {"Failed: Error code: -29 message: Not enough funds to pay fee",
         "Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again."},
        {"Insufficient funds for this operation.",
         "Nothing was sent: the wallet does not hold enough for the amount and its fees. Lower the amount or add funds, then try again."},
        {"Error code: -3 message: Specified certificate not found",
         "Nothing was sent: the certificate to sign with could not be read. Check it under Certificates, then try again."},
        {"Request timeout",
         "The node did not answer in time: the operation may not have gone out. Look at Last actions before you try again."},
        {"", "The operation did not go out and nothing was sent. Try again; if it fails again, the log says more."},
        // A fault of the node's own: the user's entry is not what to check.
        {"The node answered HTTP 500: Internal Server Error",
         "The node had a fault of its own (HTTP 500) and did not take the operation; nothing you entered is wrong. Try "
         "again in a few minutes; if it goes on, the node's operator has to look at it."},
        {"Error code: -1 message: HTTP 503 Service Unavailable",
         "The node had a fault of its own (HTTP 503) and did not take the operation; nothing you entered is wrong. Try "
         "again in a few minutes; if it goes on, the node's operator has to look at it."},
        // A transfer the node lists nowhere (the queue's words): it may not have gone out.
        {"Not seen in the mempool nor reported by the ledger",
         "The node lists this transfer neither in its mempool nor in its ledger: it may not have been sent. Check the "
         "node, then send it again if it is not in the history."},
        {"Error code: -28 message: Invalid parameters for transaction creation",
         "Nothing was sent: the node refused the operation (\"Invalid parameters for transaction creation\"). Check what you entered and try again."},
        // The wallet's own composition stopped on the node's fee reply: no refusal by the node,
        // nothing the user entered; the same code with other words is still the node's refusal.
        {"Error code: -13 message: failed to get addr",
         "Nothing was sent: the wallet could not read the node's network fee address. Check that the node's network is "
         "set up, then try again."},
        {"Error code: -12 message: failed to get addr string",
         "Nothing was sent: the wallet could not read the node's network fee address. Check that the node's network is "
         "set up, then try again."},
        {"Error code: -7 message: failed to get fees",
         "Nothing was sent: the wallet could not read the node's network fee. Check that the node's network is set up, "
         "then try again."},
        {"Error code: -20 message: Can't get the network fee",
         "Nothing was sent: the wallet could not read the node's network fee. Check that the node's network is set up, "
         "then try again."},
        // The wallet stopped it itself (its mark): never told as the node's refusal.
        {"Refused by the wallet: Error code: -2 message: Destination address belongs to another network",
         "Nothing was sent: the recipient's address is of another network than the tokens. Check the address and the "
         "network, then try again."},
        {"Refused by the wallet: Failed to get wallet key for 'alpha'",
         "Nothing was sent: the wallet is locked, so its key could not sign. Unlock the wallet with its password, then "
         "send again."},
        {"Refused by the wallet: Error code: -4 message: Invalid time lock",
         "Nothing was sent: the wallet stopped the operation before it reached the node (\"Invalid time lock\"). Check "
         "what you entered and try again."},
        {"Refused by the wallet: Error code: -13 message: failed to get addr",
         "Nothing was sent: the wallet could not read the node's network fee address. Check that the node's network is "
         "set up, then try again."},
        {"Refused by the wallet: Error code: -30 message: The network fee changed to 0.02 ZORB",
         "Nothing was sent: the node's network fee changed to 0.02 ZORB after you approved. Send again to see the new "
         "fee and approve it."},
        // The wallet's own disk kept nothing: the cause and the folder.
        {"There is not enough space on the disk. Nothing was changed. Folder: /home/u/.local/share/Vorteline",
         "Nothing was sent: the disk that holds the wallet's data (/home/u/.local/share/Vorteline) is full. Free some "
         "space on it, then send again."},
        {"The folder cannot be written to. Nothing was changed. Folder: /srv/w",
         "Nothing was sent: the folder that holds the wallet's data (/srv/w) cannot be written to. Check its permissions "
         "or free the disk, then send again."},
        // The node has no such command: nothing the user entered is at fault.
        {"1) fakenode: no fixture for mempool_add.",
         "Nothing was sent: the node does not offer this operation (\"1) fakenode: no fixture for mempool_add.\"); nothing "
         "you entered is wrong. Check that the node is set up for it (its version and networks), then try again."},
        {"Error code: -32601 message: Method not found",
         "Nothing was sent: the node does not offer this operation (\"Method not found\"); nothing you entered is wrong. "
         "Check that the node is set up for it (its version and networks), then try again."},
        // A site's operation let go because its session ended (live, or gone over a restart):
        // the queue's reason, alone or in the answer to the site; no refusal by the node.
        {"session_closed", "Nothing was sent: the site's session ended before the transfer went out."},
        {"Operation removed from the queue: session_closed",
         "Nothing was sent: the site's session ended before the transfer went out."},
        {"Error code: -13 message: Not enough time has passed for unlocking",
         "Nothing was sent: the node refused the operation (\"Not enough time has passed for unlocking\"). Check what "
         "you entered and try again."},
    };
    for (const auto& c : cases) {
        QVariant out;
        ASSERT_TRUE(QMetaObject::invokeMethod(words.get(), "said", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QString::fromUtf8(c.raw))));
        EXPECT_EQ(out.toString().toStdString(), c.said) << c.raw;
        EXPECT_FALSE(out.toString().contains(QLatin1String("Error code"))) << c.raw;
    }
}

namespace {
// The approval's cancel in Russian, as the running wallet answers it.
class RussianCancel : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) == "QueuedWriteProcessor" && QByteArray(source) == "You cancelled the transaction")
            return QString::fromUtf8("Вы отменили транзакцию");
        return QString();
    }
};
}  // namespace

// A cancel by the user on the approval is told as the user's own act, never as a refusal by
// the node or a fault, in the language shown; a node's words that merely mention a cancel
// are still the node's refusal.
TEST(FailureWords, TheUsersOwnCancelIsNoRefusal)
{
    RussianCancel russian;
    QQmlEngine engine;
    std::unique_ptr<QObject> words = s_scene(engine, R"(
import QtQml
import "qrc:/commonComponents/FailureWords.js" as Words
QtObject {
    function said(raw) { return Words.failureText(raw) }
    function cancel(raw) { return Words.isCancel(raw) }
}
)", "failure_words_cancel_scene.qml");
    ASSERT_TRUE(words);
    const auto ask = [&](const char* method, const QString& raw) {
        QVariant out;
        EXPECT_TRUE(QMetaObject::invokeMethod(words.get(), method, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, raw)));
        return out;
    };
    for (const char* raw : {"You cancelled the transaction", "Transaction cancelled"}) {
        EXPECT_EQ(ask("said", QString::fromUtf8(raw)).toString(), QStringLiteral("You cancelled the transaction")) << raw;
        EXPECT_TRUE(ask("cancel", QString::fromUtf8(raw)).toBool()) << raw;
    }
    const QString refusal = QStringLiteral("Error code: -5 message: Order cancelled by the market");
    EXPECT_FALSE(ask("cancel", refusal).toBool());
    EXPECT_TRUE(ask("said", refusal).toString().contains(QLatin1String("the node refused the operation")));

    ASSERT_TRUE(QCoreApplication::installTranslator(&russian));
    const QString ru = QString::fromUtf8("Вы отменили транзакцию");
    EXPECT_EQ(ask("said", ru).toString(), ru);
    EXPECT_TRUE(ask("cancel", ru).toBool());
    EXPECT_EQ(ask("said", QStringLiteral("You cancelled the transaction")).toString(), ru);
    QCoreApplication::removeTranslator(&russian);
}

// A row's buttons say which row they act on; a transfer that never went out has no hash, and
// the word standing in for it ("UNKNOWN") is not read out; a note drawn beside the status is
// heard there too.
TEST(FailureWords, ARowsDescriptionHasNoStandInForAMissingHash)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> texts = s_scene(engine, R"(
import QtQml
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
QtObject { function described(row) { return Texts.accessibleEntry(row) } }
)", "history_texts_scene.qml");
    ASSERT_TRUE(texts);
    const QVariantMap failed{{"network", "Dunmoor"}, {"status", "Error"}, {"direction", "to"}, {"value", "1.5"},
                             {"token", "VEX"}, {"time", "03:44"}, {"tx_hash", "UNKNOWN"}, {"queue_hash", ""}};
    QVariantMap sent = failed;
    sent.insert("status", "Sent");
    sent.insert("tx_hash", "0xAF12");
    // A pending row the node has not answered for is heard with its note, as drawn beside it.
    QVariantMap unanswered = sent;
    unanswered.insert("status", "Pending");
    unanswered.insert("note", "Not confirmed: the node does not answer");
    const struct { QVariantMap row; const char* said; } cases[] = {
        {failed, "Dunmoor, Error, - 1.5 VEX, 03:44"},
        {sent, "Dunmoor, Sent, - 1.5 VEX, 03:44, 0xAF12"},
        {unanswered, "Dunmoor, Pending, Not confirmed: the node does not answer, - 1.5 VEX, 03:44, 0xAF12"},
    };
    for (const auto& c : cases) {
        QVariant out;
        ASSERT_TRUE(QMetaObject::invokeMethod(texts.get(), "described", Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, QVariant(c.row))));
        EXPECT_EQ(out.toString().toStdString(), c.said);
    }
}

// A failed transfer charged no fee: one that never reached the node says nothing was sent, one
// the node took and then refused or forgot says no fee was charged (not the fee it would have
// paid), a sent one its fee. A pending row's note quotes the node's error in its words.
TEST(FailureWords, AFailedTransferChargesNoFeeAndANodesErrorIsQuoted)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> texts = s_scene(engine, R"(
import QtQml
import "qrc:/commonComponents/ZyrHistoryTexts.js" as Texts
QtObject {
    function fee(row) { return Texts.feeLine(row) }
    function totalFee(row) {
        var rows = Texts.detailRows(row, false)
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].key === "totalFee")
                return rows[i].value
        return ""
    }
    function note(row) { return Texts.noteText(row) }
}
)", "history_fees_scene.qml");
    ASSERT_TRUE(texts);
    const QVariantMap sent{{"network", "Dunmoor"}, {"status", "Sent"}, {"tx_status", "ACCEPTED"}, {"tx_hash", "0xAF12"},
                           {"fee", "0.052"}, {"fee_net", "0.002"}, {"fee_validator", "0.05"}, {"fee_token", "ZORB"},
                           {"service_fee", "0.0"}, {"failure", ""}};
    QVariantMap forgotten = sent;
    forgotten.insert("status", "Error");
    forgotten.insert("tx_status", "");
    forgotten.insert("failure", "Not seen in the mempool nor reported by the ledger");
    QVariantMap neverSent = forgotten;
    neverSent.insert("tx_hash", "UNKNOWN");
    neverSent.insert("failure", "Error code: -7 message: Not enough funds to transfer");
    const struct { QVariantMap row; const char* fee; const char* total; } cases[] = {
        {sent, "fee: 0.052 ZORB", "0.052 ZORB"},
        {forgotten, "no fee was charged", "none: no fee was charged"},
        {neverSent, "no fee: nothing was sent", "none: nothing was sent"},
    };
    for (const auto& c : cases) {
        QVariant fee, total;
        ASSERT_TRUE(QMetaObject::invokeMethod(texts.get(), "fee", Q_RETURN_ARG(QVariant, fee), Q_ARG(QVariant, QVariant(c.row))));
        ASSERT_TRUE(QMetaObject::invokeMethod(texts.get(), "totalFee", Q_RETURN_ARG(QVariant, total), Q_ARG(QVariant, QVariant(c.row))));
        EXPECT_EQ(fee.toString().toStdString(), c.fee) << c.row.value("status").toString().toStdString();
        EXPECT_EQ(total.toString().toStdString(), c.total) << c.row.value("status").toString().toStdString();
    }
    const struct { const char* note; const char* said; } notes[] = {
        {"", ""},
        {"Not confirmed: the node does not answer", "Not confirmed: the node does not answer"},
        {"Not confirmed: the node answers with an error: Datum index is being rebuilt",
         "Not confirmed: the node answers with an error (\"Datum index is being rebuilt\")"},
    };
    for (const auto& n : notes) {
        QVariantMap pending = sent;
        pending.insert("status", "Pending");
        pending.insert("note", n.note);
        QVariant said;
        ASSERT_TRUE(QMetaObject::invokeMethod(texts.get(), "note", Q_RETURN_ARG(QVariant, said), Q_ARG(QVariant, QVariant(pending))));
        EXPECT_EQ(said.toString().toStdString(), n.said);
    }
}
