// What the fake node recorded of the wallet's one request: the words of its line, as the
// node's command server would hand them to a handler.
#pragma once

#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <vector>

namespace node_agreement {

// The words of the only line recorded (a test failure, and no words, when there were more or
// none).
inline std::vector<std::string> onlyLineWords(ZyrFakeNode &a_node)
{
    std::vector<std::string> words;
    const QJsonArray recs = a_node.records();
    EXPECT_EQ(recs.size(), 1);
    if (recs.size() != 1)
        return words;
    for (const QJsonValue &w : recs.at(0).toObject().value(QStringLiteral("words")).toArray())
        words.push_back(w.toString().toStdString());
    return words;
}

} // namespace node_agreement
