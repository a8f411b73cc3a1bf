// The console screen's module ("consoleModule"): runs a typed line on the node's command line
// (mode 1) or its tool program (mode 0) through ZyrRunCmdCommand, keeps the transcript of this
// visit ("modelConsoleCommand"), the list of recent commands ("consoleHistoryModel", newest
// first) and appends every line to the history file in the wallet's data folder.
//
// The node always receives the line as typed; everywhere the line is kept or shown (the
// transcript, the list, the announced line, the history file) every secret value the command
// history masks (passwords, seeds and seed hashes, mnemonics, private keys, certificate
// secrets) reads "<hidden>". The history file is always the wallet's own.
//
// Invariants: the list never holds a query twice and holds at most historySize rows after a
// command or a load. Main thread only; command answers come back on the main thread and are
// dropped once the module is gone.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/console/zyr_console_history_item.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct ZyrCommandResult;

// One transcript entry: the command as the runner reports it (masked) and its answer.
struct ZyrConsoleInfo {
    Q_GADGET
    Q_PROPERTY(QString query MEMBER query)
    Q_PROPERTY(QString response MEMBER response)
public:
    QString query;
    QString response;
    bool operator==(const ZyrConsoleInfo&) const = default;
};
Q_DECLARE_METATYPE(ZyrConsoleInfo)

class ZyrModuleConsole : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(int Mode READ Mode WRITE setMode NOTIFY ModeChanged)
    Q_PROPERTY(QString currentInputCommand MEMBER m_currentInputCommand)
    Q_PROPERTY(int historySize MEMBER m_historySize)
public:
    static constexpr const char kHidden[] = "<hidden>";
    static constexpr const char kTimeFormat[] = "dd.MM.yy - hh:mm:ss";

    explicit ZyrModuleConsole(ZyrModuleHost* controller);
    ~ZyrModuleConsole() override;

    Q_INVOKABLE void runCommand(const QString& command);
    Q_INVOKABLE void clearModel();
    Q_INVOKABLE void getHistoryCommand(int historySize);

    int Mode() const { ZYR_ASSERT_MAIN_THREAD(); return m_mode; }
    void setMode(int mode);

    // Leading and trailing white space removed, every inner run of it made one blank.
    static QString normalizeQuery(const QString& text);
    // The line as it is kept and shown: secret values "<hidden>", words joined by one blank.
    static QString maskCommand(const QString& command);
    // The wallet's own history file: the data folder's "cmd_history.ini".
    static QString historyFilePath();
    // Tests: the data folder and the clock; empty values restore the defaults.
    static void setDataFolderForTests(const QString& folder);
    static void setClockForTests(std::function<QDateTime()> clock);

    ZyrConsoleHistoryModel* historyModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_historyModel; }
    const QVariantList& transcript() const { ZYR_ASSERT_MAIN_THREAD(); return m_transcript; }
    int historySize() const { ZYR_ASSERT_MAIN_THREAD(); return m_historySize; }
    void setHistorySize(int size) { ZYR_ASSERT_MAIN_THREAD(); m_historySize = size; }

    // The history reply ({"result": [line, ...]}) merged into the list. Also the path of
    // getHistoryCommand's answer.
    void slotHistoryExecutedCmdReceived(const QVariant& commandData);

signals:
    void ModeChanged();
    // A history read asked by getHistoryCommand has ended: its reply taken into the list, or
    // its refusal (commandData empty). The list is then what the file holds.
    void sigHistoryExecutedCmdReceived(QVariant commandData);
    void sigCommandSent(QString commandWithTime);
    void sigCommandCompleted();
    void sigHistoryListUpdated(QVariantList list);

private:
    void getAnswer(const ZyrCommandResult& result, const QString& maskedLine);
    void publishTranscript();
    void mergeHistory(const QList<ZyrConsoleHistoryItem>& kept);
    QVariantMap nodeParams() const;

    int m_mode = 0;
    QString m_currentInputCommand;
    QVariantList m_transcript;
    int m_historySize = 20;
    ZyrConsoleHistoryModel* m_historyModel;
};
