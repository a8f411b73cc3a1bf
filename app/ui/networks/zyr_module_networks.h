// The screen module of the networks and node status screen; it will drive the modules controller's node connection, working and load-progress state, published to QML by the modules controller.
// For now it carries only its base: its name, place in the module order and status flags;
// the screen's own data and operations come with the screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

class ZyrModuleNetworks : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleNetworks(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}
};
