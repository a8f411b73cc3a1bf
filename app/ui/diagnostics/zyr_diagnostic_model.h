// The process-wide list model of node and system diagnostics ("diagnosticNodeModel"),
// empty until the diagnostics screen fills it.
#pragma once

#include <QAbstractListModel>

class ZyrAbstractDiagnosticModel : public QAbstractListModel {
    Q_OBJECT
public:
    static ZyrAbstractDiagnosticModel* global();
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    ZyrAbstractDiagnosticModel() = default;
};
