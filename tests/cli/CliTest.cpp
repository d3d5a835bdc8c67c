/*
 * Runs the command-line program through Cli and checks its stdout, stderr and exit status. It
 * covers describe, search, words, save, help and version, the source options --csv, --db,
 * --plain-db and --workbook, and the built-in database. Exit statuses follow one scheme across the
 * tests. The status is 0 when everything asked for was found, 1 for a lookup that found nothing or
 * failed, and 2 for a usage error with a hint on stderr. It is 3 for a source or file that cannot
 * be read or written. Tables of cases run as parameterised suites, one test per row.
 */
#include "RunCli.h"
#include "tests/QtPrinters.h"
#include "tests/XlsxFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

// Each code gets one line that begins with the full six-group code, whatever notation was given.
// The notations are dotted, "A-B:C.D.E*F" and twelve hexadecimal digits (0000600103FF is
// 0.0.96.1.3.255). The last is a reduced code with A-B ("7-0:1.0" is 7.0.1.0.0.255).
TEST(KestruneCli, DescribesSeveralCodesOneLineEachNamingTheFullCode)
{
    const TRun run = Cli(
        WithCsv({"describe", "1.0.2.8.3.255", "1-0:32.7.0*255", "0000600103FF", "1.0.50.1.1.1", "7-0:1.0"}));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out,
        QStringLiteral(
            "1.0.2.8.3.255: Active power- Time integral 1 Rate 3\n1.0.32.7.0.255: Voltage L1 Instantaneous "
            "value\n"
            "0.0.96.1.3.255: Device ID 4\n1.0.50.1.1.1: Any electricity quantity\n7.0.1.0.0.255: Clock\n"));
    EXPECT_EQ(run.Err, QString());
}

TEST(KestruneCli, DescribesOneCodeByItsDescriptionAlone)
{
    // A code written in full gives its description alone and nothing on stderr.
    const TRun dotted = Cli(WithCsv({"describe", "0.0.1.0.0.255"}));
    EXPECT_EQ(dotted.Out, QStringLiteral("Clock\n"));
    EXPECT_EQ(dotted.Err, QString());

    // Written otherwise, the code that was looked up is named on stderr.
    const TRun reduced = Cli(WithCsv({"describe", "32.7.0"}));
    EXPECT_EQ(reduced.Out, QStringLiteral("Voltage L1 Instantaneous value\n"));
    EXPECT_EQ(reduced.Err, QStringLiteral("\"32.7.0\" is 1.0.32.7.0.255\n"));

    // --media 7 supplies A and B for the reduced 1.0.0, so the code is 7.0.1.0.0.255, the clock.
    const TRun media = Cli(WithCsv({"describe", "--media", "7", "1.0.0"}));
    EXPECT_EQ(media.Out, QStringLiteral("Clock\n"));
}

TEST(KestruneCli, SearchShowsTheDisplayBlocksAndCountsTheItems)
{
    // "$2" is hexadecimal 2, so E = 2; stderr holds only the count, "1 item" in the singular.
    const TRun run = Cli(WithCsv({"search", "-A", "1", "-C", "1", "-E", "$2"}));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out,
        QStringLiteral("*7     {A=1, B=0, C=1, D=8, E=2, F=255}\n"
                       "         Active power+; Time integral 1; Rate 2\n"
                       "         IC=3 Types=6 \n"));
    EXPECT_EQ(run.Err, QStringLiteral("1 item\n"));

    // Fields left out show as the full range [0-255] in the display block.
    const TRun ranges = Cli(WithCsv({"search", "-C", "50", "-D", "9"}));
    EXPECT_EQ(ranges.Out,
        QStringLiteral("9      {A=1, B=0, C=50, D=9, E=[0-255], F=[0-255]}\n"
                       "         Any electricity quantity\n"));
    EXPECT_EQ(ranges.Err, QStringLiteral("1 item\n"));
}

