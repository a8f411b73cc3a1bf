// Shared by the generic list-model tests: a log of a model's notifications in emission order,
// and a model tester whose complaints fail the running test.
#pragma once

#include "app/ui/models/zyr_generic_model_base.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

// One word per notification: "ins a-b", "rem a-b", "reset", "data r" (or "data a-b"),
// "layout?" (about to change), "layout", "size", "sig n", "add r", "chg r".
class ZyrModelLog {
public:
    // The model is the context of each connection while the lambdas hold a bare pointer to this
    // log, so the connections end with the model, not with the log. Declare the log after the
    // model and emit nothing once it is gone.
    explicit ZyrModelLog(ZyrGenericModelBase* model)
    {
        // Shortens a one-row range: rows 1 to 1 give "1", rows 0 to 1 give "0-1". Inserts and
        // removals skip it, so one inserted row reads "ins 0-0".
        auto span = [](int a, int b) { return a == b ? QString::number(a) : QStringLiteral("%1-%2").arg(a).arg(b); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex&, int a, int b) { m_log << QStringLiteral("ins %1-%2").arg(a).arg(b); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this](const QModelIndex&, int a, int b) { m_log << QStringLiteral("rem %1-%2").arg(a).arg(b); });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { m_log << QStringLiteral("reset"); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this, span](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                             // A dataChanged that names roles fails here, so this log suits only
                             // models that report whole rows with an empty role list.
                             EXPECT_TRUE(roles.isEmpty());
                             EXPECT_EQ(tl.column(), 0);
                             EXPECT_EQ(br.column(), 0);
                             m_log << QStringLiteral("data ") + span(tl.row(), br.row());
                         });
        QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, model,
                         [this] { m_log << QStringLiteral("layout?"); });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model, [this] { m_log << QStringLiteral("layout"); });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, [this] { m_log << QStringLiteral("moved"); });
        QObject::connect(model, &ZyrGenericModelBase::sizeChanged, model, [this] { m_log << QStringLiteral("size"); });
        QObject::connect(model, &ZyrGenericModelBase::sigSizeChanged, model,
                         [this](int n) { m_log << QStringLiteral("sig %1").arg(n); });
        QObject::connect(model, &ZyrGenericModelBase::sigItemAdded, model,
                         [this](int r) { m_log << QStringLiteral("add %1").arg(r); });
        QObject::connect(model, &ZyrGenericModelBase::sigItemChanged, model,
                         [this](int r) { m_log << QStringLiteral("chg %1").arg(r); });
        // "removed n" is the model's own signal; "rem a-b" above is Qt's rowsRemoved.
        QObject::connect(model, &ZyrGenericModelBase::sigItemRemoved, model,
                         [this](int r) { m_log << QStringLiteral("removed %1").arg(r); });
    }
    // Empties the log as it reads it, so each call returns only what came since the last one, or
    // an empty string after silence.
    QString take()
    {
        const QString s = m_log.join(QStringLiteral(", "));
        m_log.clear();
        return s;
    }

private:
    QStringList m_log;
};

// Runs QAbstractItemModelTester over a model for the whole test; any complaint it prints is
// a test failure.
class ZyrTesterGuard {
public:
    explicit ZyrTesterGuard(QAbstractItemModel* model)
    {
        s_failures = 0;
        // Installed before the tester exists, because the tester already checks the model in its
        // constructor.
        m_previous = qInstallMessageHandler(&ZyrTesterGuard::handler);
        m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ZyrTesterGuard()
    {
        // The tester goes first, while the handler still counts; only then does the former handler
        // return.
        m_tester.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_EQ(s_failures, 0) << "the model tester complained";
    }

private:
    // Static because Qt takes a plain function pointer, which is why the count is static too. It
    // sees every warning in the process, not just the tester's, and passes nothing on to the
    // former handler.
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            ++s_failures;
            ADD_FAILURE() << "model tester: " << msg.toStdString() << " (" << (ctx.category ? ctx.category : "") << ")";
        }
    }
    // Shared by all guards and zeroed by each constructor, so keep one guard alive at a time.
    static inline int s_failures = 0;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
