/*
 * Checks word and phrase search over an OBIS database: SplitWords, GetMatchingLines with plus and
 * minus entries and a code filter, and AllWords. A search returns result lines media by media, in
 * the order their definitions were added. A code filter keeps only lines whose patterns cover the
 * code in the chosen fields, with A choosing the media list. A plain entry is a word matched,
 * ignoring ASCII case, among the words of the texts section; a quoted entry is a phrase looked for
 * anywhere in the line. SearchRule checks this rule against every word and short piece of a set of
 * unusual lines.
 */
#include "obisdata/Search.h"
#include "TestDatabase.h"
#include "obisdata/Model.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(SplitWords, CutsAtTheThirteenDelimitersOnly)
{
    // The delimiters are the blank and # $ ( ) * + , - . / < =; runs of them produce no empty
    // words.
    EXPECT_EQ(SplitWords(u"Active power (+P), L1/L2"), Lines({"Active", "power", "P", "L1", "L2"}));
    EXPECT_EQ(SplitWords(u"a;b:c"), Lines({"a;b:c"}));
    EXPECT_EQ(SplitWords(u" #$()*+,-./<=x=<"), Lines({"x"}));
    // Every other character, including ; : | _, a tab and a non-ASCII letter, stays part of a
    // word.
    EXPECT_EQ(SplitWords(u"!?>&%'\"\t_[]|é"), Lines({"!?>&%'\"\t_[]|é"}));
    EXPECT_TRUE(SplitWords(u"").isEmpty());
    EXPECT_TRUE(SplitWords(u" - ").isEmpty());
}

// Media 0, 1 and 7 with a few definitions.
class Search : public testing::Test
{
protected:
    void SetUp() override
    {
        AddLines(Database, 1,
            {",1,0,1,8,0-4,255,,Active energy,Total,,,3,,6", ",1,0,2,8,0,255,,Reactive energy,,,,3,,",
                ",1,0,32,7,0,255,,Voltage L1,Energy,,,,,", ",1,0-64,1,8,0,255,,Channel $B,,,,,,"},
            10);
        AddLines(Database, 0, {",0,0,96,1,0,255,,Meter serial number,,,,1,,9"}, 20);
        AddLines(Database, 7, {",7,0,3,0,0,255,,Gas volume,,,,3,,"}, 30);
    }

    QStringList Find(const QStringList& plus, const QStringList& minus = {}, const char* code = "0.0.0.0.0.0",
        TOBISCodeFilter filter = {})
    {
        // With an empty filter the code plays no part in the result.
        return Database.GetMatchingLines(plus, minus, Code(code), filter);
    }

    QStringList LineNumbers(const QStringList& lines)
    {
        QStringList numbers;
        for (const QString& line : lines)
            numbers.append(line.section(u'|', 0, 0));
        return numbers;
    }

    TOBISData Database;
};

TEST_F(Search, WithoutFilterAndWordsListsEveryDefinitionMediaByMedia)
{
    // Media 0 comes before media 1 and media 7, and each list keeps the order its lines were added
    // in.
    EXPECT_EQ(LineNumbers(Find({})), Lines({"20", "10", "11", "12", "13", "30"}));
    EXPECT_EQ(Find({}).first(),
        QStringLiteral("20|{A=0, B=0, C=96, D=1, E=0, F=255}|Meter serial number|IC=1 Types=9 "));
}

TEST_F(Search, FieldAChoosesTheMediaList)
{
    EXPECT_EQ(LineNumbers(Find({}, {}, "7.0.0.0.0.0", FilterOf({TColumn::A}))), Lines({"30"}));
    // A media that is illegal or has no data gives an empty result here, not an exception as
    // GetOBISText raises.
    EXPECT_TRUE(Find({}, {}, "12.0.0.0.0.0", FilterOf({TColumn::A})).isEmpty());
    EXPECT_TRUE(Find({}, {}, "3.0.0.0.0.0", FilterOf({TColumn::A})).isEmpty());
}

