// The process-wide list model of entered console commands ("commandHistoryModel"), empty
// until the command-history screen fills it.
#pragma once

#include <QAbstractListModel>

class ZyrCommandHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    static ZyrCommandHistoryModel* instance();
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    ZyrCommandHistoryModel() = default;
};
