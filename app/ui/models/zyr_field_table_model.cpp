#include "app/ui/models/zyr_field_table_model.h"

#include <QJSEngine>

ZyrFieldTable::ZyrFieldTable(std::initializer_list<std::pair<const char*, int>> fields)
{
    for (const auto& [name, id] : fields) {
        m_ids.insert(QString::fromUtf8(name), id);
        m_names.insert(id, QByteArray(name));
        m_order.append(id);
    }
}

int ZyrFieldTableModelBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rowTotal();
}

int ZyrFieldTableModelBase::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table().count();
}

QVariant ZyrFieldTableModelBase::fieldValue(int row, int fieldId) const
{
    if (row < 0 || row >= rowTotal())
        return {};
    return rowField(row, fieldId);
}

int ZyrFieldTableModelBase::rowOfKeyAt(int row) const
{
    return keyRow(row);
}

bool ZyrFieldTableModelBase::writeField(int row, int fieldId, const QVariant& value)
{
    if (row < 0 || row >= rowTotal())
        return false;
    setRowField(row, fieldId, value);
    return true;
}

void ZyrFieldTableModelBase::announceRow(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {});
}

QVariant ZyrFieldTableModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    return fieldValue(index.row(), role);
}

QHash<int, QByteArray> ZyrFieldTableModelBase::roleNames() const
{
    return table().roleNames();
}

QVariant ZyrFieldTableModelBase::get(int a_index) const
{
    // The caller owns the bridge; a script that asked for it lets the engine free it once
    // unreferenced, even though it travels inside a QVariant.
    QObject* bridge = makeBridge(a_index);
    QJSEngine::setObjectOwnership(bridge, QJSEngine::JavaScriptOwnership);
    return QVariant::fromValue(bridge);
}

int ZyrFieldTableModelBase::indexOf(const QString& a_roleName, const QVariant& a_value) const
{
    const int id = fieldId(a_roleName);
    if (id < 0)
        return -1;
    for (int r = 0; r < rowTotal(); ++r)
        if (data(index(r, 0), id) == a_value)
            return r;
    return -1;
}

QVariant ZyrFieldTableModelBase::getBy(const QString& a_roleName, const QVariant& a_value) const
{
    const int r = indexOf(a_roleName, a_value);
    return r < 0 ? QVariant() : get(r);
}

QVariant ZyrFieldRowBridge::operator[](const QString& name) const
{
    if (!m_model)
        return {};
    const int id = m_model->fieldId(name);
    return id < 0 ? QVariant() : field(id);
}
