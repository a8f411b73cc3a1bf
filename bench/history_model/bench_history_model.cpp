// The model side of the transaction history over 100,000 entries: filling the history list
// model (keyed update into an empty model; the peer is a plain reset with the same records),
// the filter proxy's search, status and period changes, a refresh that brings 15 new records
// through the history cache, the row order of the assembly and the model's keyed update, and
// an offscreen list over the proxy scrolled from the first row to the last (the longest
// frame). Times are the main thread's CPU time, so a busy machine does not inflate them.
// Each figure is the median of the rounds (--reps N, default 5; --count N entries).
#include "app/ui/transactions/zyr_history_cache_manager.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "bench/common/cpu_time_bench_util.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using zyr_bench::median_ms;
using zyr_bench::thread_cpu_ms;

const qint64 kNewest = 1750000000;

QJsonObject s_record(int i, qint64 secs)
{
    const QString day = QDateTime::fromSecsSinceEpoch(secs).date().toString("yyyy-MM-dd");
    return QJsonObject{{"tx_hash", QStringLiteral("0x%1").arg(i, 16, 16, QLatin1Char('0'))},
                       {"tx_status", i % 50 == 0 ? "DECLINED" : "ACCEPTED"},
                       {"network", i % 3 == 0 ? "Pravon" : "Dunmoor"},
                       {"wallet_name", "alpha"},
                       {"date", day},
                       {"date_to_secs", QString::number(secs)},
                       {"status", i % 2 ? "Sent" : "Received"},
                       {"token", "ZORB"},
                       {"direction", i % 2 ? "to" : "from"},
                       {"value", "1.5"},
                       {"fee", "0.05"},
                       {"fee_net", "0.002"},
                       {"fee_token", "ZORB"},
                       {"service_fee", "0.0"},
                       {"service_fee_token", "ZORB"},
                       {"walletAddress", "addrA"}};
}

QByteArray s_reply(const QJsonArray& history)
{
    return QJsonDocument(QJsonObject{{"walletName", "alpha"}, {"networkName", "Dunmoor"}, {"walletAddr", "addrA"},
                                     {"history", history}})
        .toJson(QJsonDocument::Compact);
}

const char kListQml[] = R"(
import QtQuick
ListView {
    width: 800; height: 600
    model: modelHistory
    delegate: Rectangle {
        width: ListView.view.width; height: 48; color: index % 2 ? "#2a2e3f" : "#1f2230"
        Text { x: 8; y: 6; text: model.network + "  " + model.time; color: "white" }
        Text { x: 300; y: 6; text: (model.direction === "to" ? "- " : "+ ") + model.value + " " + model.token; color: "white" }
        Text { x: 8; y: 26; text: "fee: " + model.fee + " " + model.fee_token; color: "#9aa3c0" }
    }
}
)";

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int reps = 5;
    int count = 100000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--count"))
            count = std::max(100, std::atoi(argv[i + 1]));
    }

    // The records, one every ten minutes back from kNewest, as the cache reader makes them.
    QJsonArray history;
    for (int i = 0; i < count; ++i)
        history.append(s_record(i, kNewest - 600LL * i));
    ZyrTxHistoryList records;
    records.reserve(count);
    for (const QJsonValue& v : history)
        records.append(ZyrTxHistoryItem::fromJson(v.toObject()));

    std::vector<double> fill, reset, search, status, period, refresh, frame;
    for (int r = 0; r < reps; ++r) {
        {
            ZyrTxHistoryModel peer;
            double t0 = thread_cpu_ms();
            peer.setItems(records);
            reset.push_back(thread_cpu_ms() - t0);
        }
        ZyrTxHistoryModel model;
        double t0 = thread_cpu_ms();
        model.updateModel(records);
        fill.push_back(thread_cpu_ms() - t0);

        ZyrHistoryProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setLastActions(false);
        t0 = thread_cpu_ms();
        proxy.setFilterString("0x00000000000001");
        search.push_back(thread_cpu_ms() - t0);
        proxy.setFilterString();
        t0 = thread_cpu_ms();
        proxy.setCurrentStatus("Declined");
        status.push_back(thread_cpu_ms() - t0);
        proxy.setCurrentStatus("All statuses");
        t0 = thread_cpu_ms();
        proxy.setCurrentPeriod(QVariantList{QDateTime::fromSecsSinceEpoch(kNewest).date().toString("dd.MM.yyyy") + "-" +
                                                QDateTime::fromSecsSinceEpoch(kNewest).date().toString("dd.MM.yyyy"),
                                            true});
        period.push_back(thread_cpu_ms() - t0);
    }

    // A refresh: the cache holds the history; a reply brings 15 newer records; the module's
    // row order and the model's keyed update follow.
    ZyrHistoryCacheManager cache;
    cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}});
    cache.processHistoryResponse(s_reply(history));
    ZyrTxHistoryModel shown;
    ZyrTxHistoryList rows = cache.getFullHistory("alpha");
    ZyrModuleTxExplorer::sortRows(rows);
    shown.updateModel(rows);
    for (int r = 0; r < reps; ++r) {
        QJsonArray fresh;
        for (int i = 0; i < 15; ++i)
            fresh.append(s_record(count + r * 15 + i, kNewest + 600LL * (r * 15 + i + 1)));
        const QByteArray reply = s_reply(fresh);
        double t0 = thread_cpu_ms();
        cache.processHistoryResponse(reply);
        rows = cache.getFullHistory("alpha");
        ZyrModuleTxExplorer::sortRows(rows);
        shown.updateModel(rows);
        refresh.push_back(thread_cpu_ms() - t0);
    }

    // The list offscreen, scrolled end to end a page at a time; the longest frame counts.
    ZyrHistoryProxyModel listProxy;
    listProxy.setSourceModel(&shown);
    listProxy.setLastActions(false);
    QQuickView view;
    view.rootContext()->setContextProperty("modelHistory", &listProxy);
    QQmlComponent component(view.engine());
    const QUrl url("qrc:/bench_history_list.qml");
    component.setData(QByteArray(kListQml), url);
    auto* list = qobject_cast<QQuickItem*>(component.create());
    view.setContent(url, &component, list);
    view.show();
    double longest = 0;
    int frames = 0;
    if (list) {
        const qreal end = list->property("contentHeight").toReal();
        for (qreal y = 0; y < end; y += 600 * 50) {
            double t0 = thread_cpu_ms();
            list->setProperty("contentY", y);
            view.grabWindow();  // one rendered frame
            longest = std::max(longest, thread_cpu_ms() - t0);
            ++frames;
        }
    }

    std::printf("history model, %d entries, median of %d rounds\n", count, reps);
    std::printf("  fill (keyed update into an empty model): %8.1f ms   peer reset: %8.1f ms   ratio %.2f\n",
                median_ms(fill), median_ms(reset), median_ms(fill) / std::max(0.001, median_ms(reset)));
    std::printf("  search change:                          %8.1f ms\n", median_ms(search));
    std::printf("  status change:                          %8.1f ms\n", median_ms(status));
    std::printf("  period change (one day range):          %8.1f ms\n", median_ms(period));
    std::printf("  refresh, 15 new (cache, order, model):  %8.1f ms\n", median_ms(refresh));
    std::printf("  list scrolled end to end: %d frames, longest %.1f ms\n", frames, longest);
    return 0;
}
