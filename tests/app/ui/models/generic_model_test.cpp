// The list-model template over a small keyed record: roles and reads, the notification order
// of every change (keyed update, bulk operations, sorting), run under the model tester.
#include "app/ui/master_node/zyr_master_node_item.h"
#include "app/ui/models/zyr_generic_fields.h"
#include "app/ui/models/zyr_generic_model_impl.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

#include <QHash>

#include <functional>
#include <utility>
#include <vector>

// Not in an anonymous namespace: the model is instantiated for it whole, and unused members
// of an internal type would warn.
namespace zyr_list_model_test {

// Key: id. The hash only looks at the first letter of id, so "a1" and "a2" share a hash
// and the update has to tell them apart by equality.
class TestRecord : public ZyrGenericItem {
public:
    QString id;
    QString label;
    // A 64-bit integer, so that sorting and reads can be checked for numbers as well as for text.
    qint64 amount = 0;
    bool flag = false;

    TestRecord() = default;
    TestRecord(QString i, QString l = {}, qint64 a = 0, bool f = false)
        : id(std::move(i)), label(std::move(l)), amount(a), flag(f)
    {
    }
    // Defined after the class, since the table it returns holds pointers to members of the
    // complete type.
    static std::span<const ZyrField<TestRecord>> fieldTable();
    QVariant getFieldValue(const QString& name) const override { return zyrGetFieldValue(*this, name); }
    bool setFieldValue(const QString& name, const QVariant& v) override { return zyrSetFieldValue(*this, name, v); }
    // Has to equal the number of entries in s_testFields; a new field means changing both.
    int getFieldCount() const override { return 4; }
    // Two records are equal when their ids are, whatever label, amount and flag hold. The cast
    // gives null for another record type, which makes the two unequal. As the label plays no part,
    // tests that care about replaced content have to compare labels themselves.
    bool operator==(const ZyrGenericItem& other) const override
    {
        const auto* o = dynamic_cast<const TestRecord*>(&other);
        return o && o->id == id;
    }
    // Agrees with operator==: equal ids have the same first letter and so the same hash. The
    // reverse does not hold, so a lookup that trusted the hash alone would take "a2" for "a1".
    quint64 hashCode() const override { return qHash(id.left(1), 0); }
};

// The order here is visible outside: the position is the field id, and the role is 256 plus it.
// "amount" is at position 2, so its role is 258. Moving an entry changes the roles and fieldId()
// results expected further down.
static constexpr ZyrField<TestRecord> s_testFields[] = {
    zyrField<&TestRecord::id>("id"),
    zyrField<&TestRecord::label>("label"),
    zyrField<&TestRecord::amount>("amount"),
    zyrField<&TestRecord::flag>("flag"),
};

// The span points into the static table, so it stays valid after the return.
std::span<const ZyrField<TestRecord>> TestRecord::fieldTable()
{
    return s_testFields;
}

} // namespace zyr_list_model_test

using zyr_list_model_test::TestRecord;
// Has to stand at global scope and before the model is instantiated. It lets a whole record travel
// in a QVariant, as the ReadSide test does with get(2).value<TestRecord>().
Q_DECLARE_METATYPE(TestRecord)
template class ZyrGenericModel<TestRecord>;

namespace {

using Model = ZyrGenericModel<TestRecord>;

// Each label is derived from its id, "b" giving "label b". The removeItemsByField case relies on
// that text, and a record built here replaces a differently labelled one with the same key.
QList<TestRecord> s_records(const QStringList& ids)
{
    QList<TestRecord> list;
    for (const QString& id : ids)
        list.append(TestRecord(id, QStringLiteral("label ") + id));
    return list;
}

QStringList s_ids(const Model& m)
{
    QStringList ids;
    for (const TestRecord& r : m.getItems())
        ids << r.id;
    return ids;
}

// Needed next to s_ids because a replaced record keeps its id: only the label shows which of two
// records with one key is held.
QStringList s_labels(const Model& m)
{
    QStringList out;
    for (const TestRecord& r : m.getItems())
        out << r.label;
    return out;
}

// One row of a table-driven test: the model is filled with start, change runs once, then the
// notifications and the remaining ids are compared. An empty log means that the change must be
// silent.
struct ChangeCase {
    const char* name;
    QList<TestRecord> start;
    std::function<void(Model&)> change;
    QString log;       // notifications, in order
    QStringList after; // ids afterwards
};

void s_runCases(const std::vector<ChangeCase>& cases)
{
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        // Filled before the log is attached, so the reset caused by setItems does not show up in
        // the expected text. The guard and the log are declared after the model and are therefore
        // destroyed before it.
        model.setItems(c.start);
        ZyrTesterGuard tester(&model);
        ZyrModelLog log(&model);
        c.change(model);
        // Compared as std::string, which gtest prints as readable text when the two differ.
        EXPECT_EQ(log.take().toStdString(), c.log.toStdString());
        EXPECT_EQ(s_ids(model), c.after);
    }
}

