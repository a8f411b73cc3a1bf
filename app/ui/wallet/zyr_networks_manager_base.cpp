// Networks manager base; see zyr_networks_manager_base.h.
#include "app/ui/wallet/zyr_networks_manager_base.h"

#include "app/core/zyr_thread_checks.h"

#include <algorithm>

// Stores what both managers learn: the name list is kept in one sorted form without repeats, and
// status records are matched by name so that a network keeps a single entry.
ZyrNetworksManagerBase::ZyrNetworksManagerBase(ZyrDataHub* hub) : ZyrAbstractDataManager(hub) {}

ZyrNetworksManagerBase::~ZyrNetworksManagerBase() = default;

void ZyrNetworksManagerBase::setNetList(const QStringList& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList names = list;
    names.removeDuplicates();
    std::sort(names.begin(), names.end());  // QString's operator< compares UTF-16 code units
    // Stored before the signal, so a directly connected listener already reads the new names
    // through getNetList.
    m_netList = std::move(names);
    emit networkListChanged();
}

void ZyrNetworksManagerBase::netListClear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_netList.clear();
    emit networkListChanged();
}

void ZyrNetworksManagerBase::updateNetsInfo(const NetworkInfo& info)
{
    ZYR_ASSERT_MAIN_THREAD();
    for (NetworkInfo& stored : m_netsInfo) {
        if (stored.networkName == info.networkName) {
            stored = info;
            return;
        }
    }
    m_netsInfo.append(info);
}