TEST_F(Search, FilteredFieldsMustBeCoveredAndOthersAreIgnored)
{
    EXPECT_EQ(LineNumbers(Find({}, {}, "9.9.1.9.9.9", FilterOf({TColumn::C}))), Lines({"10", "13"}));
    EXPECT_EQ(LineNumbers(Find({}, {}, "1.64.1.8.0.255", FilterOf({TColumn::A, TColumn::B, TColumn::C}))),
        Lines({"13"}));
    EXPECT_EQ(LineNumbers(Find({}, {}, "1.0.1.8.4.0", FilterOf({TColumn::E}))), Lines({"10"}));
}

struct WordCase
{
    const char* Name;
    QStringList Plus;
    QStringList Minus;
    QStringList Expected;
};

class SearchWords : public Search, public testing::WithParamInterface<WordCase>
{
};

TEST_P(SearchWords, SelectsByWordsAndPhrases)
{
    EXPECT_EQ(LineNumbers(Find(GetParam().Plus, GetParam().Minus)), GetParam().Expected);
}

// Every plus entry must hold and every minus entry must fail; an empty entry is dropped, while a
// lone quote or two quotes form an empty phrase, which holds for no line.
INSTANTIATE_TEST_SUITE_P(Cases, SearchWords,
    testing::Values(
        // "energy" ends the last text of 11 and 12 but the first of two texts of 10 ("energy;").
        WordCase {"plainWord", Lines({"ENERGY"}), {}, Lines({"11", "12"})},
        WordCase {"wordWithSemicolon", Lines({"energy;"}), {}, Lines({"10"})},
        WordCase {"phraseFindsBoth", Lines({"\"energy\""}), {}, Lines({"10", "11", "12"})},
        WordCase {"phraseInTheCodePart", Lines({"\"A=7\""}), {}, Lines({"30"})},
        WordCase {"phraseInTheClassSection", Lines({"\"types=9\""}), {}, Lines({"20"})},
        WordCase {"allPlusWords", Lines({"energy", "reactive"}), {}, Lines({"11"})},
        WordCase {"minusWord", Lines({"energy"}), Lines({"reactive"}), Lines({"12"})},
        WordCase {
            "minusWordWithSemicolonDoesNotCount", {}, Lines({"energy"}), Lines({"20", "10", "13", "30"})},
        WordCase {"minusPhrase", {}, Lines({"\"energy\""}), Lines({"20", "13", "30"})},
        WordCase {"emptyPhraseAsPlusRejectsAll", Lines({"\""}), {}, {}},
        WordCase {"emptyPhraseAsMinusRejectsNone", {}, Lines({"\"\""}),
            Lines({"20", "10", "11", "12", "13", "30"})},
        WordCase {
            "emptyEntriesAreIgnored", Lines({""}), Lines({""}), Lines({"20", "10", "11", "12", "13", "30"})},
        WordCase {"placeholderWord", Lines({"b"}), {}, Lines({"13"})},
        WordCase {"phraseAcrossTwoTexts", Lines({"\"energy; total\""}), {}, Lines({"10"})},
        WordCase {"phraseAcrossTextsAndClasses", Lines({"\"total|ic=3\""}), {}, Lines({"10"})},
        WordCase {"phraseAcrossCodesAndTexts", Lines({"\"255}|voltage\""}), {}, Lines({"12"})},
        WordCase {"wordAndPhraseInTheClassSection", Lines({"volume", "\"ic=3\""}), {}, Lines({"30"})},
        WordCase {"minusPhraseInTheClassSection", Lines({"energy"}), Lines({"\"IC=3\""}), Lines({"12"})},
        WordCase {"noMatch", Lines({"water"}), {}, {}}),
    CaseName());

// The words are those of the line as the search returns it: typed fields do not resolve its
// placeholders there.
TEST_F(Search, TypedFieldsLeaveThePlaceholdersOfTheWords)
{
    const TOBISCodeFilter b = FilterOf({TColumn::B});
    EXPECT_TRUE(Find(Lines({"5"}), {}, "1.5.1.8.0.255", b).isEmpty());
    EXPECT_EQ(LineNumbers(Find(Lines({"b"}), {}, "1.5.1.8.0.255", b)), Lines({"13"}));
    EXPECT_EQ(LineNumbers(Find(Lines({"\"channel $b\""}), {}, "1.5.1.8.0.255", b)), Lines({"13"}));
}