// Serves both as the starting ids of the bulk cases and as the expected result where a call must
// change nothing.
const QStringList abcd = {"a", "b", "c", "d"};

TEST(GenericModel, KeyedUpdateTellsEveryStepAsSingleRows)
{
    // The ids are captured by value, because the returned function runs after this call has ended.
    // It also expects true from updateModel in every case that uses it, including the empty list
    // on an empty model.
    const auto update = [](QStringList ids) { return [ids](Model& m) { EXPECT_TRUE(m.updateModel(s_records(ids))); }; };
    // Keys that are gone are removed first, then the new list is walked from the front. A known
    // record is replaced at its old row, then removed and inserted if it stands elsewhere.
    // Reversing a, b, c: c changes at row 2 and moves to 0, giving c, a, b; b changes at row 2 and
    // moves to 1, giving c, b, a; a is then in place and changes at row 2. Each insertion or
    // removal is followed by "size", and the end adds "size, sig 3". Filling an empty model is one
    // block insertion instead.
    s_runCases({
        {"fill an empty model", {}, update({"a", "b", "c"}), "ins 0-2, size, sig 3", {"a", "b", "c"}},
        {"reverse", s_records({"a", "b", "c"}), update({"c", "b", "a"}),
         "data 2, rem 2-2, size, ins 0-0, size, data 2, rem 2-2, size, ins 1-1, size, data 2, size, sig 3",
         {"c", "b", "a"}},
        {"empty list on a filled model", s_records({"a", "b"}), update({}), "reset, size", {}},
        {"empty list on an empty model", {}, update({}), "", {}},
        {"unchanged", s_records({"a", "b"}), update({"a", "b"}), "data 0, data 1, size, sig 2", {"a", "b"}},
        {"one gone, one new at the front", s_records({"a", "b", "c"}), update({"d", "a", "c"}),
         "rem 1-1, size, ins 0-0, size, data 1, data 2, size, sig 3", {"d", "a", "c"}},
        {"hash shared by other keys", s_records({"a1", "a2"}), update({"a2", "a3", "a1"}),
         "data 1, rem 1-1, size, ins 0-0, size, ins 1-1, size, data 2, size, sig 3", {"a2", "a3", "a1"}},
        {"repeated key in the new list keeps the first", {}, update({"a", "b", "a"}), "ins 0-1, size, sig 2",
         {"a", "b"}},
        {"repeated key in the rows keeps the first", s_records({"a", "b", "a"}), update({"b", "a", "b"}),
         "rem 2-2, size, data 1, rem 1-1, size, ins 0-0, size, data 1, size, sig 2", {"b", "a"}},
        {"the model's own list", s_records({"a", "b"}), [](Model& m) { m.updateModel(m.getItems()); },
         "data 0, data 1, size, sig 2", {"a", "b"}},
    });
}

TEST(GenericModel, KeyedUpdateReplacesNonKeyFields)
{
    Model model;
    model.setItems({TestRecord("a", "old", 1), TestRecord("b", "old", 2)});
    ZyrTesterGuard tester(&model);
    ZyrModelLog log(&model);
    // The keys match, so no row is inserted or removed, yet the records are replaced whole: label
    // and amount both change.
    EXPECT_TRUE(model.updateModel({TestRecord("a", "new", 10), TestRecord("b", "newer", 20)}));
    EXPECT_EQ(log.take(), "data 0, data 1, size, sig 2");
    EXPECT_EQ(s_labels(model), QStringList({"new", "newer"}));
    EXPECT_EQ(model.at(1).amount, 20);

    // The first of two records with one key is the one shown.
    model.updateModel({TestRecord("a", "first"), TestRecord("a", "second")});
    // The ids would be the same whichever of the two records won, so the label decides. Row "b" is
    // gone too, as its key is not in the new list.
    EXPECT_EQ(s_labels(model), QStringList({"first"}));
}

