// Feeds arbitrary bytes to the chart page's event-batch reader and to the slippage and dry-run
// preview readers. Whatever the bytes, the readers end without a crash, a refused batch yields
// no events, and a dry-run map always says what went wrong or holds the amounts.
#include "app/ui/srv_dex/zyr_dex_chart_events.h"
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ZyrDexChartEvents::Batch batch = ZyrDexChartEvents::read(QString::fromUtf8(bytes));
    if (!batch.refused.isEmpty() && !batch.events.isEmpty())
        std::abort();
    (void)ZyrSrvDexPreviews::readSlippage(bytes);
    const QVariantMap dryRun = ZyrSrvDexPreviews::readDryRun(bytes, QStringLiteral("QAV"), QStringLiteral("ZORB"));
    if (!dryRun.contains(QStringLiteral("error")) && !dryRun.contains(QStringLiteral("actualBuy")))
        std::abort();
    return 0;
}
