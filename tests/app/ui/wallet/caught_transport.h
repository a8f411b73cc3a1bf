// A command transport for the wallet managers' tests: records every command the managers
// send and answers none, or refuses each one as the dispatcher would.
#pragma once

#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

struct CaughtCommand {
    QString command;
    QVariantMap params;
};

class CaughtTransport {
public:
    CaughtTransport()
    {
        ZyrCommandClient::setTransport([this](const QString& command, const QVariantMap& params,
                                              ZyrCommandClient::Session, std::function<void(const ZyrJsonValue&)>,
                                              std::function<void(int, const QString&)> onError) {
            sent.append({command, params});
            if (refuse)
                onError(7, "refused");
        });
    }
    ~CaughtTransport() { ZyrCommandClient::setTransport({}); }
    CaughtTransport(const CaughtTransport&) = delete;
    CaughtTransport& operator=(const CaughtTransport&) = delete;

    // The commands sent so far with this name.
    QList<CaughtCommand> named(const QString& command) const
    {
        QList<CaughtCommand> out;
        for (const CaughtCommand& c : sent)
            if (c.command == command)
                out.append(c);
        return out;
    }

    QList<CaughtCommand> sent;
    bool refuse = false;
};
