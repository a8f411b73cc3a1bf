// The chart page's bridge; see zyr_dex_chart_bridge.h.
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"

#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_dex_chart_events.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImage>

namespace {

// Must match the page's script element character for character. After a change of spacing,
// attributes or file name in the page, inlineLibrary would find nothing to replace.
const QString kLibraryElement =
    QStringLiteral("<script src=\"lightweight-charts.standalone.production.js\"></script>");

QString s_resource(const QString& path)
{
    return QString::fromUtf8(Zyr::PrivateFiles::readResource(path));
}

}  // namespace

ZyrDexChartBridge::ZyrDexChartBridge(ZyrSrvDexChartWorker* chartWorker, QObject* module, QObject* parent)
    : QObject(parent), m_chartWorker(chartWorker), m_module(module)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_chartWorker) {
        // Both signals share one slot because a new history and an inversion alike make the series
        // already handed out stale.
        connect(m_chartWorker, &ZyrSrvDexChartWorker::historyUpdated, this, &ZyrDexChartBridge::onHistoryUpdated);
        connect(m_chartWorker, &ZyrSrvDexChartWorker::invertedChanged, this, &ZyrDexChartBridge::onHistoryUpdated);
    }
}

bool ZyrDexChartBridge::hasCandles() const
{
    return m_chartWorker && m_chartWorker->candleModel() && m_chartWorker->candleModel()->size() > 0;
}

void ZyrDexChartBridge::setState(ChartState state)
{
    // A repeated state emits nothing. The member is set before the signal, so a handler that reads
    // chartState sees the new value.
    if (m_state == state)
        return;
    m_state = state;
    emit chartStateChanged();
}

QString ZyrDexChartBridge::ohlcSeriesJson() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a worker the answer is still a valid, empty JSON array that the page can parse.
    return m_chartWorker ? m_chartWorker->exportOhlcJsonForLightweightCharts() : QStringLiteral("[]");
}

QString ZyrDexChartBridge::lineSeriesJson() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_chartWorker ? m_chartWorker->exportLinePointsJsonForLightweightCharts() : QStringLiteral("[]");
}

QString ZyrDexChartBridge::inlineLibrary(const QString& page, const QString& library)
{
    QString out = page;
    // Built by concatenation, so no text of the library is read as a replacement pattern.
    return out.replace(kLibraryElement, QStringLiteral("<script>\n") + library + QStringLiteral("\n</script>"));
}

bool ZyrDexChartBridge::saveImage(const QVariant& image, const QString& path) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QImage picture = image.value<QImage>();
    // value<QImage>() gives a null image when the variant holds some other type, so that case is
    // refused here too.
    if (picture.isNull() || path.isEmpty())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded in memory first, so a failed encoding leaves the file at path untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    return Zyr::PrivateFiles::writeWhole(path, bytes, 0644) == 0;  // an image the user shares
}

QString ZyrDexChartBridge::chartHtmlDocument() const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString page = s_resource(QStringLiteral(":/chart/dex_chart.html"));
    if (page.isEmpty())
        return {};
    const QString library = s_resource(QStringLiteral(":/chart/lightweight-charts.standalone.production.js"));
    // A page without its library could not draw, so a missing library empties the whole document
    // instead of yielding half of it.
    if (library.isEmpty())
        return {};
    return inlineLibrary(page, library);
}

void ZyrDexChartBridge::processNativeEventBatch(const QString& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrDexChartEvents::Batch batch = ZyrDexChartEvents::read(json);
    if (!batch.refused.isEmpty()) {
        qWarning().noquote() << "[DexChartBridge] Event batch ignored:" << batch.refused;
        return;
    }
    // The signals go out in the order of the batch. A directly connected receiver runs inside this
    // loop, before the next event is emitted.
    for (const ZyrDexChartEvents::Event& event : batch.events) {
        switch (event.type) {
        case ZyrDexChartEvents::Event::Type::CrosshairClear: emit crosshairCleared(); break;
        case ZyrDexChartEvents::Event::Type::Crosshair: emit crosshairOhlc(event.candle); break;
        case ZyrDexChartEvents::Event::Type::Range: emit visibleLogicalRangeChanged(event.from, event.to); break;
        case ZyrDexChartEvents::Event::Type::NeedOlder: emit requestOlderHistory(); break;
        }
    }
    // Unknown events do not hold back the known ones, and they are reported once per batch with
    // their count.
    if (batch.unknown > 0)
        qWarning() << "[DexChartBridge] Ignored" << batch.unknown << "chart events of unknown type";
}

// Candles decide before the module's loading flag. With neither, the state stays as it is: an
// empty history alone does not mean NoData, which is set by onRequestFinished.
void ZyrDexChartBridge::onHistoryUpdated()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (hasCandles()) {
        setState(Ready);
    } else if (m_module && m_module->property("isLoading").toBool()) {
        setState(Loading);
    }
    // Emitted even when the state did not change, since the candles themselves may have.
    emit chartDataChanged();
}

void ZyrDexChartBridge::onRequestStarted()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Counted because requests may overlap; onRequestFinished needs to know whether another is
    // still open.
    ++m_openRequests;
    setState(Loading);
}

// Closes one request and derives the state from what is left. Two starts followed by a finish
// without candles leave one open and Loading, and the second such finish gives NoData. With
// candles the state is Ready at once, even while others are open. A finish without a matching
// start leaves the counter at 0.
void ZyrDexChartBridge::onRequestFinished()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (hasCandles()) {
        if (m_openRequests > 0)
            --m_openRequests;
        setState(Ready);
    } else if (m_openRequests <= 0) {
        setState(NoData);
    } else {
        --m_openRequests;
        setState(m_openRequests == 0 ? NoData : Loading);
    }
    emit chartDataChanged();
}
