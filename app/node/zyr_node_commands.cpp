// The node exit and node-record removal commands; see zyr_node_commands.h.
#include "app/node/zyr_node_commands.h"

#include "app/node/node_command_names.h"
#include "app/node/vorteline_node.h"

#include <QDebug>

#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

namespace Zyr::NodeCommands {

namespace {

constexpr int kBadParameters = -32602;
constexpr int kUnknownCommand = -32601;

QVariantMap s_error(int code, const QString& message)
{
    return {{QStringLiteral("error"), message}, {QStringLiteral("errorCode"), code}};
}

// A word of a node command line: one word, so nothing can add options to the command.
bool s_isOneWord(const QString& text)
{
    static const QRegularExpression kSplitting(QStringLiteral("[\\s;]"));
    return !text.contains(kSplitting);
}

QVariantMap s_send(const QString& nodeUrl, const std::string& line)
{
    const auto node = vorteline_node::getVortelineNodeInterface(nodeUrl.toStdString());
    const std::string reply = node ? node->nodeCommand(line, true) : std::string();
    return {{QStringLiteral("result"), QString::fromStdString(reply)}};
}

}  // namespace

QVariantMap run(const QString& command, const QVariantMap& params)
{
    const QString nodeUrl = params.value(QStringLiteral("nodeUrl")).toString();
    if (nodeUrl.isEmpty())
        return s_error(kBadParameters, QStringLiteral("The node url is not specified."));
    if (command == QLatin1String(ZyrCommandName::kNodeRestart))
        return s_send(nodeUrl, "exit");
    if (command == QLatin1String(ZyrCommandName::kNodeDel)) {
        const QString network = params.value(QStringLiteral("network")).toString();
        const QString addr = params.value(QStringLiteral("addr")).toString();
        if (network.isEmpty() || !s_isOneWord(network) || !s_isOneWord(addr)) {
            qWarning() << "[ZyrNodeDel] refused a network or node address that is not one word";
            return s_error(kBadParameters, QStringLiteral("Invalid network or node address"));
        }
        return s_send(nodeUrl, ("node del -net " + network + " -addr " + addr).toStdString());
    }
    return s_error(kUnknownCommand, QStringLiteral("Command not found"));
}

void runAsync(const QString& command, const QVariantMap& params, QObject* receiver,
              std::function<void(const QVariant&)> onResult, std::function<void(int, const QString&)> onError)
{
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([=]() {
        const QVariantMap answer = run(command, params);
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [=]() {
                if (!guard)
                    return;
                if (answer.contains(QStringLiteral("errorCode"))) {
                    if (onError)
                        onError(answer.value(QStringLiteral("errorCode")).toInt(),
                                answer.value(QStringLiteral("error")).toString());
                } else if (onResult) {
                    onResult(answer);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace Zyr::NodeCommands
