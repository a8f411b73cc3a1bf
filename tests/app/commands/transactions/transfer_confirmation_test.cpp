// What the user approves is what is signed: a transfer's confirmation markup is made from
// the operation, the same operation runs against the fake node, and the transaction it hands
// to "mempool_add" is read back and compared with the rows shown (recipients, amounts,
// token, validator fee, network fee, network).
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/commands/transactions/zyr_transfer_plan.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "tests/app/commands/transactions/confirmation_test_util.h"

#include "app/json/wallet_interface.h"

#include <gtest/gtest.h>

#include <map>


using namespace txtest;

namespace {

// One payment: address, amount as coins text, token.
using Payment = std::tuple<std::string, std::string, std::string>;

struct Shown {
    std::vector<Payment> payments;
    std::string validatorFee, networkFee, network;
    std::map<std::string, std::string> totals;  // token -> what a batch comes to, as shown
};

// The rows of the markup, read as payments and fees.
Shown readMarkup(const QVariantMap& markup)
{
    Shown s;
    std::string address;
    for (const QVariant& r : markup.value("body").toList()) {
        const QVariantMap row = r.toMap();
        const std::string name = row.value("name").toString().toStdString();
        const std::string info = row.value("info").toString().toStdString();
        const std::string extra = row.value("additionalInfo").toString().toStdString();
        if (name == "Send to:" || name.rfind("Recipient ", 0) == 0)
            address = info;
        else if (name == "Amount:") {
            s.payments.emplace_back(address, info, extra);
            // Marked as what is sent, so that the approval keeps a lone amount in sight.
            EXPECT_TRUE(row.value("amount").toBool()) << info;
        }
        else if (name == "Total amount") {
            s.totals[extra] = info;
            // Marked, so that the approval keeps it above Confirm with the fees.
            EXPECT_TRUE(row.value("total").toBool()) << info;
        }
        else if (name == "Validator fee:")
            s.validatorFee = info;
        else if (name == "Network fee:")
            s.networkFee = info;
        else if (name == "Network:")
            s.network = info;
    }
    return s;
}

std::string coinsText(const uint256_t& value)
{
    return Zyr::Coin(value).toCoinsString();
}

class TransferConfirmationTest : public ConfirmationSuite {
protected:
    void SetUp() override
    {
        ConfirmationSuite::SetUp();
        a = addr_str(make_addr(2));
        b = addr_str(make_addr(3));
    }

    // Formats the operation, runs it, and compares what was sent with what was shown.
    // feesShown: the transaction carries both fees, so the confirmation must show them.
    template <class Command>
    void check(const char* command, CommandExecution::ParamMap params, bool feesShown = true)
    {
        const CommandExecution::OperationContext context = operation(command, params);
        const Shown shown = readMarkup(ZyrUIFormatterFactory::instance()->format(command, context));
        EXPECT_EQ(!shown.validatorFee.empty() && !shown.networkFee.empty(), feesShown);

        const auto [network, sent] = execute<Command>(context);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(network, shown.network);
        const ReadBack rb(sent);
        ASSERT_EQ(rb.rc, 0);

        std::vector<Payment> paid;
        std::string networkFee;
        for (const Out& o : outs(rb)) {
            if (o.addr == feeAddr)
                networkFee = coinsText(o.value);
            else if (o.addr != from)  // the change
                paid.emplace_back(o.addr, coinsText(o.value), o.ticker);
        }
        EXPECT_FALSE(paid.empty());
        EXPECT_EQ(paid, shown.payments);
        // Several payments: the total shown per token is what they come to.
        std::map<std::string, std::string> totals;
        if (paid.size() >= 2) {
            std::map<std::string, Zyr::Coin> sums;
            for (const auto& [address, coins, ticker] : paid) {
                Zyr::Coin next;
                ASSERT_TRUE(sums[ticker].checkedAdd(Zyr::Coin(coins), next));
                sums[ticker] = next;
            }
            for (const auto& [ticker, sum] : sums)
                totals[ticker] = sum.toCoinsString();
        }
        EXPECT_EQ(totals, shown.totals);
        const uint256_t validator = validatorFee(rb);
        EXPECT_EQ(Zyr::U256::isZero(validator) ? std::string() : coinsText(validator), shown.validatorFee);
        EXPECT_EQ(networkFee, shown.networkFee);
    }

