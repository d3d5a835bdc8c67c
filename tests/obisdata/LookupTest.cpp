/*
 * Checks how TOBISData turns an OBIS code into its description. Placeholders such as $E, $(D-8)
 * and $2 in the texts of the matching definition are replaced by field values or by table entries.
 * Malformed ones raise numbered errors that name the definition's line. Each case starts from
 * media 1, which holds the variable ALL and tables 2 and 4; Describe then replaces every
 * definition of that media by one item line numbered 42 and asks for the text of one code.
 */
#include "TestDatabase.h"
#include "obisdata/Limits.h"
#include "obisdata/Model.h"
#include "support/Exception.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// A table entry line: marker N<t><c>, the index in the field's column, the text in its text.
QStringList TableLine(const char* marker, TColumn column, int index, const char* text)
{
    // The row has fifteen fields, as an imported row does; the index goes one field after the
    // marker's slot for the column and the text five fields further on, so each column has its own
    // index field and text field.
    QStringList fields(15);
    fields[0] = QString::fromLatin1(marker);
    fields[static_cast<int>(column) + 1] = QString::number(index);
    fields[static_cast<int>(column) + 6] = QString::fromUtf8(text);
    return fields;
}

// An item line of media 1 covering every code 1.*.*.*.*.* with the given texts.
QStringList ItemLine(const std::vector<const char*>& texts)
{
    // Field 0 stays empty and field 1 holds the media; the five ALL fields make B to F match
    // anything, so the texts start at field 7, and with at most five texts the fields after them
    // stay empty.
    QStringList fields {QString(), QStringLiteral("1")};
    for (int i = 0; i < 5; ++i)
        fields.append(QStringLiteral("ALL"));
    for (const char* text : texts)
        fields.append(QString::fromUtf8(text));
    while (fields.size() < 15)
        fields.append(QString());
    return fields;
}

class Lookup : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMedia(Database, 1);
        Database.ProcessLine(1, 1, {QStringLiteral("def"), QStringLiteral("ALL = *")});
        // Table 2 is bound to C and has entries only at 1 and 3, so C = 2 hits an empty entry and
        // C = 4 lies past its end; both give error 2.
        Database.ProcessLine(1, 2, TableLine("N2C", TColumn::C, 1, "Active power+"));
        Database.ProcessLine(1, 3, TableLine("N2C", TColumn::C, 3, "Reactive power+"));
        // This table text itself holds a placeholder, so a text taken from a table is resolved
        // again with the same code: D = 8 and E = 5 give "rate 5".
        Database.ProcessLine(1, 4, TableLine("N4D", TColumn::D, 8, "rate $E"));
    }

    QString Describe(const std::vector<const char*>& texts, const char* code)
    {
        Database.AllMediaData[1]->Items.clear();
        Database.ProcessLine(1, 42, ItemLine(texts));
        return Database.GetOBISText(Code(code));
    }

    TOBISData Database;
};

struct DescriptionCase
{
    const char* Name;
    std::vector<const char*> Texts;
    const char* Code;
    const char* Expected;
};

class Descriptions : public Lookup, public testing::WithParamInterface<DescriptionCase>
{
};

TEST_P(Descriptions, ResolveThePlaceholders)
{
    EXPECT_EQ(Describe(GetParam().Texts, GetParam().Code), QString::fromUtf8(GetParam().Expected));
}

// Worked cases: with D = 8, "$(D-8)" gives 0; B = 255 plus 1 gives 256, not a wrapped byte; after
// the number any single character, even a blank, ends the placeholder and is dropped, so "$( F + 2
// )!" leaves ")!"; empty texts are skipped and the rest joined by a blank; "$0", "$x", a lone "$"
// and a final "$" stay as they are, while in "$$A" the first "$" stays and "$A" becomes 1.
INSTANTIATE_TEST_SUITE_P(Texts, Descriptions,
    testing::Values(
        DescriptionCase {"offsetAndField", {"", "Energy $(D-8)", "$E"}, "1.0.1.8.0.255", "Energy 0 0"},
        DescriptionCase {"aboveAByte", {"$(B+1)"}, "1.255.1.8.0.255", "256"},
        DescriptionCase {"negative", {"$(D-9)"}, "1.0.1.8.0.255", "-1"},
        DescriptionCase {"lowerCaseLetter", {"$(d+1)"}, "1.0.1.8.0.255", "9"},
        DescriptionCase {"withoutOffset", {"x$(B)yz"}, "1.7.1.8.0.255", "x7yz"},
        DescriptionCase {"blanksInside", {"$( F + 2 )!"}, "1.0.1.8.0.3", "5)!"},
        DescriptionCase {"offsetClosedByAnyCharacter", {"$(B+1]z"}, "1.1.1.8.0.255", "2z"},
        DescriptionCase {"offsetAtTheEnd", {"$(B+1"}, "1.1.1.8.0.255", "2"},
        DescriptionCase {"hexOffset", {"$(A+0x10)"}, "1.1.1.8.0.255", "17"},
        DescriptionCase {"table", {"$2 total"}, "1.0.3.8.0.255", "Reactive power+ total"},
        DescriptionCase {"tableTextWithPlaceholders", {"$4"}, "1.0.3.8.5.255", "rate 5"},
        DescriptionCase {"emptyTextsSkipped", {"", "a", "", "b", ""}, "1.0.1.8.0.255", "a b"},
        DescriptionCase {"noTexts", {}, "1.0.1.8.0.255", ""},
        DescriptionCase {"dollarLast", {"cost $"}, "1.0.1.8.0.255", "cost $"},
        DescriptionCase {"dollarBeforeOther", {"$0 $x $ $$A"}, "1.0.1.8.0.255", "$0 $x $ $1"}),
    CaseName());