TEST(KestruneCli, SearchByWordsAndRawLines)
{
    // The phrase finds both tables' rows of "Time integral"; the minus entry drops one of them.
    const TRun run = Cli(WithCsv({"search", "--text", "\"integral 1\" -\"power+\"", "--raw"}));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // --raw puts the whole block on one line, its parts joined by "|".
    EXPECT_EQ(run.Out,
        QStringLiteral("*7|{A=1, B=0, C=2, D=8, E=[0-4], F=255}|Active power-; Time integral 1; Rate $E|IC=3 "
                       "Types=6 \n"));
    EXPECT_EQ(run.Err, QStringLiteral("1 item\n"));

    const TRun clock = Cli(WithCsv({"search", "--code", "7.0.1.0.0.255", "--raw"}));
    EXPECT_EQ(clock.Out, QStringLiteral("&2|{A=7, B=0, C=1, D=0, E=0, F=255}|Clock|IC=8 \n"));
    EXPECT_EQ(clock.Err, QStringLiteral("1 item\n"));

    // A code written without A and B takes them from --media.
    EXPECT_EQ(Cli(WithCsv({"search", "--media", "7", "--code", "1.0.0", "--raw"})).Out, clock.Out);

    // With --hex every field value is hexadecimal without "$": "01" is A = 1 and "20" is C = 32,
    // while "$FF" is refused (see the usage errors).
    const TRun hex = Cli(WithCsv({"search", "--hex", "-A", "01", "-C", "20", "--text", "voltage", "--raw"}));
    EXPECT_EQ(hex.Out,
        QStringLiteral(
            "*8|{A=1, B=0, C=32, D=7, E=0, F=255}|Voltage L1; Instantaneous value|IC=3 Types=18 \n"));
}

TEST(KestruneCli, ListsTheWords)
{
    const TRun run = Cli(WithCsv({"words"}));
    EXPECT_EQ(run.ExitCode, 0);
    // Splitting on newlines and joining with blanks compares the 21 words as one line. The
    // expected order is alphabetical regardless of letter case, with "1" first.
    EXPECT_EQ(run.Out.split(u'\n', Qt::SkipEmptyParts).join(u' '),
        QStringLiteral(
            "1 Active Any Clock Device E electricity Forward ID Index Instantaneous integral L1 meter power "
            "quantity Rate Time value Voltage volume"));
    EXPECT_EQ(run.Err, QStringLiteral("21 items\n"));
}

TEST(KestruneCli, WritesTheProgressWithV)
{
    // The source is named explicitly so that the progress can be matched against CsvDirectory. The
    // expected order 7.csv, 1.csv, 0.csv ties this test to the order in which the files are
    // processed.
    const TRun run = Cli({"-v", "--csv", CsvDirectory, "describe", "0.0.1.0.0.255"});
    EXPECT_EQ(run.Err,
        QStringLiteral("Processing file : %1/7.csv\nProcessing file : %1/1.csv\nProcessing file : %1/0.csv\n")
            .arg(CsvDirectory));
}

struct UsageCase
{
    QStringList Arguments;
    const char* Problem;
};

class UsageErrors : public testing::TestWithParam<UsageCase>
{
};

TEST_P(UsageErrors, ExitWithStatus2AndAHint)
{
    // A usage error writes the program name, the problem and a hint to stderr, nothing to stdout,
    // and exits with 2.
    const TRun run = Cli(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err,
        QStringLiteral("kestrune-cli: %1\nTry 'kestrune-cli --help' for more information.\n")
            .arg(QString::fromUtf8(GetParam().Problem)));
    EXPECT_EQ(run.Out, QString());
}