TEST(GenericModel, KeyedUpdateOfALargeShuffle)
{
    QStringList ids, shuffled;
    for (int i = 0; i < 100; ++i)
        ids << QStringLiteral("k%1").arg(i);
    // 7 and 100 have no common factor, so i * 7 + 3 modulo 100 meets each index once: 3, 10, 17
    // and so on. The result is a true permutation without repeats.
    for (int i = 0; i < 100; ++i)
        shuffled << ids[(i * 7 + 3) % 100];
    // Position 10 holds "k73" (10 * 7 + 3), which is thereby gone from the new list, while "new"
    // comes in at 50. The other 99 keys start with "k" and share one hash, so equality alone tells
    // them apart.
    shuffled.removeAt(10);
    shuffled.insert(50, QStringLiteral("new"));
    Model model;
    model.setItems(s_records(ids));
    ZyrTesterGuard tester(&model);
    model.updateModel(s_records(shuffled));
    EXPECT_EQ(s_ids(model), shuffled);
}

// Ids over 26 hash buckets (the hash looks at the first letter only).
QStringList s_longIds(int n)
{
    QStringList ids;
    // The running number keeps the ids unique while the letter repeats: a0, b1, up to z25, then
    // a26. With 1000 ids, each hash is shared by 38 or 39 of them.
    for (int i = 0; i < n; ++i)
        ids << QChar(u'a' + i % 26) + QString::number(i);
    return ids;
}

// Every row holds the expected id, reads it back through the item model, and is the row the
// model's key lookup gives for that id.
void s_expectRowsAndIndex(const Model& model, const QStringList& ids)
{
    // Stops the helper on a mismatch, so the loop below can rely on the model having as many rows
    // as ids. The ids must be unique: a key lookup gives one row and could not match two. A failed
    // ASSERT leaves this function, not the calling test.
    ASSERT_EQ(s_ids(model), ids);
    for (int row = 0; row < ids.size(); ++row) {
        // The probe has an empty label, which is enough because the lookup goes by id.
        ASSERT_EQ(model.indexOf(TestRecord(ids[row])), row) << ids[row].toStdString();
        // Qt::UserRole is 256, the role of the first field, "id".
        ASSERT_EQ(model.data(model.index(row, 0), Qt::UserRole).toString(), ids[row]);
    }
}

TEST(GenericModel, KeyedReorderOfALongListIsOnePassWithRowsAndIndexInStep)
{
    const QStringList ids = s_longIds(1000);
    // Reversed, three rows gone, two new records, one repeated key (dropped), new labels.
    QStringList target(ids.crbegin(), ids.crend());
    // Removed from the back to the front, so that no removal shifts the position of a later one.
    // In the reversed list, 999 is "a0", 500 is "f499" and 7 is "e992". With the two insertions
    // below, 999 ids remain.
    target.removeAt(999);
    target.removeAt(500);
    target.removeAt(7);
    target.insert(0, QStringLiteral("new1"));
    target.insert(700, QStringLiteral("new2"));
    QList<TestRecord> records;
    for (const QString& id : target)
        records.append(TestRecord(id, QStringLiteral("relabelled ") + id));
    // Has the key of target[5], "h995", but another label. It must be dropped: the count stays at
    // 999 although 1000 records are passed, and row 5 keeps the label of the first one.
    records.append(TestRecord(target[5], QStringLiteral("repeat")));

    Model model;
    model.setItems(s_records(ids));
    ZyrTesterGuard tester(&model);
    ZyrModelLog log(&model);
    EXPECT_TRUE(model.updateModel(records));
    // The whole reorder is told as one reset, unlike the three-row reversal above, which is told
    // step by step. Views then read all rows afresh instead of following hundreds of moves.
    EXPECT_EQ(log.take(), QStringLiteral("reset, size, sig %1").arg(target.size()));
    s_expectRowsAndIndex(model, target);
    EXPECT_EQ(model.at(0).label, QStringLiteral("relabelled new1"));
    EXPECT_EQ(model.at(5).label, QStringLiteral("relabelled ") + target[5]);

    // A few moves in the same long list stay single-row steps: the one moved row goes and
    // comes back at its place, the others are told as changed.
    QStringList fewMoved = target;
    // Takes the id at 900 out and puts it at 3; the rows from 3 to 899 slide down by one and keep
    // their relative order, so they need no move of their own.
    fewMoved.move(900, 3);
    model.updateModel(s_records(fewMoved));
    // Taking the log also empties it, so the check after the next update sees that update's
    // notifications alone.
    const QString steps = log.take();
    EXPECT_FALSE(steps.contains(QStringLiteral("reset")));
    EXPECT_TRUE(steps.contains(QStringLiteral("ins 3-3"))) << steps.left(200).toStdString();
    s_expectRowsAndIndex(model, fewMoved);

    // A list reversed back after it: all of it in order again.
    model.updateModel(s_records(ids));
    // The three dropped ids are back and the two new ones gone, so the count is 1000 again. The
    // rows and the key lookup are checked once more because this reset follows single-row steps.
    EXPECT_EQ(log.take(), QStringLiteral("reset, size, sig %1").arg(ids.size()));
    s_expectRowsAndIndex(model, ids);
}

