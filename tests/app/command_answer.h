// Test stand-ins write a command's answer as JSON text (or a variant map); the framework
// carries the value a command answers with. These turn the one into the other.
#pragma once

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/json/json_document.h"

#include <QByteArray>
#include <QVariant>

#include <functional>
#include <string>

// The value of an answer written as JSON text: the parsed JSON, or the text itself when it is
// none; a map or list as its JSON value; an empty variant as Null.
inline ZyrJsonValue zyrAnswerValue(const QVariant& answer)
{
    if (!answer.isValid() || answer.isNull())
        return ZyrJsonValue();
    const int type = answer.typeId();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::Bool ||
        type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
        return Zyr::toJsonValue(answer);
    const std::string text =
        type == QMetaType::QByteArray ? answer.toByteArray().toStdString() : answer.toString().toStdString();
    const ZyrJsonDocument document = ZyrJsonDocument::fromJson(text);
    return document.hasError() ? ZyrJsonValue(text) : document.root();
}

// A reply a test calls with JSON text, handing the framework's callback the value.
inline std::function<void(const QVariant&)> zyrTextReply(std::function<void(const ZyrJsonValue&)> reply)
{
    return [reply = std::move(reply)](const QVariant& answer) {
        if (reply)
            reply(zyrAnswerValue(answer));
    };
}

// An answer as the text a test reads: a text as it is, Null as the empty text, any other
// value as its compact JSON.
inline QByteArray zyrAnswerText(const ZyrJsonValue& answer)
{
    if (answer.isNull())
        return QByteArray();
    if (answer.isString())
        return QByteArray::fromStdString(answer.toString());
    return QByteArray::fromStdString(ZyrJsonDocument(answer).toJson(false));
}

// The value of a JSON text a test expects (Null when the text is no JSON).
inline ZyrJsonValue zyrJson(const char* text)
{
    return ZyrJsonDocument::fromJson(std::string(text)).root();
}
