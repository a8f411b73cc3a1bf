// The default confirmation formatter: head and labels made from names, which parameters it
// lists, and the fixed, generic and fee rows of its markup.
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QVariantList>

TEST(DefaultFormatter, TitlesLabelsAndHiddenKeys)
{
    const std::pair<const char*, const char*> titles[] = {
        {"ZyrTxStakeLock", "Stake Lock"},
        {"TxCreate", "Create"},
        {"ZyrGetWalletInfoCommand", "Get Wallet Info Command"},
        {"zyrTxCreate", "Zyr Tx Create"},
        {"", ""},
    };
    for (const auto& [name, title] : titles)
        EXPECT_EQ(ZyrDefaultUIFormatter::formatTitle(name), title) << name;

    const std::pair<const char*, const char*> labels[] = {
        {"toAddress", "To Address:"}, {"tx_hash", "Tx_hash:"}, {"memo", "Memo:"}, {"note:", "Note:"}};
    for (const auto& [key, label] : labels)
        EXPECT_EQ(ZyrDefaultUIFormatter::formatKeyLabel(key), label) << key;

    for (const char* hidden : {"_x", "a__b", "NODEURL", "walletPathOld", "needSignKey", "myDataPath"})
        EXPECT_FALSE(ZyrDefaultUIFormatter::shouldDisplayKey(hidden)) << hidden;
    EXPECT_TRUE(ZyrDefaultUIFormatter::shouldDisplayKey("memo"));
}

TEST(DefaultFormatter, MarkupRowsInOrder)
{
    ensureCoreApp();
    CommandExecution::OperationContext context;
    context.commandName = "ZyrTxCreate";
    context.effectiveParams = {{"wallet", "w1"},       {"network", "Dunmoor"}, {"addr_to", ""},
                               {"addr", "A1"},         {"amount", "1.5"},      {"token", "ZORB"},
                               {"fee", "50000000000000000"}, {"Zeta", "z"},    {"alpha", "a"},
                               {"tx_hash", "0xAB"},    {"empty", ""},          {"wallet_path", "/p"},
                               {"service_fee", "0.0"}};
    context.nativeTicker = "ZORB";
    context.feeNet = "0";
    const QVariantMap markup = ZyrDefaultUIFormatter().format(context);
    EXPECT_EQ(markup.value("head").toString(), "Create");
    QStringList rows;
    for (const QVariant& row : markup.value("body").toList()) {
        const QVariantMap r = row.toMap();
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(r.value("name").toString(), r.value("info").toString(), r.value("additionalInfo").toString(),
                         r.value("copyButton").toBool() ? "copy" : "");
    }
    EXPECT_EQ(rows, (QStringList{"Wallet name:|w1||", "Network:|Dunmoor||", "Send to:|A1||copy",
                                 "Amount:|1.5|ZORB|", "Zeta:|z||", "Alpha:|a||", "Tx_hash:|0xAB||copy",
                                 "Validator fee:|0.05|ZORB|"}));
}

TEST(DefaultFormatter, AmountsAndNetworkFee)
{
    ensureCoreApp();
    const std::pair<const char*, const char*> fees[] = {{"0", ""}, {"0.0", ""}, {"0.00", "0.0"}, {"", ""}};
    for (const auto& [feeNet, shown] : fees) {
        CommandExecution::OperationContext context;
        context.commandName = "ZyrSomething";
        context.effectiveParams = {{"amount", "100"}, {"token_name", "ZORB"}};
        context.feeNet = feeNet;
        QStringList expected{"Amount:|0.0000000000000001|ZORB"};
        if (*shown)
            expected << QStringLiteral("Network fee:|%1|").arg(shown);
        QStringList got;
        for (const QVariant& row : ZyrDefaultUIFormatter().format(context).value("body").toList())
            got << QStringLiteral("%1|%2|%3").arg(row.toMap().value("name").toString(),
                                                  row.toMap().value("info").toString(),
                                                  row.toMap().value("additionalInfo").toString());
        EXPECT_EQ(got, expected) << feeNet;
    }
}
