// The command lines the fake node received, in order, as words joined by one blank.
#pragma once

#include "tests/fakenode/fakenode_client.h"

#include <string>
#include <vector>

inline std::vector<std::string> fakeNodeLines(ZyrFakeNode& node)
{
    std::vector<std::string> out;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value(QStringLiteral("words")).toArray())
            words << w.toString();
        out.push_back(words.join(QLatin1Char(' ')).toStdString());
    }
    return out;
}
