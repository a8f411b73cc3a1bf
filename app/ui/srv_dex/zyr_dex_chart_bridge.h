// The native side of the DEX chart page ("dexChartBridge"): it assembles the page document
// from the program's resources with the charting library inlined, hands the page the candle
// and line series as JSON text, turns the page's event batches (crosshair, visible range,
// need of older history) into signals, and keeps the chart state the QML host covers the
// chart with.
//
// The page's batches are outside input: a batch over kMaxBatchBytes, text that is not a JSON
// array, and events of unknown type are dropped with a warning. The series reach the page as
// JSON data (the host passes them as JSON string literals that the page parses), never as
// script text. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class ZyrSrvDexChartWorker;

class ZyrDexChartBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(int chartState READ chartState NOTIFY chartStateChanged)
public:
    enum ChartState { Loading = 0, Ready = 1, NoData = 2 };
    Q_ENUM(ChartState)

    static constexpr qsizetype kMaxBatchBytes = 64 * 1024;  // as ZyrDexChartEvents::kMaxBatchBytes

    // module: read for its "isLoading" property; either may be null.
    ZyrDexChartBridge(ZyrSrvDexChartWorker* chartWorker, QObject* module, QObject* parent = nullptr);

    int chartState() const { ZYR_ASSERT_MAIN_THREAD(); return m_state; }
    int openRequests() const { ZYR_ASSERT_MAIN_THREAD(); return m_openRequests; }

    Q_INVOKABLE QString ohlcSeriesJson() const;
    Q_INVOKABLE QString lineSeriesJson() const;
    // The page with the library inlined; empty when a resource is missing.
    Q_INVOKABLE QString chartHtmlDocument() const;
    Q_INVOKABLE void processNativeEventBatch(const QString& json);
    // Writes a screenshot of the chart (a grabbed image) to path as PNG, whole or not at all
    // (the checked write: a full disk keeps a file already there). True when it is in place.
    Q_INVOKABLE bool saveImage(const QVariant& image, const QString& path) const;

    // The page text with the library's script element replaced by the inline library;
    // returned unchanged when the exact element is not in it.
    static QString inlineLibrary(const QString& page, const QString& library);

public slots:
    void onHistoryUpdated();
    void onRequestStarted();
    void onRequestFinished();

signals:
    void chartStateChanged();
    void chartDataChanged();
    void crosshairCleared();
    void crosshairOhlc(const QVariantMap& candle);
    void visibleLogicalRangeChanged(double logicalFrom, double logicalTo);
    void requestOlderHistory();

private:
    void setState(ChartState state);
    bool hasCandles() const;

    ZyrSrvDexChartWorker* m_chartWorker;
    QObject* m_module;
    int m_openRequests = 0;
    ChartState m_state = Loading;
};
