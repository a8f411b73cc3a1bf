// The confirmation formatters: row objects and the shared wallet and fee rows, the
// pending-list row and its DEX order fields, the factory (registration, fallback, caching,
// two threads at once) and the transfer formatters' markup.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/transactions/zyr_transfer_plan.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QStringList>
#include <QTranslator>
#include <QVariantList>

#include <atomic>
#include <mutex>
#include <thread>

using CommandExecution::OperationContext;

namespace {

// The transfer confirmations ("ZyrTxCreate", "ZyrTxJson") register with the transaction family.
const bool s_transactionFamily = (registerTransactionCommands(ZyrWorkerFactory::instance()), true);

// "name|info|additionalInfo|copy" per row.
QStringList rows(const QVariantMap& markup)
{
    // No list handling here: an "info" that held a list would come out empty, so these cases are
    // limited to plain text values.
    QStringList out;
    for (const QVariant& row : markup.value("body").toList()) {
        const QVariantMap r = row.toMap();
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.value("name").toString(), r.value("info").toString(), r.value("additionalInfo").toString(),
                        r.value("copyButton").toBool() ? "copy" : "");
    }
    return out;
}

// Leaves the wallet address unset, which the pending-row test relies on when it expects an empty
// "walletAddress". The parameters are taken by value, so a table of cases can be used again after
// the call.
OperationContext context(const char* command, CommandExecution::ParamMap params, const char* feeNet = "",
                         const char* ticker = "ZORB")
{
    OperationContext c;
    c.commandName = command;
    c.effectiveParams = std::move(params);
    c.feeNet = feeNet;
    c.nativeTicker = ticker;
    return c;
}

// The factory's debug and warning lines while an object lives.
class MessageCapture {
public:
    // Clears the shared lines and then takes over Qt's message handler, both under the lock, so
    // that a line logged by another thread cannot slip in between. The former handler is kept for
    // the destructor.
    MessageCapture()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_lines.clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    // Puts the former handler back. Captures therefore have to end in the reverse order of their
    // creation, which the block scopes in the tests ensure.
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    // Counts lines that contain the text, not lines equal to it, so a check can quote just the
    // telling part of a message.
    int count(const QString& text) const
    {
        std::lock_guard<std::mutex> lock(s_lock);
        return static_cast<int>(s_lines.filter(text).size());
    }

private:
    // Qt calls this on whichever thread logs, hence the lock. Nothing inside may log through Qt,
    // since the handler would then wait for a mutex its own thread already holds.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& line)
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_lines << line;
    }
    // Static because Qt takes a plain function pointer with no object attached. All captures share
    // this storage, so a new one wipes the lines of the one before it.
    static inline std::mutex s_lock;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The smallest possible formatter. It leaves formatForQueueList alone, so calling that on a Dummy
// runs the base class's default row.
class Dummy : public IUIFormatter {
public:
    QVariantMap format(const OperationContext&) override { return {{"head", "dummy"}}; }
    QString commandName() const override { return "ZyrTestDummy"; }
};

}  // namespace

