// annotate on readouts of every format, compared with golden files of what a user sees; the
// JSON document parsed back. KESTRUNE_UPDATE_GOLDEN=1 writes the golden files anew from the
// program's output (look at the difference before committing it).

#include "RunCli.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Folders of the readouts and of the golden files, taken from paths the build defines.
const QString Readouts = QStringLiteral(KESTRUNE_READOUTS);
const QString Golden = QStringLiteral(KESTRUNE_GOLDEN);

// A file that cannot be opened fails the test but still returns, with no bytes, so the comparison
// that follows still shows what differs.
QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

struct GoldenCase
{
    const char* Name; // the readout <Name>.txt (or File) and its golden file <Name>.out
    int ExitCode;
    const char* File
        = nullptr; // another readout: a path from the project's examples/ or tests/readout/readouts/
};

// With no File, the readout is Readouts/<Name>.txt. mid(8) drops "examples" and keeps its slash,
// so "examples/readouts/sml-console.txt" becomes KESTRUNE_EXAMPLES + "/readouts/sml-console.txt".
// Any other File is taken under Readouts.
QString ReadoutFile(const GoldenCase& c)
{
    const QString file = QString::fromLatin1(c.File);
    if (c.File == nullptr)
        return Readouts + u'/' + QString::fromLatin1(c.Name) + QStringLiteral(".txt");
    if (file.startsWith(QStringLiteral("examples/")))
        return QStringLiteral(KESTRUNE_EXAMPLES) + file.mid(8);
    return Readouts + u'/' + file;
}

class AnnotatedReadouts : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(AnnotatedReadouts, MatchTheirGoldenFiles)
{
    const QString name = QString::fromLatin1(GetParam().Name);
    // The readout's bytes go to Cli beside the command; no file name is given.
    const TRun run = Cli({"annotate"}, FileBytes(ReadoutFile(GetParam())));
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode) << run.Err.toStdString();
    // Damage shows in the exit code alone: stderr stays empty even for the damaged readouts.
    EXPECT_EQ(run.Err, QString());
    const QString goldenFile = Golden + u'/' + name + QStringLiteral(".out");
    // With the variable set, the output is written as the new golden file and the test passes
    // without comparing, so a wrong output would be kept.
    if (qEnvironmentVariableIsSet("KESTRUNE_UPDATE_GOLDEN")) {
        QFile file(goldenFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(run.Out.toUtf8());
        return;
    }
    EXPECT_EQ(run.Out, QString::fromUtf8(FileBytes(goldenFile)));
}

