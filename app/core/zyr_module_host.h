// What a screen module needs of the object that creates and publishes it (the shell's modules
// controller implements it): the update and node-mode signals, the service controller, the
// QML engine and the restart count. Declared here so that the module base and the screens
// never include the shell. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"

#include <QObject>

class QQmlApplicationEngine;
class ZyrServiceControllerBase;

class ZyrModuleHost : public QObject {
    Q_OBJECT
public:
    explicit ZyrModuleHost(QObject* parent = nullptr) : QObject(parent) { ZYR_ASSERT_MAIN_THREAD(); }
    ~ZyrModuleHost() override = default;

    // The shell's service hub (app/ui/common/zyr_service_controller_base.h); may be null.
    virtual ZyrServiceControllerBase* services() const = 0;
    virtual QQmlApplicationEngine* engine() const = 0;
    // How often the application restarted itself in this run.
    virtual int getCountRestart() const = 0;

public slots:
    // The node's state as the networks module sees it: connected (it serves networks),
    // working (loaded; in the remote modes at once) and, in local mode, the load percentage.
    virtual void setNodeIsConnected(bool) { ZYR_ASSERT_MAIN_THREAD();}
    virtual void setIsNodeWorking(bool) { ZYR_ASSERT_MAIN_THREAD();}
    virtual void setNodeLoadProgress(int) { ZYR_ASSERT_MAIN_THREAD();}

signals:
    void initDone();
    void sigUpdateData();
    void sigNodeModeChagned();
};
