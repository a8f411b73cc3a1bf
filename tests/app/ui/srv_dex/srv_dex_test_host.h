// The modules controller as the DEX module's tests give it: no services, and the QML engine
// only where a test publishes the module to a page.
#pragma once

#include "app/core/zyr_module_host.h"

class SrvDexTestHost : public ZyrModuleHost {
public:
    explicit SrvDexTestHost(QQmlApplicationEngine* engine = nullptr) : m_engine(engine) {}
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }

private:
    QQmlApplicationEngine* m_engine;
};
