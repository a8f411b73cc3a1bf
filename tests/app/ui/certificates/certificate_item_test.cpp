// The certificate list: a plain record of 15 fields, equal by completeBaseName and directory.
#include "app/ui/certificates/zyr_certificate_item.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

namespace {

// Exercises the certificate record and its list model through the generic field interface: values
// are written by field name, then read back by role number, as a row map and as an item. The
// second test checks which signals an update sends when the key stays or changes, then a numeric
// sort. s_cert derives fileName and filePath from the name and folder it is given.
ZyrCertificateItem s_cert(const QString& name, const QString& dir, qint64 publicKeySize = 0)
{
    ZyrCertificateItem c;
    c.fileName = name + ".dcert";
    c.completeBaseName = name;
    c.directory = dir;
    c.filePath = dir + "/" + c.fileName;
    c.publicKeySize = publicKeySize;
    return c;
}

TEST(CertificateModel, FieldsAndRoles)
{
    ZyrCertificatesModel model;
    EXPECT_EQ(model.columnCount(), 15);
    const auto roles = model.roleNames();
    EXPECT_EQ(roles.size(), 16);
    // Role numbers are written as literals, so a field inserted or moved before these shifts them
    // and fails here.
    EXPECT_EQ(roles.value(262), "privateKeySize");
    EXPECT_EQ(roles.value(270), "publicKey");

    ZyrCertificateItem c = s_cert("node-master", "/certs");
    EXPECT_TRUE(c.setFieldValue("accessKeyType", "12"));
    EXPECT_EQ(c.accessKeyType, 12);
    EXPECT_TRUE(c.setFieldValue("metadata", QVariantList{"a", 2}));
    EXPECT_TRUE(c.setFieldValue("isDetailed", 1));
    // The result tells that the field name is known, not that the value converted: text that is no
    // number stores 0 and still returns true.
    EXPECT_TRUE(c.setFieldValue("privateKeySize", "not a number"));
    EXPECT_EQ(c.privateKeySize, 0);
    // Field names are case-sensitive; an unknown one is refused and leaves the record as it was.
    EXPECT_FALSE(c.setFieldValue("FileName", "other"));
    EXPECT_EQ(c.fileName, "node-master.dcert");
    model.insert(0, c);

    EXPECT_EQ(model.data(model.index(0, 0), 0), "node-master.dcert");
    EXPECT_FALSE(model.data(model.index(0, 0), 271).isValid());
    const QVariantMap row = model.getObject(0);
    EXPECT_EQ(row.size(), 15);
    EXPECT_EQ(row.value("metadata").metaType(), QMetaType::fromType<QVariantList>());
    EXPECT_EQ(row.value("metadata").toList().size(), 2);
    EXPECT_EQ(row.value("isDetailed").metaType(), QMetaType::fromType<bool>());
    EXPECT_EQ(row.value("isDetailed"), true);
    EXPECT_EQ(row.value("accessKeyType").metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_FALSE(c.getFieldValue("FileName").isValid());

    // An index outside the list yields an empty record instead of failing.
    const ZyrCertificateItem& empty = model.getItem(-1);
    EXPECT_TRUE(empty.fileName.isEmpty());
    EXPECT_EQ(empty.publicKeySize, 0);
    EXPECT_FALSE(empty.isDetailed);
    EXPECT_TRUE(empty.metadata.isEmpty());
}

TEST(CertificateModel, EqualityKeyedUpdateAndSort)
{
    ZyrCertificatesModel model;
    ZyrCertificateItem renamed = s_cert("a", "/certs");
    renamed.fileName = "other.dcert";
    model.setItems({s_cert("a", "/certs"), renamed});
    EXPECT_EQ(model.indexOf(renamed), 0); // fileName is not part of the key

    model.setItems({s_cert("a", "/certs")});
    ZyrTesterGuard tester(&model);
    ZyrModelLog log(&model);
    ZyrCertificateItem changed = s_cert("a", "/certs");
    changed.filePath = "/elsewhere/a.dcert";
    changed.ownership = "mine";
    model.updateModel({changed});
    // The key (a, /certs) is the same, so the row changes in place, with no removal or insertion.
    EXPECT_EQ(log.take(), "data 0, size, sig 1");
    EXPECT_EQ(model.at(0).ownership, "mine");

    // Another directory is another key, so the old row goes and a new one comes.
    model.updateModel({s_cert("a", "/other")});
    EXPECT_EQ(log.take(), "rem 0-0, size, ins 0-0, size, size, sig 1");
    EXPECT_EQ(model.at(0).directory, "/other");

    model.setItems({s_cert("x", "/c", 10), s_cert("y", "/c", 9)});
    // Sorted as numbers, 9 comes before 10; sorted as text, "10" would come first.
    model.sortByField("publicKeySize", true);
    EXPECT_EQ(model.at(0).publicKeySize, 9);
}

} // namespace