TEST(SearchWordTest, NonAsciiLettersMatchOnlyInTheSameCase)
{
    TOBISData database;
    AddLines(database, 1, {",1,0,1,8,0,255,,Énergie,,,,,,"});
    const TOBISCode code {};
    // Only a to z are folded, so É and é stay distinct.
    EXPECT_EQ(database.GetMatchingLines(Lines({"Énergie"}), {}, code, {}).size(), 1);
    EXPECT_EQ(database.GetMatchingLines(Lines({"éNERGIE"}), {}, code, {}).size(), 0);
    EXPECT_EQ(database.GetMatchingLines(Lines({"énergie"}), {}, code, {}).size(), 0);
}

TEST(SearchWordTest, ABarInATextEndsTheTextsSectionForWords)
{
    TOBISData database;
    AddLines(database, 1, {",1,0,1,8,0,255,,left|right,,,,,,"});
    const TOBISCode code {};
    // Words are taken only up to the next bar, so a bar inside a text ends the texts section
    // there; a phrase still sees the whole line.
    EXPECT_EQ(database.GetMatchingLines(Lines({"right"}), {}, code, {}).size(), 0);
    EXPECT_EQ(database.GetMatchingLines(Lines({"left"}), {}, code, {}).size(), 1);
    EXPECT_EQ(database.GetMatchingLines(Lines({"\"right\""}), {}, code, {}).size(), 1);
}

// Lines with every part a result line can have: both marks, a negative line number, ranges
// and sets, an empty text between others, texts that end in a delimiter, begin with a blank,
// hold a ";" or a "|" or the letters of the class labels, a letter outside ASCII, no texts at
// all, and every kind of class section.
class SearchRule : public testing::Test
{
protected:
    void SetUp() override
    {
        TValue set = Range(1, 3);
        set.AddRange(5, 5);
        // The set [1-3,5] prints as a range plus a single value; the line number is negative and
        // an empty text sits between the others.
        auto marked = MakeItem(-7, {Single(1), Range(0, 64), set, Single(8), Single(0), Single(255)},
            Lines({"Active energy", "", "Total (fundamental).", " leading blank", "a;b:c"}));
        marked->IsAmpersAndExpansion = true;
        marked->IsTableExpansion = true;
        marked->InterfaceClasses = std::make_unique<TValue>(Single(3));
        marked->AltInterfaceClasses = std::make_unique<TValue>(Range(4, 5));
        marked->ValueTypes = std::make_unique<TValue>(set);
        auto expanded = MakeItem(300, {Single(1), Single(0), Single(32), Single(7), Single(0), Single(255)},
            Lines({"Voltage L1;", "energy;", "Types"}));
        expanded->IsTableExpansion = true;
        auto classesOnly = MakeItem(5, {Single(1), Single(0), Single(0), Single(0), Single(0), Single(0)});
        classesOnly->InterfaceClasses = std::make_unique<TValue>(Single(8));
        auto gas = MakeItem(12, {Single(7), Single(0), Single(3), Single(0), Single(0), Single(255)},
            Lines({"Gas volume (m3)", "", "", "", ""}));
        gas->ValueTypes = std::make_unique<TValue>(Single(9));

        auto& media1 = EnsureMedia(Database, 1).Items;
        media1.push_back(std::move(marked));
        media1.push_back(MakeItem(42, {Single(1), Single(0), Single(1), Single(8), Single(0), Single(255)},
            Lines({"left|right", "Énergie", "AltIC types"})));
        media1.push_back(std::move(expanded));
        media1.push_back(std::move(classesOnly));
        EnsureMedia(Database, 7).Items.push_back(std::move(gas));
    }

    // The rule for one entry, applied to a line as it stands: a phrase is looked for in the
    // whole line, a word among the words of the texts section, both with the ASCII letters
    // upper-cased.
    static bool LineHolds(const QString& line, const QString& entry)
    {
        // Only a to z are raised, which is the case rule shown by
        // NonAsciiLettersMatchOnlyInTheSameCase.
        const auto upper = [](QString text) {
            for (QChar& c : text) {
                if (c >= u'a' && c <= u'z')
                    c = QChar(c.unicode() - 32);
            }
            return text;
        };
        if (entry.startsWith(u'"')) {
            // The characters at both ends are cut; a lone quote leaves an empty phrase, which
            // never holds.
            const QString phrase = upper(entry.mid(1, entry.size() - 2));
            return !phrase.isEmpty() && upper(line).contains(phrase);
        }
        // Section 2 is the texts section, which ends at the first bar after it.
        return SplitWords(upper(line.section(u'|', 2, 2))).contains(upper(entry));
    }

