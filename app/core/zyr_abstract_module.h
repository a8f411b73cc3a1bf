// Base of every QML-facing screen module: its registration name, the init, processing
// and data-loaded flags QML binds to, and the two update hooks the module host drives.
// The host (the shell's modules controller, see zyr_module_host.h) is the parent and
// creator; it names and publishes the module right after construction. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QByteArray>
#include <QObject>
#include <QString>

class ZyrModuleHost;
class ZyrServiceControllerBase;

class ZyrAbstractModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool statusInit READ statusInit NOTIFY statusInitChanged)
    Q_PROPERTY(bool statusProcessing READ statusProcessing WRITE setStatusProcessing NOTIFY statusProcessingChanged)
    Q_PROPERTY(bool dataIsLoad READ dataIsLoad NOTIFY dataIsLoadChanged)
public:
    explicit ZyrAbstractModule(ZyrModuleHost* controller);
    ~ZyrAbstractModule() override;

    void setStatusInit(bool status);
    void setDataIsLoad(bool loaded);
    bool statusProcessing() const { ZYR_ASSERT_MAIN_THREAD(); return m_processing; }
    Q_INVOKABLE bool statusInit() const { ZYR_ASSERT_MAIN_THREAD(); return m_init; }
    bool dataIsLoad() const { ZYR_ASSERT_MAIN_THREAD(); return m_dataLoaded; }
    void setName(const QString& name) { ZYR_ASSERT_MAIN_THREAD(); m_name = name; }
    QString getName() const { ZYR_ASSERT_MAIN_THREAD(); return m_name; }

    // The reply's "result": an object or array as indented JSON text, a text as its UTF-8
    // bytes, anything else (or a body that is not a JSON object) as empty bytes.
    static QByteArray convertJsonResult(const QByteArray& reply);

public slots:
    virtual void setStatusProcessing(bool processing);

signals:
    void initDone(const QString& name, bool status);
    void statusInitChanged();
    void statusProcessingChanged();
    void dataIsLoadChanged();

private slots:
    virtual void slotUpdateData() {}
    virtual void slotReinit() {}

protected:
    ZyrServiceControllerBase* m_serviceController = nullptr;
    ZyrModuleHost* m_modulesController = nullptr;

private:
    bool m_processing = false;
    bool m_init = false;
    bool m_dataLoaded = false;
    QString m_name;
    QMetaObject::Connection m_updateConnection;
};