struct ErrorCase
{
    const char* Name;
    const char* Text;
    const char* Code;
    int Error;
};

class LookupErrors : public Lookup, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(LookupErrors, NameTheErrorAndTheLine)
{
    try {
        Describe({GetParam().Text}, GetParam().Code);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(
            QString::fromStdString(e.Message()), QStringLiteral("Error %1 on line 42").arg(GetParam().Error));
    }
}

// Error numbers by kind: 1 an undefined table, 2 a C value with no text in table 2, 3 a bad field
// name after "$(", 4 a letter that is no field, 5 an operator other than + or - or the text ending
// right after the name, 6 a missing or unreadable number.
INSTANTIATE_TEST_SUITE_P(Texts, LookupErrors,
    testing::Values(ErrorCase {"missingTable", "$3", "1.0.1.8.0.255", 1},
        ErrorCase {"emptyEntry", "$2", "1.0.2.8.0.255", 2},
        ErrorCase {"beyondTheTable", "$2", "1.0.200.8.0.255", 2},
        // table 2 has entries up to C = 3
        ErrorCase {"justPastTheTable", "$2", "1.0.4.8.0.255", 2},
        ErrorCase {"longIdentifier", "$(BC+1)", "1.0.1.8.0.255", 3},
        ErrorCase {"noIdentifier", "$(1)", "1.0.1.8.0.255", 3},
        ErrorCase {"openAtTheEnd", "$(", "1.0.1.8.0.255", 3},
        ErrorCase {"illegalCharacter", "$(é+1)", "1.0.1.8.0.255", 3},
        ErrorCase {"notAField", "$(G+1)", "1.0.1.8.0.255", 4},
        ErrorCase {"badOperator", "$(B*2)", "1.0.1.8.0.255", 5},
        ErrorCase {"noClose", "$(B", "1.0.1.8.0.255", 5}, ErrorCase {"noNumber", "$(B+)", "1.0.1.8.0.255", 6},
        ErrorCase {"illegalNumber", "$(B+é)", "1.0.1.8.0.255", 6}),
    CaseName());

TEST_F(Lookup, AReplacementThatBringsItselfBackEnds)
{
    // Table 5's entry at C = 1 expands to two references to itself, so each replacement only grows
    // the text; the lookup must stop with its own message instead of looping.
    Database.ProcessLine(1, 5, TableLine("N5C", TColumn::C, 1, "$5$5"));
    try {
        Describe({"$5"}, "1.0.1.8.0.255");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(QString::fromStdString(e.Message()),
            QStringLiteral("The placeholders on line 42 do not come to an end"));
    }
}

TEST_F(Lookup, TheFirstMatchingDefinitionWins)
{
    Database.ProcessLine(1, 50, ItemLine({"first"}));
    Database.ProcessLine(1, 51, ItemLine({"second"}));
    EXPECT_EQ(Database.GetOBISText(Code("1.0.1.8.0.255")), QStringLiteral("first"));
}

TEST_F(Lookup, ACodeWithoutDefinitionIsNotFound)
{
    // A code without a definition yields this text rather than an exception, unlike a missing
    // media below.
    Database.AllMediaData[1]->Items.clear();
    EXPECT_EQ(Database.GetOBISText(Code("1.0.1.8.0.255")), QStringLiteral("Not found 1.0.1.8.0.255"));
}

TEST_F(Lookup, TheMediaMustExist)
{
    const auto messageFor = [this](const char* code) {
        try {
            Database.GetOBISText(Code(code));
        } catch (const Exception& e) {
            return QString::fromStdString(e.Message());
        }
        return QString();
    };
    // SetUp creates only media 1: 12 is rejected as an illegal media, and 3 as a media without
    // data.
    EXPECT_EQ(messageFor("12.0.1.8.0.255"), QStringLiteral("Code=12.0.1.8.0.255, illegal media 12"));
    EXPECT_EQ(
        messageFor("3.0.1.8.0.255"), QStringLiteral("Code=3.0.1.8.0.255, no data available for media 3"));
}

} // namespace
