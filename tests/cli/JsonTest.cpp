// The --json documents, parsed back.

#include "RunCli.h"
#include "tests/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses the whole standard output as one JSON document; a parse error is recorded as a failure
// showing the output, and the null document is still returned so the caller's comparisons fail as
// well.
QJsonDocument Parsed(const TRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    return document;
}

// Builds an expected object from a brace list so the documents read as literals; a name given
// twice keeps its later value, since insert replaces it.
QJsonObject Object(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QJsonObject object;
    for (const auto& [name, value] : members)
        object.insert(name, value);
    return object;
}

TEST(JsonOutput, DescribeGivesInputCodeAndDescriptionOrError)
{
    // A full reduced code, one with four groups and one with A = 12: every input gets an entry in
    // the order given, an unreadable input has a null code, and the two errors make the exit code
    // 1.
    const TRun run = Cli(WithCsv({"describe", "--json", "1-0:32.7.0", "1.0.0.0", "12.0.1.8.0.255"}));
    EXPECT_EQ(run.ExitCode, 1);
    const QJsonObject document = Parsed(run).object();
    EXPECT_EQ(document.value("version"), QJsonValue(1));
    EXPECT_EQ(document.value("descriptions").toArray(),
        (QJsonArray {Object({{"input", "1-0:32.7.0"}, {"code", "1.0.32.7.0.255"},
                         {"description", "Voltage L1 Instantaneous value"}}),
            Object({{"input", "1.0.0.0"}, {"code", QJsonValue()},
                {"error",
                    "Cannot read \"1.0.0.0\" as an OBIS code: 4 groups, where A.B.C.D.E.F has 6 and a "
                    "reduced code C.D or C.D.E"}}),
            Object({{"input", "12.0.1.8.0.255"}, {"code", "12.0.1.8.0.255"},
                {"error",
                    "12.0.1.8.0.255: value group A = 12 is outside the media of the database (0 to 9): "
                    "manufacturer-specific or unassigned"}})}));
    // With --json the errors are only in the document, and standard error stays empty.
    EXPECT_EQ(run.Err, QString());
}

TEST(JsonOutput, ACodeNoDefinitionCoversHasAnError)
{
    const TRun run = Cli(WithCsv({"describe", "--json", "1.0.3.8.0.255"}));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(Parsed(run).object(),
        Object({{"version", 1},
            {"descriptions",
                QJsonArray {Object({{"input", "1.0.3.8.0.255"}, {"code", "1.0.3.8.0.255"},
                    {"error", "Not found 1.0.3.8.0.255"}})}}}));
}

TEST(JsonOutput, SearchGivesEveryDefinitionWithItsPatternsTextsAndClasses)
{
    // Filtering by A = 1 and the text voltage leaves one definition, given with its media, the
    // line it stands on in the example files, its six group patterns and its classes.
    const TRun run = Cli(WithCsv({"search", "--json", "-A", "1", "--text", "voltage"}));
    EXPECT_EQ(run.ExitCode, 0);
    const QJsonObject patterns
        = Object({{"A", "1"}, {"B", "0"}, {"C", "32"}, {"D", "7"}, {"E", "0"}, {"F", "255"}});
    EXPECT_EQ(Parsed(run).object(),
        Object({{"version", 1}, {"count", 1},
            {"definitions",
                QJsonArray {Object({{"media", 1}, {"line", 8}, {"patterns", patterns},
                    {"texts", QJsonArray {"Voltage L1", "Instantaneous value"}}, {"ic", "3"},
                    {"altIc", QJsonValue()}, {"types", "18"}})}}}));
}

TEST(JsonOutput, WordsHasTheArrayOfTheWords)
{
    const QJsonObject document = Parsed(Cli(WithCsv({"words", "--json"}))).object();
    EXPECT_EQ(document.value("version"), QJsonValue(1));
    const QJsonArray words = document.value("words").toArray();
    // The example definition files yield 21 words, the first of them "1".
    EXPECT_EQ(words.size(), 21);
    EXPECT_EQ(words.first(), QJsonValue("1"));
    EXPECT_TRUE(words.contains(QJsonValue("Clock")));
}

} // namespace
