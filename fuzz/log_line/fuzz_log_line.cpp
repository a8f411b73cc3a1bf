// Fuzz target of the log line parser: any bytes as one line of a log file.
//  - a line that gives a row has a time "hh:mm:ss", a level tag of "*" or three capitals, a
//    date "yyyy-MM-dd" (or as written when it is not one of the two known orders), and no
//    field holds a NUL;
//  - NUL characters count as blanks: the line with them replaced gives the same fields.
#include "app/ui/logs/zyr_log_line.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_log_line: %s\n", what);
        std::abort();
    }
}

bool same(const ZyrLogLine::Fields& a, const ZyrLogLine::Fields& b)
{
    return a.ok == b.ok && a.type == b.type && a.info == b.info && a.file == b.file && a.time == b.time && a.date == b.date;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ZyrLogLine::Fields f = ZyrLogLine::parse(line);
    QString blanked = line;
    blanked.replace(QChar(0), QChar(' '));
    check(same(f, ZyrLogLine::parse(blanked)), "NUL and blank give different fields");
    if (!f.ok) {
        check(f.type.isEmpty() && f.date.isEmpty() && f.info.isEmpty(), "a line without a row has fields");
        return 0;
    }
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression type(QStringLiteral("^(\\*|[A-Z]{3})$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    check(time.match(f.time).hasMatch(), "time is not hh:mm:ss");
    check(type.match(f.type).hasMatch(), "level tag is not * or three capitals");
    check(date.match(f.date).hasMatch(), "date is not yyyy-MM-dd");
    for (const QString* s : {&f.type, &f.info, &f.file, &f.time, &f.date})
        check(!s->contains(QChar(0)), "a field holds a NUL");
    return 0;
}
