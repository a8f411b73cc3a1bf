// The README's list of Web3 methods is the catalogue's own: names in the catalogue's order,
// each with the aliases it declares. ZYR_UPDATE_README=1 rewrites the list in place.
#include "app/web3/zyr_web3_method.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString methodList()
{
    // A catalogue of its own: other tests add probe methods to the process-wide one.
    Web3::Web3MethodRegistry registry;
    Web3::registerWeb3Catalogue(registry);
    QString text;
    for (const QString& name : registry.getMethodNames()) {
        text += QStringLiteral("- `%1`").arg(name);
        const QStringList aliases = registry.findMethod(name)->methodAliases();
        if (!aliases.isEmpty())
            text += QStringLiteral(" (aliases: `%1`)").arg(aliases.join(QStringLiteral("`, `")));
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace

TEST(Web3CatalogueReadme, MethodListIsTheCatalogues)
{
    const QString path = QStringLiteral(ZYR_SOURCE_DIR "/README.md");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString readme = QString::fromUtf8(file.readAll());
    file.close();
    const QString begin = QStringLiteral("<!-- web3-methods:begin -->\n");
    const QString end = QStringLiteral("<!-- web3-methods:end -->");
    const qsizetype from = readme.indexOf(begin);
    const qsizetype to = readme.indexOf(end);
    ASSERT_TRUE(from >= 0 && to > from) << "the README has no method list markers";
    const qsizetype start = from + begin.size();
    const QString listed = readme.mid(start, to - start);
    const QString wanted = methodList();
    if (!qEnvironmentVariableIsEmpty("ZYR_UPDATE_README") && listed != wanted) {
        readme.replace(start, to - start, wanted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(readme.toUtf8());
        return;
    }
    EXPECT_EQ(listed.toStdString(), wanted.toStdString()) << "run with ZYR_UPDATE_README=1 to rewrite the list";
}
