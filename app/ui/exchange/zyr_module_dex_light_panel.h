// The module of the exchange-service screen in the form the program runs it ("dexModule"):
// the exchange module plus the choice between the "advanced" panel (pair list, order book,
// limit form) and the "regular" swap panel, the swap panel's token list and two-row pair
// list (rebuilt on every change of the current pair), its orders, the warning percentage of
// a typed rate, a staged start of the requests (one request per `initRequestCompleted`), and
// a count of the open order views that want the order list polled.
//
// Invariants: `initStage` is 0 whenever the screen is closed; `ordersHistoryUserCount` never
// goes below 0; the regular models always describe the current pair. Main thread only.
#pragma once

#include "app/ui/exchange/zyr_dex_light_panel_logic.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/exchange/zyr_module_dex.h"

class TokensProxyModel;
class ZyrTokensModel;

class ZyrModuleDexLightPanel : public ZyrModuleDex {
    Q_OBJECT
    Q_PROPERTY(QString orderType READ orderType WRITE setOrderType NOTIFY orderTypeChanged)
    Q_PROPERTY(QString sellValueField READ sellValueField WRITE setSellValueField NOTIFY sellValueFieldChanged)
    Q_PROPERTY(bool isMarketType READ isMarketType NOTIFY orderTypeChanged)
    Q_PROPERTY(bool isRegularTypePanel READ isRegularTypePanel NOTIFY typePanelChanged)
    Q_PROPERTY(QString typePanel READ typePanel WRITE setTypePanel NOTIFY typePanelChanged)
    Q_PROPERTY(bool isSwapTokens READ isSwapTokens WRITE setIsSwapTokens NOTIFY isSwapTokensChanged)
public:
    explicit ZyrModuleDexLightPanel(ZyrModuleHost* controller);
    ~ZyrModuleDexLightPanel() override;

    QString orderType() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderType; }
    QString sellValueField() const { ZYR_ASSERT_MAIN_THREAD(); return m_sellValueField; }
    bool isMarketType() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderType == QLatin1String("Market"); }
    bool isRegularTypePanel() const { ZYR_ASSERT_MAIN_THREAD(); return m_typePanel == QLatin1String("regular"); }
    QString typePanel() const { ZYR_ASSERT_MAIN_THREAD(); return m_typePanel; }
    bool isSwapTokens() const { ZYR_ASSERT_MAIN_THREAD(); return m_isSwapTokens; }
    // These three announce every write, also one that repeats the value.
    void setOrderType(const QString& type);
    void setSellValueField(const QString& value);
    void setIsSwapTokens(bool swap);

    Q_INVOKABLE void setTypeListToken(const QString& type);
    Q_INVOKABLE void setTypePanel(const QString& type);
    Q_INVOKABLE void setCurrentTokenSell(const QString& token);
    Q_INVOKABLE void setCurrentTokenBuy(const QString& token);
    Q_INVOKABLE void swapTokens();
    // "OK" once sent (or with no order list to match against); a price, amount or fee that is
    // not a whole number or decimal text is refused with a message and nothing is sent.
    Q_INVOKABLE QString tryCreateOrderRegular(const QString& price, const QString& amount, const QString& fee);
    Q_INVOKABLE QString getDeltaRatePercent(const QString& rateValue) const;
    Q_INVOKABLE void startOrdersHistoryTimer();
    Q_INVOKABLE void stopOrdersHistoryTimer();

    // For tests.
    int initStage() const { ZYR_ASSERT_MAIN_THREAD(); return m_initStage; }
    int ordersHistoryUserCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderViews.count(); }
    ZyrTokensModel* tokensModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_tokensModel; }
    TokensProxyModel* tokensFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_tokensFilter; }
    ZyrTokenPairModel* regularPairModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_regularPairModel; }

public slots:
    void setStatusProcessing(bool processing) override;
    void manualRefreshMain() override;
    void setNetworkFilterText(const QString& network) override;

signals:
    void sellValueFieldChanged();
    void orderTypeChanged();
    void isSwapTokensChanged();
    void typePanelChanged();

protected:
    bool setCurrentTokenPairVariable(const QString& namePair, const QString& network) override;
    void workersUpdate() override;
    void updateTokenModels() override;

private:
    void processNextInitStage();
    void rebuildRegularModels();
    // The current pair's tokens change places and its rate is inverted.
    void swapCurrentPair();
    void announcePairChange();

    ZyrTokensModel* m_tokensModel = nullptr;
    TokensProxyModel* m_tokensFilter = nullptr;
    ZyrTokenPairModel* m_regularPairModel = nullptr;
    QString m_listSide = QStringLiteral("sell");
    QString m_typePanel = QStringLiteral("advanced");
    QString m_orderType = QStringLiteral("Limit");
    QString m_sellValueField = QStringLiteral("1.0");
    bool m_isSwapTokens = false;
    ZyrDexLightPanelLogic::OrderViewUsers m_orderViews;
    int m_initStage = 0;
};
