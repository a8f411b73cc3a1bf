// The screen module of the QR scanner, published to QML by the modules controller.
// For now it carries only its base: its name, place in the module order and status flags;
// the screen's own data and operations come with the screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

namespace QrScanner {

class ZyrModuleQrScanner : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuleQrScanner(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}
};

}  // namespace QrScanner
