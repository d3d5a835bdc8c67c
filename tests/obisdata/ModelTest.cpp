/*
 * Checks the model of an imported OBIS database. It covers how one definition prints as a result
 * line: line number with its expansion marks, the six field patterns, the non-empty texts joined
 * by "; " and a class section. It also covers cloning, matching against a code, defining
 * variables, and ExpandTables, which replaces a definition referring to tables by one copy per
 * combination of table rows within its patterns. Items are mostly built directly with MakeItem;
 * the last test shows that the process-wide CurrentOBISData keeps what is loaded into it.
 */
#include "obisdata/Model.h"
#include "TestDatabase.h"
#include "obisdata/Limits.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// E is the range 0-4, so the line shows E=[0-4] and matches only codes whose E is 0 to 4.
const std::array<TValue, 6> Row17 {Single(1), Single(0), Single(1), Single(8), Range(0, 4), Single(255)};

TEST(ResultLine, FollowsTheSevenSteps)
{
    auto item = MakeItem(17, Row17, {"Active energy", "Total", "", "", ""});
    item->InterfaceClasses = std::make_unique<TValue>(Single(3));
    item->ValueTypes = std::make_unique<TValue>(Single(6));
    // Each class label is followed by a blank, the last one included; the empty third to fifth
    // texts leave no separators behind.
    EXPECT_EQ(item->ToString(),
        QStringLiteral("17|{A=1, B=0, C=1, D=8, E=[0-4], F=255}|Active energy; Total|IC=3 Types=6 "));

    // The table mark is a leading "*"; when the ampersand mark is set as well, "&" goes before it.
    item->IsTableExpansion = true;
    EXPECT_EQ(item->ToString(),
        QStringLiteral("*17|{A=1, B=0, C=1, D=8, E=[0-4], F=255}|Active energy; Total|IC=3 Types=6 "));
    item->IsAmpersAndExpansion = true;
    EXPECT_TRUE(item->ToString().startsWith(QStringLiteral("&*17|")));
}

TEST(ResultLine, EndsAfterThePatternsWithoutTextsOrClasses)
{
    // With no texts and no classes, the line ends with the bar after the patterns.
    EXPECT_EQ(MakeItem(17, Row17, {"", "", "", "", ""})->ToString(),
        QStringLiteral("17|{A=1, B=0, C=1, D=8, E=[0-4], F=255}|"));
}

TEST(ResultLine, HasTheClassSectionWhenOnlyAClassIsSet)
{
    auto item = MakeItem(3, Row17, {"", "", "", "", ""});
    item->InterfaceClasses = std::make_unique<TValue>(Single(8));
    // An empty texts section still keeps its bar when a class follows, hence "||".
    EXPECT_TRUE(item->ToString().endsWith(QStringLiteral("}||IC=8 ")));

    // A present pattern of kind none counts as an empty text.
    item->InterfaceClasses = std::make_unique<TValue>();
    item->AltInterfaceClasses = std::make_unique<TValue>(Range(1, 2));
    EXPECT_TRUE(item->ToString().endsWith(QStringLiteral("}||AltIC=[1-2] ")));
}

TEST(ResultLine, SkipsEmptyTextsWithoutLeavingSeparators)
{
    EXPECT_TRUE(
        MakeItem(1, Row17, {"a", "", "b", "", "c"})->ToString().endsWith(QStringLiteral("}|a; b; c")));
}

TEST(TOBISItemData, CloneCopiesEverythingButTheFlags)
{
    auto item = MakeItem(17, Row17, {"x", "y", "", "", ""});
    item->AltInterfaceClasses = std::make_unique<TValue>(Single(4));
    item->IsTableExpansion = true;
    item->IsAmpersAndExpansion = true;
    // The flags are reset on the copy, so the original differs only by its "&*" prefix; patterns
    // are copied into new objects, and an absent pattern stays absent.
    const auto copy = item->Clone();
    EXPECT_FALSE(copy->IsTableExpansion);
    EXPECT_FALSE(copy->IsAmpersAndExpansion);
    EXPECT_EQ(QStringLiteral("&*") + copy->ToString(), item->ToString());
    EXPECT_NE(copy->AltInterfaceClasses.get(), item->AltInterfaceClasses.get());
    EXPECT_EQ(copy->InterfaceClasses, nullptr);
}

TEST(TOBISItemData, MatchTestsEveryField)
{
    const auto item = MakeItem(1, Row17);
    // E = 4 is the top of the range 0-4; E = 5 and A = 2 each fail on one field.
    EXPECT_TRUE(item->Match(Code("1.0.1.8.4.255")));
    EXPECT_FALSE(item->Match(Code("1.0.1.8.5.255")));
    EXPECT_FALSE(item->Match(Code("2.0.1.8.0.255")));
}

