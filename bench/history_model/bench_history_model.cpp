// The model side of the transaction history over 100,000 entries: filling the history list
// model (keyed update into an empty model; the peer is a plain reset with the same records),
// the filter proxy's search, status and period changes, a refresh that brings 15 new records
// through the history cache (which hands on only those) and the model's ordered merge, and
// an offscreen list over the proxy scrolled from the first row to the last (the longest
// frame). Peers in the same run: the filter changes against one plain pass over the same
// records with the same test, the refresh against a reset of a model with the same rows,
// a scrolled frame against the same frame drawn again with the list standing still. Times are the main thread's CPU time, so a busy machine does not inflate them.
// Each figure is the median of the rounds (--reps N, default 5; --count N entries), with the
// spread of their middle half (25th to 75th percentile) in brackets.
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
    std::vector<double> searchPeer, statusPeer, periodPeer, refreshPeer, stillPeer;
    std::vector<double> refreshReply, refreshFull, refreshModel;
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
        // The proxy filters when asked for its rows, as a view does after every change.
        proxy.rowCount();
        t0 = thread_cpu_ms();
        proxy.setFilterString("0x00000000000001");
        proxy.rowCount();
        search.push_back(thread_cpu_ms() - t0);
        proxy.setFilterString();
        proxy.rowCount();
        t0 = thread_cpu_ms();
        proxy.setCurrentStatus("Declined");
        proxy.rowCount();
        status.push_back(thread_cpu_ms() - t0);
        proxy.setCurrentStatus("All statuses");
        proxy.rowCount();
        t0 = thread_cpu_ms();
        proxy.setCurrentPeriod(QVariantList{QDateTime::fromSecsSinceEpoch(kNewest).date().toString("dd.MM.yyyy") + "-" +
                                                QDateTime::fromSecsSinceEpoch(kNewest).date().toString("dd.MM.yyyy"),
                                            true});
        proxy.rowCount();
        period.push_back(thread_cpu_ms() - t0);

        // The peers: one plain pass over the same records with the same test, no proxy.
        const QDateTime dayStart(QDateTime::fromSecsSinceEpoch(kNewest).date(), QTime(0, 0));
        const QDateTime dayEnd = dayStart.addMSecs(86399999);
        int kept = 0;
        t0 = thread_cpu_ms();
        for (int i = 0; i < model.size(); ++i) {
            const ZyrTxHistoryItem& it = model.at(i);
            for (const QString* hay : {&it.network, &it.token, &it.status, &it.value, &it.tx_hash})
                if (hay->toLower().contains(QLatin1String("0x00000000000001"))) {
                    ++kept;
                    break;
                }
        }
        searchPeer.push_back(thread_cpu_ms() - t0);
        t0 = thread_cpu_ms();
        for (int i = 0; i < model.size(); ++i)
            kept += model.at(i).tx_status == QLatin1String("DECLINED");
        statusPeer.push_back(thread_cpu_ms() - t0);
        t0 = thread_cpu_ms();
        for (int i = 0; i < model.size(); ++i) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(model.at(i).date_to_secs);
            kept += at >= dayStart && at <= dayEnd;
        }
        periodPeer.push_back(thread_cpu_ms() - t0);
        if (kept == 0)
            std::fprintf(stderr, "the peers kept no rows\n");
    }

    // A refresh: the cache holds the history; a reply brings 15 newer records; the module's
    // row order and the model's keyed update follow.
    ZyrHistoryCacheManager cache;
    cache.setWalletAddresses("alpha", {{"alpha", "Dunmoor", "addrA"}});
    // In replies of 10,000 records: one reply of them all would be over the reader's bound.
    for (int at = 0; at < count; at += 10000) {
        QJsonArray page;
        for (int i = at; i < std::min(count, at + 10000); ++i)
            page.append(history.at(i));
        cache.processHistoryResponse(s_reply(page));
    }
    ZyrTxHistoryModel shown;
    ZyrTxHistoryList rows = cache.getFullHistory("alpha");
    if (rows.size() != count) {
        std::fprintf(stderr, "the cache holds %lld records, not %d\n", static_cast<long long>(rows.size()), count);
        return 1;
    }
    ZyrModuleTxExplorer::sortRows(rows);
    shown.updateModel(rows);
    rows.clear();  // the model's rows are its own, as in the program (no copy on the first change)
    // The cache hands on only the records a reply added or changed; the module folds them
    // into the ordered rows (ZyrModuleTxExplorer::updateModelWith without a queue).
    ZyrTxHistoryList changed;
    QObject::connect(&cache, &ZyrHistoryCacheManager::historyRecordsChanged,
                     [&changed](const QString&, const ZyrTxHistoryList& got) { changed = got; });
    const auto noQueueRow = [](const ZyrTxHistoryItem& row) { return !row.queue_hash.isEmpty(); };
    // After the merge the module makes its proxy filter again; its next read pays that.
    ZyrHistoryProxyModel refreshProxy;
    refreshProxy.setSourceModel(&shown);
    refreshProxy.rowCount();
    std::vector<double> refilter;
    for (int r = 0; r < reps; ++r) {
        QJsonArray fresh;
        for (int i = 0; i < 15; ++i)
            fresh.append(s_record(count + r * 15 + i, kNewest + 600LL * (r * 15 + i + 1)));
        const QByteArray reply = s_reply(fresh);
        double t0 = thread_cpu_ms();
        cache.processHistoryResponse(reply);
        const double t1 = thread_cpu_ms();
        shown.mergeOrdered(changed, &ZyrModuleTxExplorer::rowBefore, noQueueRow);
        const double t2 = thread_cpu_ms();
        refresh.push_back(t2 - t0);
        refreshReply.push_back(t1 - t0);
        refreshModel.push_back(t2 - t1);
        t0 = thread_cpu_ms();
        refreshProxy.forceInvalidate();
        refreshProxy.rowCount();
        refilter.push_back(thread_cpu_ms() - t0);
        const qsizetype want = count + 15LL * (r + 1);
        if (changed.size() != 15 || shown.size() != want || shown.at(0).date_to_secs != kNewest + 600LL * (r * 15 + 15)) {
            std::fprintf(stderr, "the refresh left %lld rows (want %lld) from %lld changed records\n",
                         static_cast<long long>(shown.size()), static_cast<long long>(want),
                         static_cast<long long>(changed.size()));
            return 1;
        }
        // The peer: the same rows put in by a reset of a second model.
        {
            // Gone at the end of the round, so the model's rows are unshared again.
            const ZyrTxHistoryList same = shown.getItemsCopy();
            ZyrTxHistoryModel plain;
            plain.setItems(same);
            t0 = thread_cpu_ms();
            plain.setItems(same);
            refreshPeer.push_back(thread_cpu_ms() - t0);
        }
    }
    // Before: the cache's whole history for its change signal, ordered again for the module,
    // and the model's keyed update with every row (the same records once more).
    {
        QObject::connect(&cache, &ZyrHistoryCacheManager::historyDataChanged, [](const QString&, const ZyrTxHistoryList&) {});
        QJsonArray fresh;
        for (int i = 0; i < 15; ++i)
            fresh.append(s_record(count + reps * 15 + i, kNewest + 600LL * (reps * 15 + i + 1)));
        double t0 = thread_cpu_ms();
        cache.processHistoryResponse(s_reply(fresh));
        rows = cache.getFullHistory("alpha");
        ZyrModuleTxExplorer::sortRows(rows);
        shown.updateModel(rows);
        refreshFull.push_back(thread_cpu_ms() - t0);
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
            frame.push_back(thread_cpu_ms() - t0);
            longest = std::max(longest, frame.back());
            ++frames;
            // The peer: the same frame drawn again with the list standing still.
            t0 = thread_cpu_ms();
            view.grabWindow();
            stillPeer.push_back(thread_cpu_ms() - t0);
        }
    }

    std::printf("history model, %d entries, median of %d rounds (middle half in brackets)\n", count, reps);
    const auto text = [](const std::vector<double>& v) { return zyr_bench::spread_text(v, 1); };
    std::printf("  fill (keyed update into an empty model): %s ms   peer reset: %s ms   ratio %.2f\n",
                text(fill).c_str(), text(reset).c_str(), median_ms(fill) / std::max(0.001, median_ms(reset)));
    const auto line = [&text](const char* what, const std::vector<double>& v, const char* peerName,
                              const std::vector<double>& p) {
        std::printf("  %-40s %s ms   %s: %s ms   ratio %.2f\n", what, text(v).c_str(), peerName, text(p).c_str(),
                    median_ms(v) / std::max(0.001, median_ms(p)));
    };
    line("search change:", search, "peer plain scan", searchPeer);
    line("status change:", status, "peer plain scan", statusPeer);
    line("period change (one day range):", period, "peer plain scan", periodPeer);
    line("refresh, 15 new (cache, order, model):", refresh, "peer model reset", refreshPeer);
    std::printf("    of which: reply into the cache %s ms, ordered merge into the model %s ms\n",
                text(refreshReply).c_str(), text(refreshModel).c_str());
    std::printf("    then the proxy's filter again and its next read (not in the refresh figure): %s ms\n",
                text(refilter).c_str());
    std::printf("    the same refresh rebuilt whole (full history signal, row order, keyed update), once: %.1f ms\n",
                median_ms(refreshFull));
    std::printf("  list scrolled end to end: %d frames, longest %.1f ms, median %s ms   peer still frame: median %s ms\n",
                frames, longest, frames ? text(frame).c_str() : "0", stillPeer.empty() ? "0" : text(stillPeer).c_str());
    return 0;
}