    // Every word of the texts sections as it is, in lower case and with a ";" after it, and
    // every piece of every line up to 16 characters long as a phrase.
    static QStringList EntriesFrom(const QStringList& lines)
    {
        QSet<QString> entries;
        for (const QString& line : lines) {
            // Each word goes in three forms: as written, lower-cased, and with ";" appended, which
            // makes it a different word.
            for (const QString& word : SplitWords(line.section(u'|', 2, 2)))
                entries << word << word.toLower() << word + u';';
            // Every substring of up to 16 characters becomes a quoted phrase entry; these reach
            // across the bars between sections.
            for (qsizetype start = 0; start < line.size(); ++start) {
                for (qsizetype length = 1; length <= 16 && start + length <= line.size(); ++length)
                    entries << u'"' + line.mid(start, length) + u'"';
            }
        }
        // The set removes duplicates, and its order does not matter because each entry is checked
        // on its own.
        return entries.values();
    }

    TOBISData Database;
};

TEST_F(SearchRule, HoldsForEveryWordAndEveryPieceOfTheLines)
{
    const QStringList all = Database.GetMatchingLines({}, {}, TOBISCode {}, {});
    // Shows the formatting the rule is applied to: both marks, the empty text dropped, and the
    // leading blank kept after "; ".
    ASSERT_EQ(all.first(),
        QStringLiteral("&*-7|{A=1, B=[0-64], C=[1-3,5], D=8, E=0, F=255}|Active energy; "
                       "Total (fundamental).;  leading blank; a;b:c|IC=3 AltIC=[4-5] "
                       "Types=[1-3,5] "));
    QStringList disagreeing;
    for (const QString& entry : EntriesFrom(all)) {
        QStringList holding;
        QStringList lacking;
        for (const QString& line : all)
            (LineHolds(line, entry) ? holding : lacking).append(line);
        // As a plus entry the search must return exactly the holding lines in their order, and as
        // a minus entry exactly the others; disagreeing entries are collected so that a failure
        // lists them all.
        if (Database.GetMatchingLines({entry}, {}, TOBISCode {}, {}) != holding
            || Database.GetMatchingLines({}, {entry}, TOBISCode {}, {}) != lacking)
            disagreeing.append(entry);
    }
    EXPECT_EQ(disagreeing, QStringList {});
}

TEST(AllWords, SortedWithoutCaseEachOnceFirstFormKept)
{
    TOBISData database;
    AddLines(database, 2, {",2,0,1,8,0,255,,energy Beta,,,,,,"});
    AddLines(database, 1, {",1,0,1,8,0,255,,Energy,alpha,,,,,", ",1,0,1,8,1,255,,ENERGY (kWh),,,,,,"});
    // Media 1 is listed first, so its "Energy" is kept over "energy" and "ENERGY"; "(kWh)" gives
    // kWh, and the list is ordered ignoring case.
    EXPECT_EQ(database.AllWords(), Lines({"alpha", "Beta", "Energy", "kWh"}));
}

// Built once per content: lines processed one by one leave it as it is, media lists moved in
// by a load rebuild it.
TEST(AllWords, IsBuiltOncePerContent)
{
    TOBISData database;
    // The first call builds the list from the empty database; lines added afterwards by
    // ProcessLine leave it unchanged, although searches see them.
    EXPECT_TRUE(database.AllWords().isEmpty());
    AddLines(database, 1, {",1,0,1,8,0,255,,Energy,,,,,,"});
    EXPECT_TRUE(database.AllWords().isEmpty());
    EXPECT_TRUE(database.GetMatchingLines({}, {}, TOBISCode {}, {}).size() == 1);

    TOBISData loaded;
    AddLines(loaded, 1, {",1,0,1,8,0,255,,Power,,,,,,"});
    // Taking the media lists of another database rebuilds the word list from them.
    database.TakeMediaLists(loaded);
    EXPECT_EQ(database.AllWords(), Lines({"Power"}));
}

} // namespace