// Covers the building blocks that the formatters share, with short made-up labels in place of the
// real ones.
TEST(FormatterMarkup, RowObjectsAndTheSharedRows)
{
    // Empty texts are left out of the row object altogether, while "copyButton" is written even
    // when false.
    EXPECT_EQ(IUIFormatter::makeBodyItem("", "", "", true), (QJsonObject{{"copyButton", true}}));
    EXPECT_EQ(IUIFormatter::makeBodyItem(QString(), "v", "T", false),
              (QJsonObject{{"info", "v"}, {"additionalInfo", "T"}, {"copyButton", false}}));

    // The two fee rows in their variants. 50000000000000000 smallest units read as 0.05, an empty
    // fee gives no row, and unreadable text such as "abc" or "12x" is shown as 0.0. With hideZero
    // a network fee of "0" disappears, but "0.00" and "12x" still get a row.
    struct Case {
        CommandExecution::ParamMap params;
        const char* feeNet;
        const char* ticker;
        bool hideZero;
        QStringList expected;
    } cases[] = {
        {{{"fee", "50000000000000000"}}, "", "ZORB", false, {"V|0.05|ZORB|"}},
        {{{"fee", "0.05"}}, "0", "ZORB", false, {"V|0.05|ZORB|", "N|0.0|ZORB|"}},
        {{{"fee", "0"}}, "0.0", "", false, {"V|0.0||", "N|0.0||"}},
        {{{"fee", ""}}, "0", "ZORB", true, {}},
        {{}, "0.00", "ZORB", true, {"N|0.0|ZORB|"}},
        {{{"fee", "abc"}}, "12x", "ZORB", true, {"V|0.0|ZORB|", "N|0.0|ZORB|"}},
    };
    for (const Case& c : cases) {
        // Rows appear in the order in which they are added, so the wallet rows are expected first
        // and the fees after them.
        ZyrMarkup::Body body;
        body.addWalletRows(c.params, "W", "A", "Net");
        body.addFeeRows(context("X", c.params, c.feeNet, c.ticker), "V", "N", c.hideZero);
        QStringList expected{"W|||", "A|||copy", "Net|||"};
        expected << c.expected;
        EXPECT_EQ(rows(body.markup("h")), expected) << c.feeNet;
    }
}

