// Line editor of a node configuration file; see zyr_config_file.h.
#include "app/node/zyr_config_file.h"

#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace Zyr {

const QString ConfigFile::update_extention = QStringLiteral(".new");

namespace {

// The line without its line end ("\n", or "\r\n" in a file written elsewhere).
QByteArray s_body(const QByteArray& line)
{
    qsizetype n = line.size();
    if (n > 0 && line[n - 1] == '\n') {
        --n;
        if (n > 0 && line[n - 1] == '\r')
            --n;
    }
    return line.left(n);
}

bool s_isHeader(const QByteArray& line)
{
    return line.startsWith('[');
}

QString s_groupName(const QByteArray& line)
{
    QByteArray body = s_body(line).mid(1);
    if (body.endsWith(']'))
        body.chop(1);
    return QString::fromUtf8(body);
}

// Where the value of an entry for `key` starts (just after its "="), or -1 when the line
// is not such an entry: the key must stand at the very start of the line, followed by
// optional blanks and "=".
qsizetype s_valueStart(const QByteArray& line, const QByteArray& key)
{
    if (key.isEmpty() || !line.startsWith(key))
        return -1;
    qsizetype i = key.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return (i < line.size() && line[i] == '=') ? i + 1 : -1;
}

QString s_value(const QByteArray& line, qsizetype start)
{
    return QString::fromUtf8(s_body(line).mid(start));
}

QByteArray s_entry(const QString& key, const QString& value)
{
    return (key + QLatin1Char('=') + value).toUtf8() + '\n';
}

}  // namespace

ConfigFile::ConfigFile(QString path) : m_path(std::move(path))
{
    ZYR_ASSERT_MAIN_THREAD();
    m_writable = load(m_path, m_lines) || !QFileInfo::exists(m_path);
}

bool ConfigFile::load(const QString& path, QList<QByteArray>& out) const
{
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(path, &bytes) != Zyr::PrivateFiles::ReadResult::Read)
        return false;
    // Each line with its line end, as it was found (the last may have none).
    QList<QByteArray> lines;
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype eol = bytes.indexOf('\n', from);
        const qsizetype end = eol < 0 ? bytes.size() : eol + 1;
        lines.append(bytes.mid(from, end - from));
        from = end;
    }
    out = std::move(lines);
    return true;
}

void ConfigFile::writeGroupValue(const QString& group, const QString& key, const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "ConfigFile::writeGroupValue" << group << key << value;
    if (group.isEmpty() || key.isEmpty())
        return;
    const QByteArray k = key.toUtf8();
    QString current;
    qsizetype firstHeader = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray& line = m_lines[i];
        if (s_isHeader(line)) {
            current = s_groupName(line);
            if (current == group && firstHeader < 0)
                firstHeader = i;
            continue;
        }
        if (current == group && s_valueStart(line, k) >= 0) {
            m_lines[i] = s_entry(key, value);
            qDebug() << "writeGroupValue" << current << m_lines[i];
            return;
        }
    }
    if (firstHeader >= 0) {
        m_lines.insert(firstHeader + 1, s_entry(key, value));
        return;
    }
    if (!m_lines.isEmpty() && !m_lines.last().endsWith('\n'))
        m_lines.last().append('\n');
    m_lines.append((QLatin1Char('[') + group + QStringLiteral("]\n")).toUtf8());
    m_lines.append(s_entry(key, value));
}

void ConfigFile::writeConfigValue(const QString& key, const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QByteArray k = key.toUtf8();
    for (QByteArray& line : m_lines) {
        if (s_valueStart(line, k) >= 0) {
            line = s_entry(key, value);
            return;
        }
    }
}

QString ConfigFile::readGroupValue(const QString& group, const QString& key) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (group.isEmpty() || key.isEmpty())
        return QString();
    const QByteArray k = key.toUtf8();
    QString current;
    for (const QByteArray& line : m_lines) {
        if (s_isHeader(line)) {
            current = s_groupName(line);
            continue;
        }
        if (current != group)
            continue;
        if (const qsizetype start = s_valueStart(line, k); start >= 0) {
            const QString value = s_value(line, start);
            qDebug() << "readGroupValue" << group << key << value;
            return value;
        }
    }
    return QString();
}

QString ConfigFile::readConfigValue(const QString& key) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QByteArray k = key.toUtf8();
    for (const QByteArray& line : m_lines) {
        if (const qsizetype start = s_valueStart(line, k); start >= 0)
            return s_value(line, start);
    }
    return QString();
}

bool ConfigFile::getNetworkStatus() const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const QByteArray& line : m_lines) {
        if (s_valueStart(line, QByteArrayLiteral("id")) >= 0)
            return true;
    }
    return false;
}

void ConfigFile::setNetworkStatus(bool enabled)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QByteArray from = enabled ? QByteArrayLiteral("#id") : QByteArrayLiteral("id");
    const QString to = enabled ? QStringLiteral("id") : QStringLiteral("#id");
    for (QByteArray& line : m_lines) {
        if (const qsizetype start = s_valueStart(line, from); start >= 0) {
            line = s_entry(to, s_value(line, start));
            return;
        }
    }
}

bool ConfigFile::saveFile()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "ConfigFile::saveFile" << m_path;
    if (!m_writable) {
        qWarning() << "[ConfigFile] not saving a file that could not be read:" << m_path;
        return false;
    }
    QByteArray text;
    for (const QByteArray& line : m_lines)
        text += line;
    // The node's own file, readable by the node's account as before (never wider than the
    // file was); every write, the sync and the close are checked before the rename.
    if (const int err = Zyr::PrivateFiles::writeWhole(m_path, text, 0644)) {
        qWarning() << "[ConfigFile] could not save" << m_path << qt_error_string(err);
        return false;
    }
    qDebug() << "SAVED";
    return true;
}

void ConfigFile::resetChanges()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (load(m_path, m_lines))
        m_writable = true;
}

bool ConfigFile::checkUpdate() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return QFileInfo::exists(m_path + update_extention);
}

bool ConfigFile::updateFile()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString pending = m_path + update_extention;
    qDebug() << "ConfigFile::updateFile" << pending;
    QList<QByteArray> lines;
    if (!load(pending, lines))
        return false;
    QList<QByteArray> previous = std::move(m_lines);
    const bool previousWritable = m_writable;
    m_lines = std::move(lines);
    m_writable = true;  // the whole content is replaced, nothing of the old file is kept
    if (!saveFile()) {
        m_lines = std::move(previous);
        m_writable = previousWritable;
        return false;
    }
    QFile::remove(pending);
    return true;
}

}  // namespace Zyr
