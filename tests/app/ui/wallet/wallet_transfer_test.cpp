// What a wallet can send once the fees are paid, the share of it, the fee data shown, the
// amount check, and the "ZyrTxCreate" request a transfer becomes.
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "tests/app/ui/wallet/caught_transport.h"
#include "tests/app/ui/wallet/wallet_module_host.h"

#include "app/core/zyr_module_host.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QSignalSpy>

namespace {

// Makes a balance of one token. Without available, the figure to spend comes from value; when
// given, available takes precedence, as the case with 10.0 held and 2.0 available shows.
CommonWallet::WalletTokensInfo s_token(const QString& ticker, const QString& value, const QString& available = {})
{
    CommonWallet::WalletTokensInfo t;
    t.ticker = ticker;
    t.value = value;
    t.availableCoins = available;
    return t;
}

// The Send form's list of recipients, {address, amount} each.
QVariantList s_recipients(std::initializer_list<std::pair<const char*, QString>> entries)
{
    QVariantList list;
    // The amount text is passed on as it stands, with its spaces or bad digits, so that the module
    // does the reading.
    for (const auto& [address, amount] : entries)
        list << QVariantMap{{"address", address}, {"amount", amount}};
    return list;
}

// Runs a wallet module over a caught transport, with fees set for Dunmoor alone: 0.01 for the
// network and a median of 0.05 for the validator, 0.06 together, both in ZORB. Other networks
// therefore act as networks without a fee record.
struct TxFixture {
    CaughtTransport transport;
    WalletTestServices services;
    WalletTestHost host;
    ZyrModuleWallet* module = nullptr;

    TxFixture()
    {
        services.hub.configureManagers("remote", "/w", "/w/node", {});
        // The host has its services before the module is built on it, so they are in place for
        // whatever the constructor asks.
        host.m_services = &services;
        module = new ZyrModuleWallet(&host);
        // getFee hands out a reference, so the two assignments below change the manager's own
        // record and no fee request has to be answered first.
        CommonWallet::FeeInfo& fee = services.hub.getFeeManager()->getFee("Dunmoor");
        fee.networkFee = {{"fee_coins", "0.01"}, {"fee_addr", "feeAddr"}};
        fee.validatorFee = {{"median_fee_coins", "0.05"}, {"fee_ticker", "ZORB"}, {"min_fee_coins", "0.01"},
                            {"max_fee_coins", "1.0"}};
    }
    // The body of a destructor runs before the members are destroyed, so the module goes while the
    // host and services it was built on still exist.
    ~TxFixture() { delete module; }

    // Gives wallet w1 these tokens on Dunmoor. A later call takes the place of the earlier
    // balance, which lets one fixture run through many cases.
    void hold(const QList<CommonWallet::WalletTokensInfo>& tokens)
    {
        CommonWallet::WalletInfo w;
        w.walletName = "w1";
        CommonWallet::WalletNetworkInfo net;
        net.network = "Dunmoor";
        net.tokens = tokens;
        w.networks.insert("Dunmoor", net);
        services.hub.getWalletManager()->setWalletsInfo({{"w1", w}});
    }

