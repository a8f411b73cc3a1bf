// A test-only input plugin that lets a black-box script play the user of the whole wallet
// program started offscreen. Qt loads it into the unchanged program when the test names it
// in QT_QPA_GENERIC_PLUGINS and puts its folder on QT_PLUGIN_PATH; nothing of the program
// knows about it.
//
// It listens on a loopback port of its own and writes that port to the file named by
// ZYR_TEST_DRIVER_FILE (written under another name, then renamed, so the script never reads
// half a number). The script sends one command per line and reads one JSON line back:
//
//   prop NAME PROPERTY        {"ok": true, "value": <the property as JSON>}
//   click NAME                emits the object's clicked() signal, as a press would
//   press NAME                a left mouse click at the centre of a visible item
//   call NAME METHOD          calls a method without arguments
//   shot PATH                 saves the window as a PNG
//
// NAME is an objectName looked up in the window's object tree and then its item tree (the
// same order the shell tests use); "OUTER/NAME" looks for NAME only below the object OUTER
// (its items, or a popup's content), for names that several screens use. An unknown name
// answers {"ok": false}. Main thread only.
#include "qml_test_util.h"

#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QQuickWindow* s_window()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (auto* q = qobject_cast<QQuickWindow*>(w))
            return q;
    return nullptr;
}

QObject* s_find(const QString& name)
{
    QQuickWindow* w = s_window();
    if (!w)
        return nullptr;
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash > 0) {
        QObject* outer = s_find(name.left(slash));
        auto* root = qobject_cast<QQuickItem*>(outer);
        if (!root && outer)
            root = outer->property("contentItem").value<QQuickItem*>();
        return zyrQmlFindItem(root, name.mid(slash + 1));
    }
    if (QObject* o = w->findChild<QObject*>(name))
        return o;
    return zyrQmlFindItem(w->contentItem(), name);
}

QJsonObject s_reply(bool ok, const QJsonValue& value = QJsonValue())
{
    QJsonObject o{{QStringLiteral("ok"), ok}};
    if (!value.isUndefined() && !value.isNull())
        o.insert(QStringLiteral("value"), value);
    return o;
}

QJsonObject s_run(const QStringList& words)
{
    const QString cmd = words.value(0);
    if (cmd == QLatin1String("shot") && words.size() == 2) {
        QQuickWindow* w = s_window();
        return s_reply(w && w->grabWindow().save(words.at(1), "PNG"));
    }
    QObject* target = words.size() >= 2 ? s_find(words.at(1)) : nullptr;
    if (!target)
        return s_reply(false);
    if (cmd == QLatin1String("prop") && words.size() == 3) {
        QVariant v = target->property(words.at(2).toUtf8().constData());
        if (v.metaType() == QMetaType::fromType<QJSValue>())
            v = v.value<QJSValue>().toVariant();
        return s_reply(v.isValid(), QJsonValue::fromVariant(v));
    }
    if (cmd == QLatin1String("click") && words.size() == 2)
        return s_reply(QMetaObject::invokeMethod(target, "clicked"));
    if (cmd == QLatin1String("press") && words.size() == 2) {
        // A left click at the item's centre, through the window system as the mouse would give it.
        auto* item = qobject_cast<QQuickItem*>(target);
        QQuickWindow* w = item ? item->window() : nullptr;
        if (!w || !item->isVisible())
            return s_reply(false);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        return s_reply(true);
    }
    if (cmd == QLatin1String("call") && words.size() == 3)
        return s_reply(QMetaObject::invokeMethod(target, words.at(2).toUtf8().constData()));
    return s_reply(false);
}

class ZyrTestDriver : public QObject {
public:
    ZyrTestDriver()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            qWarning("[TestDriver] Cannot listen on loopback");
            return;
        }
        const QString file = qEnvironmentVariable("ZYR_TEST_DRIVER_FILE");
        if (!file.isEmpty()) {
            QFile out(file + QStringLiteral(".part"));
            if (out.open(QIODevice::WriteOnly)) {
                out.write(QByteArray::number(m_server.serverPort()));
                out.close();
                QFile::remove(file);
                out.rename(file);
            }
        }
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    while (s->canReadLine()) {
                        const QString line = QString::fromUtf8(s->readLine()).trimmed();
                        const QJsonObject reply = s_run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
                        s->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
                    }
                });
            }
        });
    }

private:
    QTcpServer m_server;
};

}  // namespace

class ZyrTestDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "zyr_test_driver_plugin.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        return key.compare(QLatin1String("zyrtestdriver"), Qt::CaseInsensitive) == 0 ? new ZyrTestDriver : nullptr;
    }
};

#include "zyr_test_driver_plugin.moc"
