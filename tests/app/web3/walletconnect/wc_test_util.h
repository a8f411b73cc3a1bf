// Helpers shared by the WalletConnect tests: the committed known-answer vectors.
#pragma once

#include "tests/support/zyr_test_paths.h"
#include <QFile>
#include <QHash>
#include <QString>

namespace WcTest {

// One value of tests/vectors/walletconnect/walletconnect_vectors.txt ("name=value" lines).
inline QString vector(const char* name)
{
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> v;
        QFile f(QString::fromStdString(zyr_test::vectors_dir() + "/walletconnect" + "/walletconnect_vectors.txt"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n')) {
                const qsizetype eq = line.indexOf('=');
                if (eq > 0)
                    v.insert(QString::fromLatin1(line.left(eq)), QString::fromLatin1(line.mid(eq + 1)));
            }
        return v;
    }();
    return values.value(QString::fromLatin1(name));
}

}  // namespace WcTest
