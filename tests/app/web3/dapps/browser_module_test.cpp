/*
 * Checks how the browser module hands addresses to the desktop and reports its state through
 * signals. Addresses opened through QDesktopServices are caught by a local handler, so no real
 * browser starts. The second test drives the module through its setters and the view's reports and
 * counts the signals that come back.
 */
#include "app/web3/dapps/zyr_module_browser.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

namespace {

// Qt calls the handler's slot by name, so this needs Q_OBJECT, and the moc output is included at
// the end because the class lives in a .cpp.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

TEST(BrowserModuleTest, OpensEveryAddressWithAWebScheme) {
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    Browser::ZyrModuleBrowser browser(nullptr);
    QSignalSpy current(&browser, &Browser::ZyrModuleBrowser::currentUrlChanged);
    const struct { const char* in; const char* out; } cases[] = {
        {"x.org/a", "https://x.org/a"},
        {"http://x.org/a", "http://x.org/a"},
        {"https://x.org/a", "https://x.org/a"},
        {"HTTP://x.org", "https://HTTP://x.org"},
    };
    for (const auto& c : cases) {
        browser.openUrl(c.in);
        ASSERT_FALSE(catcher.opened.isEmpty());
        EXPECT_EQ(catcher.opened.last().scheme(), QUrl(c.out).scheme()) << c.in;
        EXPECT_EQ(browser.currentUrl(), c.out);
        EXPECT_EQ(browser.homeUrl(), c.out);
    }
    browser.openUrl("x.org/a");
    browser.openUrl("x.org/a");
    // Four cases plus two repeats make six: openUrl() signals even when the address is unchanged,
    // unlike onUrlChanged() in the next test.
    EXPECT_EQ(current.count(), int(std::size(cases)) + 2);
    const int before = int(catcher.opened.size());
    browser.openUrl("");
    EXPECT_EQ(catcher.opened.size(), before);
    // The handlers are process-wide and point at the local catcher, so they are removed before it
    // is destroyed.
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
}

TEST(BrowserModuleTest, VisibilityNavigationAndViewReports) {
    Browser::ZyrModuleBrowser browser(nullptr);
    QStringList order;
    QObject::connect(&browser, &Browser::ZyrModuleBrowser::browserVisibleChanged, [&] { order << "visible"; });
    QObject::connect(&browser, &Browser::ZyrModuleBrowser::requestClose, [&] { order << "close"; });
    // The browser starts hidden, so this changes nothing and must stay silent.
    browser.setBrowserVisible(false);
    EXPECT_TRUE(order.isEmpty());
    browser.setBrowserVisible(true);
    browser.closeBrowser();
    // The second "visible" comes from closeBrowser(), which hides the browser before it asks to be
    // closed.
    EXPECT_EQ(order, (QStringList{"visible", "visible", "close"}));

    QSignalSpy navigate(&browser, &Browser::ZyrModuleBrowser::navigateToUrl);
    browser.goHome();  // no home yet
    EXPECT_EQ(navigate.count(), 0);

    QSignalSpy current(&browser, &Browser::ZyrModuleBrowser::currentUrlChanged);
    browser.onUrlChanged("https://x.org/b");
    browser.onUrlChanged("https://x.org/b");
    EXPECT_EQ(current.count(), 1);
    QSignalSpy progress(&browser, &Browser::ZyrModuleBrowser::loadProgressChanged);
    browser.onLoadProgressChanged(40);
    browser.onLoadProgressChanged(40);
    EXPECT_EQ(progress.count(), 1);
    EXPECT_EQ(browser.loadProgress(), 40);
}

#include "browser_module_test.moc"
