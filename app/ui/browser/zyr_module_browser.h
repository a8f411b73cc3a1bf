// The dApp browser module ("browserModule"). For now it carries its base and the two calls
// with which the main window keeps the native web view from covering its popups; the web
// view itself comes with the browser screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

namespace Browser {

class ZyrModuleBrowser : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(bool nativeWebViewHidden READ nativeWebViewHidden NOTIFY nativeWebViewHiddenChanged)
public:
    explicit ZyrModuleBrowser(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}
    bool nativeWebViewHidden() const { return m_hidden; }
    Q_INVOKABLE void hideNativeWebView() { setHidden(true); }
    Q_INVOKABLE void showNativeWebView() { setHidden(false); }

signals:
    void nativeWebViewHiddenChanged();

private:
    void setHidden(bool hidden)
    {
        if (hidden != m_hidden) {
            m_hidden = hidden;
            emit nativeWebViewHiddenChanged();
        }
    }
    bool m_hidden = false;
};

}  // namespace Browser
