// Shared by the field-table model tests: a log of a model's notifications in emission order
// (the model tester guard is the generic models' one).
#pragma once

#include "app/ui/models/zyr_field_table_model.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

#include <QStringList>

// One word per notification: "ins a-b", "rem a-b", "reset", "data r" (or "data r c0-c1" for
// a span of columns), "layout", "size", "sig n", "add r", "chg r", "removed r".
class ZyrFieldModelLog {
public:
    explicit ZyrFieldModelLog(ZyrFieldTableModelBase* model)
    {
        using M = ZyrFieldTableModelBase;
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex&, int a, int b) { add(QStringLiteral("ins %1-%2").arg(a).arg(b)); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this](const QModelIndex&, int a, int b) { add(QStringLiteral("rem %1-%2").arg(a).arg(b)); });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { add(QStringLiteral("reset")); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, [this] { add(QStringLiteral("layout")); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                             EXPECT_TRUE(roles.isEmpty());
                             QString s = tl.row() == br.row() ? QString::number(tl.row())
                                                              : QStringLiteral("%1-%2").arg(tl.row()).arg(br.row());
                             if (tl.column() != 0 || br.column() != 0)
                                 s += QStringLiteral(" c%1-%2").arg(tl.column()).arg(br.column());
                             add(QStringLiteral("data ") + s);
                         });
        QObject::connect(model, &M::sizeChanged, model, [this] { add(QStringLiteral("size")); });
        QObject::connect(model, &M::sigSizeChanged, model, [this](int n) { add(QStringLiteral("sig %1").arg(n)); });
        QObject::connect(model, &M::sigItemAdded, model, [this](int r) { add(QStringLiteral("add %1").arg(r)); });
        QObject::connect(model, &M::sigItemChanged, model, [this](int r) { add(QStringLiteral("chg %1").arg(r)); });
        QObject::connect(model, &M::sigItemRemoved, model, [this](int r) { add(QStringLiteral("removed %1").arg(r)); });
    }
    void add(const QString& s) { m_log << s; }
    QString take()
    {
        const QString s = m_log.join(QStringLiteral(", "));
        m_log.clear();
        return s;
    }

private:
    QStringList m_log;
};