TEST(TVariables, DefineReplacesInPlaceAndKeepsTheFirstName)
{
    TVariables variables;
    // Names compare without case: "VOLT" replaces the value held under "Volt" in its slot instead
    // of adding a third entry, and the first spelling stays.
    variables.Define(QStringLiteral("Volt"), std::make_unique<TValue>(Single(1)));
    variables.Define(QStringLiteral("ALL"), std::make_unique<TValue>(Range(0, 255)));
    variables.Define(QStringLiteral("VOLT"), std::make_unique<TValue>(Single(9)));
    ASSERT_EQ(variables.Entries().size(), 2U);
    EXPECT_EQ(variables.Entries()[0].Name, QStringLiteral("Volt"));
    EXPECT_EQ(variables.Find(QStringLiteral("volt"))->ToString(), QStringLiteral("9"));
    // A name never defined gives a null pointer.
    EXPECT_EQ(variables.Find(QStringLiteral("AMP")), nullptr);
}

// A media list with table 3 bound to field E.
class TableExpansion : public testing::Test
{
protected:
    void SetUp() override
    {
        // Table 3 is bound to E and has four rows; a row's index is the value of E it applies to.
        auto table = std::make_unique<TTable>();
        table->Column = TColumn::E;
        for (const char* text : {"zero", "one", "two", "three"})
            table->Entries.push_back({QString::fromLatin1(text)});
        Media.Tables[3] = std::move(table);
    }

    void Add(qint32 lineNr, TValue e, const QStringList& texts)
    {
        Media.Items.push_back(
            MakeItem(lineNr, {Single(1), Single(0), Single(1), Single(8), e, Single(255)}, texts));
    }

    QStringList ResultLines() const
    {
        QStringList lines;
        for (const auto& item : Media.Items)
            lines.append(item->ToString());
        return lines;
    }

    TOBISMediaData Media;
};

TEST_F(TableExpansion, ReplacesTheDefinitionByOneCopyPerAllowedRow)
{
    Add(5, Range(1, 2), {"Energy", "$3 kWh", "", "", ""});
    Add(6, Single(0), {"plain", "", "", "", ""});
    // Definition 5 covers rows 1 and 2, so it becomes two table-marked copies with E fixed to 1
    // and 2 and "$3" replaced by the row text; definition 6 has no reference and is kept as it is,
    // ahead of the copies.
    Media.ExpandTables();
    EXPECT_EQ(ResultLines(),
        Lines({"6|{A=1, B=0, C=1, D=8, E=0, F=255}|plain", "*5|{A=1, B=0, C=1, D=8, E=1, F=255}|Energy; one",
            "*5|{A=1, B=0, C=1, D=8, E=2, F=255}|Energy; two"}));
}

TEST_F(TableExpansion, DropsADefinitionThatCoversNoRow)
{
    // Rows 7 to 9 do not exist in the four-row table, so no copy is made and the definition is
    // removed.
    Add(5, Range(7, 9), {"$3", "", "", "", ""});
    Media.ExpandTables();
    EXPECT_TRUE(Media.Items.empty());
}

TEST_F(TableExpansion, ExpandsEveryReferenceIntoAllPairs)
{
    auto table = std::make_unique<TTable>();
    table->Column = TColumn::F;
    table->Entries = {{"f0"}, {"f1"}};
    Media.Tables[7] = std::move(table);
    // There are two references, bound to E and F: E 2-3 times F 0-1 gives four copies, with E
    // varying slowest.
    Media.Items.push_back(MakeItem(
        9, {Single(1), Single(0), Single(1), Single(8), Range(2, 3), Range(0, 1)}, {"$3", "$7", "", "", ""}));
    Media.ExpandTables();
    EXPECT_EQ(ResultLines(),
        Lines({"*9|{A=1, B=0, C=1, D=8, E=2, F=0}|two; f0", "*9|{A=1, B=0, C=1, D=8, E=2, F=1}|two; f1",
            "*9|{A=1, B=0, C=1, D=8, E=3, F=0}|three; f0", "*9|{A=1, B=0, C=1, D=8, E=3, F=1}|three; f1"}));
}

TEST_F(TableExpansion, AnEmptyRowGivesAnEmptyText)
{
    // Row 1 is emptied, and its text is then skipped like any empty text, so only "A" is left.
    Media.Tables[3]->Entries[1].Text.clear();
    Add(5, Single(1), {"A", "$3", "", "", ""});
    Media.ExpandTables();
    EXPECT_EQ(ResultLines(), Lines({"*5|{A=1, B=0, C=1, D=8, E=1, F=255}|A"}));
}

