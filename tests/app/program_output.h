// The console output of a program a test starts and waits for without reading it.
//
// The wallet program echoes every log line to its standard output. A test that waits by
// sleeping between looks at the log file (no event loop, no waitFor* call) never reads that
// pipe: once the pipe holds its 64 KiB the program stops in its next log line, on whichever
// thread writes it, the main thread included, and the test waits for a line that never comes.
// Sent to a file instead, the output never stops the program, and a failing test can show it.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

namespace ZyrProgramOutput {

// Call before start(): the standard output goes to `file` (made afresh).
inline void toFile(QProcess& process, const QString& file)
{
    process.setStandardOutputFile(file, QIODevice::Truncate);
}

// The last `chars` characters of what the program wrote to `file`.
inline std::string tail(const QString& file, qsizetype chars = 3000)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).right(chars).toStdString() : std::string();
}

}  // namespace ZyrProgramOutput