TEST(GenericModel, BulkOperations)
{
    const QList<TestRecord> four = s_records(abcd);
    // Neither is among the four rows: "e" is the record to put in, and "x" doubles as an anchor
    // that cannot be found, in which case the insertion goes to the end.
    const TestRecord e("e"), x("x");
    // A bad row or range cancels the whole call: removeItems({1, 7}) leaves row 1 alone too, and
    // updateItems with rows 0 and 4 changes neither. removeRange takes the first and last row,
    // both included, whereas replaceItems takes a start and a count, so (3, 2) would need rows 3
    // and 4 and is refused with four rows. Calls for one record, and clear, emit "size" without
    // "sig"; the block calls that change the length emit both. softUpdate keeps to a layout change
    // when the length is equal, but an empty model is still reset.
    s_runCases({
        {"removeItems with a repeat", four, [](Model& m) { m.removeItems({2, 0, 2}); }, "reset, size, sig 2", {"b", "d"}},
        {"removeItems out of range", four, [](Model& m) { m.removeItems({1, 7}); }, "", abcd},
        {"removeItems negative", four, [](Model& m) { m.removeItems({-1, 1}); }, "", abcd},
        {"removeItems empty", four, [](Model& m) { m.removeItems({}); }, "", abcd},
        {"removeRange backwards", four, [](Model& m) { m.removeRange(2, 1); }, "", abcd},
        {"removeRange past the end", four, [](Model& m) { m.removeRange(0, m.size()); }, "", abcd},
        {"removeRange", four, [](Model& m) { m.removeRange(1, 2); }, "rem 1-2, size, sig 2", {"a", "d"}},
        {"remove", four, [](Model& m) { m.remove(0); }, "rem 0-0, size", {"b", "c", "d"}},
        {"remove past the end", four, [](Model& m) { m.remove(4); }, "", abcd},
        {"insert at size appends", four, [e](Model& m) { m.insert(m.size(), e); }, "ins 4-4, size",
         {"a", "b", "c", "d", "e"}},
        {"insert past size", four, [e](Model& m) { m.insert(m.size() + 1, e); }, "", abcd},
        {"insert negative", four, [e](Model& m) { m.insert(-1, e); }, "", abcd},
        {"insertAtBeginning", four, [e](Model& m) { m.insertAtBeginning(e); }, "ins 0-0, size",
         {"e", "a", "b", "c", "d"}},
        {"insertAfter without anchor", four, [e, x](Model& m) { m.insertAfter(e, x); }, "ins 4-4, size",
         {"a", "b", "c", "d", "e"}},
        {"insertBefore without anchor", four, [e, x](Model& m) { m.insertBefore(e, x); }, "ins 4-4, size",
         {"a", "b", "c", "d", "e"}},
        {"insertAfter", four, [e](Model& m) { m.insertAfter(e, TestRecord("b")); }, "ins 2-2, size",
         {"a", "b", "e", "c", "d"}},
        {"insertBefore", four, [e](Model& m) { m.insertBefore(e, TestRecord("b")); }, "ins 1-1, size",
         {"a", "e", "b", "c", "d"}},
        {"add", four, [e](Model& m) { EXPECT_EQ(m.add(e), 4); }, "ins 4-4, size", {"a", "b", "c", "d", "e"}},
        {"insertItems", four, [](Model& m) { m.insertItems(1, s_records({"x", "y"})); },
         "ins 1-2, size, sig 6, add 1, add 2", {"a", "x", "y", "b", "c", "d"}},
        {"insertItems past size", four, [](Model& m) { m.insertItems(5, s_records({"x"})); }, "", abcd},
        {"addItems", four, [](Model& m) { m.addItems(s_records({"x"})); }, "ins 4-4, size, sig 5, add 4",
         {"a", "b", "c", "d", "x"}},
        {"addItems of its own rows", s_records({"a", "b"}), [](Model& m) { m.addItems(m.getItems()); },
         "ins 2-3, size, sig 4, add 2, add 3", {"a", "b", "a", "b"}},
        {"addItems empty", four, [](Model& m) { m.addItems({}); }, "", abcd},
        {"setItems", four, [](Model& m) { m.setItems(s_records({"x"})); }, "reset, size, sig 1", {"x"}},
        {"set", four, [x](Model& m) { m.set(1, x); }, "data 1", {"a", "x", "c", "d"}},
        {"set past the end", four, [x](Model& m) { m.set(4, x); }, "", abcd},
        {"modifyItem", four, [](Model& m) { m.modifyItem(1, [](TestRecord& r) { r.id = "z"; }); }, "data 1, chg 1",
         {"a", "z", "c", "d"}},
        {"modifyItem without callback", four, [](Model& m) { m.modifyItem(1, {}); }, "", abcd},
        {"modifyItems", four, [](Model& m) { m.modifyItems([](QList<TestRecord>& l) { l.removeLast(); }); },
         "reset, size, sig 3", {"a", "b", "c"}},
        {"updateItems", four, [x](Model& m) { m.updateItems({{2, x}, {0, x}}); }, "data 2, chg 2, data 0, chg 0",
         {"x", "b", "x", "d"}},
        {"updateItems with one row out of range", four, [x](Model& m) { m.updateItems({{0, x}, {4, x}}); }, "", abcd},
        {"removeItemsByCondition", four,
         [](Model& m) { m.removeItemsByCondition([](const TestRecord& r) { return r.id != "c"; }); },
         "reset, size, sig 1", {"c"}},
        {"removeItemsByCondition without match", four,
         [](Model& m) { m.removeItemsByCondition([](const TestRecord&) { return false; }); }, "", abcd},
        {"removeItemsByField", four, [](Model& m) { m.removeItemsByField("label", "label b"); }, "reset, size, sig 3",
         {"a", "c", "d"}},
        {"replaceItems", four, [x](Model& m) { m.replaceItems(1, 2, {x}); }, "rem 1-2, ins 1-1, size, sig 3",
         {"a", "x", "d"}},
        {"replaceItems of nothing", four, [](Model& m) { m.replaceItems(4, 0, {}); }, "size, sig 4", abcd},
        {"replaceItems past the end", four, [x](Model& m) { m.replaceItems(3, 2, {x}); }, "", abcd},
        {"clear", four, [](Model& m) { m.clear(); }, "reset, size", {}},
        {"clear an empty model", {}, [](Model& m) { m.clear(); }, "reset, size", {}},
        {"filter", four, [](Model& m) { m.filter([](const TestRecord& r) { return r.id > "b"; }); },
         "reset, size, sig 2", {"c", "d"}},
        {"softUpdate of equal length", four, [](Model& m) { EXPECT_TRUE(m.softUpdate(s_records({"d", "c", "b", "a"}))); },
         "layout?, layout", {"d", "c", "b", "a"}},
        {"softUpdate of another length", four, [](Model& m) { EXPECT_TRUE(m.softUpdate(s_records({"x"}))); },
         "reset, size, sig 1", {"x"}},
        {"softUpdate of an empty model", {}, [](Model& m) { m.softUpdate({}); }, "reset, size, sig 0", {}},
        {"sort", four, [](Model& m) { m.sort([](const TestRecord& a, const TestRecord& b) { return a.id > b.id; }); },
         "reset, data 0-3", {"d", "c", "b", "a"}},
        {"sort an empty model", {}, [](Model& m) { m.sort([](const TestRecord&, const TestRecord&) { return false; }); },
         "reset", {}},
    });
}

