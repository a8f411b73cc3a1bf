// The module of the exchange-service screen in its light-panel form, published to QML by the
// modules controller as "dexModule". For now it is the exchange module as it stands: the
// light panel's staged start, its swap tokens and regular orders come with the screen.
#pragma once

#include "app/ui/exchange/zyr_module_dex.h"

class ZyrModuleDexLightPanel : public ZyrModuleDex {
    Q_OBJECT
public:
    explicit ZyrModuleDexLightPanel(ZyrModuleHost* controller) : ZyrModuleDex(controller) {}
};
