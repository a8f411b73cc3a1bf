#include "app/ui/models/zyr_generic_bridge.h"

ZyrGenericBridgeBase::ZyrGenericBridgeBase(QObject* parent) : QObject(parent) {}

ZyrGenericBridgeBase::~ZyrGenericBridgeBase() = default;