TEST(GenericModel, SortByField)
{
    struct SortCase {
        const char* name;
        QList<TestRecord> rows;
        const char* field;
        bool ascending;
        QStringList after;
    };
    // The capital B matters: by character code "Beta" would come before "alpha", giving 3, 2, 1
    // instead of 2, 3, 1.
    const QList<TestRecord> words = {TestRecord("1", "gamma"), TestRecord("2", "alpha"), TestRecord("3", "Beta")};
    // The type of the field decides the order: "10" comes before "9" as text, while the amounts
    // -4, 9 and 10 go by number. Field names are matched with their case, so "Label" is unknown;
    // the rows then compare as equal and must keep their order.
    const SortCase cases[] = {
        {"case is ignored", {TestRecord("1", "Sent"), TestRecord("2", "error")}, "label", true, {"2", "1"}},
        {"text ascending", words, "label", true, {"2", "3", "1"}},
        {"text descending", words, "label", false, {"1", "3", "2"}},
        {"numbers in text sort as text", {TestRecord("1", "9"), TestRecord("2", "10")}, "label", true, {"2", "1"}},
        {"64-bit integers", {TestRecord("1", {}, 10), TestRecord("2", {}, 9), TestRecord("3", {}, -4)}, "amount", true,
         {"3", "2", "1"}},
        {"booleans false first", {TestRecord("1", {}, 0, true), TestRecord("2", {}, 0, false)}, "flag", true, {"2", "1"}},
        {"unknown field keeps the order", words, "Label", true, {"1", "2", "3"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.setItems(c.rows);
        ZyrTesterGuard tester(&model);
        ZyrModelLog log(&model);
        model.sortByField(c.field, c.ascending);
        // Sorting is told as a reset and then a change of all rows, even when nothing moved. Three
        // rows give "data 0-2".
        EXPECT_EQ(log.take(), QStringLiteral("reset, data 0-%1").arg(c.rows.size() - 1));
        EXPECT_EQ(s_ids(model), c.after);
    }
    // Without rows, sorting by field is silent, whereas sort() with a comparison function still
    // emits a reset.
    Model empty;
    ZyrModelLog log(&empty);
    empty.sortByField("label", true);
    EXPECT_EQ(log.take(), "");
}

TEST(GenericModel, FieldValueComparison)
{
    using B = ZyrGenericModelBase;
    // The sign of the result is the order. By character code "S" comes before "e", so a negative
    // result here shows that case is ignored.
    EXPECT_LT(B::compareFieldValues(QString("error"), QString("Sent")), 0);
    // Decimal numbers held as text are compared character by character: "1" is before "9",
    // although 10.5 is the larger number.
    EXPECT_LT(B::compareFieldValues(QString("10.5"), QString("9.1")), 0);
    EXPECT_LT(B::compareFieldValues(qint64(9), qint64(10)), 0);
    EXPECT_LT(B::compareFieldValues(false, true), 0);
    EXPECT_EQ(B::compareFieldValues(QVariant(), QVariant()), 0);
    EXPECT_EQ(B::compareFieldValues(QVariantList{1}, QVariantList{2}), 0); // no text form
}

TEST(GenericModel, RolesAndItemModelSurface)
{
    Model model;
    model.setItems({TestRecord("a", "first", 7, true), TestRecord("b", "second")});
    ZyrTesterGuard tester(&model);
    const QHash<int, QByteArray> roles = model.roleNames();
    // Field roles start at 256 in table order. The display role comes on top of them and gives the
    // first field.
    const QHash<int, QByteArray> expected = {{0, "display"}, {256, "id"}, {257, "label"}, {258, "amount"}, {259, "flag"}};
    EXPECT_EQ(roles, expected);

    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.columnCount(first), 4);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowCount(first), 0); // a flat list: rows have no children

    struct RoleCase {
        int role;
        QVariant value;
    };
    // Besides the valid roles, this tries both neighbours of the field range, 255 and 260, as well
    // as an unsupported standard role and a negative one. They must give an invalid value rather
    // than read beside the table.
    const RoleCase cases[] = {{0, QString("a")},       {256, QString("a")}, {257, QString("first")},
                              {258, qint64(7)},        {259, true},         {1, QVariant()},
                              {255, QVariant()},       {260, QVariant()},   {-1, QVariant()}};
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.role);
        const QVariant v = model.data(first, c.role);
        EXPECT_EQ(v, c.value);
        // Checked separately because QVariant treats equal numbers of different integer types as
        // equal, so an int 7 would pass the check above in place of a qint64.
        EXPECT_EQ(v.metaType(), c.value.metaType());
        EXPECT_EQ(model.data(model.index(0, 1), c.role), v); // the column is not used
    }
    EXPECT_FALSE(model.data(QModelIndex(), 0).isValid());
    EXPECT_FALSE(model.data(model.index(2, 0), 0).isValid());
}

