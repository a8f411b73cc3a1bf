// Screen module base; see zyr_abstract_module.h.
#include "app/core/zyr_abstract_module.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_module_host.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ZyrAbstractModule::ZyrAbstractModule(ZyrModuleHost* controller)
    : QObject(controller), m_modulesController(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a controller the module has no services and gets no updates; both pointers stay
    // null.
    if (controller) {
        m_serviceController = controller->services();
        // slotUpdateData is virtual, so the signal reaches a subclass's override.
        m_updateConnection =
            connect(controller, &ZyrModuleHost::sigUpdateData, this, &ZyrAbstractModule::slotUpdateData);
    }
}

ZyrAbstractModule::~ZyrAbstractModule()
{
    // With no controller the handle is empty and this does nothing.
    disconnect(m_updateConnection);
}

void ZyrAbstractModule::setStatusProcessing(bool processing)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_processing = processing;
    // Emitted even when the value is unchanged, unlike dataIsLoadChanged.
    emit statusProcessingChanged();
}

void ZyrAbstractModule::setStatusInit(bool status)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_init = status;
    emit statusInitChanged();
}

void ZyrAbstractModule::setDataIsLoad(bool loaded)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Setting true twice notifies once.
    if (loaded == m_dataLoaded)
        return;
    m_dataLoaded = loaded;
    emit dataIsLoadChanged();
}

QByteArray ZyrAbstractModule::convertJsonResult(const QByteArray& reply)
{
    const QJsonObject object = Zyr::JsonParses::fromQtJson(reply).object();
    const QJsonValue result = object.value(QLatin1String("result"));
    if (result.isObject())
        return QJsonDocument(result.toObject()).toJson(QJsonDocument::Indented);
    if (result.isArray())
        return QJsonDocument(result.toArray()).toJson(QJsonDocument::Indented);
    // toString() does not convert other types: {"result": 5} gives empty bytes, not "5", as do
    // null, a boolean or a missing key. {"result": "ok"} gives ok without quotes.
    return result.toString().toUtf8();
}
