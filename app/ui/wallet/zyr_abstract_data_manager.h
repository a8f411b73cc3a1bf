// Base of every data manager under the data-manager hub (networks managers, wallet
// sub-managers): it keeps the hub and starts the manager once, on the hub's first
// networkListChanged(), because a data manager has nothing to ask for before the node's
// network list is known. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QPointer>

class ZyrDataHub;

class ZyrAbstractDataManager : public QObject {
    Q_OBJECT
public:
    // `hub` is borrowed; the hub owns its managers. A manager the hub replaced may outlive it
    // until its deferred deletion, so the pointer reads as null once the hub is gone.
    explicit ZyrAbstractDataManager(ZyrDataHub* hub, QObject* parent = nullptr);

    virtual void updateData() { ZYR_ASSERT_MAIN_THREAD();}
    virtual void cleareData() { ZYR_ASSERT_MAIN_THREAD();}
    // Sets the started flag and runs initManager() the first time only.
    virtual void netListChangedSlot();
    virtual void initManager() { ZYR_ASSERT_MAIN_THREAD();}

    bool isStarted() const { ZYR_ASSERT_MAIN_THREAD(); return m_started; }
    ZyrDataHub* dataManager() const;

protected:
    QPointer<ZyrDataHub> m_hub;

private:
    bool m_started = false;
};