// Checks the default pending row, first key by key over many parameter sets, then through the
// factory, and last the DEX fields that are laid over a finished row.
TEST(FormatterQueueRow, DefaultRowAndDexOrderFields)
{
    // Several recipients shrink to the first one, trimmed, and the number of the others: "A,B,C"
    // gives "A (+2)", and the empty piece in "A," counts too. A lone address keeps its blanks.
    // Several amounts are added up, so "1.5,,2.5" gives 4.0 with the empty piece adding nothing.
    struct Case {
        CommandExecution::ParamMap params;
        const char* key;
        const char* value;
    } cases[] = {
        {{{"addr", "A,B,C"}}, "address", "A (+2)"},
        {{{"addr", " A ,B"}}, "address", "A (+1)"},
        {{{"addr", "A,"}}, "address", "A (+1)"},
        {{{"addr", " A "}}, "address", " A "},
        {{}, "address", ""},
        {{{"amount", "1.5, 2.5"}}, "value", "4.0"},
        {{{"amount", "1.5,,2.5"}}, "value", "4.0"},
        {{{"amount", "2.5e-7"}}, "value", "0.00000025"},
        {{{"amount", "1000000000000000000"}}, "value", "1.0"},
        {{{"amount", "x"}}, "value", "0.0"},
        {{}, "value", "0.0"},
        {{}, "fee", "0.0"},
        {{{"fee", "0.5"}, {"token_name", "ZORB"}, {"wallet", "w"}, {"network", "Dunmoor"}}, "fee", "0.5"},
        // The token under each name a transfer's parameters may carry it.
        {{{"token_name", "ZORB"}}, "token", "ZORB"},
        {{{"token", "VEX"}}, "token", "VEX"},
        {{{"token", "VEX"}, {"token_name", "VEX"}}, "token", "VEX"},
        {{{"tokenIn", "VEX"}}, "token", "VEX"},
        {{{"token_sell", "VEX"}}, "token", "VEX"},
        {{{"token_native", "ZORB"}}, "token", "ZORB"},
        {{}, "token", ""},
    };
    for (const Case& c : cases) {
        // A temporary Dummy is enough, as the row is built from the context alone and no factory
        // is involved.
        const QJsonObject row = Dummy().formatForQueueList(context("X", c.params, "0"));
        EXPECT_EQ(row.value(c.key).toString(), c.value) << c.key << " " << c.value;
    }

    OperationContext c = context("ZyrTxUnknown", {{"token_name", "ZORB"}}, "0", "ZORB");
    c.createdAt = 0;
    c.queueHash = "0xQ";
    // No formatter has this name, so the same default row is reached by way of the factory's
    // fallback.
    QJsonObject row = ZyrUIFormatterFactory::instance()->formatForQueueList("ZyrTxUnknown", c);
    EXPECT_EQ(row.value("fee_net").toString(), "0.0");
    EXPECT_EQ(row.value("fee_token").toString(), "ZORB");
    EXPECT_EQ(row.value("date_to_secs").toString(), "0");
    // The expected date is computed in the local time zone instead of being written out, because
    // second 0 falls on different days east and west of Greenwich.
    EXPECT_EQ(row.value("date").toString(), QDateTime::fromSecsSinceEpoch(0).toString("yyyy-MM-dd"));
    EXPECT_EQ(row.value("direction").toString(), "to");
    EXPECT_EQ(row.value("tx_status").toString(), "PROCESSING");
    EXPECT_EQ(row.value("queueHash").toString(), "0xQ");
    EXPECT_EQ(row.value("walletAddress").toString(), "");
    c.feeNet.clear();
    c.nativeTicker.clear();
    row = ZyrUIFormatterFactory::instance()->formatForQueueList("ZyrTxUnknown", c);
    // Cleared fields must leave their keys out; comparing with an empty text would not notice a
    // key that is present but empty.
    EXPECT_FALSE(row.contains("fee_net"));
    EXPECT_FALSE(row.contains("fee_token"));

    // The DEX order fields: a given amount shown as given when it reads as zero.
    const std::pair<const char*, const char*> values[] = {
        {"0", "0"}, {"150000000000000000", "0.15"}, {"1.5", "1.5"}, {"abc", "abc"}, {"1.5e+18", "1.5"}};
    for (const auto& [given, shown] : values) {
        // The row starts with a different value, so a call that failed to overwrite it would show
        // up as 9.0.
        QJsonObject item{{"value", "9.0"}};
        IUIFormatter::enrichSrvDexPurchaseQueueItem(item, {{"value", given}});
        EXPECT_EQ(item.value("value").toString(), shown) << given;
    }
    QJsonObject item{{"token", "OLD"}, {"value", "9.0"}};
    // With no "value" given, the 9.0 already in the row must survive, whereas "token" is replaced
    // by the sold token. The empty "side" adds no key, and comparing whole objects would reveal
    // any stray one.
    IUIFormatter::enrichSrvDexPurchaseQueueItem(item, {{"token_sell", "QAV"}, {"token_buy", "ZORB"}, {"rate", "2"},
                                                       {"side", ""}});
    EXPECT_EQ(item, (QJsonObject{{"token", "QAV"}, {"value", "9.0"}, {"token_sell", "QAV"}, {"token_buy", "ZORB"},
                                 {"pair", "QAV/ZORB"}, {"rate", "2"}}));
    item = QJsonObject{{"token", "OLD"}};
    // The bought token alone is recorded but changes nothing else: a pair needs both sides, and
    // "token" follows the sold one.
    IUIFormatter::enrichSrvDexPurchaseQueueItem(item, {{"token_buy", "ZORB"}});
    EXPECT_EQ(item, (QJsonObject{{"token", "OLD"}, {"token_buy", "ZORB"}}));
}

