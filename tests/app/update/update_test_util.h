// A stand-in for the command dispatcher behind the screens' command client: records every command
// they run (name, parameters, session) and either runs it through the worker factory on
// the global thread pool (execute = true), delivering its JSON text on the main thread,
// or holds the result callback until the test answers it. Installed for its lifetime.
#pragma once

#include "tests/app/command_answer.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_command_client.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

class ZyrTestCommandRunner {
public:
    using Result = std::function<void(const QVariant&)>;

    explicit ZyrTestCommandRunner(bool execute = false) : m_execute(execute)
    {
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session session,
                                              std::function<void(const ZyrJsonValue&)> onResultValue,
                                              std::function<void(int, const QString&)>) {
            Result onResult = zyrTextReply(std::move(onResultValue));
            m_commands << command;
            m_params << params;
            m_system << (session == ZyrCommandClient::Session::System);
            m_results << onResult;
            if (m_execute)
                executeLast();
        });
    }
    ~ZyrTestCommandRunner()
    {
        ZyrCommandClient::setTransport({});
        QThreadPool::globalInstance()->waitForDone(35000);
    }

    QStringList commands() const { return m_commands; }
    QList<QVariantMap> params() const { return m_params; }
    QList<bool> systemSessions() const { return m_system; }
    // Delivers `text` as the result of the i-th command.
    void answer(int i, const QString& text)
    {
        if (i < m_results.size() && m_results.at(i))
            m_results.at(i)(QVariant(text));
    }

private:
    void executeLast()
    {
        const std::string name = m_commands.last().toStdString();
        const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(m_params.last())).toJson();
        auto onResult = m_results.last();
        QThreadPool::globalInstance()->start([name, json, onResult]() {
            std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
            std::string text = "{\"error\":{\"message_key\":\"Invalid task name\"}}";
            if (command)
                text = ZyrJsonDocument(command->executeCommand(
                                           ZyrJsonDocument::fromJson(json.toStdString()).object()))
                           .toJson();
            const QString result = QString::fromStdString(text);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [onResult, result]() {
                    if (onResult)
                        onResult(QVariant(result));
                },
                Qt::QueuedConnection);
        });
    }

    bool m_execute;
    QStringList m_commands;
    QList<QVariantMap> m_params;
    QList<bool> m_system;
    QList<Result> m_results;
};
