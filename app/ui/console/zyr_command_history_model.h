// The process-wide list model of entered console commands ("commandHistoryModel"), and the
// console completion object ("commandHelperController"), both empty until the console
// screen fills them.
#pragma once

#include <QAbstractListModel>

class ZyrDataManager;

class ZyrCommandHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    static ZyrCommandHistoryModel* instance();
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    ZyrCommandHistoryModel() = default;
};

class CommandHelperController : public QObject {
    Q_OBJECT
public:
    CommandHelperController(ZyrDataManager* dataManager, QObject* parent)
        : QObject(parent), m_dataManager(dataManager)
    {
    }
    ZyrDataManager* dataManager() const { return m_dataManager; }

private:
    ZyrDataManager* m_dataManager = nullptr;
};
