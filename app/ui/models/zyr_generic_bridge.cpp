#include "app/ui/models/zyr_generic_bridge.h"

#include "app/core/zyr_thread_checks.h"

ZyrGenericBridgeBase::ZyrGenericBridgeBase(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrGenericBridgeBase::~ZyrGenericBridgeBase() = default;