// Each row pairs arguments with the problem text expected between "kestrune-cli: " and the hint.
// Some problems carry the command name first, as in "search: Missing value after '-B'.".
INSTANTIATE_TEST_SUITE_P(Commands, UsageErrors,
    testing::Values(UsageCase {{}, "no command given"},
        UsageCase {{"frobnicate"}, "unknown command \"frobnicate\""},
        UsageCase {{"search", "-C", "256"},
            "field C: \"256\" is not a value from 0 to 255 (decimal, or $ and hexadecimal digits)"},
        UsageCase {{"search", "--hex", "-F", "$FF"},
            "field F: \"$FF\" is not a value from 0 to 255 (hexadecimal digits)"},
        UsageCase {{"search", "--code", "1.0.1.8"},
            "Cannot read \"1.0.1.8\" as an OBIS code: 4 groups, where A.B.C.D.E.F has 6 and a reduced code "
            "C.D or C.D.E"},
        UsageCase {{"search", "-B"}, "search: Missing value after '-B'."},
        UsageCase {{"search", "--words"}, "search: Unknown option 'words'."},
        UsageCase {{"search", "extra"}, "unexpected \"extra\""},
        UsageCase {{"describe", "--media", "1-300", "1.8.0"},
            "--media \"1-300\": A or A-B expected, values from 0 to 255"},
        UsageCase {{"annotate", "--crc"}, "annotate: Unknown option 'crc'."},
        UsageCase {{"--frobnicate", "words"}, "Unknown option 'frobnicate'."},
        UsageCase {{"--help", "words"}, "unexpected \"words\""},
        UsageCase {{"describe", "--media", "256", "1.8.0"},
            "--media \"256\": A or A-B expected, values from 0 to 255"},
        UsageCase {{"search", "-E", "C"},
            "field E: \"C\" is not a value from 0 to 255 (decimal, or $ and hexadecimal digits)"},
        UsageCase {{"search", "--code", "1.8.C"},
            "Cannot read \"1.8.C\" as an OBIS code: group E is \"C\", not a number"},
        // Found before the source is loaded, which would fail.
        UsageCase {{"--csv", "/nonexistent", "search", "-C", "256"},
            "field C: \"256\" is not a value from 0 to 255 (decimal, or $ and hexadecimal digits)"},
        UsageCase {{"--db", "/nonexistent", "describe", "--media", "x", "1.8.0"},
            "--media \"x\": A or A-B expected, values from 0 to 255"},
        UsageCase {{"save"}, "save needs a file name"},
        UsageCase {{"--csv", "a", "--db", "b", "words"}, "name at most one source"},
        UsageCase {{"save", "a", "b"}, "unexpected \"b\""},
        UsageCase {{"words", "extra"}, "unexpected \"extra\""}));

TEST(KestruneCli, LookupErrorsExitWithStatus1AndTheMessage)
{
    // A media beyond the database's is said to be one, in the words of SML readouts for A = 129.
    EXPECT_EQ(Cli(WithCsv({"describe", "12.0.1.8.0.255"})).Err,
        QStringLiteral("12.0.1.8.0.255: value group A = 12 is outside the media of the database (0 to 9): "
                       "manufacturer-specific or unassigned\n"));
    // For A = B = 129 the reason names SML readouts instead of "unassigned".
    const TRun sml = Cli(WithCsv({"describe", "129-129:199.130.3"}));
    EXPECT_EQ(sml.ExitCode, 1);
    EXPECT_EQ(sml.Err,
        QStringLiteral(
            "129.129.199.130.3.255: value group A = 129 is outside the media of the database (0 to 9): "
            "manufacturer-specific in SML readouts\n"));
    // A media inside 0 to 9 with no definitions loaded for it is named by number.
    const TRun missing = Cli(WithCsv({"describe", "3.0.1.8.0.255"}));
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Err, QStringLiteral("Code=3.0.1.8.0.255, no data available for media 3\n"));
    // A media number beyond 9 is taken, and named as such by the lookup.
    const TRun media = Cli(WithCsv({"describe", "--media", "255", "1.8.0"}));
    EXPECT_EQ(media.ExitCode, 1);
    EXPECT_EQ(media.Err,
        QStringLiteral("255.0.1.8.0.255: value group A = 255 is outside the media of the database (0 to 9): "
                       "manufacturer-specific or unassigned\n"));
    // Letters stand for numbers in groups C and D only.
    const TRun letter = Cli(WithCsv({"describe", "1.8.C"}));
    EXPECT_EQ(letter.ExitCode, 1);
    EXPECT_EQ(letter.Err,
        QStringLiteral("Cannot read \"1.8.C\" as an OBIS code: group E is \"C\", not a number\n"));
    // The codes after one that fails are still described.
    const TRun bad = Cli(WithCsv({"describe", "x", "12-0:1.8.0", "0.0.1.0.0.255"}));
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_EQ(bad.Out, QStringLiteral("0.0.1.0.0.255: Clock\n"));
    EXPECT_EQ(bad.Err,
        QStringLiteral(
            "Cannot read \"x\" as an OBIS code: neither groups separated by \".\" nor 12 hexadecimal digits\n"
            "12.0.1.8.0.255: value group A = 12 is outside the media of the database (0 to 9): "
            "manufacturer-specific or unassigned\n"));
}