// The two damaged readouts expect exit code 1 and all others 0; sml-console and sml-damaged name
// their file through File.
INSTANTIATE_TEST_SUITE_P(Formats, AnnotatedReadouts,
    testing::Values(GoldenCase {"p1-dsmr5", 0}, GoldenCase {"p1-dsmr22", 0}, GoldenCase {"p1-belgium", 0},
        GoldenCase {"p1-luxembourg", 0}, GoldenCase {"p1-damaged", 1}, GoldenCase {"iec-mode-c", 0},
        GoldenCase {"sml-text", 0}, GoldenCase {"sml-hex", 0},
        GoldenCase {"sml-console", 0, "examples/readouts/sml-console.txt"},
        GoldenCase {"sml-damaged", 1, "sml-damaged.bin"}, GoldenCase {"dlms-hdlc", 0}),
    [](const testing::TestParamInfo<GoldenCase>& tested) {
        std::string name = tested.param.Name;
        // Parameter names may hold only letters, digits and underscores, so "p1-dsmr5" becomes
        // "p1_dsmr5".
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Parses the JSON document, expects version 1 and returns its entries. An output that does not
// parse gives an empty array, which the callers' size checks then report.
QJsonArray Entries(const TRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    EXPECT_EQ(document.object().value("version"), QJsonValue(1));
    return document.object().value("entries").toArray();
}

// Runs annotate --json on the readout, with any further options such as file names.
QJsonArray AnnotatedJson(const QByteArray& readout, const QStringList& options = {})
{
    return Entries(Cli(QStringList {"annotate", "--json"} + options, readout));
}

TEST(AnnotateJson, GivesOneObjectPerLineWithACodeOrACheck)
{
    const QByteArray telegram
        = "/KST5 test\r\n\r\n1-0:1.8.1(000123.456*kWh)\r\n0-1:24.2.1(261210120000W)(00012.345*m3)\r\n"
          "garbage line\r\n12-0:1.8.0(1)\r\n1-0:1.8.300(1)\r\n!0000\r\n";
    const QJsonArray lines = AnnotatedJson(telegram);
    ASSERT_EQ(lines.size(), 5);

    const QJsonObject energy = lines[0].toObject();
    EXPECT_EQ(energy.value("line"), QJsonValue(3));
    EXPECT_EQ(energy.value("text"), QJsonValue("1-0:1.8.1(000123.456*kWh)"));
    EXPECT_EQ(energy.value("code"), QJsonValue("1.0.1.8.1.255"));
    EXPECT_TRUE(energy.value("description").toString().contains(QStringLiteral("Active power+")));
    EXPECT_EQ(energy.value("values"), (QJsonArray {QJsonObject {{"value", "000123.456"}, {"unit", "kWh"}}}));
    EXPECT_FALSE(energy.contains("error"));

    // A value without "*" carries no unit, so its unit is null, not an empty string.
    EXPECT_EQ(lines[1].toObject().value("values"),
        (QJsonArray {QJsonObject {{"value", "261210120000W"}, {"unit", QJsonValue()}},
            QJsonObject {{"value", "00012.345"}, {"unit", "m3"}}}));

    // A code with A above 9 is no error in a readout: a note says what it is.
    const QJsonObject media = lines[2].toObject();
    EXPECT_EQ(media.value("code"), QJsonValue("12.0.1.8.0.255"));
    EXPECT_EQ(media.value("description"), QJsonValue());
    EXPECT_FALSE(media.contains("error"));
    EXPECT_EQ(media.value("notes"), (QJsonArray {"manufacturer-specific or unassigned value group A = 12"}));

    const QJsonObject unreadable = lines[3].toObject();
    EXPECT_EQ(unreadable.value("code"), QJsonValue());
    EXPECT_TRUE(unreadable.value("error").toString().startsWith(
        QStringLiteral("Cannot read \"1-0:1.8.300\" as an OBIS code")));

    // The line "!0000" gives no code, only a CRC check whose written value 0000 does not hold for
    // the telegram.
    const QJsonArray checks = lines[4].toObject().value("checks").toArray();
    ASSERT_EQ(checks.size(), 1);
    const QJsonObject crc = checks[0].toObject();
    EXPECT_EQ(crc.value("name"), QJsonValue("CRC"));
    EXPECT_EQ(crc.value("written"), QJsonValue("0000"));
    EXPECT_EQ(crc.value("holds"), QJsonValue(false));
}

TEST(AnnotateJson, NamesTheFileOfEachLineWhenFilesAreGiven)
{
    // No input bytes are given; the two files are read in the order given, and each entry names
    // its file.
    const QJsonArray lines = AnnotatedJson(
        {}, {Readouts + QStringLiteral("/iec-mode-c.txt"), Readouts + QStringLiteral("/sml-text.txt")});
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(
        lines.first().toObject().value("file"), QJsonValue(Readouts + QStringLiteral("/iec-mode-c.txt")));
    EXPECT_EQ(lines.last().toObject().value("file"), QJsonValue(Readouts + QStringLiteral("/sml-text.txt")));
}

TEST(Annotate, ReadsReducedCodesWithTheMediaGiven)
{
    const TRun run = Cli({"annotate", "--media", "7"}, "1.0.0(261210120000)\n");
    // Takes the second output line, trimmed, and the text before its colon. The reduced C.D.E code
    // 1.0.0 with media 7 becomes 7.0.1.0.0.255.
    EXPECT_EQ(run.Out.section(u'\n', 1, 1).trimmed().section(u':', 0, 0), QStringLiteral("7.0.1.0.0.255"));
}

// Codes beyond the media of the database, and values a manufacturer may give any meaning: notes
// that say so, never an error, in one readout.
TEST(Annotate, NamesCodesBeyondTheDatabaseAsNotesNotErrors)
{
    struct Expected
    {
        const char* Code;
        const char* Description; // a part of it; "" for none
        const char* Note; // "" for none
    };
    // One row per readout line below, in the same order; the loop pairs them by index.
    const Expected expected[] = {
        {"129.129.199.130.3.255", "Manufacturer identification", ""},
        {"129.129.199.130.5.255", "Public key", ""},
        {"129.0.1.8.0.255", "", "manufacturer-specific or unassigned value group A = 129"},
        {"200.0.1.8.0.255", "", "manufacturer-specific or unassigned value group A = 200"},
        {"1.130.1.8.0.255", "", "value group B = 130 is manufacturer-specific: no standard meaning"},
        {"1.128.1.8.0.255", "", "value group B = 128 is manufacturer-specific: no standard meaning"},
        {"1.0.150.8.0.255", "", "value group C = 150 is manufacturer-specific: no standard meaning"},
        {"1.0.128.8.0.255", "", "value group C = 128 is manufacturer-specific: no standard meaning"},
        {"1.0.1.254.0.255", "", "value group D = 254 is manufacturer-specific: no standard meaning"},
        {"1.0.1.8.200.255", "", "value group E = 200 is manufacturer-specific: no standard meaning"},
        {"1.0.1.8.0.255", "Active power+", ""},
    };
    // The first two lines use the "#...#" value notation with A = B = 129. The lines between move
    // one group at a time out of its standard range, and the last is a standard code.
    const QByteArray readout
        = "129-129:199.130.3*255#EMH#\n129-129:199.130.5*255#0102#\n129-0:1.8.0(1*kWh)\n"
          "200-0:1.8.0(1)\n1-130:1.8.0(1)\n1-128:1.8.0(1)\n1-0:150.8.0(1)\n1-0:128.8.0(1)\n"
          "1-0:1.254.0(1)\n1-0:1.8.200(1)\n"
          "1-0:1.8.0(1)\n";
    const TRun run = Cli({"annotate", "--json"}, readout);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonArray lines = Entries(run);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = lines[i].toObject();
        const Expected& e = expected[i];
        EXPECT_EQ(line.value("code"), QJsonValue(e.Code));
        // No entry may carry an error, whatever its notes say.
        EXPECT_FALSE(line.contains("error"))
            << e.Code << ": " << line.value("error").toString().toStdString();
        if (*e.Description != '\0') {
            EXPECT_TRUE(line.value("description").toString().contains(QString::fromLatin1(e.Description)))
                << e.Code;
        }
        const QJsonArray notes = line.value("notes").toArray();
        if (*e.Note == '\0') {
            EXPECT_TRUE(notes.isEmpty()) << e.Code;
        } else {
            // The check uses contains, not equality, so further notes on the same line do not fail
            // it.
            EXPECT_TRUE(notes.contains(QJsonValue(e.Note))) << e.Code;
        }
    }
}

// The exit status says whether the readout is damaged, whatever the cause, and nothing else.
TEST(Annotate, ExitsWith1ExactlyWhenTheReadoutIsDamaged)
{
    // The telegram ends with "!" so that each case can append its own CRC; 2AED is expected to
    // hold, and 2AEE, one digit off, is not.
    const QByteArray telegram = "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!";
    struct
    {
        const char* Cause;
        QByteArray Readout;
        int ExitCode;
    } const cases[] = {
        {"a clean telegram", telegram + "2AED\r\n", 0},
        {"a CRC that does not hold, alone", telegram + "2AEE\r\n", 1},
        {"a code that cannot be read, alone", "1-0:1.8.300(1)\n", 1},
        {"values without their closing parenthesis", "1-0:1.8.0(1\n", 1},
        {"a manufacturer's code", "129-129:199.130.3*255#EMH#\n", 0},
        {"lines with no readout in them", "Meter (spare)\n\n", 1},
    };
    // Each case runs alone, so the exit code reflects that one cause.
    for (const auto& c : cases)
        EXPECT_EQ(Cli({"annotate"}, c.Readout).ExitCode, c.ExitCode) << c.Cause;
}

// The damage of one file counts for the exit status, whichever file comes after it.
TEST(Annotate, ADamagedFileFailsTheRunWhateverFollowsIt)
{
    const QString damaged = Readouts + QStringLiteral("/p1-damaged.txt");
    const QString clean = Readouts + QStringLiteral("/p1-dsmr5.txt");
    // Both orders are run, so the status cannot come from the last file alone.
    for (const QStringList& files : {QStringList {damaged, clean}, QStringList {clean, damaged}})
        EXPECT_EQ(Cli(QStringList {"annotate"} + files).ExitCode, 1) << files.join(u' ').toStdString();
}

// Each entry is written as soon as it is read, while the input stays open: a meter's port
// shows its lines as they come. (The reader tells text from bytes by the first 256 bytes.)
TEST(Annotate, WritesEachEntryWhileTheInputStaysOpen)
{
    QProcess process;
    // The process is started directly, not through Cli, so its input stays open while the output
    // is read.
    process.start(QStringLiteral(KESTRUNE_CLI), {QStringLiteral("annotate")});
    ASSERT_TRUE(process.waitForStarted());
    // Twelve lines, rates 0 to 11, make 290 bytes (ten of 24, two of 25). That is more than the
    // 256 bytes the reader looks at before it decides.
    for (int rate = 0; rate < 12; ++rate)
        process.write(QStringLiteral("1-0:1.8.%1(000123.4*kWh)\n").arg(rate).toLatin1());
    QByteArray written;
    // Waits up to 30 s for each read, until the first line's code 1.0.1.8.0.255 arrives and before
    // the input is closed.
    while (!written.contains("1.0.1.8.0.255") && process.waitForReadyRead(30000))
        written += process.readAllStandardOutput();
    EXPECT_TRUE(written.contains("1.0.1.8.0.255"))
        << "written while the input is open: \"" << written.toStdString() << '"';
    // Closing the input ends the run; a status of 0 shows that no line was damaged.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
}

// An input with no readout in it is a failure that says so in one line and what was looked for,
// and in the JSON's "error"; nothing else is written for it.
TEST(Annotate, AnInputWithNoReadoutSaysSoAndFails)
{
    const QByteArray inputs[]
        = {"Dear support,\nmy meter shows 42 on its display.\n", QByteArray("\x05\x80\x81", 3)};
    for (const QByteArray& input : inputs) {
        const TRun run = Cli({"annotate"}, input);
        EXPECT_EQ(run.ExitCode, 1) << run.Out.toStdString();
        const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        // arg fills in the input's size, so the three-byte input must say "the 3 bytes".
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral(
            "No readout found in the %1 bytes of the input: looked for SML files, DLMS/COSEM frames")
                                                .arg(input.size())))
            << run.Out.toStdString();
        // "o readout found" matches both capitalisations, so the message appears exactly once in
        // the output.
        EXPECT_EQ(run.Out.count(QStringLiteral("o readout found")), 1) << run.Out.toStdString();

        const TRun json = Cli({"annotate", "--json"}, input);
        EXPECT_EQ(json.ExitCode, 1);
        const QJsonObject document = QJsonDocument::fromJson(json.Out.toUtf8()).object();
        EXPECT_TRUE(document.value("error").toString().startsWith(QStringLiteral("No readout found in the ")))
            << json.Out.toStdString();
    }
}