// Runs through the factory's life cycle. The blocks give each step its own message capture, so the
// counts of one step do not include lines of another.
TEST(FormatterFactory, RegistrationFallbackAndCache)
{
    ensureCoreApp();
    ZyrUIFormatterFactory* factory = ZyrUIFormatterFactory::instance();
    const QStringList names = factory->registeredCommands();
    EXPECT_TRUE(names.contains("ZyrTxCreate"));
    EXPECT_TRUE(names.contains("ZyrTxJson"));
    // The factory must list its names in case-sensitive order, so a sorted copy has to equal the
    // original.
    QStringList sorted = names;
    sorted.sort(Qt::CaseSensitive);
    EXPECT_EQ(names, sorted);
    EXPECT_FALSE(factory->hasFormatter("Default"));

    {
        MessageCapture log;
        // Two rounds show that the fallback neither registers the command nor is silent the second
        // time. The head is made from the name: "ZyrRunCmdCommand" loses its "Zyr" and is split
        // before each capital.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(factory->format("ZyrRunCmdCommand", context("ZyrRunCmdCommand", {})).value("head").toString(),
                      "Run Cmd Command");
        EXPECT_EQ(log.count("Using default formatter for: \"ZyrRunCmdCommand\""), 2);
        EXPECT_EQ(log.count("Generated default markup for: \"ZyrRunCmdCommand\" fields: 0"), 2);
        EXPECT_FALSE(factory->hasFormatter("ZyrRunCmdCommand"));
    }
    {
        MessageCapture log;
        factory->registerFormatter("ZyrTestDummy", [] { return new Dummy; });
        // The second registration under the same name is refused with a message. Had it replaced
        // the first, its creator would yield nullptr and the name check below could not succeed.
        factory->registerFormatter("ZyrTestDummy", [] { return nullptr; });
        EXPECT_EQ(log.count("Formatter for \"ZyrTestDummy\" already registered"), 1);
        IUIFormatter* first = factory->getFormatter("ZyrTestDummy");
        EXPECT_EQ(first->commandName(), "ZyrTestDummy");
        // The same pointer and a single "Created" line show that the formatter is made once and
        // then handed out again.
        EXPECT_EQ(factory->getFormatter("ZyrTestDummy"), first);
        EXPECT_EQ(log.count("Created formatter for: \"ZyrTestDummy\""), 1);
        // The name counts once, although it was registered twice.
        EXPECT_EQ(factory->registeredCommands().size(), names.size() + 1);
    }
    {
        // A creator that makes nothing falls back and is asked again next time.
        int asked = 0;
        factory->registerFormatter("ZyrTestNothing", [&asked]() -> IUIFormatter* {
            ++asked;
            return nullptr;
        });
        factory->format("ZyrTestNothing", context("ZyrTestNothing", {}));
        factory->format("ZyrTestNothing", context("ZyrTestNothing", {}));
        // One request per format call: the missing result is not remembered, and the default
        // formatter serves each call instead.
        EXPECT_EQ(asked, 2);
    }
}

TEST(FormatterFactory, TwoThreadsFormatAtOnce)
{
    ensureCoreApp();
    // Keeps the many debug lines of the loops out of the test output, and makes both threads log
    // through one locked handler at the same time.
    MessageCapture quiet;
    // The main thread makes markup while a worker builds pending rows, for names made on
    // first use by either of them.
    std::atomic<int> done{0};
    // The same loop serves both threads, with the flag choosing pending rows or markup. Taking i
    // modulo 7 brings the names ZyrThreadTest0 to ZyrThreadTest6 round again and again, so the
    // threads meet on the same entries, both new and already known.
    auto work = [&done](bool rowsOnly) {
        for (int i = 0; i < 200; ++i) {
            const QString name = QStringLiteral("ZyrThreadTest%1").arg(i % 7);
            OperationContext c = context("ZyrTxCreate", {{"addr_to", "A,B"}, {"amount", "1.0,2.0"}});
            if (rowsOnly) {
                ZyrUIFormatterFactory::instance()->formatForQueueList("ZyrTxCreate", c);
                ZyrUIFormatterFactory::instance()->formatForQueueList(name, c);
            } else {
                ZyrUIFormatterFactory::instance()->format("ZyrTxJson", c);
                ZyrUIFormatterFactory::instance()->hasFormatter(name);
                ZyrUIFormatterFactory::instance()->registeredCommands();
            }
        }
        ++done;
    };
    std::thread worker(work, true);
    work(false);
    // The join has to come before the count is read and before the locals go, as the worker holds
    // a reference to the counter.
    worker.join();
    EXPECT_EQ(done.load(), 2);
}