TEST(KestruneCli, ACodeNoDefinitionCoversIsNotFound)
{
    // A parsed code in a known media that no definition covers is reported as "Not found", with
    // exit status 1 and nothing on stdout.
    const TRun one = Cli(WithCsv({"describe", "1.0.3.8.0.255"}));
    EXPECT_EQ(one.ExitCode, 1);
    EXPECT_EQ(one.Out, QString());
    EXPECT_EQ(one.Err, QStringLiteral("Not found 1.0.3.8.0.255\n"));

    // Found codes still print; the missing one makes the status 1.
    const TRun several = Cli(WithCsv({"describe", "1.0.3.8.0.255", "0.0.1.0.0.255"}));
    EXPECT_EQ(several.ExitCode, 1);
    EXPECT_EQ(several.Out, QStringLiteral("0.0.1.0.0.255: Clock\n"));
    EXPECT_EQ(several.Err, QStringLiteral("Not found 1.0.3.8.0.255\n"));
}

// Exit status 0 only when everything asked for was found.
struct StatusCase
{
    QStringList Arguments;
    int ExitCode;
};

class ExitStatuses : public testing::TestWithParam<StatusCase>
{
};

TEST_P(ExitStatuses, SayWhetherEverythingWasFound)
{
    const TRun run = Cli(WithCsv(GetParam().Arguments));
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode)
        << GetParam().Arguments.join(u' ').toStdString() << ": " << run.Err.toStdString();
}

// search -C 32 finds definitions and -C 33 none, so the same command exits 0 or 1. --help exits 0
// and a bad field value exits 2.
INSTANTIATE_TEST_SUITE_P(Commands, ExitStatuses,
    testing::Values(StatusCase {{"describe", "0.0.1.0.0.255"}, 0},
        StatusCase {{"describe", "--json", "0.0.1.0.0.255", "1.0.32.7.0.255"}, 0},
        StatusCase {{"describe", "1.0.3.8.0.255"}, 1},
        StatusCase {{"describe", "--json", "1.0.3.8.0.255"}, 1}, StatusCase {{"search", "-C", "32"}, 0},
        StatusCase {{"search", "--json", "-C", "32"}, 0}, StatusCase {{"search", "-C", "33"}, 1},
        StatusCase {{"search", "--raw", "--text", "nothing"}, 1},
        StatusCase {{"search", "--json", "--text", "nothing"}, 1}, StatusCase {{"words"}, 0},
        StatusCase {{"search", "--help"}, 0}, StatusCase {{"search", "-C", "x"}, 2}));

TEST(KestruneCli, ASearchThatMatchesNothingSaysSo)
{
    // Nothing goes to stdout; the count "0 items" still goes to stderr.
    const TRun run = Cli(WithCsv({"search", "--text", "nothing"}));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, QString());
    EXPECT_EQ(run.Err, QStringLiteral("0 items\n"));
}

TEST(KestruneCli, LoadErrorsExitWithStatus3AndTheMessage)
{
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("2.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("com\n,2,0,VOLT,8,0,255,,,,,,,,\n");
    file.close();
    const TRun run = Cli({"--csv", directory.path(), "words"});
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Err, QStringLiteral("MediaNr=2, LineNr=2, \"Variable VOLT not found\" line 2\n"));
}

// A source that cannot be read is named with what is wrong, instead of giving an empty
// database.
struct SourceCase
{
    const char* Option;
    // In a temporary folder that holds the folder "empty", the file "file" and the workbook
    // "notes.xlsx", whose worksheets "Title" and "Notes" name no media.
    const char* Path;
    const char* Problem;
};

class UnreadableSources : public testing::TestWithParam<SourceCase>
{
};

