// One wallet with its own file, as a transfer's queued write is completed from, a balance
// stand-in and the fee reply: the pieces of a transfer run the whole way against the fake node.
#pragma once

#include "app/commands/framework/queued_write_processor.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QString>
#include <QStringList>

#include <string>

namespace txtest {

// The wallet data the queued write is completed from: one wallet with its own file.
class OneWalletSource : public CommandExecution::ZyrEnrichmentSource {
public:
    static inline QString dir, address, feeAddress;
    // The network fee the record holds, which the approval shows: the node's, or the
    // composition refuses the transfer.
    static inline QString feeMivanto = QStringLiteral("200000000000000000");
    bool ready() const override { return true; }
    QStringList networks() const override { return {"Dunmoor"}; }
    Wallet wallet(const QString& name) const override
    {
        if (name == "txw")
            return {true, dir, false, false, {{"Dunmoor", address}}};
        return {};
    }
    QString walletNameByAddress(const QString& a) const override { return a == address ? "txw" : QString(); }
    Fee fee(const QString&) const override
    {
        return {{{"fee_mivanto", feeMivanto}, {"fee_addr", feeAddress}},
                {{"median_fee_mivanto", "50000000000000000"}, {"fee_ticker", "ZORB"}}};
    }
};

// The balance the queue checks before it sends: plenty of ZORB (the wallet-info command's
// node requests are not what this test is about).
class BalanceCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        return obj(R"({"result":{"walletAddress":")" + params.value("wallet_address").toString() +
                   R"(","network":{"tokens":[{"tokenName":"ZORB","balance":"1000.0"}]}}})");
    }
};

inline std::string feeFixture(const std::string& feeAddress)
{
    const std::string stat = R"({"balance":"50000000000000000","coin":"0.05"})";
    return R"({"result":[{"fees":{"network":{"addr":")" + feeAddress +
           R"(","balance":"200000000000000000","coins":"0.2","ticker":"ZORB"},"validators":{"average":)" + stat +
           R"(,"max":)" + stat + R"(,"median":)" + stat + R"(,"min":)" + stat + R"(,"token":"ZORB"}}}]})";
}

// What a transfer of `wallet`'s ZORB needs: the fake node keeps what reaches its mempool
// (answering "NODEADDR"), answers the fee both ways it is asked and two outputs, and the
// queued write is completed from `wallet`.
inline void serveTransfer(ZyrFakeNode& node, const TestWallet& wallet, const std::string& feeAddress)
{
    node.setMempoolMode(true, "NODEADDR");
    node.setRawFixture("net -net Dunmoor get fee", QString::fromStdString(feeFixture(feeAddress)));
    node.setRawFixture("net get fee", QString::fromStdString(feeFixture(feeAddress)));
    node.setRawFixture("wallet outputs", QString::fromStdString(outs_reply({"5.0", "7.0"})));
    OneWalletSource::dir = QString::fromStdString(wallet.dir);
    OneWalletSource::address = QString::fromStdString(wallet.address());
    OneWalletSource::feeAddress = QString::fromStdString(feeAddress);
    OneWalletSource::feeMivanto = QStringLiteral("200000000000000000");
    CommandExecution::ZyrEnrichmentSource::setFactory([](auto*) { return std::make_unique<OneWalletSource>(); });
}

}  // namespace txtest
