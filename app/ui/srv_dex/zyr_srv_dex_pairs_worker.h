// The trading pairs of the DEX screen, every network's, and the current pair. A refresh keeps
// the user's pair while it is listed, else falls back to a built-in default pair per network,
// else to the first row. Main thread only; the worker does no node I/O of its own.
#pragma once

#include "app/json/json_value.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QQmlContext;

class ZyrSrvDexPairsWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentPairIndex READ currentPairIndex WRITE setCurrentPairIndex NOTIFY currentPairIndexChanged)
    Q_PROPERTY(QString baseToken READ baseToken NOTIFY currentPairChanged)
    Q_PROPERTY(QString quoteToken READ quoteToken NOTIFY currentPairChanged)
    Q_PROPERTY(QString network READ network NOTIFY currentPairChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY currentPairChanged)
    Q_PROPERTY(QString feeAmount READ feeAmount NOTIFY currentPairChanged)
    Q_PROPERTY(QString feeTicker READ feeTicker NOTIFY currentPairChanged)
    Q_PROPERTY(QString feeType READ feeType NOTIFY currentPairChanged)
    Q_PROPERTY(int pairsCount READ pairsCount NOTIFY pairsCountChanged)
public:
    explicit ZyrSrvDexPairsWorker(QQmlContext* context = nullptr, QObject* parent = nullptr);

    int currentPairIndex() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPairIndex; }
    QString baseToken() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.baseToken; }
    QString quoteToken() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.quoteToken; }
    QString network() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.network; }
    QString displayText() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.displayText; }
    QString feeAmount() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.feeAmount; }
    QString feeTicker() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.feeTicker; }
    QString feeType() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.feeType; }
    int pairsCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsModel->size(); }
    const ZyrSrvDexPairItem& currentPair() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair; }
    ZyrSrvDexPairModel* pairsModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsModel; }

    Q_INVOKABLE void updateFromJson(const QByteArray& json);
    // The same over the pairs answer's "result" value ({network: {"pairs": [...]}}), as the
    // command client hands it over; the text form parses once and reads the same.
    void updateFromResult(const ZyrJsonValue& result);
    Q_INVOKABLE void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);
    Q_INVOKABLE QStringList getAllTokens() const;
    Q_INVOKABLE QStringList getCompatibleTokens(const QString& token) const;

    int findPairIndex(const QString& base, const QString& quote, const QString& network) const;
    int findDefaultPairIndex() const;

public slots:
    void setCurrentPairIndex(int index);
    void clear();
    void clearCurrentPair();

signals:
    void currentPairIndexChanged(int index);
    void currentPairChanged();
    void pairsCountChanged();
    void pairsUpdated();

private:
    void updateCurrentPairFromIndex();

    ZyrSrvDexPairModel* m_pairsModel;
    ZyrSrvDexPairItem m_currentPair;
    int m_currentPairIndex = 0;
};