TEST_P(UnreadableSources, AreErrorsNamingThePath)
{
    // Each case gets a new temporary folder holding the three entries; "none" and "none.db" are
    // never made, so they stand for missing paths.
    QTemporaryDir directory;
    ASSERT_TRUE(QDir(directory.path()).mkdir(QStringLiteral("empty")));
    QFile file(directory.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Neither worksheet name is a known media, so the workbook holds no definition, although its
    // Notes row looks like one.
    WriteXlsx(directory.filePath(QStringLiteral("notes.xlsx")),
        {{QStringLiteral("Title"), {Cells("Objects")}},
            {QStringLiteral("Notes"), {Cells(",1,0,1,8,0,255,,Active energy,,,,3,,6")}}});
    const QString path = directory.filePath(QString::fromUtf8(GetParam().Path));
    const TRun run = Cli({GetParam().Option, path, "search"});
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Out, QString());
    // %1 in the problem is replaced by the full path. Only the end of stderr is compared, so
    // anything written before the message does not count.
    EXPECT_TRUE(run.Err.endsWith(QString::fromUtf8(GetParam().Problem).arg(path) + u'\n'))
        << run.Err.toStdString();
}

// The same kind of bad path is worded differently for each option; the --workbook messages begin
// with "***" or "File".
INSTANTIATE_TEST_SUITE_P(Options, UnreadableSources,
    testing::Values(SourceCase {"--csv", "none", "Cannot open \"%1\": no such folder"},
        SourceCase {"--csv", "file", "Cannot open \"%1\": not a folder"},
        SourceCase {"--csv", "empty", "Cannot open \"%1\": no definition files 0.csv .. 9.csv in it"},
        SourceCase {"--db", "none.db", "Cannot open \"%1\": No such file or directory"},
        SourceCase {"--db", "empty", "Cannot open \"%1\": file to open is a directory"},
        SourceCase {"--plain-db", "none", "Cannot open \"%1\": No such file or directory"},
        SourceCase {"--workbook", "none.xlsx", "File \"%1\" not found"},
        SourceCase {"--workbook", "empty",
            "*** Cannot read workbook \"%1\": the file cannot be opened (file to open is a directory)"},
        SourceCase {"--workbook", "notes.xlsx",
            "*** Workbook \"%1\" holds no definition: no worksheet of a known media: found \"Title\", "
            "\"Notes\""}));

QByteArray FileContent(const QString& fileName)
{
    // Empty when the file cannot be opened.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(KestruneCli, SavedDatabasesReadBackByteForByte)
{
    QTemporaryDir directory;
    const QString ciphered = directory.filePath(QStringLiteral("k.db"));
    const QString again = directory.filePath(QStringLiteral("again.db"));
    const QString plain = directory.filePath(QStringLiteral("k.plain"));
    const QString plainAgain = directory.filePath(QStringLiteral("again.plain"));
    // Saving from the CSV source, then loading that file and saving again, must give the same
    // bytes. The ciphered file's size is a multiple of 8.
    ASSERT_EQ(Cli(WithCsv({"save", ciphered})).ExitCode, 0);
    ASSERT_EQ(Cli({"--db", ciphered, "save", again}).ExitCode, 0);
    EXPECT_EQ(FileContent(again), FileContent(ciphered));
    EXPECT_EQ(FileContent(ciphered).size() % 8, 0);

    // The plain form round-trips the same way and still answers lookups; --plain may stand before
    // or after the file name.
    ASSERT_EQ(Cli({"--db", ciphered, "save", plain, "--plain"}).ExitCode, 0);
    ASSERT_EQ(Cli({"--plain-db", plain, "save", "--plain", plainAgain}).ExitCode, 0);
    EXPECT_EQ(FileContent(plainAgain), FileContent(plain));
    EXPECT_EQ(Cli({"--plain-db", plain, "describe", "1.0.1.8.0.255"}).Out,
        QStringLiteral("Active power+ Time integral 1 Rate 0\n"));
}

// A process that may write files of 512 bytes at most: the few kilobytes of the saved database
// wait in the file's buffer until the commit writes them out, and fail there.
TEST(KestruneCli, ASaveThatFailsAtItsCommitSaysSoAndLeavesNoFile)
{
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("k.db"));
    // SIGXFSZ is ignored so that passing the size limit makes the write fail instead of ending the
    // process. RLIMIT_FSIZE is 512 bytes for both the soft and the hard limit.
    const TRun run = Cli(WithCsv({"save", target, "--plain"}), TStreams {{}, [] {
                                                                             signal(SIGXFSZ, SIG_IGN);
                                                                             const rlimit limit {512, 512};
                                                                             setrlimit(RLIMIT_FSIZE, &limit);
                                                                         }});
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Cannot write \"%1\": ").arg(target)))
        << run.Err.toStdString();
    // An empty folder means that neither the target nor any other file was left behind.
    EXPECT_TRUE(QDir(directory.path()).isEmpty());
}

