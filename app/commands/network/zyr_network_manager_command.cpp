// The networks manager's list; see zyr_network_manager_command.h.
#include "app/commands/network/zyr_network_manager_command.h"

#include "app/commands/framework/execution_session.h"
#include "app/core/zyr_log_message.h"

#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <future>
#include <memory>

namespace {

ZyrJsonObject failure(const char* reason)
{
    ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetListNetworkManager") << reason;
    ZyrJsonObject o;
    o.insert("result", ZyrJsonArray());
    o.insert("error", reason);
    return o;
}

}  // namespace

ZyrJsonValue ZyrGetListNetworkManager::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrManagerProvider* provider = getManagerProvider();
    if (!provider)
        return failure("The networks manager is not available");

    QStringList names;
    if (QThread::currentThread() == provider->thread()) {
        names = provider->getNetworkList();
    } else {
        // The copy is made on the provider's thread. The promise is shared with the posted call,
        // so a call that never runs (the provider is gone) only breaks it.
        auto copy = std::make_shared<std::promise<QStringList>>();
        std::future<QStringList> copied = copy->get_future();
        QMetaObject::invokeMethod(
            provider, [provider, copy] { copy->set_value(provider->getNetworkList()); }, Qt::QueuedConnection);
        if (copied.wait_for(std::chrono::milliseconds(kCopyWaitMs)) != std::future_status::ready)
            return failure("The networks manager did not answer");
        try {
            names = copied.get();
        } catch (const std::future_error&) {
            return failure("The networks manager is not available");
        }
    }
    ZyrJsonArray list;
    for (const QString& name : names) {
        // A dApp's session names the networks it was given; it sees no other.
        if (m_session && !m_session->canAccessNetwork(name.toStdString()))
            continue;
        list.append(ZyrJsonValue(name.toUtf8().toStdString()));
    }
    ZyrJsonObject answer;
    answer.insert("result", std::move(list));
    return answer;
}