// Checks the transfer confirmation as a whole: the head, the recipients with their amounts, and
// the fees around them.
TEST(TransferFormatter, RecipientsAmountsAndHeads)
{
    ensureCoreApp();
    struct Case {
        CommandExecution::ParamMap params;
        const char* head;
        QStringList transferRows;  // between the wallet rows and the fee rows
    } cases[] = {
        {{{"addr_to", "null"}, {"amount", "1.0"}, {"token", "ZORB"}}, "Burning of tokens.",
         {"Send to:|null||copy", "Amount:|1.0|ZORB|"}},
        {{{"addr_to", "null"}, {"tsdArray", ""}}, "Bridge transaction or other custom transactions.",
         {"Send to:|null||copy", "Amount:|0.0||"}},
        {{}, "Transfer of tokens to another wallet", {"Send to:|||copy", "Amount:|0.0||"}},
        // Every recipient with its amount, the total, and the counts' difference said.
        {{{"addr_to", "A, B ,C"}, {"amount", "1.0,2.5"}, {"token_name", "ZORB"}},
         "Transfer of tokens to another wallet",
         {"Recipient 1|A||copy", "Amount:|1.0|ZORB|", "Recipient 2|B||copy", "Amount:|2.5|ZORB|",
          "Recipient 3|C||copy", "Amount:||ZORB|", "Total amount|3.5|ZORB|",
          "Warning:|3 recipients but 2 amounts: the transfer will be refused||"}},
        {{{"addr_to", "A,,B"}, {"amount", "1.0,2.0,3.0"}}, "Transfer of tokens to another wallet",
         {"Recipient 1|A||copy", "Amount:|1.0||", "Recipient 2|||copy", "Amount:|2.0||", "Recipient 3|B||copy",
          "Amount:|3.0||", "Total amount|6.0||"}},
        {{{"addr_to", "A,B"}, {"amount", "2,x"}}, "Transfer of tokens to another wallet",
         {"Recipient 1|A||copy", "Amount:|0.000000000000000002||", "Recipient 2|B||copy", "Amount:|0.0||",
          "Total amount|0.000000000000000002||"}},
        // "addr" replaces "addr_to", "token" wins over "token_name": what the command pays.
        {{{"addr_to", "A"}, {"addr", "B"}, {"amount", "1.5"}, {"token", "QAV"}, {"token_name", "ZORB"}},
         "Transfer of tokens to another wallet",
         {"Send to:|B||copy", "Amount:|1.5|QAV|"}},
        // The lists, in full, when the texts are empty (a number element as the command reads it).
        {{{"addresses_to", R"(["A","","B"])"}, {"amountList", R"([1.5,"2.0"])"}},
         "Transfer of tokens to another wallet",
         {"Recipient 1|A||copy", "Amount:|1.5||", "Recipient 2|B||copy", "Amount:|2.0||", "Total amount|3.5||"}},
    };
    for (const Case& c : cases) {
        CommandExecution::ParamMap params = c.params;
        // Adds what every case has in common. No case sets these three keys itself, so nothing in
        // the table is affected.
        params.insert({{"wallet", "w1"}, {"network", "Dunmoor"}, {"fee", "0.05"}});
        const QVariantMap markup = ZyrUIFormatterFactory::instance()->format("ZyrTxCreate", context("", params, "0"));
        EXPECT_EQ(markup.value("head").toString(), c.head);
        QStringList expected{"Wallet name:|w1||", "Wallet addr.:|||copy", "Network:|Dunmoor||"};
        // The validator fee is in the native ticker ZORB even where the transfer pays in QAV. The
        // network fee of "0" passed above must add no row, so this one is last.
        expected << c.transferRows << "Validator fee:|0.05|ZORB|";
        EXPECT_EQ(rows(markup), expected);
        // A batch's total is marked, so the approval keeps it in sight above Confirm with the
        // fees; a lone amount has none.
        QStringList totals;
        for (const QVariant& r : markup.value("body").toList())
            if (r.toMap().value("total").toBool())
                totals << r.toMap().value("name").toString();
        // The expectation is taken from the case itself: if its rows name a total, exactly one row
        // may be marked, otherwise none.
        EXPECT_EQ(totals, c.transferRows.filter(QStringLiteral("Total amount|")).isEmpty() ? QStringList{}
                                                                                          : QStringList{"Total amount"});
    }
    // A network fee other than zero does get its row: 200000000000000000 smallest units are 0.2.
    const QVariantMap withNetFee =
        ZyrUIFormatterFactory::instance()->format("ZyrTxCreate", context("", {}, "200000000000000000"));
    EXPECT_EQ(rows(withNetFee).last(), "Network fee:|0.2|ZORB|");
}