TEST(KestruneCli, AFailedSaveLeavesNoFile)
{
    QTemporaryDir directory;
    // The folder "missing" does not exist, so the file cannot even be created: status 3 and a
    // "Cannot create" message.
    const QString target = directory.filePath(QStringLiteral("missing/k.db"));
    const TRun run = Cli(WithCsv({"save", target}));
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Cannot create \""))) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(target));

    // Twelve bytes of "x" are no database container; reading them is a load error with status 3.
    QFile damaged(directory.filePath(QStringLiteral("damaged.db")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(12, 'x'));
    damaged.close();
    const TRun read = Cli({"--db", damaged.fileName(), "words"});
    EXPECT_EQ(read.ExitCode, 3);
    EXPECT_TRUE(read.Err.startsWith(QStringLiteral("Damaged database container"))) << read.Err.toStdString();
}

TEST(KestruneCli, UsesTheBuiltInDatabaseWithoutASource)
{
    // With no source option, the built-in database answers both lookups and searches.
    const TRun describe = Cli({"describe", "1.0.1.8.0.255"});
    EXPECT_EQ(describe.ExitCode, 0) << describe.Err.toStdString();
    EXPECT_TRUE(describe.Out.contains(QStringLiteral("Active power+"))) << describe.Out.toStdString();

    const TRun search = Cli({"search", "-C", "1"});
    EXPECT_EQ(search.ExitCode, 0);
    // Only the " items" ending is checked, because the count depends on the built-in database.
    EXPECT_TRUE(search.Err.endsWith(QStringLiteral(" items\n")));

    QTemporaryDir directory;
    const QString first = directory.filePath(QStringLiteral("first.db"));
    const QString second = directory.filePath(QStringLiteral("second.db"));
    // Saving the built-in database, then saving again from that file, gives identical bytes.
    ASSERT_EQ(Cli({"save", first}).ExitCode, 0);
    ASSERT_EQ(Cli({"--db", first, "save", second}).ExitCode, 0);
    EXPECT_EQ(FileContent(first), FileContent(second));
}

TEST(KestruneCli, ImportsAWorkbookAsTheWindowDoes)
{
    QTemporaryDir directory;
    const QString fileName = directory.filePath(QStringLiteral("objects.xlsx"));
    // Two worksheets: "Abstract" holds a clock row under "&", and "Electricity (AC)" an energy row
    // whose E runs 0-1 and whose description cells hold $1 and "Rate $E".
    WriteXlsx(fileName,
        {{QStringLiteral("Abstract"),
             {Cells("com,objects of every media"), Cells(",&,0,1,0,0,255,,Clock,,,,8,,9")}},
            {QStringLiteral("Electricity (AC)"),
                {Cells("N1C,,,1,,,,,Active energy"), Cells(",1,0,1,8,0-1,255,,$1,Rate $E,,,3,,6")}}});
    const TRun search = Cli({"--workbook", fileName, "search", "--text", "rate", "--raw"});
    EXPECT_EQ(search.ExitCode, 0) << search.Err.toStdString();
    // Only the energy row holds "rate", so there is one item with E = [0-1] and the description
    // "Active energy; Rate $E".
    EXPECT_EQ(search.Out,
        QStringLiteral("*2|{A=1, B=0, C=1, D=8, E=[0-1], F=255}|Active energy; Rate $E|IC=3 Types=6 \n"));
    EXPECT_EQ(search.Err, QStringLiteral("1 item\n"));

    const TRun verbose = Cli({"-v", "--workbook", fileName, "describe", "1.0.1.0.0.255"});
    EXPECT_EQ(verbose.Out, QStringLiteral("Clock\n"));
    // With -v the sheets are reported in the order shown, Electricity (AC) before Abstract,
    // followed by the hint about the Search button.
    EXPECT_EQ(verbose.Err,
        QStringLiteral("Processing file %1\n  Electricity (AC) done.\n  Abstract done.\n\n"
                       "Click the 'Search' button to display all the available OBIS codes\n")
            .arg(fileName));
}

