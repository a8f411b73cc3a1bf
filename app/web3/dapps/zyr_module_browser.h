// The browser module ("browserModule"): opens web dApps and pages that peers point to. On the
// desktop every address goes to the system's browser, always with an http or https scheme (a
// bare "host/path" gets "https://"), so no other scheme (file:, javascript:, a custom handler)
// is ever handed on. It also keeps the state an embedded web view binds to and relays
// navigation requests to it. Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"

#include <QString>

namespace Browser {

class ZyrModuleBrowser : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(bool browserVisible READ browserVisible WRITE setBrowserVisible NOTIFY browserVisibleChanged)
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY currentUrlChanged)
    Q_PROPERTY(QString homeUrl READ homeUrl NOTIFY homeUrlChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageTitleChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int loadProgress READ loadProgress NOTIFY loadProgressChanged)
    // Set while a window-level pop-up asks the native web view to keep out of its way.
    Q_PROPERTY(bool nativeWebViewHidden READ nativeWebViewHidden NOTIFY nativeWebViewHiddenChanged)
public:
    explicit ZyrModuleBrowser(ZyrModuleHost* controller);
    ~ZyrModuleBrowser() override;

    bool browserVisible() const { ZYR_ASSERT_MAIN_THREAD(); return m_visible; }
    QString currentUrl() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentUrl; }
    QString homeUrl() const { ZYR_ASSERT_MAIN_THREAD(); return m_homeUrl; }
    QString pageTitle() const { ZYR_ASSERT_MAIN_THREAD(); return m_title; }
    bool loading() const { ZYR_ASSERT_MAIN_THREAD(); return m_loading; }
    int loadProgress() const { ZYR_ASSERT_MAIN_THREAD(); return m_progress; }
    bool nativeWebViewHidden() const { ZYR_ASSERT_MAIN_THREAD(); return m_nativeHidden; }

    // "http://" and "https://" kept; anything else gets "https://" in front.
    static QString normaliseUrl(const QString& url);

public slots:
    void openUrl(QString url);
    void closeBrowser();
    void goHome();
    void goBack();
    void goForward();
    void reload();
    void setBrowserVisible(bool visible);
    void onUrlChanged(QString url);
    void onTitleChanged(QString title);
    void onLoadingChanged(bool loading);
    void onLoadProgressChanged(int progress);
    void onWebViewCreated() { ZYR_ASSERT_MAIN_THREAD();}
    void hideNativeWebView() { ZYR_ASSERT_MAIN_THREAD(); setNativeHidden(true); }
    void showNativeWebView() { ZYR_ASSERT_MAIN_THREAD(); setNativeHidden(false); }

signals:
    void browserVisibleChanged();
    void currentUrlChanged();
    void homeUrlChanged();
    void pageTitleChanged();
    void loadingChanged();
    void loadProgressChanged();
    void navigateToUrl(QString url);
    void requestGoBack();
    void requestGoForward();
    void requestReload();
    void requestClose();
    void nativeWebViewHiddenChanged();

private:
    void setNativeHidden(bool hidden) {
        if (hidden == m_nativeHidden) return;
        m_nativeHidden = hidden;
        emit nativeWebViewHiddenChanged();
    }

    bool m_visible = false;
    QString m_currentUrl;
    QString m_homeUrl;
    QString m_title;
    bool m_loading = false;
    int m_progress = 0;
    bool m_nativeHidden = false;
};

}  // namespace Browser
