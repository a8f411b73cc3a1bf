// The approval bridge: the single object between the command router and the user. It holds
// at most one operation awaiting the user's answer (or still executing after approval),
// emits its confirmation data for QML (markup from the formatter factory plus the
// operation's context and session), and hands the user's answer to the operation's
// processor. It forgets the operation only when the processor emits finished() or is
// destroyed, so a second operation is refused for the whole time the first is in flight.
//
// Made on first use, never deleted before the process ends. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class ZyrManagerProvider;

namespace CommandExecution {
class IOperationProcessor;
struct OperationContext;
}  // namespace CommandExecution

class ZyrOperationUIManager : public QObject {
    Q_OBJECT
public:
    static ZyrOperationUIManager* instance();
    explicit ZyrOperationUIManager(QObject* parent = nullptr);
    ~ZyrOperationUIManager() override;

    // True when the processor became the pending operation and its data was emitted; false
    // for null or while another operation is pending (the caller then cancels it itself).
    // The processor is not owned.
    bool setOperation(CommandExecution::IOperationProcessor* processor);
    bool hasPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_pending != nullptr; }
    // Emits the confirmation data of the pending operation; `revised` marks the same approval
    // shown again (what it shows changed), which the screens update in place.
    void sendDataToUI(bool revised = false);
    void clearOperation();
    // The pending operation of that request, while it still waits for the user's answer, is
    // cancelled because its asker stopped waiting (operationWithdrawn(why) first); false when
    // it is not the pending one or is already under way.
    bool withdrawRequest(const std::string& requestId, const QString& why);
    void setDataManager(ZyrManagerProvider* dataManager);
    static QVariantMap formatWithFormatter(const QString& commandName,
                                           const CommandExecution::OperationContext& context);

signals:
    void sendOperationData(const QVariantMap& data);
    // The shown approval left the screen without an answer: `why` is said instead.
    void operationWithdrawn(const QString& why);

public slots:
    // The user's answer for the pending operation; ignored when none is pending.
    void userOperationApproved(bool approved);

private slots:
    void operationFinished();
    void operationChanged();

private:
    CommandExecution::IOperationProcessor* m_pending = nullptr;
    QPointer<QObject> m_pendingObject;
    QPointer<QObject> m_dataManager;  // the data manager; read nowhere else yet
};
