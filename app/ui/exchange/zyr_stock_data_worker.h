// The holder of the exchange screen's three workers: it publishes itself and them to QML
// and passes every price the chart applies on to the order book's rounding.
#pragma once

#include <QObject>
#include <QPointer>

class CandleChartWorker;
class OrderBookWorker;
class TokenPairsWorker;
class QQmlContext;

class StockDataWorker : public QObject {
    Q_OBJECT
public:
    StockDataWorker(QQmlContext* context, QObject* parent = nullptr);

    CandleChartWorker* candleChartWorker() const { return m_candleChartWorker; }
    OrderBookWorker* orderBookWorker() const { return m_orderBookWorker; }
    TokenPairsWorker* tokenPairsWorker() const { return m_tokenPairsWorker; }

private:
    QPointer<QQmlContext> m_context;
    CandleChartWorker* m_candleChartWorker = nullptr;
    OrderBookWorker* m_orderBookWorker = nullptr;
    TokenPairsWorker* m_tokenPairsWorker = nullptr;
};
