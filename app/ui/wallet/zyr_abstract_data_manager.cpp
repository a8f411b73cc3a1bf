// Data manager base; see zyr_abstract_data_manager.h.
#include "app/ui/wallet/zyr_abstract_data_manager.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_data_hub.h"

ZyrAbstractDataManager::ZyrAbstractDataManager(ZyrDataHub* hub, QObject* parent) : QObject(parent), m_hub(hub)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_hub)
        connect(m_hub.data(), &ZyrDataHub::networkListChanged, this, &ZyrAbstractDataManager::netListChangedSlot);
}

void ZyrAbstractDataManager::netListChangedSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_started)
        return;
    // Set before initManager runs, so that a network list signal raised from within it returns
    // above instead of starting the manager a second time. The flag is never reset: later lists do
    // not come through here.
    m_started = true;
    initManager();
}

ZyrDataHub* ZyrAbstractDataManager::dataManager() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_hub.data();
}