    // An empty validatorFee means that none was chosen, and the median fee then counts.
    QVariantMap balance(const QString& ticker, const QString& validatorFee = {})
    {
        return module->getAvailableBalance(
            {{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", ticker}, {"validator_fee", validatorFee}});
    }
};

}  // namespace

TEST(WalletBalance, FeeTokenPaysItsOwnFee)
{
    TxFixture f;
    f.hold({s_token("ZORB", "10.0")});
    QVariantMap r = f.balance("ZORB");
    EXPECT_EQ(r.value("error").toInt(), 0);
    // The network fee 0.01 and the median validator fee 0.05 make 0.06, and 10.0 less 0.06 leaves
    // the 9.94 below.
    EXPECT_EQ(r.value("feeSum").toString(), "0.06");
    EXPECT_EQ(r.value("availBalance").toString(), "9.94");
    // The share is taken after the fees: half of 9.94 is 4.97. Half of the whole balance would be
    // 5.0, and the fees taken off that half would give 4.94.
    EXPECT_EQ(f.module->calculatePrecentAmount({{"network", "Dunmoor"}, {"wallet_name", "w1"},
                                                {"send_ticker", "ZORB"}, {"percent", "0.5"}})
                  .toString(),
              "4.97");
    EXPECT_EQ(f.module->calculatePrecentAmount({{"network", "Dunmoor"}, {"wallet_name", "w1"},
                                                {"send_ticker", "ZORB"}, {"percent", "1"}})
                  .toString(),
              "9.94")
        << "a percent text without a point is whole coins";
    EXPECT_EQ(f.balance("ZORB", "1").value("feeSum").toString(), "1.01") << "so is a chosen fee";
    // A chosen fee of zero is a choice, unlike an empty text: the median is not put in its place
    // and the network's 0.01 remains.
    EXPECT_EQ(f.balance("ZORB", "0.00").value("feeSum").toString(), "0.01");

    // The balance equals the fees exactly. Nothing is left to send, and that is reported as error
    // 3 instead of as a success with zero.
    f.hold({s_token("ZORB", "0.06")});
    r = f.balance("ZORB");
    EXPECT_EQ(r.value("error").toInt(), 3);
    EXPECT_EQ(r.value("initialBalance").toString(), "0.06");

    // Spending already queued is not spendable again.
    f.hold({s_token("ZORB", "10.0", "2.0")});
    // The fees come off the 2.0 still available, not off the 10.0 held: 2.0 less 0.06 is 1.94.
    EXPECT_EQ(f.balance("ZORB").value("availBalance").toString(), "1.94");
}

// Walks through the refusals: 4 when the token to send is missing or has no balance, 3 when ZORB
// cannot pay the 0.06. A ZORB balance of zero gives 4, so the missing balance is reported ahead of
// the unpaid fee.
TEST(WalletBalance, OtherTokensAndRefusals)
{
    TxFixture f;
    struct Case {
        QList<CommonWallet::WalletTokensInfo> tokens;
        const char* send;
        int error;
        // A refusal can still carry an amount: QAV 5.0 with ZORB 0.01 answers error 3 and 5.0. The
        // error has to be read; it cannot be inferred from the amount.
        const char* avail;
    } cases[] = {
        {{s_token("QAV", "5.0")}, "QAV", 3, "0.00"},                          // no fee token held
        {{s_token("QAV", "5.0"), s_token("ZORB", "1.0")}, "QAV", 0, "5.0"},   // whole balance
        {{s_token("QAV", "5.0"), s_token("ZORB", "0.01")}, "QAV", 3, "5.0"},  // fee token short
        {{s_token("ZORB", "0.0")}, "ZORB", 4, "0.00"},
        {{s_token("ZORB", "")}, "ZORB", 4, "0.00"},
        {{s_token("ZORB", "1.0")}, "QAV", 4, "0.00"},
    };
    for (const Case& c : cases) {
        f.hold(c.tokens);
        const QVariantMap r = f.balance(c.send);
        EXPECT_EQ(r.value("error").toInt(), c.error) << c.send << " " << c.avail;
        EXPECT_EQ(r.value("availBalance").toString(), c.avail) << c.send;
    }
    // This runs on the tokens of the last case, ZORB alone, so the share of a QAV balance that is
    // not held comes to 0.00.
    EXPECT_EQ(f.module->calculatePrecentAmount({{"network", "Dunmoor"}, {"wallet_name", "w1"},
                                                {"send_ticker", "QAV"}, {"percent", "0.5"}})
                  .toString(),
              "0.00");

    // No validator fee record at all: the display defaults and "error" 1.
    const QVariantMap none = f.module->getFee("tolvik");
    EXPECT_EQ(none.value("error").toInt(), 1);
    EXPECT_EQ(none.value("fee_ticker").toString(), "tZORB");
    EXPECT_EQ(none.value("validator_fee").toString(), "0.05");
    const QVariantMap known = f.module->getFee("Dunmoor");
    EXPECT_EQ(known.value("error").toInt(), 0);
    EXPECT_EQ(known.value("network_fee_addr").toString(), "feeAddr");
}

// Follows a transfer from the check, approveTx, to the request that sendTx hands to the transport.
// The balance of 5.06 leaves exactly 5 after the fees, so the amounts below sit on the limit or
// just past it.
TEST(WalletTransfer, ApproveAndSend)
{
    TxFixture f;
    f.hold({s_token("ZORB", "5.06")});
    const auto approve = [&](const char* amount) {
        return f.module->approveTx({{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", "ZORB"},
                                    {"amount", amount}});
    };
    // The limit itself is allowed, since 5 and 0.06 make 5.06. The forms "5", "5." and "5.00" are
    // read as the same amount.
    EXPECT_EQ(approve("5").value("error").toInt(), 0);
    EXPECT_EQ(approve("5.").value("error").toInt(), 0);
    EXPECT_EQ(approve("5.00").value("availBalance").toString(), "5.0");
    // One unit in the 18th decimal over the limit is refused. A double could not tell this amount
    // from 5, so the comparison has to be done on whole mivanto.
    EXPECT_EQ(approve("5.000000000000000001").value("error").toInt(), 2);

    // A shortfall names its amounts for the message: what is needed (the fee added when it
    // is paid in the same token) against the balance, and the token; a fee the balance of its
    // token cannot pay names the fee and that balance.
    struct Shortfall {
        QList<CommonWallet::WalletTokensInfo> tokens;
        const char* send;
        const char* amount;
        int error;
        // The first row adds the fee: 5.000000000000000001 and 0.06 against 5.06. The second
        // leaves it out, because QAV does not pay the fee, and shows 6.0 against 5.0. With error 3
        // this is the fee alone.
        const char* needed;
        const char* available;
        const char* ticker;
        bool withFee;
    } shortfalls[] = {
        {{s_token("ZORB", "5.06")}, "ZORB", "5.000000000000000001", 2, "5.060000000000000001", "5.06", "ZORB", true},
        {{s_token("QAV", "5.0"), s_token("ZORB", "1.0")}, "QAV", "6", 2, "6.0", "5.0", "QAV", false},
        {{s_token("QAV", "5.0"), s_token("ZORB", "0.01")}, "QAV", "1", 3, "0.06", "0.01", "ZORB", false},
        {{s_token("QAV", "5.0")}, "QAV", "1", 3, "0.06", "0.0", "ZORB", false},
    };
    for (const Shortfall& c : shortfalls) {
        f.hold(c.tokens);
        const QVariantMap r = f.module->approveTx(
            {{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", c.send}, {"amount", c.amount}});
        SCOPED_TRACE(std::string(c.send) + " " + c.amount);
        EXPECT_EQ(r.value("error").toInt(), c.error);
        EXPECT_EQ(r.value("needed").toString(), c.needed);
        EXPECT_EQ(r.value("available").toString(), c.available);
        EXPECT_EQ(r.value("ticker").toString(), c.ticker);
        // The flag says whether needed includes the fee, which matters for an amount above the
        // balance. For error 3 needed is the fee itself, so the flag is not checked.
        if (c.error == 2)
            EXPECT_EQ(r.value("withFee").toBool(), c.withFee);
    }
    // The last shortfall left the wallet with QAV alone; the transfers below start from the ZORB
    // balance again.
    f.hold({s_token("ZORB", "5.06")});

    // Two recipients become one request. Amounts and addresses are joined with commas in the order
    // of the list, so the second amount belongs to the second address. The space before 2.5 must
    // not matter.
    f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"},
                      {"recipients", s_recipients({{"addrA", "1"}, {"addrB", " 2.5"}})}, {"send_ticker", "ZORB"},
                      {"validator_fee", "0.05"}});
    // A validator fee of "0.0" does not go out as zero: the request carries the median of 0.05
    // instead.
    f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"}, {"recipients", s_recipients({{"addrA", "7"}})},
                      {"send_ticker", "ZORB"}, {"validator_fee", "0.0"}});
    const auto sent = f.transport.named("ZyrTxCreate");
    // Fatal on purpose, because both requests are read by index below.
    ASSERT_EQ(sent.size(), 2);
    // Amounts travel in mivanto, 18 decimals to a coin: 1 becomes 1 followed by 18 zeros, and 2.5
    // becomes 25 followed by 17.
    EXPECT_EQ(sent[0].params.value("amount").toString(), "1000000000000000000,2500000000000000000");
    // This is the validator fee alone, 0.05 times 10^18. The network's 0.01 is not part of it,
    // although the balance check counts it.
    EXPECT_EQ(sent[0].params.value("fee").toString(), "50000000000000000");
    EXPECT_EQ(sent[0].params.value("addr").toString(), "addrA,addrB");
    EXPECT_EQ(sent[0].params.value("token_name").toString(), "ZORB");
    EXPECT_EQ(sent[1].params.value("amount").toString(), "7000000000000000000");
    EXPECT_EQ(sent[1].params.value("fee").toString(), "50000000000000000") << "the median fee";

    {
        // From script, as the Send form calls it: its array of objects arrives as the same list.
        QJSEngine engine;
        // An engine may take ownership of a parentless object it is given and delete it when
        // collecting garbage. The fixture deletes the module itself, so the object has to stay
        // with C++.
        QJSEngine::setObjectOwnership(f.module, QJSEngine::CppOwnership);
        engine.globalObject().setProperty("walletModule", engine.newQObject(f.module));
        const QJSValue called = engine.evaluate(
            "walletModule.sendTx({network: 'Dunmoor', wallet_from: 'w1', send_ticker: 'ZORB', validator_fee: '0.05',"
            " recipients: [{address: 'addrA', amount: '1'}, {address: 'addrB', amount: '2.5'}]})");
        EXPECT_FALSE(called.isError()) << called.toString().toStdString();
        ASSERT_EQ(f.transport.named("ZyrTxCreate").size(), 3);
        // The script wrote '2.5' without the space of the first call, so equal parameters also
        // show that the space left no trace.
        EXPECT_EQ(f.transport.named("ZyrTxCreate")[2].params, sent[0].params);
    }
    // Each amount alone would pass. Together they are one mivanto over the 5 that the fees leave.
    const QVariantList pair = s_recipients({{"addrA", "5"}, {"addrB", "0.000000000000000001"}});
    EXPECT_EQ(f.module->approveTx({{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", "ZORB"},
                                   {"recipients", pair}})
                  .value("error")
                  .toInt(),
              2)
        << "the list's amounts are summed";

    // Without any fee the transfer is not sent at zero fee.
    QSignalSpy replies(f.module, &ZyrModuleWallet::sigTxCreate);
    // The fixture has no fees for Pravon. The refusal comes back through the signal that also
    // carries real replies, so a screen has one place to listen, and the request count stays at 3.
    f.module->sendTx({{"network", "Pravon"}, {"wallet_from", "w1"}, {"recipients", s_recipients({{"addrA", "1.0"}})}});
    EXPECT_EQ(f.transport.named("ZyrTxCreate").size(), 3);
    ASSERT_EQ(replies.count(), 1);
    EXPECT_EQ(replies.last().at(0).toMap().value("error").toInt(), 1);

    // Recipients without an amount each, and an empty list, are refused before anything is sent.
    const QVariantList withoutAmount{QVariantMap{{"address", "addrA"}, {"amount", "1"}}, QVariantMap{{"address", "addrB"}}};
    f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"}, {"recipients", withoutAmount},
                      {"send_ticker", "ZORB"}, {"validator_fee", "0.05"}});
    f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"}, {"recipients", QVariantList()},
                      {"send_ticker", "ZORB"}, {"validator_fee", "0.05"}});
    EXPECT_EQ(f.transport.named("ZyrTxCreate").size(), 3);
    // The spy still holds the fee refusal at index 0, so the two refusals of this step are at 1
    // and 2.
    ASSERT_EQ(replies.count(), 3);
    EXPECT_EQ(replies.at(1).at(0).toMap().value("error").toInt(), 5);
    EXPECT_EQ(replies.at(2).at(0).toMap().value("error").toInt(), 5);
    // An empty list is refused with the same code as in sendTx; it does not pass as a sum of zero.
    EXPECT_EQ(f.module->approveTx({{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", "ZORB"},
                                   {"recipients", QVariantList()}})
                  .value("error")
                  .toInt(),
              5);
}

// Amounts near 2^256 mivanto and texts that do not read: each is refused with its reason
// before a confirmation opens, and a transfer with one is never sent (it would go as 0).
TEST(WalletTransfer, AmountsThatDoNotReadOrWrapAreRefused)
{
    TxFixture f;
    // A balance of 2^256 - 1 mivanto: only an amount beyond it, or one that does not read, fails.
    const char* max = "115792089237316195423570985008687907853269984665640564039457.584007913129639935";
    f.hold({s_token("ZORB", max)});
    // The one amount of a form that spends once, and the list of the Send form's recipients.
    const auto approve = [&](const QString& amount) {
        return f.module->approveTx({{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", "ZORB"},
                                    {"amount", amount}, {"validator_fee", "0.05"}});
    };
    const auto approveList = [&](const QVariantList& recipients) {
        return f.module->approveTx({{"network", "Dunmoor"}, {"wallet_name", "w1"}, {"send_ticker", "ZORB"},
                                    {"recipients", recipients}, {"validator_fee", "0.05"}});
    };
    struct Case {
        QString amount;
        int error;  // 5: unreadable (with a message), 2: more than the balance
    } cases[] = {
        {"1e21", 5},
        {"1e+21", 5},
        {"abc", 5},
        {"", 5},
        {"-1", 5},
        {"1.5.5", 5},
        {"0.0000000000000000001", 5},  // finer than a mivanto
        {"115792089237316195423570985008687907853269984665640564039457.584007913129639936", 5},  // 2^256
        {"115792089237316195423570985008687907853269984665640564039458", 5},
        {"999999999999999999999999999999999999999999999999999999999999999999999999999999", 5},
        {QString(max), 2},  // the balance itself: no room for the fee
        {"1,2", 5},         // one amount is one number
    };
    for (const Case& c : cases) {
        // Alone, and as the second of two recipients after one that reads.
        const QVariantMap r = approve(c.amount);
        // The first recipient reads well, so a refusal shows that the entries after the first are
        // read too. For the row with the balance itself, adding 0.5 passes 2^256 and has to give 2
        // all the same.
        const QVariantMap listed = approveList(s_recipients({{"addrA", "0.5"}, {"addrB", c.amount}}));
        EXPECT_EQ(r.value("error").toInt(), c.error) << c.amount.toStdString();
        EXPECT_EQ(listed.value("error").toInt(), c.error) << c.amount.toStdString();
        if (c.error == 5) {
            // Past 18 decimals the message says the limit.
            const bool tooPrecise = c.amount.contains('.') && c.amount.size() - c.amount.indexOf('.') - 1 > 18;
            for (const QVariantMap& answer : {r, listed})
                EXPECT_EQ(answer.value("message").toString(),
                          tooPrecise ? "Invalid amount: at most 18 digits after the decimal point" : "Invalid amount")
                    << c.amount.toStdString();
        }
    }
    // Each amount reads well alone. Cut to 256 bits, the sum of 2^256 - 1 and 10^18 would be 10^18
    // - 1, a little under one coin, and would seem to fit the balance.
    EXPECT_EQ(approveList(s_recipients({{"addrA", max}, {"addrB", "1"}})).value("error").toInt(), 2)
        << "the sum wraps past 2^256";
    EXPECT_EQ(approveList(s_recipients({{"addrA", "1"}, {"addrB", "2.5"}})).value("error").toInt(), 0)
        << "amounts of several recipients are summed";
    // A text without a digit before the point still reads, here as 0.5.
    EXPECT_EQ(approve(".5").value("error").toInt(), 0);

    QSignalSpy replies(f.module, &ZyrModuleWallet::sigTxCreate);
    // approveTx is not called before these, so sendTx has to read the amounts itself. One bad
    // entry stops the whole transfer, including the recipient whose amount reads.
    for (const char* amount : {"1e21", "abc", "115792089237316195423570985008687907853269984665640564039458"}) {
        f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"},
                          {"recipients", s_recipients({{"addrA", "1"}, {"addrB", amount}})}, {"send_ticker", "ZORB"},
                          {"validator_fee", "0.05"}});
        // Fatal, because last() on an empty spy is not allowed.
        ASSERT_FALSE(replies.isEmpty()) << amount;
        EXPECT_EQ(replies.last().at(0).toMap().value("error").toInt(), 5) << amount;
    }
    EXPECT_TRUE(f.transport.named("ZyrTxCreate").isEmpty());
}

