// JSON document; see zyr_json_document.h.
#include "app/node/zyr_json_document.h"

#include <QJsonParseError>

ZyrJsonDocument ZyrJsonDocument::fromJson(const QByteArray& text)
{
    ZyrJsonDocument d;
    QJsonParseError err;
    d.m_doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError) {
        d.m_hasError = true;
        d.m_error = err.errorString();
    }
    return d;
}

QByteArray ZyrJsonDocument::toJson(bool indented) const
{
    return m_doc.toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact);
}
