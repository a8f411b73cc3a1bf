// An operation awaiting approval, as the approval bridge sees it: it records the user's
// answer and then ends (deleted later), which frees the bridge for the next operation.
#pragma once

#include "app/commands/framework/operation_processor.h"

#include <QObject>

#include <functional>

// Must be created with new, because answering it ends in deleteLater(). It has no session and
// empty parameters, and reports itself ready at once.
class FakeOperation : public QObject, public CommandExecution::IOperationProcessor {
public:
    FakeOperation(QString command, CommandExecution::OperationType type, std::function<void(bool)> onAnswer)
        : m_command(std::move(command)), m_type(type), m_onAnswer(std::move(onAnswer))
    {
        // Reads the member, not the `command` argument, which has already been moved from here.
        m_context.commandName = m_command.toStdString();
    }
    QString commandName() const override { return m_command; }
    CommandExecution::OperationType operationType() const override { return m_type; }
    QString displayName() const override { return m_command; }
    QVariantMap userParams() const override { return {}; }
    QVariantMap effectiveParams() const override { return {}; }
    const CommandExecution::OperationContext& operationContext() const override { return m_context; }
    CommandExecution::IExecutionSession* session() const override { return nullptr; }
    bool isReady() const override { return true; }
    // Does nothing and never calls the completion, so a test must not wait for a result.
    void execute(Completion) override {}
    void cancel(const QString&) override {}
    // The callback runs before the deletion is scheduled, and the object lives on until the event
    // loop deletes it, so the caller may still use it on return. An empty callback is allowed.
    void handleUserConfirmation(bool approved) override
    {
        if (m_onAnswer)
            m_onAnswer(approved);
        deleteLater();
    }
    QVariantMap uiDisplayData() const override { return {}; }
    QObject* asQObject() override { return this; }

    CommandExecution::OperationContext m_context;

private:
    QString m_command;
    CommandExecution::OperationType m_type;
    std::function<void(bool)> m_onAnswer;
};