TEST_F(TableExpansion, AnAmpersAndCopyKeepsOnlyTheTableMark)
{
    Add(5, Single(2), {"$3", "", "", "", ""});
    // The copies carry the table mark but not the ampersand mark of the definition they come from.
    Media.Items.back()->IsAmpersAndExpansion = true;
    Media.ExpandTables();
    EXPECT_TRUE(ResultLines().front().startsWith(QStringLiteral("*5|")));
}

TEST_F(TableExpansion, IgnoresRowsBeyondTheLastByteValue)
{
    // Rows 256 to 299 exist, but no field value can reach them, so E 0-255 yields exactly 256
    // copies.
    Media.Tables[3]->Entries.resize(300, {QStringLiteral("far")});
    Add(5, Range(0, 255), {"$3", "", "", "", ""});
    Media.ExpandTables();
    EXPECT_EQ(Media.Items.size(), 256U);
}

TEST_F(TableExpansion, ReportsAMissingTableAndKeepsTheDefinitions)
{
    Add(4, Single(0), {"ok", "", "", "", ""});
    Add(12, Single(1), {"$5", "", "", "", ""});
    try {
        Media.ExpandTables();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()),
            QStringLiteral("Line 12 refers to table 5, which is not defined"));
    }
    // After the error, both definitions are still in place: the one without references and the
    // failing one.
    EXPECT_EQ(Media.Items.size(), 2U);
}

TEST_F(TableExpansion, StopsARowThatLeadsBackToItsTable)
{
    // Row 1 of table 3 refers to table 3 again, so expansion would never end; it stops after
    // MaxTableExpansionDepth levels.
    Media.Tables[3]->Entries[1].Text = QStringLiteral("$3 again");
    Add(12, Single(1), {"$3", "", "", "", ""});
    try {
        Media.ExpandTables();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()),
            QStringLiteral("Table 3 on line 12 refers to tables more than %1 levels deep")
                .arg(MaxTableExpansionDepth));
    }
}

TEST_F(TableExpansion, StopsAnExpansionThatWouldNotFitInMemory)
{
    // Five texts referring to tables bound to five fields: 256^5 combinations.
    for (int t = 4; t <= 8; ++t) {
        auto table = std::make_unique<TTable>();
        table->Column = static_cast<TColumn>(t - 3);
        table->Entries.resize(256, {QStringLiteral("x")});
        Media.Tables[static_cast<std::size_t>(t)] = std::move(table);
    }
    const TValue all = Range(0, 255);
    Media.Items.push_back(MakeItem(2, {Single(1), all, all, all, all, all}, {"$4", "$5", "$6", "$7", "$8"}));
    // With a limit of 1000, table 4 alone gives 256 copies, and table 5 raises that to 256 × 256 =
    // 65536, so the error names table 5 long before 256^5 definitions could be built.
    EXPECT_TRUE(RaisesMessage(
        [this] { Media.ExpandTables(1000); }, u"Table 5 on line 2 makes more than 1000 definitions"));
}

TEST(TOBISData, ExpandTablesNamesTheMediaOfAnError)
{
    TOBISData database;
    // EnsureMedia creates media 7, which the message calls Gas; the item refers to table 2, which
    // that media lacks.
    EnsureMedia(database, 7).Items.push_back(MakeItem(3, Row17, {"$2", "", "", "", ""}));
    try {
        database.ExpandTables();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()),
            QStringLiteral("Line 3 refers to table 2, which is not defined in media Gas"));
    }
}

TEST(TOBISMediaData, GetExistingTables)
{
    TOBISMediaData media;
    media.Tables[0] = std::make_unique<TTable>();
    media.Tables[7] = std::make_unique<TTable>();
    // Bit n stands for table n: tables 0 and 7 set bits 0 and 7.
    EXPECT_EQ(media.GetExistingTables(), TTableRangeSet(0b0010000001));
}

// What is loaded into the current database is there the next time it is asked for.
TEST(CurrentOBISData, StartsEmptyAndKeepsWhatIsLoadedIntoIt)
{
    // CurrentOBISData gives back the same database on each call, and it begins with no media
    // lists.
    for (const auto& media : CurrentOBISData().AllMediaData)
        EXPECT_EQ(media, nullptr);
    AddLines(CurrentOBISData(), 7, {",7,0,3,0,0,255,,Volume,,,,,,"});
    EXPECT_EQ(CurrentOBISData().GetOBISText(Code("7.0.3.0.0.255")), QStringLiteral("Volume"));
    CurrentOBISData().AllMediaData[7].reset(); // empty again for the tests after this one
}

} // namespace
