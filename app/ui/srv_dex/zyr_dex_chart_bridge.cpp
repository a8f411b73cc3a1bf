// The chart bridge stand-in; see zyr_dex_chart_bridge.h.
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"

#include "app/ui/dexchart/zyr_srv_dex_chart_worker.h"

ZyrDexChartBridge::ZyrDexChartBridge(ZyrSrvDexChartWorker* chartWorker, QObject* module, QObject* parent)
    : QObject(parent), m_chartWorker(chartWorker), m_module(module)
{
}

void ZyrDexChartBridge::setState(ChartState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit chartStateChanged();
}

void ZyrDexChartBridge::onRequestStarted()
{
    ++m_openRequests;
    setState(Loading);
}

void ZyrDexChartBridge::onRequestFinished()
{
    const bool hasCandles = m_chartWorker && m_chartWorker->newestTimestamp() > 0;
    if (hasCandles) {
        m_openRequests = qMax(0, m_openRequests - 1);
        setState(Ready);
    } else if (m_openRequests <= 1) {
        m_openRequests = 0;
        setState(NoData);
    } else {
        --m_openRequests;
        setState(Loading);
    }
    emit chartDataChanged();
}
