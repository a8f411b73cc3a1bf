// Feeds arbitrary bytes to the exchange module's readers as a node reply. The first byte
// picks the reader (pairs, average rate, rate history, transaction list, order list); the
// rest is the reply. Whatever the bytes, no skipped pair is listed and the networks come
// sorted, a history stays within its point limit, the orders come sorted by price with a
// known side, and the order history's compact rows of the reply read back every text of the
// orders they were made from.
#include "app/json/coin.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/json/json_document.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"
#include "app/ui/exchange/zyr_order_rows.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QStringList s_rowText(const ZyrOrderHistoryRow& r)
{
    return {r.hash,     r.amount,   r.price,     r.rateOrigin, r.unixDate, r.filled,   r.side,     r.status,
            r.network,  r.tokenBuy, r.tokenSell, r.date,       r.type,     r.pair};
}

QStringList s_bookText(const QList<FullOrderInfo>& orders)
{
    QStringList out;
    for (const FullOrderInfo& o : orders)
        out << QString::number(o.isBuy) + ' ' + o.rateText + ' ' + o.amountText + ' ' + o.totalText;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_init = [] {
        qInstallMessageHandler(s_quiet);
        return true;
    }();
    (void)s_init;
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    namespace R = ZyrExchangeModuleReaders;
    switch (data[0] % 5) {
    case 0: {
        QList<DEX::InfoTokenPair> pairs;
        QStringList networks;
        R::readPairs(reply, pairs, networks);
        for (const DEX::InfoTokenPair& p : pairs)
            if (R::isSkippedPair(p.token1, p.token2) || !networks.contains(p.network) || p.rate != QLatin1String("-"))
                abort();
        for (qsizetype i = 1; i < networks.size(); ++i)
            if (!(networks.at(i - 1) < networks.at(i)))
                abort();
        return 0;
    }
    case 1: {
        R::RateReply rate;
        R::readRate(reply, rate);
        return 0;
    }
    case 2: {
        R::HistoryReply history;
        if (R::readHistory(reply, history) == R::ReplyState::Ok &&
            history.history.size() > ZyrExchangeReaders::kMaxHistoryPoints)
            abort();
        return 0;
    }
    case 3: {
        QString wallet;
        QSet<QString> hashes;
        R::readTxList(reply, wallet, hashes);
        return 0;
    }
    default: {
        const QList<DEX::InfoTokenPair> pairs{{QString(), QStringLiteral("Dunmoor"), QStringLiteral("-"),
                                               QStringLiteral("ZORB"), QStringLiteral("KELT"),
                                               QStringLiteral("ZORB/KELT")}};
        QList<DEX::Order> orders;
        QStringList pairList;
        if (!R::readOrders(reply, pairs, orders, pairList))
            return 0;
        if (pairList.isEmpty() || pairList.first() != QLatin1String("All pairs"))
            abort();
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const DEX::Order& o = orders.at(i);
            if (o.side != QLatin1String("Buy") && o.side != QLatin1String("Sell"))
                abort();
            if (i > 0 && Zyr::Coin(orders.at(i - 1).price.toStdString()) < Zyr::Coin(o.price.toStdString()))
                abort();
        }
        // The compact rows: the orders above the minimum amount, in the same order, each text
        // as it was.
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(reply.constData(), size_t(reply.size()));
        ZyrOrderRows rows;
        QStringList rowPairs;
        if (!R::readOrderRows(doc.root(), pairs, rows, rowPairs) || rowPairs != pairList)
            abort();
        int r = 0;
        for (const DEX::Order& o : orders) {
            if (!ZyrCommonDexMethods::isCorrectAmount(o.amount))
                continue;
            if (r >= rows.size())
                abort();
            const ZyrOrderHistoryRow row = rows.row(r++);
            if (row.hash != o.hash || row.amount != o.amount || row.price != o.price || row.rateOrigin != o.rateOrigin ||
                row.unixDate != o.unixDate || row.filled != o.filled || row.side != o.side || row.status != o.status ||
                row.network != o.network || row.tokenBuy != o.tokenBuy || row.tokenSell != o.tokenSell ||
                row.date != ZyrOrderRows::dateOf(o.unixDate) || row.type != QLatin1String("Limit"))
                abort();
        }
        if (r != rows.size())
            abort();
        // The same list read without pairs and then seen from them is the list read from them,
        // and the book from its rows is the book from the list.
        const R::OrderListRead fromPairs = R::readOrderList(doc.root(), pairs);
        const R::OrderListRead seen = R::seeOrderListFrom(R::readOrderList(doc.root(), {}), pairs);
        if (seen.shape != fromPairs.shape || seen.pairList != fromPairs.pairList || !(seen.tokens == fromPairs.tokens) ||
            seen.rows.size() != fromPairs.rows.size())
            abort();
        for (int i = 0; i < seen.rows.size(); ++i)
            if (s_rowText(seen.rows.row(i)) != s_rowText(fromPairs.rows.row(i)))
                abort();
        const Zyr::Coin rate(std::string("2.0"));
        QList<FullOrderInfo> fromList;
        QList<FullOrderInfo> fromRows;
        if (ZyrExchangeReaders::readBookList(doc.root(), QStringLiteral("ZORB"), QStringLiteral("KELT"),
                                             QStringLiteral("Dunmoor"), rate, fromList)) {
            ZyrExchangeReaders::readBookRows(fromPairs.rows, QStringLiteral("ZORB"), QStringLiteral("KELT"),
                                             QStringLiteral("Dunmoor"), rate, fromRows);
            if (s_bookText(fromRows) != s_bookText(fromList))
                abort();
        }
        if (!doc.root().isNull() && R::orderListDigest(doc.root()).size() != 16)
            abort();
        return 0;
    }
    }
}