TEST(KestruneCli, AWorkbookThatCannotBeOpenedGivesTheStarLines)
{
    QTemporaryDir directory;
    const QString fileName = directory.filePath(QStringLiteral("broken.xlsx"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes begin with a ZIP local-file signature and then stop, so the workbook reader
    // reports an invalid archive with status 3.
    file.write("PK\x03\x04 but nothing more");
    file.close();
    const TRun run = Cli({"--workbook", fileName, "words"});
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Err,
        QStringLiteral(
            "*** Cannot read workbook \"%1\": the file is not a valid ZIP archive (Not a zip archive)\n")
            .arg(fileName));
}

TEST(KestruneCli, HelpAndVersion)
{
    const TRun help = Cli({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Usage: kestrune-cli [SOURCE] COMMAND [ARGS]\n")));
    // The help lists the exit statuses, among them 2 for a usage error.
    EXPECT_TRUE(help.Out.contains(QStringLiteral("\n  2  a usage error\n"))) << help.Out.toStdString();
    EXPECT_EQ(Cli({"--version"}).Out, QStringLiteral("kestrune-cli 5.0\n"));
}

// COMMAND --help: that command's usage, the notations of codes where it reads codes, its
// JSON document, and the exit statuses; not the other commands.
struct CommandHelpCase
{
    QStringList Arguments;
    const char* Usage;
    bool ReadsCodes;
    const char* Json;
};

class CommandHelp : public testing::TestWithParam<CommandHelpCase>
{
};

TEST_P(CommandHelp, ShowsThatCommandAlone)
{
    const TRun run = Cli(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, QString());
    const QString& help = run.Out;
    // Each command's help starts with that command's own usage line.
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: kestrune-cli [SOURCE] %1\n").arg(GetParam().Usage)))
        << help.toStdString();
    // The notations section appears exactly for the commands that read codes, and the JSON section
    // exactly when Json is non-empty. For save, Json is "", so the contains check that follows
    // holds trivially.
    EXPECT_EQ(help.contains(QStringLiteral("\nCODE, as meters")), GetParam().ReadsCodes);
    EXPECT_EQ(help.contains(QStringLiteral("\nJSON (--json)")), *GetParam().Json != 0);
    EXPECT_TRUE(help.contains(QString::fromUtf8(GetParam().Json)));
    EXPECT_TRUE(help.contains(QStringLiteral("\nEXIT STATUS:\n")));
    const QString command = GetParam().Arguments.first();
    // No other command's usage may appear. The marker that starts with the command's own name is
    // skipped, so "words [" is allowed in the words help.
    for (const char* other : {"search [", "describe [", "annotate [", "words [", "save FILE"}) {
        if (!QString::fromUtf8(other).startsWith(command)) {
            EXPECT_FALSE(help.contains(QString::fromUtf8(other))) << other;
        }
    }
}

// describe is asked with "-h" and words with "--json" before "--help", so both spellings are
// covered, and so is a help request after other options.
INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp,
    testing::Values(
        CommandHelpCase {{"search", "--help"},
            "search [-A V] [-B V] [-C V] [-D V] [-E V] [-F V] [--hex] [--code CODE] [--media A[-B]]", true,
            "\"count\": N"},
        CommandHelpCase {{"describe", "-h"}, "describe [--media A[-B]] [--json] [CODE... | -]", true,
            "\"descriptions\": ["},
        CommandHelpCase {{"annotate", "--help"},
            "annotate [--media A[-B]] [--json] [--key HEX [--auth-key HEX]] [--key-file FILE]", true,
            "\"checks\""},
        CommandHelpCase {{"words", "--json", "--help"}, "words [--json]", false, "\"words\": ["},
        CommandHelpCase {{"save", "--help"}, "save FILE [--plain]", false, ""}));

} // namespace
