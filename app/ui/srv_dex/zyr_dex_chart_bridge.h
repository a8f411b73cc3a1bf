// Stand-in for the chart page's bridge ("dexChartBridge"): only the request bookkeeping the
// trading module drives and the chart state the screen covers the chart with. The web
// chart page side comes with the DEX screen. Main thread only.
#pragma once

#include <QObject>

class ZyrSrvDexChartWorker;

class ZyrDexChartBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(int chartState READ chartState NOTIFY chartStateChanged)
public:
    enum ChartState { Loading = 0, Ready = 1, NoData = 2 };
    Q_ENUM(ChartState)

    ZyrDexChartBridge(ZyrSrvDexChartWorker* chartWorker, QObject* module, QObject* parent = nullptr);

    int chartState() const { return m_state; }
    int openRequests() const { return m_openRequests; }

    void onRequestStarted();
    void onRequestFinished();

signals:
    void chartStateChanged();
    void chartDataChanged();

private:
    void setState(ChartState state);

    ZyrSrvDexChartWorker* m_chartWorker;
    QObject* m_module;
    int m_openRequests = 0;
    ChartState m_state = Loading;
};
