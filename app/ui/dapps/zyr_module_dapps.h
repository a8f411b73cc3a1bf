// The dApps module ("dAppsModule"). For now it carries its base and the plugin-list signal
// the main window builds plugin tabs from; the plugin manager comes with the dApps screen.
#pragma once

#include "app/core/zyr_abstract_module.h"

#include <QVariantList>

namespace DApps {

class ZyrModuledApps : public ZyrAbstractModule {
    Q_OBJECT
public:
    explicit ZyrModuledApps(ZyrModuleHost* controller) : ZyrAbstractModule(controller) {}

signals:
    // Rows of [name, path, status ("1" when active), verified].
    void pluginsUpdated(const QVariantList& plugins);
};

}  // namespace DApps
