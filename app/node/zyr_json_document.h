// One JSON text parsed into a document, and written back compact or indented (four
// blanks). The least the node link needs of the application's JSON model.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

class ZyrJsonDocument {
public:
    static ZyrJsonDocument fromJson(const QByteArray& text);
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_error; }
    QByteArray toJson(bool indented) const;
    const QJsonDocument& document() const { return m_doc; }

private:
    QJsonDocument m_doc;
    bool m_hasError = false;
    QString m_error;
};
