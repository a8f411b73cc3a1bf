// The price chart behind the exchange-service screen: holds the snapshot the screen draws,
// takes the price history and new current prices, runs one chart-building run at a time
// (queueing what arrives meanwhile), applies a finished snapshot only while the screen is
// not painting, and computes the visible window with zoom and shift. GUI thread only.
#pragma once

#include "app/ui/exchange/zyr_chart_building_run.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <utility>

// Offers the screen bindable properties over one chart snapshot and over the range currently in
// view. The getters compute nothing: they hand out a field of m_chartInfo or a plain member, so a
// binding sees a new value only after that member is written and the property's NOTIFY signal is
// emitted. Of the properties, only candleWidth and visibleTime can be written. Work for the
// background goes out as ChartRunParams and comes back as one whole MainInfoChart, so the parts of
// a snapshot belong together.
class CandleChartWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 candleWidth READ candleWidth WRITE setCandleWidth NOTIFY candleWidthChanged)
    Q_PROPERTY(double visibleTime READ visibleTime WRITE setVisibleTime NOTIFY visibleTimeChanged)
    Q_PROPERTY(qint64 rightTime READ rightTime NOTIFY chartInfoChanged)
    Q_PROPERTY(qint64 minTime READ minTime NOTIFY analisisCompleted)
    Q_PROPERTY(qint64 maxTime READ maxTime NOTIFY analisisCompleted)
    Q_PROPERTY(qint64 minPriceTime READ minPriceTime NOTIFY analisisCompleted)
    Q_PROPERTY(qint64 maxPriceTime READ maxPriceTime NOTIFY analisisCompleted)
    Q_PROPERTY(qint64 beginTime READ beginTime NOTIFY analisisCompleted)
    Q_PROPERTY(qint64 endTime READ endTime NOTIFY analisisCompleted)
    Q_PROPERTY(double minPrice READ minPrice NOTIFY analisisCompleted)
    Q_PROPERTY(double maxPrice READ maxPrice NOTIFY analisisCompleted)
    Q_PROPERTY(double minimum24h READ minimum24h NOTIFY minimum24hChanged)
    Q_PROPERTY(double maximum24h READ maximum24h NOTIFY maximum24hChanged)
    Q_PROPERTY(int lastCandleNumber READ lastCandleNumber NOTIFY lastCandleNumberChanged)
    Q_PROPERTY(int rightCandleNumber READ rightCandleNumber NOTIFY rightCandleNumberChanged)
    Q_PROPERTY(double currentTokenPrice READ currentTokenPrice NOTIFY currentTokenPriceChanged)
    Q_PROPERTY(double previousTokenPrice READ previousTokenPrice NOTIFY previousTokenPriceChanged)
    Q_PROPERTY(QString currentTokenPriceText READ currentTokenPriceText NOTIFY currentTokenPriceTextChanged)
    Q_PROPERTY(int firstVisibleCandle READ firstVisibleCandle NOTIFY chartInfoChanged)
    Q_PROPERTY(int lastVisibleCandle READ lastVisibleCandle NOTIFY chartInfoChanged)
    Q_PROPERTY(int priceModelSize READ priceModelSize NOTIFY chartInfoChanged)
    Q_PROPERTY(int commonRoundPower READ commonRoundPower NOTIFY commonRoundPowerChanged)