    std::string a, b;
};

}  // namespace

TEST_F(TransferConfirmationTest, TransfersShowWhatIsSigned)
{
    check<ZyrTxCreate>("ZyrTxCreate", {{"addr_to", a}, {"amount", "1.5"}, {"token", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a + ", " + b}, {"amount", "1.0, 2.5"}, {"token_name", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a}, {"addr", b}, {"amount", "3.0"}, {"token", "ZORB"}, {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate", {{"addresses_to", "[\"" + a + "\",\"" + b + "\"]"},
                                       {"amountList", "[1.5, 2000000000000000000]"},
                                       {"token", "ZORB"},
                                       {"fee", "0.05"}});
    check<ZyrTxCreate>("ZyrTxCreate",
                       {{"addr_to", a}, {"amount", "1.0"}, {"token", "QAV"}, {"token_name", "ZORB"}, {"fee", "0.1"}});
    // The Send form's transfer, in the parameters it crosses the dispatcher as.
    const ZyrTransfer transfer{"ZORB", Zyr::Coin(std::string("0.05")), {{a, Zyr::Coin(std::string("1.25"))},
                                                                         {b, Zyr::Coin(std::string("0.000000000000000001"))}}};
    CommandExecution::ParamMap sent;
    const QVariantMap params = transfer.params();
    for (auto it = params.begin(); it != params.end(); ++it)
        sent[it.key().toStdString()] = it.value().toString().toStdString();
    EXPECT_EQ(sent.at("amount"), "1250000000000000000,1");
    check<ZyrTxCreate>("ZyrTxCreate", sent);
}

// A recipient of another network than the tokens' is said in the approval, by its network,
// before Confirm; one of the tokens' network is not.
TEST_F(TransferConfirmationTest, ARecipientOfAnotherNetworkIsSaidInTheApproval)
{
    const auto warnings = [this](const std::string& to) {
        CommandExecution::ParamMap params{{"addr_to", to}, {"amount", "1.0"}, {"token", "ZORB"}, {"fee", "0.05"}};
        QStringList out;
        const QVariantMap markup = ZyrUIFormatterFactory::instance()->format("ZyrTxCreate", operation("ZyrTxCreate", params));
        for (const QVariant& row : markup.value("body").toList())
            if (row.toMap().value("name").toString() == "Warning:")
                out << row.toMap().value("info").toString();
        return out;
    };
    const std::string pravon = addr_str(make_addr(4, ZyrWalletInterface::NETWORKS_ID.at("Pravon")));
    EXPECT_EQ(warnings(pravon), QStringList{QString::fromStdString("The address " + pravon +
                                                                   " is of Pravon, not Dunmoor: the transfer will be refused")});
    EXPECT_TRUE(warnings(addr_str(make_addr(4, ZyrWalletInterface::NETWORKS_ID.at("Dunmoor")))).isEmpty());
}

// A plan is a transfer the composer takes as values only when the text form would read it
// the same: pairs in step, every amount and the fee readable and not zero, and no part the
// text form would split again. Any other plan keeps the text form, with its own refusals.
TEST(TransferPlan, AsATransferOnlyWhatTheTextFormReadsTheSame)
{
    const struct {
        const char* name;
        CommandExecution::ParamMap params;
        bool transfer;
    } cases[] = {
        {"mivanto and coins", {{"addr", "A1,A2"}, {"amount", "1500000000000000000,2.5"}, {"fee", "0.05"}}, true},
        {"one recipient", {{"addr", "A1"}, {"amount", "1"}, {"fee", "1"}}, true},
        {"more amounts", {{"addr", "A1"}, {"amount", "1.0,2.0"}, {"fee", "0.05"}}, false},
        {"no recipient", {{"amount", "1.0"}, {"fee", "0.05"}}, false},
        {"a zero amount", {{"addr", "A1,A2"}, {"amount", "1.0,0"}, {"fee", "0.05"}}, false},
        {"an amount that does not read", {{"addr", "A1"}, {"amount", "abc"}, {"fee", "0.05"}}, false},
        {"a zero fee", {{"addr", "A1"}, {"amount", "1.0"}, {"fee", "0.0"}}, false},
        {"no fee", {{"addr", "A1"}, {"amount", "1.0"}}, false},
        {"a list element with a comma",
         {{"addresses_to", R"(["A1,A2"])"}, {"amountList", R"(["1.0"])"}, {"fee", "0.05"}},
         false},
    };
    for (const auto& c : cases) {
        const std::optional<ZyrTransfer> transfer = ZyrTransferPlan::fromParams(c.params).transfer();
        EXPECT_EQ(transfer.has_value(), c.transfer) << c.name;
    }
    const std::optional<ZyrTransfer> both = ZyrTransferPlan::fromParams(cases[0].params).transfer();
    ASSERT_TRUE(both);
    ASSERT_EQ(both->recipients.size(), 2u);
    EXPECT_EQ(both->recipients[0].address, "A1");
    EXPECT_EQ(both->recipients[0].amount.toCoinsString(), "1.5");
    EXPECT_EQ(both->recipients[1].amount.toCoinsString(), "2.5");
    EXPECT_EQ(both->fee.toCoinsString(), "0.05");
}

TEST_F(TransferConfirmationTest, PreparedTransactionsShowTheirOwnOutputs)
{
    // Caller-supplied lists that disagree with the transaction are not what is shown.
    check<ZyrTxJson>("ZyrTxJson", {{"json", simpleTx()},
                                   {"addresses_to", "[\"" + b + "\"]"},
                                   {"amountList", "[\"9.0\"]"},
                                   {"fee", "1"}},
                     false);
    // Several payments, of two tokens: each token's total, as signed.
    check<ZyrTxJson>("ZyrTxJson", {{"json", simpleTx({{2, "1.5", "ZORB"}, {3, "2.25", "ZORB"}, {3, "4.0", "VEX"}})}, {"fee", "1"}},
                     false);
}

// The transfer command reads its plan on the parameters it is handed, where a list may be an
// array; the confirmation reads the operation's texts, where it is the array's JSON text. Both
// must give the same plan, or the user would approve other payments than those signed.
TEST(TransferPlan, TheCommandsParametersGiveTheConfirmationsPlan)
{
    const auto array = [](std::initializer_list<ZyrJsonValue> values) {
        ZyrJsonArray out;
        for (const ZyrJsonValue& v : values)
            out.append(v);
        return ZyrJsonValue(out);
    };
    const struct {
        const char* name;
        std::vector<std::pair<std::string, ZyrJsonValue>> members;
        std::vector<std::string> recipients, amounts;
        std::string token;
    } cases[] = {
        {"texts", {{"addr_to", "A1 , A2"}, {"amount", "1.0,2.5"}, {"token_name", "ZORB"}}, {"A1", "A2"}, {"1.0", "2.5"}, "ZORB"},
        {"addr before addr_to", {{"addr_to", "A1"}, {"addr", "A2"}, {"amount", "3.0"}, {"tokenIn", "QAV"}}, {"A2"}, {"3.0"}, "QAV"},
        {"lists as arrays",
         {{"addresses_to", array({"A1", "", "A2"})},
          {"amountList", array({1.5, ZyrJsonValue(2000000000000000000LL), "3.0"})},
          {"token", "ZORB"},
          {"token_native", "QAV"}},
         {"A1", "A2"},
         {"1.500000", "2000000000000000000", "3.0"},
         "ZORB"},
        {"a text wins over its list", {{"amount", "4.0"}, {"amountList", array({"9.0"})}}, {}, {"4.0"}, ""},
        {"a list that is no array", {{"addresses_to", ZyrJsonValue(ZyrJsonObject())}, {"amountList", "7"}}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        ZyrJsonObject object;
        CommandExecution::ParamMap texts;
        for (const auto& [key, value] : c.members) {
            object.insert(key, value);
            texts[key] = value.isArray() ? ZyrJsonDocument(value).toJson(false) : value.toString();
        }
        const ZyrTransferPlan command = ZyrTransferPlan::fromObject(object);
        const ZyrTransferPlan shown = ZyrTransferPlan::fromParams(texts);
        EXPECT_EQ(command.recipients, c.recipients) << c.name;
        EXPECT_EQ(command.amounts, c.amounts) << c.name;
        EXPECT_EQ(command.token, c.token) << c.name;
        EXPECT_EQ(shown.recipients, command.recipients) << c.name;
        EXPECT_EQ(shown.amounts, command.amounts) << c.name;
        EXPECT_EQ(shown.token, command.token) << c.name;
    }
}
