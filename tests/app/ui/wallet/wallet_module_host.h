// The wallet module's surroundings in its tests: services holding a hub of their own (or
// lending one made elsewhere), and a module host with an optional QML engine (the module
// publishes its objects there).
#pragma once

#include "app/core/zyr_module_host.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"

class WalletTestServices : public ZyrServiceControllerBase {
public:
    ZyrDataManager* getDataManager() override { return shared ? shared : &hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}
    ZyrDataManager hub;
    ZyrDataManager* shared = nullptr;  // a hub made elsewhere (the router's), when set
};

class WalletTestHost : public ZyrModuleHost {
public:
    ZyrServiceControllerBase* services() const override { return m_services; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }
    WalletTestServices* m_services = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
};
