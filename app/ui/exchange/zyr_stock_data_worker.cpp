/*
 * Creates the three exchange workers and wires the chart's price signal to the order book. A null
 * context skips the publishing to QML, but the workers and their connection are still made.
 */
#include "app/ui/exchange/zyr_stock_data_worker.h"

#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_token_pairs_worker.h"

#include <QQmlContext>

StockDataWorker::StockDataWorker(QQmlContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    m_candleChartWorker = new CandleChartWorker(this);
    m_orderBookWorker = new OrderBookWorker(context, this);
    m_tokenPairsWorker = new TokenPairsWorker(context, this);
    if (context) {
        // The context does not take ownership of these objects, so they must live as long as QML
        // uses the names.
        context->setContextProperty(QStringLiteral("stockDataWorker"), this);
        context->setContextProperty(QStringLiteral("candleChartWorker"), m_candleChartWorker);
        context->setContextProperty(QStringLiteral("orderBookWorker"), m_orderBookWorker);
        context->setContextProperty(QStringLiteral("tokenPairsWorker"), m_tokenPairsWorker);
    }
    connect(m_candleChartWorker, &CandleChartWorker::checkBookRoundPower, m_orderBookWorker,
            &OrderBookWorker::checkBookRoundPower);
}
