// A program started with its output sent to a file runs on however much it writes while the
// test only sleeps and looks at files, as the start-up tests wait for the wallet's log.
#include "tests/app/program_output.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

TEST(ProgramOutputTest, AProgramWritingMoreThanAPipeHoldsIsNotStopped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath("output.txt");
    const QString done = dir.filePath("done");
    constexpr qint64 kWritten = 1 << 20;  // sixteen times a pipe's 64 KiB

    QProcess program;
    ZyrProgramOutput::toFile(program, output);
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("head -c %1 /dev/zero; : > \"$0\"; sleep 30").arg(kWritten), done});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
    while (!deadline.hasExpired() && !QFileInfo::exists(done))
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(done)) << "the program stopped in its output";
    EXPECT_EQ(QFileInfo(output).size(), kWritten);

    program.kill();
    EXPECT_TRUE(program.waitForFinished(10000));
}
