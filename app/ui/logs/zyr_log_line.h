// One line of a wallet or node log as the fields of a row: date (yyyy-MM-dd), time, level
// tag, module tag and message. Pure text work over Qt Core; any thread.
#pragma once

#include <QString>

namespace ZyrLogLine {

struct Fields {
    QString type;
    QString info;
    QString file;
    QString time;
    QString date;
    bool ok = false; // false: the line is no row (no time stamp, "[ ! ]", empty)
};

// NUL characters count as blanks; "[12/15/25-…" (month first) and "[15.12.25-…" (day first)
// give the same date.
Fields parse(const QString& line);

} // namespace ZyrLogLine
