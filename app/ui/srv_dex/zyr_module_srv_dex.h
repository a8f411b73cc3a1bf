// The screen module of the DEX trading screen, published to QML by the modules controller.
// For now it carries only its base: its name, place in the module order and status flags;
// the screen's own data and operations come with the screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

class ZyrModuleSrvDex : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleSrvDex(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}
};
