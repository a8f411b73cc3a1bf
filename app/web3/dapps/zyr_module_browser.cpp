/*
 * Keeps the addresses and loading state a web view binds to, and sends opened addresses to the
 * system's browser. openUrl is the one method here that reaches QDesktopServices; goHome, goBack,
 * goForward and reload reach a connected view through signals. The view reports back through the
 * slots from onUrlChanged on, which store and signal a value only when it differs, so an echoed
 * value does not start a loop.
 */
#include "app/web3/dapps/zyr_module_browser.h"

#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

namespace Browser {

ZyrModuleBrowser::ZyrModuleBrowser(ZyrModuleHost* controller) : ZyrAbstractModule(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrModuleBrowser::~ZyrModuleBrowser() { qInfo() << "[Browser] Module destroyed"; }

QString ZyrModuleBrowser::normaliseUrl(const QString& url) {
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"))) return url;
    return QStringLiteral("https://") + url;
}

void ZyrModuleBrowser::openUrl(QString url) {
    ZYR_ASSERT_MAIN_THREAD();
    if (url.isEmpty()) {
        qWarning() << "[Browser] openUrl: empty URL";
        return;
    }
    url = normaliseUrl(url);
    // The address may carry a peer's tokens in its query: log the host only.
    const QUrl parsed(url);
    qInfo().noquote() << "[Browser] Opening URL:" << parsed.scheme() + QStringLiteral("://") + parsed.host();
    // While the view is hidden, an opened address also becomes the home that goHome returns to;
    // with the view shown, home stays as it was.
    if (!m_visible) {
        m_homeUrl = url;
        emit homeUrlChanged();
        qInfo().noquote() << "[Browser] Home URL set to:" << parsed.host();
    }
    m_currentUrl = url;
    emit currentUrlChanged();
    qInfo() << "[Browser] Desktop platform, using system browser";
    QDesktopServices::openUrl(parsed);
}

void ZyrModuleBrowser::closeBrowser() {
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[Browser] Closing browser";
    setBrowserVisible(false);
}

void ZyrModuleBrowser::goHome() {
    ZYR_ASSERT_MAIN_THREAD();
    if (m_homeUrl.isEmpty()) {
        qWarning() << "[Browser] goHome: no home URL set";
        return;
    }
    qInfo().noquote() << "[Browser] Going home:" << QUrl(m_homeUrl).host();
    // Set before navigateToUrl goes out, so when the view reports this same address, onUrlChanged
    // finds it equal and emits nothing.
    m_currentUrl = m_homeUrl;
    emit currentUrlChanged();
    emit navigateToUrl(m_homeUrl);
}

void ZyrModuleBrowser::goBack() {
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[Browser] Go back";
    emit requestGoBack();
}

void ZyrModuleBrowser::goForward() {
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[Browser] Go forward";
    emit requestGoForward();
}

void ZyrModuleBrowser::reload() {
    ZYR_ASSERT_MAIN_THREAD();
    qInfo() << "[Browser] Reload";
    emit requestReload();
}

void ZyrModuleBrowser::setBrowserVisible(bool visible) {
    ZYR_ASSERT_MAIN_THREAD();
    // Limits requestClose to one emission per change from shown to hidden; closeBrowser on a
    // hidden browser only logs.
    if (visible == m_visible) return;
    m_visible = visible;
    emit browserVisibleChanged();
    qInfo() << "[Browser] Browser visible:" << (visible ? "true" : "false");
    if (!visible) emit requestClose();
}

void ZyrModuleBrowser::onUrlChanged(QString url) {
    ZYR_ASSERT_MAIN_THREAD();
    if (url == m_currentUrl) return;
    m_currentUrl = url;
    emit currentUrlChanged();
    qInfo().noquote() << "[Browser] URL changed:" << QUrl(url).host();
}

void ZyrModuleBrowser::onTitleChanged(QString title) {
    ZYR_ASSERT_MAIN_THREAD();
    if (title == m_title) return;
    m_title = title;
    emit pageTitleChanged();
}

void ZyrModuleBrowser::onLoadingChanged(bool loading) {
    ZYR_ASSERT_MAIN_THREAD();
    if (loading == m_loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void ZyrModuleBrowser::onLoadProgressChanged(int progress) {
    ZYR_ASSERT_MAIN_THREAD();
    if (progress == m_progress) return;
    m_progress = progress;
    emit loadProgressChanged();
}

}  // namespace Browser