TEST(TransferFormatter, JsonTransactionsShowWhatTheyPay)
{
    ensureCoreApp();
    // Fixes the command and a zero network fee, so each check below names just the parameters it
    // is about.
    auto format = [](CommandExecution::ParamMap params) {
        return ZyrUIFormatterFactory::instance()->format("ZyrTxJson", context("", std::move(params), "0"));
    };
    // One "BRIDGE" among the entries is enough for the longer head, and two do not repeat it. The
    // match is case-sensitive, as the lower-case entry below keeps the plain head.
    const QVariantMap bridge = format({{"tsdArray", R"([{"data":"x"},{"data":"BRIDGE"},{"data":"BRIDGE"}])"}});
    EXPECT_EQ(bridge.value("head").toString(), "JSON transaction creation(BRIDGE)");
    EXPECT_EQ(format({{"tsdArray", R"([{"data":"bridge"}])"}}).value("head").toString(), "JSON transaction creation");
    // The caller's lists are not what is signed: the rows come from "json" alone.
    EXPECT_EQ(rows(format({{"addresses_to", R"(["A"])"}, {"amountList", R"(["1.0"])"}})),
              (QStringList{"Wallet name:|||", "Wallet addr.:|||copy", "Network:|||", "Transaction:|missing||"}));
    // Text that is not JSON and JSON with an empty item list end in the same row, distinct from
    // the "missing" shown when no "json" was given.
    EXPECT_EQ(rows(format({{"json", "{not json"}})).last(), "Transaction:|cannot be read as a transaction||");
    EXPECT_EQ(rows(format({{"json", R"({"items":[]})"}})).last(), "Transaction:|cannot be read as a transaction||");
}

namespace {

// Translates every text of one context into upper case: "Amount:" -> "AMOUNT:".
class UpperTranslator : public QTranslator {
public:
    explicit UpperTranslator(const char* context) : m_context(context) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // The comparison is by content, since QByteArray compares itself with the characters and
        // not with the pointer. The null string for other contexts makes Qt fall back to the
        // source text.
        return m_context == context ? QString::fromUtf8(source).toUpper() : QString();
    }

private:
    QByteArray m_context;
};

}  // namespace

// Like the DEX purchase test, but for both transfer formatters in turn, each with a translator for
// its own context alone.
TEST(TransferFormatter, LabelsFollowTheLanguageSwitchedAfterCreation)
{
    ensureCoreApp();
    const OperationContext c = context("", {{"amount", "1.0"}});
    ZyrUIFormatterFactory::instance()->format("ZyrTxCreate", c);  // made and cached before the switch
    // Inside the loop this variable hides the helper function of the same name, which is why the
    // operation is built before it.
    for (const char* context : {"ZyrTxCreateFormatter", "ZyrTxJsonFormatter"}) {
        UpperTranslator upper(context);
        QCoreApplication::installTranslator(&upper);
        // The command is the translation context without its ending: "ZyrTxCreateFormatter" gives
        // "ZyrTxCreate".
        const QString command = QString::fromLatin1(context).remove("Formatter");
        const QVariantMap markup = ZyrUIFormatterFactory::instance()->format(command, c);
        QCoreApplication::removeTranslator(&upper);
        EXPECT_TRUE(rows(markup).first().startsWith("WALLET NAME:")) << context;
        // A head equal to its own upper-case form shows that all of it went through the
        // translator, without the text being repeated here.
        EXPECT_EQ(markup.value("head").toString(), markup.value("head").toString().toUpper()) << context;
        // With the translator gone the plain label must return, so the formatter may not have kept
        // the translated one.
        EXPECT_TRUE(rows(ZyrUIFormatterFactory::instance()->format(command, c)).first().startsWith("Wallet name:"));
    }
}
