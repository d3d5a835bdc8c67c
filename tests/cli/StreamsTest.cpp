// kestrune-cli's standard streams: notes on stderr after the output before them, writes that
// fail, a closed pipe, codes read from standard input.

#include "RunCli.h"
#include "tests/QtPrinters.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// No input and no child set-up, with standard output and standard error sharing one pipe.
TStreams Merged()
{
    return TStreams {{}, {}, true};
}

TEST(StandardStreams, NotesOnStderrComeAfterTheOutputBeforeThem)
{
    // One pipe for both, as one terminal: the count follows the whole result, which is larger
    // than what the program buffers at once.
    const QStringList search {"search", "-A", "1"};
    // The run with separate streams gives the reference; above 100000 characters the output
    // outgrows the program's buffer, so a note written to stderr too early would land inside the
    // result in the merged run.
    const TRun apart = Cli(search);
    ASSERT_GT(apart.Out.size(), 100000);
    EXPECT_EQ(Cli(search, Merged()).Out, apart.Out + apart.Err);

    // "Not found" comes between the two results, so each note is written after the output of the
    // codes before it.
    EXPECT_EQ(Cli(WithCsv({"describe", "0.0.1.0.0.255", "1.0.3.8.0.255", "7-0:1.0"}), Merged()).Out,
        QStringLiteral("0.0.1.0.0.255: Clock\nNot found 1.0.3.8.0.255\n7.0.1.0.0.255: Clock\n"));
}

// Runs in the child: standard output becomes /dev/full, where every write fails with "No space
// left on device".
void OnDiskFull()
{
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    close(full);
}

// With descriptor 1 closed, writes to standard output fail with "Bad file descriptor".
void WithStdoutClosed()
{
    close(STDOUT_FILENO);
}

struct WriteCase
{
    QStringList Arguments;
    QByteArray Input;
};

class FailedWrites : public testing::TestWithParam<WriteCase>
{
};

// Each command runs once for each failure; both must end with exit code 3 and the reason as the
// last line on standard error, which stays open.
TEST_P(FailedWrites, AreReportedWithStatus3)
{
    const std::array<std::pair<void (*)(), QString>, 2> failures {
        {{OnDiskFull, QStringLiteral("No space left on device")},
            {WithStdoutClosed, QStringLiteral("Bad file descriptor")}}};
    for (const auto& [setUp, reason] : failures) {
        const TRun run = Cli(GetParam().Arguments, TStreams {GetParam().Input, setUp, false});
        EXPECT_EQ(run.ExitCode, 3) << GetParam().Arguments.join(u' ').toStdString() << ": "
                                   << reason.toStdString();
        EXPECT_TRUE(run.Err.endsWith(QStringLiteral("Cannot write to standard output: %1\n").arg(reason)))
            << run.Err.toStdString();
    }
}

// Every command plus the help and version texts; annotate is given a line of input so it has
// something to write.
INSTANTIATE_TEST_SUITE_P(Commands, FailedWrites,
    testing::Values(WriteCase {{"describe", "0.0.1.0.0.255"}, {}}, WriteCase {{"search", "-A", "1"}, {}},
        WriteCase {{"search", "--json", "-C", "1"}, {}}, WriteCase {{"words"}, {}},
        WriteCase {{"annotate"}, "1-0:1.8.0(000123.4*kWh)\n"}, WriteCase {{"--help"}, {}},
        WriteCase {{"describe", "--help"}, {}}, WriteCase {{"--version"}, {}}));

TEST(StandardStreams, AClosedPipeEndsTheProgramSilently)
{
    int ends[2];
    // The read end is closed at once, so writing to the pipe hits a reader that is gone; dup2 in
    // the child puts the write end on descriptor 1 without close-on-exec.
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]);
    const int writeEnd = ends[1];
    // Also when the parent left SIGPIPE ignored, as some shells and runtimes do.
    const TRun run = Cli({"search", "-A", "1"}, TStreams {{}, [writeEnd] {
                                                              signal(SIGPIPE, SIG_IGN);
                                                              dup2(writeEnd, STDOUT_FILENO);
                                                          }});
    // The parent's copy of the write end is closed only after the run has finished.
    close(writeEnd);
    // The program must end by SIGPIPE itself, even though it inherited the signal ignored, and
    // write nothing to standard error.
    EXPECT_TRUE(run.EndedBySignal);
    EXPECT_EQ(run.ExitCode, SIGPIPE);
    EXPECT_EQ(run.Err, QString());
}

TEST(StandardStreams, DescribeReadsOneCodeALineFromStandardInput)
{
    // Leading and trailing blanks and the CR LF ending are trimmed and the empty line is skipped;
    // "x" cannot be read, so its error goes to stderr and the exit code is 1 while the other codes
    // are still described.
    const QByteArray codes = "1.0.2.8.3.255\n\n  7-0:1.0 \r\nx\n";
    for (const QStringList& arguments : {QStringList {"describe", "-"}, QStringList {"describe"}}) {
        const TRun run = Cli(WithCsv(arguments), codes);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out,
            QStringLiteral("1.0.2.8.3.255: Active power- Time integral 1 Rate 3\n7.0.1.0.0.255: Clock\n"));
        EXPECT_EQ(run.Err,
            QStringLiteral("Cannot read \"x\" as an OBIS code: neither groups separated by \".\" nor 12 "
                           "hexadecimal digits\n"));
    }
    // A single code read is written with its code, as any number of them would be.
    const TRun one = Cli(WithCsv({"describe", "-"}), "0.0.1.0.0.255\n");
    EXPECT_EQ(one.ExitCode, 0);
    EXPECT_EQ(one.Out, QStringLiteral("0.0.1.0.0.255: Clock\n"));

    // Codes from the arguments and from standard input can be mixed, and the code read from stdin
    // is kept as its input.
    const TRun mixed = Cli(WithCsv({"describe", "--json", "0.0.1.0.0.255", "-"}), "7-0:1.0\n");
    EXPECT_EQ(mixed.ExitCode, 0);
    EXPECT_TRUE(mixed.Out.contains(QStringLiteral("\"input\": \"7-0:1.0\""))) << mixed.Out.toStdString();

    // A closed standard input is a read error with exit code 3, named by "-".
    const TRun closed = Cli(WithCsv({"describe", "-"}), TStreams {{}, [] { close(STDIN_FILENO); }});
    EXPECT_EQ(closed.ExitCode, 3);
    EXPECT_EQ(closed.Err, QStringLiteral("Cannot read \"-\": Bad file descriptor\n"));
}

TEST(StandardStreams, DescribeWithoutCodesOnATerminalIsAUsageError)
{
    // A pseudo-terminal's user side becomes the child's standard input, so describe without codes
    // sees a terminal and must give the usage error with exit code 2 instead of waiting for typed
    // codes.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int user = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(user, 0);
    const TRun run = Cli(WithCsv({"describe"}), TStreams {{}, [user] { dup2(user, STDIN_FILENO); }});
    close(user);
    close(terminal);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err,
        QStringLiteral("kestrune-cli: describe needs at least one code\n"
                       "Try 'kestrune-cli --help' for more information.\n"));
}

} // namespace