// A code no definition covers is said so in a note, never by a lookup's own words.
TEST(Annotate, ACodeNoDefinitionCoversIsANote)
{
    // The code 1.0.0.2.0.0 has F = 0; the text output names it on a line indented by four spaces.
    const TRun run = Cli({"annotate"}, "1-0:0.2.0*0(1)\n");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_FALSE(run.Out.contains(QStringLiteral("Not found"))) << run.Out.toStdString();
    EXPECT_TRUE(
        run.Out.contains(QStringLiteral("    1.0.0.2.0.0: no definition of the database covers this code")))
        << run.Out.toStdString();
    // In JSON the same finding is the entry's only note, and there is no error.
    const QJsonObject line = AnnotatedJson("1-0:0.2.0*0(1)\n").at(0).toObject();
    EXPECT_FALSE(line.contains("error"));
    EXPECT_EQ(line.value("notes"), (QJsonArray {"no definition of the database covers this code"}));
}

TEST(Annotate, AFileThatCannotBeOpenedIsAFailure)
{
    // A file that cannot be opened gives exit status 3, not the 1 of a damaged readout.
    const TRun run = Cli({"annotate", QStringLiteral("/nonexistent/telegram.txt")});
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Cannot open \"/nonexistent/telegram.txt\"")))
        << run.Err.toStdString();
}

} // namespace