public:
    // The numbers equal those of the matching TypeProcessing kinds: 0 History, 1 NewPrice, 2
    // Reset, 3 UpdateAll. Check the other enum when adding a value to either.
    enum TypeRequest { TokenPairsHistory = 0, CurrentTokenPairs = 1, ResetPriceData = 2, UpdateAllModels = 3 };
    Q_ENUM(TypeRequest)

    explicit CandleChartWorker(QObject* parent = nullptr);

    Q_INVOKABLE void resetPriceData(double price, const QString& priceText, bool init);
    Q_INVOKABLE QVariantMap getPriceInfo(int index) const;
    Q_INVOKABLE QVariantMap getCandleInfo(int index) const;
    Q_INVOKABLE QVariantMap getAveragedInfo(int chart, int index) const;
    // QList::value returns the given 0 for an index outside the list, so a negative chart number,
    // or a call while the list is still empty, is harmless. A result of 0 can therefore also mean
    // the first candle.
    Q_INVOKABLE int getFirstVisibleAverage(int chart) const { return m_firstVisibleAverage.value(chart, 0); }
    Q_INVOKABLE int getLastVisibleAverage(int chart) const { return m_lastVisibleAverage.value(chart, 0); }
    Q_INVOKABLE void setNewCandleWidth(qint64 width);
    Q_INVOKABLE bool zoomTime(int step);
    Q_INVOKABLE void shiftTime(double step);
    Q_INVOKABLE void dataAnalysis();
    // False while a snapshot is being applied: the screen then does not draw.
    Q_INVOKABLE bool setPaintingStatus(bool status);
    Q_INVOKABLE void updateAllModels();

    // Each element: "rate" and "time" as decimal texts. An empty array when the pair changes.
    void respondTokenPairsHistory(const QJsonArray& history);
    // (time text, price text) pairs; only the price is used.
    void respondCurrentTokenPairs(const QList<std::pair<QString, QString>>& pairs);

    void addRequest(TypeRequest type, const QVariant& data);
    void tryStartRequestFromQueued();
    bool isQueued() const;
    bool isBusy() const { return m_busy; }
    // The reference names the live member, so its contents change when another snapshot takes its
    // place. Copy it to keep a state; the Qt containers inside are implicitly shared, which makes
    // the copy cheap.
    const MainInfoChart& chartInfo() const { return m_chartInfo; }
    // Returned by value because a run keeps its parameters in state that pool threads read. Later
    // changes to this object's members then cannot reach a run that has already started.
    ChartRunParams getChartProperty() const;

    qint64 candleWidth() const { return m_candleWidth; }
    double visibleTime() const { return double(m_visibleTime); }
    // In a finished run with candles this is the end of the newest full grid window, which can lie
    // ahead of the current time: at 150000 with width 60000 it is 180000.
    qint64 rightTime() const { return m_chartInfo.rightTime; }
    qint64 minTime() const { return m_minTime; }
    qint64 maxTime() const { return m_maxTime; }
    qint64 minPriceTime() const { return m_minPriceTime; }
    qint64 maxPriceTime() const { return m_maxPriceTime; }
    qint64 beginTime() const { return m_beginTime; }
    qint64 endTime() const { return m_endTime; }
    double minPrice() const { return m_minPrice; }
    double maxPrice() const { return m_maxPrice; }
    double minimum24h() const { return m_chartInfo.minimum24h; }
    double maximum24h() const { return m_chartInfo.maximum24h; }
    int lastCandleNumber() const { return m_chartInfo.lastCandleNumber; }
    int rightCandleNumber() const { return m_chartInfo.rightCandleNumber; }
    double currentTokenPrice() const { return m_chartInfo.currentTokenPrice; }
    double previousTokenPrice() const { return m_chartInfo.previousTokenPrice; }
    QString currentTokenPriceText() const { return m_chartInfo.currentTokenPriceText; }
    int firstVisibleCandle() const { return m_firstVisibleCandle; }
    int lastVisibleCandle() const { return m_lastVisibleCandle; }
    int priceModelSize() const { return int(m_chartInfo.priceModel.size()); }
    int commonRoundPower() const { return m_chartInfo.commonRoundPower; }

public slots:
    void setCandleWidth(qint64 width);
    void setVisibleTime(double time);

signals:
    void candleWidthChanged(qint64 width);
    void visibleTimeChanged(double time);
    void chartInfoChanged();
    void analisisCompleted();
    void minimum24hChanged(double min);
    void maximum24hChanged(double min);
    void lastCandleNumberChanged(int number);
    void rightCandleNumberChanged(int number);
    void currentTokenPriceChanged(double price);
    void previousTokenPriceChanged(double price);
    void currentTokenPriceTextChanged(const QString& price);
    void commonRoundPowerChanged(int power);
    void checkBookRoundPower(double currentTokenPrice);
    void priceModelChanged();
    void candleModelChanged();
    void averagedModelChanged();
    void startProcess();

private:
    // Only a History run reads the array. The other kinds work on ChartRunParams::prices, so the
    // empty default suits them.
    void startRun(TypeProcessing kind, const QJsonArray& history = {});
    // ZyrChartRun reports an UpdateAll run as Reset, so a type taken from its callback is never
    // UpdateAll.
    void threadFinished(TypeProcessing type, const MainInfoChart& info);
    void setNewData();

    MainInfoChart m_chartInfo;
    bool m_hasNewData = false;
    MainInfoChart m_newInfo;
    // QHash iterates in no defined order, so the order between different keys has to come from the
    // code that reads them. Within one key the list keeps the order of insertion.
    QHash<int, QVariantList> m_requests;
    // Half-widths in candles, not lengths: averagedSeries spans 2h + 1 candles, so these give
    // windows of 11, 31 and 91 candles.
    QList<int> m_averagedSteps{5, 15, 45};
    qint64 m_candleWidth = 60000;
    // Milliseconds, like the candle width. With the defaults the view covers 1000000 / 60000,
    // between 16 and 17 candles.
    qint64 m_visibleTime = 1000000;
    bool m_busy = false;
    bool m_applying = false;
    bool m_painting = false;
    double m_minPrice = 0;
    double m_maxPrice = 0;
    int m_firstVisibleCandle = 0;
    int m_lastVisibleCandle = 0;
    qint64 m_minTime = 0;
    qint64 m_maxTime = 0;
    qint64 m_minPriceTime = 0;
    qint64 m_maxPriceTime = 0;
    qint64 m_beginTime = 0;
    qint64 m_endTime = 0;
    QList<int> m_firstVisibleAverage;
    QList<int> m_lastVisibleAverage;
    int m_averagedModelCount = 3;
    int m_priceDigits = 9;
};
