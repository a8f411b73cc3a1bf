// The Logs screen's module ("logsModule"): the newest wallet or node log file, its last lines
// parsed into rows of one model per kind, refreshed while the screen is open, one row as text
// for copying, and the export of the whole file through ZyrExportLogCommand.
//
// Invariants: the current model is one of the two owned models; its rows are exactly the
// lines of the last read that match the log-line pattern, newest first, none repeated. A kind
// keeps its rows while the other is shown.
//
// Main thread only. The reader's report is handled inside its read; the export answer
// arrives on the main thread and is dropped when the module is gone.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/logs/zyr_logs_model.h"

class QTimer;
class ZyrLogsReader;

class ZyrModuleLog : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(int currentType READ currentType NOTIFY currentTypeChanged)
    Q_PROPERTY(bool flagLogUpdate READ flagLogUpdate WRITE setFlagLogUpdate NOTIFY flagLogUpdateChanged)
    Q_PROPERTY(ZyrLogsModel* currentLogModel READ currentLogModel NOTIFY currentLogModelChanged)
public:
    enum LogType { Node = 0, GUI = 1 };
    Q_ENUM(LogType)
    static constexpr int kCheckIntervalMs = 30000;

    explicit ZyrModuleLog(ZyrModuleHost* controller);
    ~ZyrModuleLog() override;

    Q_INVOKABLE int currentType() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentType; }
    Q_INVOKABLE QString getCurentTypeString() const;
    Q_INVOKABLE bool flagLogUpdate() const { ZYR_ASSERT_MAIN_THREAD(); return m_flagLogUpdate; }
    Q_INVOKABLE void setFlagLogUpdate(bool flag);
    Q_INVOKABLE void exportLog(const QString& path, const QString& typeStr, const QString& period);
    Q_INVOKABLE void selectLog(const QString& name);
    Q_INVOKABLE QString getLineText(qlonglong index) const;
    ZyrLogsModel* currentLogModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentModel; }

    // The log folders: the wallet's own and the node's from its configuration. Tests point
    // them elsewhere; an empty value restores the default.
    static QString getNodeLogPath();
    static QString getBrandLogPath();
    static void setLogDirectoriesForTests(const QString& walletDir, const QString& nodeDir);

    QString getLogPath(LogType type) const;
    static QString getLogFileName(const QString& dir, LogType type);
    static LogType convertStringToType(const QString& text);
    static ZyrLogsModel::Item parseLine(const QString& line);
    // The path as the export command gets it: one "/" or "\" before a drive letter ("/C:/x")
    // is dropped; every other path is kept as given.
    static QString exportTargetPath(const QString& path);
    void updateModel(ZyrLogsModel* model, ZyrLogsReader* reader);
    // Makes the rows `items` with the fewest row notices (see the source).
    static void applyRows(ZyrLogsModel* model, QList<ZyrLogsModel::Item> items);

    ZyrLogsReader* reader() const { ZYR_ASSERT_MAIN_THREAD(); return m_reader; }
    ZyrLogsModel* walletModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletModel; }
    ZyrLogsModel* nodeModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_nodeModel; }

public slots:
    void setStatusProcessing(bool on) override;
    void checkLogFiles();

signals:
    void currentTypeChanged();
    void flagLogUpdateChanged();
    void currentLogModelChanged();
    void logsExported(bool status);

private:
    ZyrLogsReader* m_reader;
    ZyrLogsModel* m_walletModel;
    ZyrLogsModel* m_nodeModel;
    ZyrLogsModel* m_currentModel;
    QTimer* m_checkTimer;
    bool m_flagLogUpdate = true;
    int m_currentType = GUI;
    QString m_currentPath;
    QString m_detectedPath;
};