TEST(GenericModel, ReadSide)
{
    Model model, other;
    model.setItems({TestRecord("a", "x", 1, true), TestRecord("b", "y", 2, false), TestRecord("c", "x", 3, true)});
    ZyrTesterGuard tester(&model);

    EXPECT_TRUE(model.getObject(-1).isEmpty());
    EXPECT_TRUE(model.getObject(model.size()).isEmpty());
    const QVariantMap row = model.getObject(1);
    // The keys come in alphabetical order because QVariantMap is sorted, not in the order of the
    // field table.
    EXPECT_EQ(row.keys(), QStringList({"amount", "flag", "id", "label"}));
    EXPECT_EQ(row.value("amount").metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(row.value("flag"), false);

    EXPECT_FALSE(model.get(model.size()).isValid());
    // as_const selects the const overload, so both versions are checked for a row outside the
    // list.
    EXPECT_FALSE(std::as_const(model).get(-1).isValid());
    EXPECT_EQ(model.get(2).value<TestRecord>().amount, 3);
    EXPECT_EQ(model[2].value<TestRecord>().label, "x");
    EXPECT_FALSE(std::as_const(model)[3].isValid());

    EXPECT_EQ(model.value(1).label, "y");
    EXPECT_EQ(model.value(3).id, QString());
    EXPECT_EQ(&model.getItem(-1), &other.getItem(5)); // one shared empty record per type
    EXPECT_EQ(model.getItem(-1).amount, 0);
    EXPECT_EQ(&model.getItem(1), &model.at(1));

    EXPECT_EQ(model.fieldId("amount"), 2);
    EXPECT_EQ(model.fieldId("Amount"), -1);
    EXPECT_EQ(model.countByField("flag", true), 2);
    EXPECT_EQ(model.countByField("label", "x"), 2);
    // An unknown field reads as an invalid value for each row. It therefore matches an invalid
    // QVariant in all three rows, and the value 0 in none.
    EXPECT_EQ(model.countByField("nothing", QVariant()), 3);
    EXPECT_EQ(model.countByField("nothing", 0), 0);
    EXPECT_EQ(model.findIndicesByField("label", "x"), QList<int>({0, 2}));
    // An empty callback finds nothing instead of being called, which would throw
    // std::bad_function_call.
    EXPECT_EQ(model.findIndicesByCondition({}), QList<int>());
    EXPECT_EQ(model.findIndicesByCondition([](const TestRecord& r) { return r.amount > 1; }), QList<int>({1, 2}));

    // Found by id although the label differs from the one in the row.
    EXPECT_EQ(model.indexOf(TestRecord("c", "other label")), 2);
    EXPECT_EQ(model.indexOf(TestRecord("z")), -1);
    EXPECT_TRUE(model.containsItem(TestRecord("b")));
    EXPECT_EQ(model.getItemsCopy().size(), 3);
    EXPECT_FALSE(model.isEmpty());
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.property("size").toInt(), 3);
    EXPECT_EQ(model.property("count").toInt(), 3);
    EXPECT_TRUE(other.isEmpty());

    // Records of two record types are never equal.
    ZyrMasterNodeItem node;
    // The left operand decides whose operator== runs, so both directions are checked.
    EXPECT_FALSE(TestRecord("a") == static_cast<const ZyrGenericItem&>(node));
    EXPECT_FALSE(node == static_cast<const ZyrGenericItem&>(TestRecord("a")));
}

TEST(GenericModel, QmlInterface)
{
    Model model;
    model.setItems(s_records({"a", "b"}));
    QVariantMap row;
    // Called by name through the meta-object, as QML does. invokeMethod returns false if the
    // method is not registered there or the argument types do not fit, which a direct C++ call
    // would not reveal.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "getObject", Q_RETURN_ARG(QVariantMap, row), Q_ARG(int, 1)));
    EXPECT_EQ(row.value("id"), "b");
    int size = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "size", Q_RETURN_ARG(int, size)));
    EXPECT_EQ(size, 2);
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "clear"));
    EXPECT_EQ(model.count(), 0);
}

} // namespace
