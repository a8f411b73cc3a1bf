// The service controller the shared-funds tests hand to the controller: only its data hub.
#pragma once

#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"

class SharedFundsTestHub : public ZyrServiceControllerBase {
public:
    explicit SharedFundsTestHub(ZyrDataManager* hub) : m_hub(hub) {}
    ZyrDataManager* getDataManager() override { return m_hub; }
    ZyrNotifyController* getNotifyController() override { return nullptr; }
    void requestToService(const QString&, const QVariant&) override {}

private:
    ZyrDataManager* m_hub;
};