// Feeds raw replies to rcvCreateTx and watches what sigTxCreate passes on, without a transfer
// being started first.
TEST(WalletTransfer, RepliesReachTheScreens)
{
    TxFixture f;
    QSignalSpy replies(f.module, &ZyrModuleWallet::sigTxCreate);
    f.module->rcvCreateTx(QByteArray(R"({"result":{"queueHash":"0xQ","toQueue":true,"success":true}})"));
    ASSERT_EQ(replies.count(), 1);
    EXPECT_TRUE(replies.last().at(0).toMap().value("toQueue").toBool());
    f.module->rcvCreateTx(QByteArray(R"({"result":{"number_error":1}})"));
    EXPECT_EQ(replies.count(), 1) << "dropped silently";
    // A failed creation is a failure with the reason, never an empty (sent) answer.
    struct Case {
        const char* reply;
        const char* message;
    };
    // The message is found in several places: a plain error text is used as it stands, an error
    // object gives its message, one without a message is shown as compact JSON, and a failure
    // inside result gets its folder appended.
    const Case failures[] = {
        {R"({"error":"refused"})", "refused"},
        {R"({"error":{"message":"Not enough funds","code":-3}})", "Not enough funds"},
        {R"({"error":{"code":-3}})", R"({"code":-3})"},
        // Neither queued nor sent: the queue file was not written, and where.
        {R"({"result":{"success":false,"toQueue":false,"queueHash":"0xQ","error":"There is not enough space on the disk. Nothing was changed.","folder":"/home/u/data"}})",
         "There is not enough space on the disk. Nothing was changed. Folder: /home/u/data"},
    };
    for (const Case& c : failures) {
        f.module->rcvCreateTx(QByteArray(c.reply));
        const QVariantMap answer = replies.last().at(0).toMap();
        // A missing "success" also reads as false, so it is the error number that marks the answer
        // as a failure.
        EXPECT_NE(answer.value("error").toInt(), 0) << c.reply;
        EXPECT_FALSE(answer.value("success").toBool()) << c.reply;
        EXPECT_EQ(answer.value("message").toString(), c.message) << c.reply;
    }
    // One queued transfer and four failures; the dropped reply adds nothing.
    EXPECT_EQ(replies.count(), 5);
}

TEST(WalletTransfer, RefusedCreationReachesTheScreensAsAFailure)
{
    TxFixture f;
    // The balance covers 1 and the 0.06 of fees, and the amount reads, so no check before the
    // transport can be the one that refuses.
    f.hold({s_token("ZORB", "5.06")});
    f.transport.refuse = true;
    QSignalSpy replies(f.module, &ZyrModuleWallet::sigTxCreate);
    f.module->sendTx({{"network", "Dunmoor"}, {"wallet_from", "w1"}, {"recipients", s_recipients({{"addrA", "1"}})},
                      {"send_ticker", "ZORB"}, {"validator_fee", "0.05"}});
    // Exactly one answer: the refusal must neither get lost nor be announced twice.
    ASSERT_EQ(replies.count(), 1);
    const QVariantMap answer = replies.last().at(0).toMap();
    EXPECT_EQ(answer.value("error").toInt(), 7);
    EXPECT_FALSE(answer.value("success").toBool());
    EXPECT_EQ(answer.value("message").toString(), "refused");
}
