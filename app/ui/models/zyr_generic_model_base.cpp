/*
 * Supplies the main-thread check on construction and the three-way value comparison that
 * sortByField uses to order rows.
 */
#include "app/ui/models/zyr_generic_model_base.h"

#include "app/core/zyr_thread_checks.h"

ZyrGenericModelBase::ZyrGenericModelBase(QObject* parent) : QAbstractTableModel(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

ZyrGenericModelBase::~ZyrGenericModelBase() = default;

namespace {

template <class V>
int s_order(V a, V b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool s_converts(const QVariant& v, QMetaType to)
{
    // canConvert judges the type, not the content: the text "abc" passes for double and then reads
    // as 0.
    return v.isValid() && QMetaType::canConvert(v.metaType(), to);
}

} // namespace

int ZyrGenericModelBase::compareFieldValues(const QVariant& a, const QVariant& b)
{
    // Must precede the numeric tests, which texts would also pass: "abc" and "xyz" would tie at 0.
    // Here "10" sorts before "9".
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().toLower().compare(b.toString().toLower());
    const QMetaType toDouble = QMetaType::fromType<double>();
    if (s_converts(a, toDouble) && s_converts(b, toDouble))
        return s_order(a.toDouble(), b.toDouble());
    const QMetaType toLong = QMetaType::fromType<qlonglong>();
    if (s_converts(a, toLong) && s_converts(b, toLong))
        return s_order(a.toLongLong(), b.toLongLong());
    const QMetaType toBool = QMetaType::fromType<bool>();
    if (s_converts(a, toBool) && s_converts(b, toBool))
        return s_order(a.toBool(), b.toBool());
    // An invalid value reads as empty text here, so ascending it goes before 5.
    return a.toString().toLower().compare(b.toString().toLower());
}
