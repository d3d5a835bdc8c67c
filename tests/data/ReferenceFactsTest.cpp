// The built-in descriptions against facts that public references agree on (data/README.md names
// the references): for each fact a code it covers, the words its description must hold and the
// words that would make it wrong. Words are compared without regard to letter case.

#include "tests/QtPrinters.h"
#include "tests/data/BuiltIn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of a table: a code in dotted A.B.C.D.E.F text, what its description must contain, and
// what it must not.
struct Fact
{
    // Dotted text such as "7.0.3.2.0.3". Code() turns it into the code being described, and
    // SCOPED_TRACE prints it with every failure of the row.
    const char* Code;
    // Each entry must appear somewhere in the description as one contiguous piece of text, so word
    // order inside an entry matters. A row may list none, as 1.0.0.5.2.255 and 0.0.16.1.12.255 do;
    // then only the '$' check and WrongWords apply to it.
    std::vector<const char*> Words;
    // Defaults to empty, so most rows give just a code and its words. A row adds this list where a
    // nearby code or a longer phrase would also satisfy the words, for example "instance 2" beside
    // "instance 1.".
    std::vector<const char*> WrongWords = {};
};

// Every row is checked with non-fatal expectations. One run reports all failing rows and all
// missing or wrong words of a row, not just the first.
void ExpectFacts(const std::vector<Fact>& facts)
{
    for (const Fact& fact : facts) {
        SCOPED_TRACE(fact.Code);
        // The description comes from the BuiltIn database's GetOBISText, which is the same call
        // TCodeIndex::Describe reproduces for a one-item list. It is taken once and tested against
        // all of the row's words.
        const QString description = BuiltIn().GetOBISText(Code(fact.Code));
        // Applies to every row, whatever its words. A description holding a '$' fails even when
        // all expected words are found.
        EXPECT_FALSE(description.contains(u'$')) << description.toStdString();
        // The check is a case-insensitive substring test, so "rate 1" is also found inside "rate
        // 12" and "billing period 1" inside "billing period 12". Rows that must tell such numbers
        // apart end the word with a period, as "instance 1." does, or list the longer form under
        // WrongWords.
        for (const char* word : fact.Words)
            EXPECT_TRUE(description.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                << "no \"" << word << "\" in: " << description.toStdString();
        // Uses the same substring test. A wrong word is found inside any longer text too, so
        // "maxima" at 7.0.99.4.2.255 rejects every phrase that contains it.
        for (const char* word : fact.WrongWords)
            EXPECT_FALSE(description.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                << "\"" << word << "\" in: " << description.toStdString();
    }
}

// Value group C of gas: which device registered the quantity, its direction and disturbance.
TEST(ReferenceFacts, GasQuantities)
{
    // Every row but the last three keeps D = 0, E = 0 and F = 255 and moves only C, so a failure
    // points at the C entry alone. WrongWords keep 11 from reading "converted" or "compensated"
    // and 21 from reading "compensated". The last three rows put 128 into B, C and E in turn, and
    // each must read "manufacturer-specific".
    ExpectFacts({
        {"7.0.1.0.0.255", {"forward undisturbed meter volume"}},
        {"7.0.2.0.0.255", {"forward disturbed meter volume"}},
        {"7.0.3.0.0.255", {"forward absolute meter volume"}},
        {"7.0.4.0.0.255", {"reverse undisturbed meter volume"}},
        {"7.0.5.0.0.255", {"reverse disturbed meter volume"}},
        {"7.0.6.0.0.255", {"reverse absolute meter volume"}},
        {"7.0.11.0.0.255", {"forward undisturbed converter volume"}, {"converted", "compensated"}},
        {"7.0.12.0.0.255", {"forward disturbed converter volume"}},
        {"7.0.13.0.0.255", {"forward absolute converter volume"}},
        {"7.0.14.0.0.255", {"reverse undisturbed converter volume"}},
        {"7.0.15.0.0.255", {"reverse disturbed converter volume"}},
        {"7.0.16.0.0.255", {"reverse absolute converter volume"}},
        {"7.0.21.0.0.255", {"forward undisturbed data logger volume"}, {"compensated"}},
        {"7.0.22.0.0.255", {"forward disturbed data logger volume"}},
        {"7.0.23.0.0.255", {"forward absolute data logger volume"}},
        {"7.0.24.0.0.255", {"reverse undisturbed data logger volume"}},
        {"7.0.25.0.0.255", {"reverse disturbed data logger volume"}},
        {"7.0.26.0.0.255", {"reverse absolute data logger volume"}},
        {"7.0.31.0.0.255", {"forward undisturbed energy"}},
        {"7.0.32.0.0.255", {"forward disturbed energy"}},
        {"7.0.33.0.0.255", {"forward absolute energy"}},
        {"7.0.34.0.0.255", {"reverse undisturbed energy"}},
        {"7.0.35.0.0.255", {"reverse disturbed energy"}},
        {"7.0.36.0.0.255", {"reverse absolute energy"}},
        {"7.0.41.0.0.255", {"absolute temperature"}},
        {"7.0.42.0.0.255", {"absolute pressure"}},
        {"7.0.43.0.0.255", {"flow rate"}},
        {"7.0.44.0.0.255", {"velocity of sound"}},
        {"7.0.45.0.0.255", {"density of the gas"}},
        {"7.0.46.0.0.255", {"relative density"}},
        {"7.0.47.0.0.255", {"gauge pressure"}},
        {"7.0.48.0.0.255", {"differential pressure"}},
        {"7.0.49.0.0.255", {"density of air"}},
        {"7.0.51.0.0.255", {"correction factor"}},
        {"7.0.52.0.0.255", {"conversion factor"}},
        {"7.0.53.0.0.255", {"compressibility factor"}},
        {"7.0.54.0.0.255", {"superior calorific value"}},
        {"7.0.61.0.0.255", {"forward undisturbed mass"}},
        {"7.0.62.0.0.255", {"forward disturbed mass"}},
        {"7.0.63.0.0.255", {"forward absolute mass"}},
        {"7.0.64.0.0.255", {"reverse undisturbed mass"}},
        {"7.0.65.0.0.255", {"reverse disturbed mass"}},
        {"7.0.66.0.0.255", {"reverse absolute mass"}},
        {"7.0.70.60.0.255", {"natural gas analysis"}},
        {"7.0.97.97.0.255", {"error register"}},
        {"7.0.98.1.0.255", {"data of billing period"}},
        {"7.0.99.1.4.255", {"load profile"}},
        {"7.128.1.0.0.255", {"manufacturer-specific"}},
        {"7.0.128.0.0.255", {"manufacturer-specific"}},
        {"7.0.3.0.128.255", {"manufacturer-specific"}},
    });
}

// Value group D of the indexes: current values, index differences over measurement and billing
// periods, historical indexes and maxima, each at metering conditions, corrected or at base
// conditions. The condition comes from D alone.
TEST(ReferenceFacts, GasIndexProcessing)
{
    ExpectFacts({
        {"7.0.3.0.0.255", {"index", "metering conditions"}, {"base conditions", "difference"}},
        {"7.0.3.1.0.255", {"index", "corrected"}, {"metering conditions", "base conditions"}},
        {"7.0.3.2.0.255", {"index", "base conditions"}, {"metering conditions"}},
        {"7.0.13.2.0.255", {"converter volume", "index", "base conditions"}, {"metering conditions"}},
        {"7.0.3.3.0.255", {"index", "redundant", "metering conditions"}},
        {"7.0.3.6.0.255",
            {"index difference", "measurement period 1", "current period", "metering conditions"}},
        {"7.0.3.7.0.255", {"index difference", "measurement period 1", "current period", "corrected"}},
        {"7.0.3.8.0.255", {"index difference", "measurement period 1", "current period", "base conditions"}},
        {"7.0.3.9.0.255", {"index difference", "measurement period 1", "last period", "metering conditions"}},
        {"7.0.3.11.0.255", {"measurement period 1", "last period", "base conditions"}},
        {"7.0.11.12.0.255",
            {"index difference", "measurement period 2", "current period", "metering conditions"}},
        {"7.0.11.14.0.255", {"measurement period 2", "current period", "base conditions"}},
        {"7.0.11.15.0.255", {"measurement period 2", "last period", "metering conditions"}},
        {"7.0.11.17.0.255", {"measurement period 2", "last period", "base conditions"}},
        {"7.0.3.18.0.255", {"measurement period 3", "current period", "metering conditions"}},
        {"7.0.3.23.0.255", {"measurement period 3", "last period", "base conditions"}},
        {"7.0.11.24.0.1", {"historical index", "billing period 1", "metering conditions"}},
        {"7.0.11.26.0.1", {"historical index", "billing period 1", "base conditions"}},
        {"7.0.11.27.0.255",
            {"index difference", "billing period 1", "current period", "metering conditions"}},
        {"7.0.11.29.0.255", {"index difference", "billing period 1", "current period", "base conditions"}},
        {"7.0.11.30.0.255", {"index difference", "billing period 1", "last period", "metering conditions"}},
        {"7.0.11.32.0.255", {"billing period 1", "last period", "base conditions"}},
        {"7.0.3.33.0.255", {"maximum", "measurement period 1", "billing period 1", "metering conditions"}},
        {"7.0.3.37.0.255", {"maximum", "measurement period 2", "billing period 1", "corrected"}},
        {"7.0.3.41.0.255", {"maximum", "measurement period 3", "billing period 1", "base conditions"}},
        {"7.0.11.42.0.1", {"historical index", "billing period 2", "metering conditions"}},
        {"7.0.11.45.0.255",
            {"index difference", "billing period 2", "current period", "metering conditions"}},
        {"7.0.11.47.0.255", {"billing period 2", "current period", "base conditions"}},
        {"7.0.11.48.0.255", {"billing period 2", "last period", "metering conditions"}},
        {"7.0.13.51.0.255", {"maximum", "measurement period 1", "billing period 2"}},
        {"7.0.13.54.0.255", {"maximum", "measurement period 2", "billing period 2", "metering conditions"}},
        {"7.0.13.56.0.255", {"maximum", "measurement period 2", "billing period 2", "base conditions"}},
        {"7.0.13.57.0.255", {"maximum", "measurement period 3", "billing period 2"}},
        {"7.0.13.60.0.255", {"maximum", "over billing period 1", "billing period 2", "metering conditions"}},
        {"7.0.23.62.0.255", {"maximum", "over billing period 1", "billing period 2", "base conditions"}},
        {"7.0.3.63.0.1", {"historical index", "billing period 3"}},
        {"7.0.3.66.0.255", {"index difference", "billing period 3", "current period"}},
        {"7.0.3.69.0.255", {"index difference", "billing period 3", "last period"}},
        {"7.0.3.72.0.255", {"maximum", "measurement period 1", "billing period 3"}},
        {"7.0.3.80.0.255", {"maximum", "measurement period 3", "billing period 3", "base conditions"}},
        {"7.0.11.81.0.1", {"historical index", "billing period 4", "metering conditions"}},
        {"7.0.11.83.0.1", {"historical index", "billing period 4", "base conditions"}},
        {"7.0.3.84.0.255", {"index difference", "billing period 4", "current period"}},
        {"7.0.3.89.0.255", {"index difference", "billing period 4", "last period", "base conditions"}},
        {"7.0.3.90.0.255", {"maximum", "measurement period 1", "billing period 4"}},
        {"7.0.3.98.0.255", {"maximum", "measurement period 3", "billing period 4", "base conditions"}},
    });
}

// Value groups E and F of the indexes: total and tariff rates; past billing periods of the
// processed values, while a current index has none.
TEST(ReferenceFacts, GasRatesAndBillingPeriods)
{
    // E = 0 gives "total" and E = 1..12 a rate, shown on C = 13 and 23. F turns a value
    // historical: 7.0.13.29.0.5 names billing period 5. 7.0.3.2.0.3 must say "historical value of
    // billing period 3" and must not also say "current value". Because of the substring test, the
    // row for "rate 1" would also pass on a text with "rate 12".
    ExpectFacts({
        {"7.0.3.0.0.255", {"total"}},
        {"7.0.13.2.1.255", {"rate 1"}},
        {"7.0.13.2.3.255", {"rate 3"}},
        {"7.0.13.2.12.255", {"rate 12"}},
        {"7.0.23.2.2.255", {"rate 2"}},
        {"7.0.13.29.0.5", {"historical value of billing period 5"}},
        {"7.0.13.26.1.3", {"historical index", "rate 1", "billing period 3"}},
        {"7.0.3.2.0.3", {"index at base conditions", "historical value of billing period 3"},
            {"current value"}},
    });
}

// Value group D of the flow rate: instantaneous values and averages, each at metering
// conditions, corrected, at base and at standard conditions.
TEST(ReferenceFacts, GasFlowRate)
{
    // C stays 43 and only D moves. D = 0, 1, 2 and 13 give the instantaneous value at metering
    // conditions, corrected, at base and at standard conditions. In the rows, averaging period 1
    // covers D = 15..31, period 2 covers D = 35..54, period 3 covers D = 55..61 and period 4
    // covers D = 63..70. 15 and 18 read the current average at metering and at standard
    // conditions, and 19 reads the last average.
    ExpectFacts({
        {"7.0.43.0.0.255", {"flow rate", "instantaneous", "metering conditions"}},
        {"7.0.43.1.0.255", {"flow rate", "instantaneous", "corrected"}},
        {"7.0.43.2.0.255", {"flow rate", "instantaneous", "base conditions"}},
        {"7.0.43.13.0.255", {"flow rate", "instantaneous", "standard conditions"}},
        {"7.0.43.15.0.255", {"current average", "averaging period 1", "metering conditions"}},
        {"7.0.43.18.0.255", {"current average", "averaging period 1", "standard conditions"}},
        {"7.0.43.19.0.255", {"last average", "averaging period 1"}},
        {"7.0.43.23.0.255", {"maximum", "averaging period 1", "measurement period 2"}},
        {"7.0.43.27.0.255", {"maximum", "averaging period 1", "measurement period 3"}},
        {"7.0.43.31.0.255", {"maximum", "averaging period 1", "billing period 1"}},
        {"7.0.43.35.0.255", {"current average", "averaging period 2", "metering conditions"}},
        {"7.0.43.37.0.255", {"current average", "averaging period 2", "base conditions"}},
        {"7.0.43.39.0.255", {"last average", "averaging period 2", "metering conditions"}},
        {"7.0.43.41.0.255", {"last average", "averaging period 2", "base conditions"}},
        {"7.0.43.43.0.255", {"maximum", "averaging period 2", "measurement period 2"}},
        {"7.0.43.45.0.255", {"maximum", "averaging period 2", "measurement period 2", "base conditions"}},
        {"7.0.43.47.0.255", {"maximum", "averaging period 2", "measurement period 3"}},
        {"7.0.43.53.0.255", {"maximum", "averaging period 2", "billing period 1", "base conditions"}},
        {"7.0.43.54.0.255", {"maximum", "averaging period 2", "billing period 1", "standard conditions"}},
        {"7.0.43.55.0.255", {"current average", "averaging period 3"}},
        {"7.0.43.61.0.255", {"last average", "averaging period 3", "base conditions"}},
        {"7.0.43.63.0.255", {"current average", "averaging period 4"}},
        {"7.0.43.70.0.255", {"last average", "averaging period 4", "standard conditions"}},
    });
}

// Value group D of the process values: instantaneous values, backup, actual and preset values,
// and averages, minima and maxima over process intervals.
TEST(ReferenceFacts, GasProcessValues)
{
    // Rows mix C = 41, 42 and 46 to show that the D entries do not depend on the quantity. D = 3,
    // 10, 11 and 13 give backup, actual, preset and standard-condition values. For process
    // interval 1, the current interval holds D = 15 (average, metering), 19 (minimum, base) and 23
    // (maximum, standard). The last interval holds 24, 27 and 30. Process intervals 5 and 6 appear
    // at D = 87 and 92, where the interval is tied to events rather than a length.
    ExpectFacts({
        {"7.0.41.0.0.255", {"absolute temperature", "instantaneous", "metering conditions"}},
        {"7.0.42.2.0.255", {"absolute pressure", "base conditions"}},
        {"7.0.42.3.0.255", {"backup value"}},
        {"7.0.42.10.0.255", {"actual value"}},
        {"7.0.42.11.0.255", {"preset value"}},
        {"7.0.42.13.0.255", {"standard conditions"}},
        {"7.0.42.15.0.255", {"average", "current interval", "process interval 1", "metering conditions"}},
        {"7.0.42.19.0.255", {"minimum", "current interval", "process interval 1", "base conditions"}},
        {"7.0.42.23.0.255", {"maximum", "current interval", "process interval 1", "standard conditions"}},
        {"7.0.42.24.0.255", {"average", "last interval", "process interval 1"}},
        {"7.0.41.27.0.255", {"minimum", "last interval", "process interval 1"}},
        {"7.0.41.30.0.255", {"maximum", "last interval", "process interval 1"}},
        {"7.0.42.33.0.255", {"average", "current interval", "process interval 2"}},
        {"7.0.42.42.0.255", {"average", "last interval", "process interval 2"}},
        {"7.0.41.48.0.255", {"maximum", "last interval", "process interval 2"}},
        {"7.0.42.54.0.255", {"minimum", "current interval", "process interval 3"}},
        {"7.0.41.57.0.255", {"maximum", "current interval", "process interval 3"}},
        {"7.0.42.78.0.255", {"average", "last interval", "process interval 4"}},
        {"7.0.42.81.0.255", {"minimum", "last interval", "process interval 4"}},
        {"7.0.42.84.0.255", {"maximum", "last interval", "process interval 4"}},
        {"7.0.41.87.0.255", {"average", "process interval 5", "since the last event"}},
        {"7.0.46.92.0.255", {"average", "process interval 6", "between the last two events"}},
    });
}

// Conversion factors and coefficients: the value in D, its averaging in E.
TEST(ReferenceFacts, GasFactors)
{
    // D = 12 reads the calculation method in use, and E then numbers a supported method (12.3
    // gives method 3). E = 1 gives the weighted value. In the rows, averaging period n has its
    // current interval at E = 9 + 2n and its last interval at E = 10 + 2n, up to n = 8: for n = 6
    // that gives 21 and 22, matching 7.0.54.0.21 and 7.0.52.0.22. E = 27 and 28 break the pairs
    // and name periods 9 and 10 by events.
    ExpectFacts({
        {"7.0.53.0.0.255", {"compressibility factor", "metering conditions", "process-independent"}},
        {"7.0.53.2.0.255", {"compressibility factor", "base conditions"}},
        {"7.0.53.3.0.255", {"backup value"}},
        {"7.0.51.10.0.255", {"correction factor", "actual value"}},
        {"7.0.53.11.0.255", {"preset value"}},
        {"7.0.53.12.0.255", {"calculation method in use"}},
        {"7.0.53.12.3.255", {"supported calculation method 3"}},
        {"7.0.54.0.1.255", {"superior calorific value", "weighted value"}},
        {"7.0.53.0.11.255", {"averaging period 1", "current interval"}},
        {"7.0.53.0.12.255", {"averaging period 1", "last interval"}},
        {"7.0.53.0.13.255", {"averaging period 2", "current interval"}},
        {"7.0.53.0.14.255", {"averaging period 2", "last interval"}},
        {"7.0.53.0.15.255", {"averaging period 3", "current interval"}},
        {"7.0.52.0.16.255", {"averaging period 3", "last interval"}},
        {"7.0.52.0.17.255", {"averaging period 4", "current interval"}},
        {"7.0.52.0.20.255", {"conversion factor", "averaging period 5", "last interval"}},
        {"7.0.54.0.21.255", {"averaging period 6", "current interval"}},
        {"7.0.52.0.22.255", {"conversion factor", "averaging period 6", "last interval"}},
        {"7.0.54.0.22.255", {"superior calorific value", "averaging period 6", "last interval"}},
        {"7.0.54.0.24.255", {"averaging period 7", "last interval"}},
        {"7.0.54.0.25.255", {"averaging period 8", "current interval"}},
        {"7.0.54.0.27.255", {"averaging period 9", "since the last event"}},
        {"7.0.54.0.28.255", {"averaging period 10", "between the last two events"}},
    });
}

// Natural gas analysis: the component in D of C = 70 (measured) and in E of 0.12 (parameters).
TEST(ReferenceFacts, GasAnalysis)
{
    // With C = 70, D = 8..20 name properties of the gas and D = 60..84 its components. E then adds
    // processing: E = 1 gives the weighted value, and E = 13 and 15 give the current interval of
    // averaging periods 2 and 3, as in the factors table. The parameter rows 7.0.0.12.E reuse
    // numbers from elsewhere: E = 8, 61 and 67 match D = 8, 61 and 67 of C = 70, and E = 45, 46
    // and 54 match the quantities at C = 45, 46 and 54. The "hexane" row is also satisfied by D =
    // 78 and 79.
    ExpectFacts({
        {"7.0.70.8.0.255", {"reference pressure"}},
        {"7.0.70.9.0.255", {"reference temperature"}},
        {"7.0.70.10.0.255", {"superior Wobbe index"}},
        {"7.0.70.11.0.255", {"inferior Wobbe index"}},
        {"7.0.70.12.0.255", {"methane number"}},
        {"7.0.70.13.0.255", {"total sulphur"}},
        {"7.0.70.14.0.255", {"hydrogen sulphide"}},
        {"7.0.70.15.0.255", {"mercaptans"}},
        {"7.0.70.16.0.255", {"water dew point"}},
        {"7.0.70.17.0.255", {"water dew point", "outlet"}},
        {"7.0.70.18.0.255", {"hydrocarbon dew point"}},
        {"7.0.70.19.0.255", {"inferior calorific value"}},
        {"7.0.70.20.0.255", {"water content"}},
        {"7.0.70.60.0.255", {"nitrogen"}},
        {"7.0.70.61.0.255", {"hydrogen"}},
        {"7.0.70.62.0.255", {"oxygen"}},
        {"7.0.70.63.0.255", {"helium"}},
        {"7.0.70.64.0.255", {"argon"}},
        {"7.0.70.65.0.255", {"carbon monoxide"}},
        {"7.0.70.66.0.255", {"carbon dioxide"}},
        {"7.0.70.67.0.255", {"methane"}},
        {"7.0.70.68.0.255", {"ethene"}},
        {"7.0.70.69.0.255", {"ethane"}},
        {"7.0.70.70.0.255", {"propene"}},
        {"7.0.70.71.0.255", {"propane"}},
        {"7.0.70.72.0.255", {"i-butane"}},
        {"7.0.70.73.0.255", {"n-butane"}},
        {"7.0.70.74.0.255", {"neo-pentane"}},
        {"7.0.70.75.0.255", {"i-pentane"}},
        {"7.0.70.76.0.255", {"n-pentane"}},
        {"7.0.70.77.0.255", {"hexane"}},
        {"7.0.70.78.0.255", {"hexane share"}},
        {"7.0.70.79.0.255", {"hexane plus"}},
        {"7.0.70.80.0.255", {"heptane"}},
        {"7.0.70.81.0.255", {"octane"}},
        {"7.0.70.82.0.255", {"nonane"}},
        {"7.0.70.83.0.255", {"decane"}},
        {"7.0.70.84.0.255", {"tetrahydrothiophene"}},
        {"7.0.70.60.1.255", {"nitrogen", "weighted value"}},
        {"7.0.70.60.13.255", {"nitrogen", "averaging period 2", "current interval"}},
        {"7.0.70.60.15.255", {"nitrogen", "averaging period 3", "current interval"}},
        {"7.0.0.12.8.255", {"parameter", "reference pressure"}},
        {"7.0.0.12.45.255", {"parameter", "density", "base conditions"}},
        {"7.0.0.12.46.255", {"parameter", "relative density"}},
        {"7.0.0.12.54.255", {"parameter", "superior calorific value"}},
        {"7.0.0.12.61.255", {"parameter", "hydrogen"}},
        {"7.0.0.12.67.255", {"parameter", "methane"}},
    });
}

// General purpose objects of gas (C = 0): identifiers, billing periods, versions and serial
// numbers, constants, limits, periods and intervals, time entries, temperatures, orifice and
// densimeter settings, sensor managers.
TEST(ReferenceFacts, GasGeneralPurposeObjects)
{
    // D = 0 gives ID E + 1, so E = 9 reads "gas ID 10", and E = 255 gives the complete ID. For D =
    // 1 the billing-period objects come in threes. E divided by 3, plus 1, is the scheme, and the
    // remainder picks counter, number available or time stamp: E = 10 gives 3 remainder 1, so
    // scheme 4 and "number of available billing periods". For D = 5 with E = 1 or 2, F carries the
    // threshold or rate together with the measurement period. D = 8 ties intervals and periods to
    // lengths such as "15 min" and "1 day".
    ExpectFacts({
        {"7.0.0.0.0.255", {"gas ID 1"}},
        {"7.0.0.0.9.255", {"gas ID 10"}},
        {"7.0.0.0.255.255", {"complete gas ID"}},
        {"7.0.0.1.0.255", {"billing period counter", "scheme 1"}},
        {"7.0.0.1.1.255", {"number of available billing periods", "scheme 1"}},
        {"7.0.0.1.2.255", {"time stamp", "billing period", "scheme 1"}},
        {"7.0.0.1.3.255", {"billing period counter", "scheme 2"}},
        {"7.0.0.1.6.255", {"billing period counter", "scheme 3"}},
        {"7.0.0.1.10.255", {"number of available billing periods", "scheme 4"}},
        {"7.0.0.1.11.255", {"time stamp", "billing period", "scheme 4"}},
        {"7.0.0.2.0.255", {"program version"}},
        {"7.0.0.2.1.255", {"firmware version"}, {"parameter record"}},
        {"7.0.0.2.2.255", {"software version"}},
        {"7.0.0.2.3.255", {"device version"}},
        {"7.0.0.2.8.255", {"firmware signature"}},
        {"7.0.0.2.10.255", {"number of device channels"}},
        {"7.0.0.2.11.255", {"serial number", "pressure sensor"}},
        {"7.0.0.2.12.255", {"serial number", "temperature sensor"}},
        {"7.0.0.2.13.255", {"serial number", "calculator"}},
        {"7.0.0.2.14.255", {"serial number", "volume sensor"}},
        {"7.0.0.2.15.255", {"serial number", "density sensor"}},
        {"7.0.0.2.16.255", {"serial number", "sensor of any medium"}},
        {"7.0.0.2.17.255", {"digital output configuration"}},
        {"7.0.0.2.18.255", {"analogue output configuration"}},
        {"7.0.0.3.0.255", {"output pulse constant", "forward", "metering conditions"}},
        {"7.0.0.3.5.255", {"output pulse constant", "absolute", "base conditions"}},
        {"7.0.0.7.0.255", {"input pulse constant", "forward", "metering conditions"}},
        {"7.0.0.7.2.255", {"input pulse constant", "absolute", "metering conditions"}},
        {"7.0.0.7.5.255", {"input pulse constant", "absolute", "base conditions"}},
        {"7.0.0.4.0.255", {"conversion factor object 1"}},
        {"7.0.0.4.4.255", {"conversion factor object 5"}},
        {"7.0.0.5.1.1", {"over-consumption", "threshold 1", "measurement period 2"}},
        {"7.0.0.5.1.14", {"over-consumption", "threshold 4", "measurement period 3"}},
        {"7.0.0.5.2.1", {"over-consumption", "limit", "rate 1", "measurement period 2"}},
        {"7.0.0.5.2.19", {"over-consumption", "limit", "rate 9", "measurement period 3"}},
        {"7.0.0.5.3.255", {"maximum contracted consumption", "recording interval 1"}},
        {"7.0.0.5.4.255", {"maximum contracted consumption", "recording interval 2"}},
        {"7.0.0.5.11.255", {"lower limit", "temperature"}},
        {"7.0.0.5.12.255", {"upper limit", "temperature"}},
        {"7.0.0.5.13.255", {"lower limit", "pressure"}},
        {"7.0.0.5.14.255", {"upper limit", "pressure"}},
        {"7.0.0.6.1.255", {"nominal", "pressure"}},
        {"7.0.0.6.2.255", {"nominal", "temperature"}},
        {"7.0.0.6.3.255", {"nominal", "Qmin"}},
        {"7.0.0.6.4.255", {"nominal", "Qmax"}},
        {"7.0.0.8.1.255", {"recording interval 1"}},
        {"7.0.0.8.2.255", {"recording interval 2"}},
        {"7.0.0.8.3.255", {"measurement period", "average value 1"}},
        {"7.0.0.8.4.255", {"measurement period", "average value 2"}},
        {"7.0.0.8.5.255", {"measurement period", "instantaneous value"}},
        {"7.0.0.8.6.255", {"measurement period", "test value"}},
        {"7.0.0.8.10.255", {"billing period"}},
        {"7.0.0.8.11.255", {"process interval 1", "15 min"}},
        {"7.0.0.8.12.255", {"process interval 2", "1 h"}},
        {"7.0.0.8.13.255", {"process interval 3", "1 day"}},
        {"7.0.0.8.14.255", {"process interval 4", "1 month"}},
        {"7.0.0.8.15.255", {"process interval 5", "since the last event"}},
        {"7.0.0.8.16.255", {"process interval 6", "between the last two events"}},
        {"7.0.0.8.17.255", {"measurement period 1", "indexes", "15 min"}},
        {"7.0.0.8.18.255", {"measurement period 2", "indexes", "1 h"}},
        {"7.0.0.8.19.255", {"measurement period 3", "indexes"}},
        {"7.0.0.8.20.255", {"billing period 1", "indexes", "1 day"}},
        {"7.0.0.8.21.255", {"billing period 2", "1 month"}},
        {"7.0.0.8.22.255", {"billing period 3", "1 year"}},
        {"7.0.0.8.23.255", {"billing period 4", "indexes"}},
        {"7.0.0.8.25.255", {"averaging period 1", "5 min"}},
        {"7.0.0.8.26.255", {"averaging period 2", "15 min"}},
        {"7.0.0.8.29.255", {"averaging period 5", "1 day"}},
        {"7.0.0.8.33.255", {"averaging period 9", "since the last event"}},
        {"7.0.0.8.34.255", {"averaging period 10", "between the last two events"}},
        {"7.0.0.8.35.255", {"number of sub-periods", "averaging period 2"}},
        {"7.0.0.9.0.255", {"days since the last reset"}},
        {"7.0.0.9.1.255", {"local time"}},
        {"7.0.0.9.2.255", {"local date"}},
        {"7.0.0.9.3.255", {"start of the conventional gas day"}},
        {"7.0.0.9.4.255", {"residual time shift"}},
        {"7.0.0.9.6.255", {"time of the last reset", "scheme 1"}},
        {"7.0.0.9.7.255", {"date of the last reset", "scheme 1"}},
        {"7.0.0.9.11.255", {"clock time shift limit"}},
        {"7.0.0.9.12.255", {"lockout time", "scheme 1"}},
        {"7.0.0.9.13.255", {"time since the end of the last billing period", "scheme 2"}},
        {"7.0.0.9.14.255", {"time of the last reset", "scheme 2"}},
        {"7.0.0.9.19.255", {"date of the last reset", "scheme 3"}},
        {"7.0.0.9.24.255", {"lockout time", "scheme 4"}},
        {"7.0.0.10.0.255", {"heating temperature", "current value"}},
        {"7.0.0.10.1.255", {"heating temperature", "average", "15 min"}},
        {"7.0.0.10.11.255", {"heating temperature", "average", "60 min"}},
        {"7.0.0.10.21.255", {"heating temperature", "daily average"}},
        {"7.0.0.10.31.255", {"heating temperature", "monthly average"}},
        {"7.0.0.11.0.255", {"ambient temperature", "current value"}},
        {"7.0.0.11.21.255", {"ambient temperature", "daily average"}},
        {"7.0.0.13.1.255", {"orifice metering", "internal diameter of the pipe"}},
        {"7.0.0.13.2.255", {"orifice diameter"}},
        {"7.0.0.13.3.255", {"pressure tap"}},
        {"7.0.0.13.4.255", {"flow coefficient"}},
        {"7.0.0.13.5.255", {"expansion coefficient"}},
        {"7.0.0.13.6.255", {"reflux coefficient"}},
        {"7.0.0.13.7.255", {"isentropic coefficient"}},
        {"7.0.0.13.8.255", {"dynamic viscosity"}},
        {"7.0.0.13.9.255", {"cut-off"}},
        {"7.0.0.13.10.255", {"Reynolds number"}},
        {"7.0.0.14.1.255", {"densimeter", "K0"}},
        {"7.0.0.14.2.255", {"densimeter", "K2"}},
        {"7.0.0.14.10.255", {"densimeter period", "instantaneous"}},
        {"7.0.0.14.11.255", {"densimeter period", "15 min"}},
        {"7.0.0.15.0.255", {"sensor manager 1"}},
        {"7.0.0.15.1.255", {"sensor manager 2"}},
    });
}

// Gas service entries, lists and profiles (C = 96 to 99).
TEST(ReferenceFacts, GasServiceEntriesListsAndProfiles)
{
    // The load profile and profile of maxima rows sit at E = 4 and must not read "instance".
    // 7.0.99.3.4 must not read "test", although 0.0.99.3.0 in the last table must. 7.0.99.99.0 is
    // the certification log while 99.99.1 must not mention certification. The last two rows leave
    // gas: 0.1.24.2.1 must name DSMR, and 0.0.94.39.0 must name Italy. Three of these codes recur
    // in the next table with longer phrases.
    ExpectFacts({
        {"7.0.96.5.0.255", {"internal operating status"}},
        {"7.0.96.5.7.255", {"internal operating status word 7"}},
        {"7.0.96.50.0.255", {"manufacturer-specific"}},
        {"7.0.97.97.3.255", {"error register 4"}},
        {"7.0.97.97.255.255", {"error profile"}},
        {"7.0.98.3.0.255", {"data of billing period", "scheme 3"}},
        {"7.0.98.4.0.255", {"data of billing period", "scheme 4"}},
        {"7.0.98.11.0.255", {"event-triggered billing"}},
        {"7.0.99.1.4.255", {"load profile", "recording interval 1"}, {"instance"}},
        {"7.0.99.2.4.255", {"load profile", "recording interval 2"}, {"instance"}},
        {"7.0.99.3.4.255", {"profile of maxima", "recording interval 1"}, {"test", "instance"}},
        {"7.0.99.4.4.255", {"profile of maxima", "recording interval 2"}, {"instance"}},
        {"7.0.99.43.0.255", {"profile", "flow rate"}},
        {"7.0.99.41.16.255", {"profile", "absolute temperature"}},
        {"7.0.99.53.0.255", {"profile of the compressibility factor", "value at metering conditions"},
            {"data profile"}},
        {"7.10.99.33.17.255", {"profile", "forward absolute energy"}},
        {"7.0.99.98.1.255", {"event log"}},
        {"7.0.99.99.0.255", {"certification data log"}},
        {"7.0.99.99.1.255", {"load profile", "15 min"}, {"certification"}},
        {"7.0.99.99.2.255", {"load profile", "60 min"}},
        {"7.0.99.99.3.255", {"load profile", "1 day"}},
        {"7.0.99.99.4.255", {"load profile", "1 month"}},
        {"0.1.24.2.1.255", {"DSMR", "gas delivered"}},
        {"0.0.94.39.0.255", {"country-specific", "Italy"}},
    });
}

// Gas profiles (C = 99): the load profiles and the profiles of maxima sit at E = 4 only; every
// other E of 99.1..4 and every code 99.C'.D' is the profile of one quantity, C' in D and its
// processing D' in E, named as the index, flow rate and process value rows name it.
TEST(ReferenceFacts, GasProfilesOfOneQuantity)
{
    ExpectFacts({
        {"7.0.99.3.0.255", {"profile of the forward absolute meter volume", "index at metering conditions"},
            {"gas. profile of maxima", "instance"}},
        {"7.0.99.3.2.255", {"profile of the forward absolute meter volume", "index at base conditions"}},
        {"7.0.99.1.0.255", {"profile of the forward undisturbed meter volume"},
            {"gas. load profile", "instance"}},
        {"7.0.99.2.9.255", {"profile of the forward disturbed meter volume", "last period"},
            {"gas. load profile"}},
        {"7.0.99.4.2.255", {"profile of the reverse undisturbed meter volume", "base conditions"},
            {"maxima"}},
        {"7.0.99.13.2.255", {"profile of the forward absolute converter volume", "index at base conditions"}},
        {"7.0.99.43.19.255",
            {"profile of the flow rate", "last average over averaging period 1", "metering conditions"},
            {"processing D"}},
        {"7.0.99.41.16.255",
            {"profile of the absolute temperature", "current interval of process interval 1",
                "base conditions"},
            {"processing D"}},
        {"7.0.99.53.0.255", {"profile of the compressibility factor", "value at metering conditions"},
            {"data profile"}},
        {"7.10.99.33.17.255",
            {"profile of the forward absolute energy", "measurement period 2", "last period",
                "base conditions"}},
    });
}

// Stored values of the gas indexes: every index, index difference and maximum of a past billing
// period F (0..99) or of the most recent F - 100 periods (101..126) is named as its current value is.
TEST(ReferenceFacts, GasStoredValues)
{
    // F = 1..99 gives a historical value of that billing period; for 7.0.13.51.2.5 it is billing
    // period 5 on top of rate 2. F = 101 gives "most recent billing periods: 1", that is 101 −
    // 100. The row with F = 126 must instead read as an unspecified number of periods. Every row
    // forbids leftover wording: "processing D", "classification", "value F" or "current value".
    ExpectFacts({
        {"7.0.13.30.0.1",
            {"converter volume", "index difference", "last period", "historical value of billing period 1"},
            {"processing D", "classification"}},
        {"7.0.13.51.2.5",
            {"maximum", "measurement period 1", "rate 2", "historical value of billing period 5"},
            {"processing D", "classification"}},
        {"7.0.3.24.0.101", {"historical index", "billing period 1", "most recent billing periods: 1"}},
        {"7.0.3.9.0.126", {"index difference", "an unspecified number of most recent billing periods"}},
        {"7.0.13.2.1.12", {"index at base conditions", "rate 1", "historical value of billing period 12"},
            {"value F", "current value"}},
    });
}

// General purpose objects of electricity (C = 0) named as the object list names them.
TEST(ReferenceFacts, ElectricityGeneralPurposeObjects)
{
    // 1.0.0.5.1.2 reads demand limit 2 through F = 2. 1.0.0.5.2.255 lists no expected words and
    // must not say "demand limit 2", while 1.0.0.5.2.3 reads the demand limit of rate 3.
    // 1.0.0.9.12 must say "reset lockout time" without "entry". Input pulse constants at D = 7
    // change meaning with E: 3 volt-squared hours, 5 unitless, 10 and 12 exported active and
    // apparent energy.
    ExpectFacts({
        {"1.0.0.0.255.255", {"complete electricity ID"}},
        {"1.0.0.3.6.255", {"volt-squared hours", "metrological LED"}},
        {"1.0.0.3.9.255", {"ampere-squared hours", "pulse output"}},
        {"1.0.0.5.1.2", {"demand limit 2"}},
        {"1.0.0.5.2.3", {"demand limit", "rate 3"}},
        {"1.0.0.5.2.255", {}, {"demand limit 2"}},
        {"1.0.0.6.5.255", {"reference voltage", "auxiliary power supply"}},
        {"1.0.0.7.3.255", {"input pulse constant", "volt-squared hours"}},
        {"1.0.0.7.5.255", {"input pulse constant", "unitless"}},
        {"1.0.0.7.10.255", {"input pulse constant", "active energy", "export"}},
        {"1.0.0.7.12.255", {"input pulse constant", "apparent energy", "export"}},
        {"1.0.0.8.7.255", {"billing period 2"}},
        {"1.0.0.8.8.255", {"measurement period", "harmonics"}},
        {"1.0.0.9.12.255", {"reset lockout time", "scheme 1"}, {"entry"}},
        {"1.0.0.9.13.255", {"time since the end of the last billing period", "scheme 2"}},
        {"1.0.0.9.16.255", {"reset lockout time", "scheme 2"}},
        {"1.0.0.10.0.255", {"magnetic losses", "Xm"}},
        {"1.0.0.10.1.255", {"iron losses", "RFe"}},
        {"1.0.0.10.2.255", {"line resistance losses", "RCu"}},
        {"1.0.0.10.3.255", {"line reactance losses", "Xs"}},
        {"1.0.0.11.1.255", {"measurement algorithm", "active power"}},
        {"1.0.0.11.7.255", {"measurement algorithm", "power factor"}},
    });
}

// Averages per recording interval and limits of electricity: E the rate, or the harmonic of voltages
// and currents; F the number of a threshold or a past billing period.
TEST(ReferenceFacts, ElectricityAveragesAndLimits)
{
    ExpectFacts({
        {"1.0.1.49.0.255", {"active power+", "average for recording interval 1"}},
        {"1.0.1.50.2.255", {"average for recording interval 2", "rate 2"}},
        {"1.0.1.35.1.255", {"over limit threshold", "rate 1"}},
        {"1.0.1.31.0.2", {"under limit threshold", "threshold number 2"}},
        {"1.0.1.32.0.3", {"under limit occurrence counter", "historical value of billing period 3"}},
        {"1.0.32.35.3.255", {"L1 voltage", "over limit threshold", "harmonic 3"}},
        {"1.0.32.32.2.1", {"L1 voltage", "voltage dip class 2", "historical value of billing period 1"}},
        {"1.0.12.39.0.1", {"missing threshold", "threshold number 1"}},
    });
}

// Abstract objects beyond the first instance, and instances numbered as the object list numbers
// them: E itself for security setups and their invocation counters, data protection, image
// transfers and compact data; E + 1 elsewhere; E = 128..254 is the manufacturers'.
TEST(ReferenceFacts, AbstractInstances)
{
    // E + 1 numbering: special days E = 1 reads instance 2, and schedule E = 3 reads instance 4.
    // Same-E numbering: security setup E = 1 reads "instance 1." and not instance 2. The
    // invocation counter 0.0.43.1.2 points to security setup 0-0:43.0.2 and must not read instance
    // 3. E = 200 and 130 read manufacturer-specific, without "value 201" or an instance. The
    // trailing period in "instance 1." keeps "instance 10" from passing.
    ExpectFacts({
        {"0.0.11.0.1.255", {"special days table", "instance 2"}},
        {"0.0.12.0.3.255", {"schedule", "instance 4"}},
        {"0.0.13.0.1.255", {"activity calendar", "instance 2"}},
        {"0.0.10.1.1.255",
            {"script table", "end of billing period", "implementation-specific", "instance 2"}},
        {"0.0.15.2.0.255", {"single action schedule", "end of billing period", "implementation-specific"}},
        {"0.0.30.0.1.255", {"ZigBee SAS startup", "instance 2"}},
        {"0.0.19.11.0.255", {"payment metering", "credit 2"}},
        {"0.0.19.50.1.255", {"payment metering", "maximum credit limit"}},
        {"0.0.19.50.2.255", {"payment metering", "maximum vend limit"}},
        {"0.0.23.1.0.255", {"twisted pair", "MAC address"}},
        {"0.0.23.2.0.255", {"twisted pair", "fatal error"}},
        {"0.0.24.8.1.255", {"M-Bus port setup", "instance 2"}},
        {"0.0.33.0.0.255", {"HS-PLC", "MAC setup"}},
        {"0.0.21.0.4.255", {"list of configurable meter data"}},
        {"0.0.1.1.1.255", {"unix time", "instance 2"}},
        {"0.0.1.2.3.255", {"high-resolution clock", "instance 4"}},
        {"0.0.16.1.12.255", {}, {"alarm monitor"}},
        {"0.0.24.2.200.255", {"manufacturer-specific"}, {"value 201"}},
        {"0.0.65.16.3.255", {"utility table", "manufacturer table"}},
        {"0.0.127.0.0.255", {"inactive object"}},
        {"7.0.127.1.2.3", {"gas.", "inactive object"}},
        {"0.0.21.0.5.255", {"additional readout profile 1"}},
        {"0.0.43.2.1.255", {"data protection", "instance 1."}},
        {"0.0.44.1.0.255", {"function control"}},
        {"0.0.43.0.1.255", {"security setup", "instance 1."}, {"instance 2"}},
        {"0.0.43.1.2.255", {"invocation counter", "security setup 0-0:43.0.2"}, {"instance 3"}},
        {"0.0.44.0.1.255", {"image transfer", "instance 1."}, {"instance 2"}},
        {"0.0.66.0.1.255", {"compact data", "instance 1."}, {"instance 2"}},
        {"0.0.1.0.130.255", {"manufacturer-specific"}, {"clock", "instance"}},
        {"0.0.16.2.200.255", {"manufacturer-specific"}, {"instance"}},
    });
}

// One wording per meaning: a past billing period, a rate of gas, the direction of a phase angle.
TEST(ReferenceFacts, OneWordingPerMeaning)
{
    ExpectFacts({
        {"7.0.13.2.12.5", {"rate 12", "historical value of billing period 5"}, {"classification"}},
        {"7.0.3.5.12.255", {"rate 12"}, {"classification"}},
        {"7.0.0.1.8.3", {"time stamp", "historical value of billing period 3"}},
        {"0.0.0.1.2.7", {"time stamp", "historical value of billing period 7"}},
        {"1.0.81.7.1.255", {"U(L2) - U(L1)"}, {"between"}},
        {"1.0.81.7.10.255", {"U(L1) - U(L2)"}, {"between"}},
        {"1.0.81.7.40.255", {"U(L1) - I(L1)"}},
        {"7.0.96.1.0.255", {"gas.", "device ID 1"}},
        {"7.0.99.98.1.255", {"gas.", "event log"}},
    });
}

// Notes on the uses of the companion standards, where their sources confirm them.
TEST(ReferenceFacts, CompanionStandardNotes)
{
    // 0.0.17.0.0 must cite "DSMR P1 (0-0:17.0.0)". 0.1.24.4.1 must not mention DSMR, while
    // 0.1.24.2.1 in the gas service table must.
    ExpectFacts({
        {"0.0.17.0.0.255", {"limiter", "DSMR P1 (0-0:17.0.0)", "threshold"}},
        {"0.1.24.4.1.255", {"M-Bus disconnect control", "instance 2"}, {"DSMR"}},
    });
}

// Power quality of electricity: limits and their counters, durations and magnitudes, voltage dip
// classes, quality profiles, nominal and reference values, harmonics, status information.
TEST(ReferenceFacts, PowerQuality)
{
    // C = 32, 52 and 72 name the L1, L2 and L3 voltages, and C = 12 any phase. In the dip-class
    // rows at D = 32, the tens digit of E moves the depth and the units digit the duration. E = 0
    // and 10 share the duration 10 to 100 ms. E = 0 and 5 share the depth 10 to 15 %. E = 23 gives
    // 30 to 60 % for 1 to 3 s. E = 255 is the summary. At D = 7, E = 124..127 give distortion and
    // harmonic totals. E = 125 is shown on C = 31.
    ExpectFacts({
        {"1.0.12.31.0.255", {"voltage", "under limit threshold"}},
        {"1.0.32.32.0.255", {"L1 voltage", "under limit occurrence counter", "voltage sags"}},
        {"1.0.52.32.0.255", {"L2 voltage", "voltage sags"}},
        {"1.0.72.32.0.255", {"L3 voltage", "voltage sags"}},
        {"1.0.32.33.0.255", {"under limit duration"}},
        {"1.0.32.34.0.255", {"under limit magnitude"}},
        {"1.0.12.35.0.255", {"voltage", "over limit threshold"}},
        {"1.0.32.36.0.255", {"over limit occurrence counter", "voltage swells"}},
        {"1.0.72.36.0.255", {"L3 voltage", "voltage swells"}},
        {"1.0.32.37.0.255", {"over limit duration"}},
        {"1.0.32.38.0.255", {"over limit magnitude"}},
        {"1.0.12.39.0.255", {"missing threshold"}},
        {"1.0.32.40.0.255", {"missing occurrence counter"}},
        {"1.0.32.41.0.255", {"missing duration"}},
        {"1.0.32.42.0.255", {"missing magnitude"}},
        {"1.0.12.43.0.255", {"time threshold", "under limit"}},
        {"1.0.12.44.0.255", {"time threshold", "over limit"}},
        {"1.0.12.45.0.255", {"time threshold", "missing"}},
        {"1.0.32.32.23.255", {"L1 voltage", "voltage dip", "depth 30 to 60 %", "duration 1 to 3 s"}},
        {"1.0.52.32.10.255", {"L2 voltage", "voltage dip", "depth 15 to 30 %", "duration 10 to 100 ms"}},
        {"1.0.72.32.41.255", {"L3 voltage", "voltage dip", "depth 90 to 99 %", "duration 100 to 500 ms"}},
        {"1.0.12.32.5.255", {"voltage, any phase", "voltage dip", "depth 10 to 15 %", "duration 20 to 60 s"}},
        {"1.0.32.32.0.255", {"voltage dip", "depth 10 to 15 %", "duration 10 to 100 ms"}},
        {"1.0.32.32.255.255", {"summary of the voltage dips"}},
        {"1.0.99.10.1.255", {"voltage dips profile"}},
        {"1.0.99.10.2.255", {"voltage swells profile"}},
        {"1.0.99.10.3.255", {"voltage cuts profile"}},
        {"1.0.99.11.3.255", {"voltage harmonics profile", "harmonic 3"}},
        {"1.0.99.11.124.255", {"voltage harmonics profile", "total harmonic distortion"}},
        {"1.0.99.12.5.255", {"current harmonics profile", "harmonic 5"}},
        {"1.0.99.13.0.255", {"voltage unbalance profile"}},
        {"1.0.99.97.0.255", {"power failure event log"}},
        {"1.0.0.6.0.255", {"nominal voltage"}},
        {"1.0.0.6.1.255", {"nominal or basic current"}},
        {"1.0.0.6.2.255", {"nominal frequency"}},
        {"1.0.0.6.3.255", {"maximum current"}},
        {"1.0.0.6.4.255", {"reference voltage", "power quality"}},
        {"1.0.32.7.0.255", {"fundamental and all harmonics"}},
        {"1.0.32.7.7.255", {"harmonic 7"}},
        {"1.0.32.7.124.255", {"total harmonic distortion"}},
        {"1.0.31.7.125.255", {"total demand distortion"}},
        {"1.0.32.7.126.255", {"all harmonics"}},
        {"1.0.32.7.127.255", {"all harmonics to the nominal value"}},
        {"1.0.96.10.0.255", {"status information", "missing voltage"}},
        {"1.0.96.10.1.255", {"status information", "missing current"}},
        {"1.0.96.10.2.255", {"status information", "current without voltage"}},
        {"1.0.96.10.3.255", {"status information", "auxiliary power supply"}},
        {"0.0.96.7.0.255", {"number of power failures in all three phases"}},
        {"0.0.96.7.3.255", {"number of power failures in phase L3"}},
        {"0.0.96.7.4.255", {"number of power failures", "auxiliary supply"}},
        {"0.0.96.7.21.255", {"number of power failures in any phase"}},
        {"0.0.96.7.5.255", {"number of long power failures in all three phases"}},
        {"0.0.96.7.9.255", {"number of long power failures in any phase"}},
        {"0.0.96.7.10.255", {"time of the power failure in all three phases"}},
        {"0.0.96.7.14.255", {"time of the power failure in any phase"}},
        {"0.0.96.7.15.255", {"duration of the long power failures in all three phases"}},
        {"0.0.96.7.19.255", {"duration of the long power failures in any phase"}},
        {"0.0.96.7.20.255", {"time threshold", "long power failure"}},
    });
}

// Service entries (C = 96) of the Abstract media and of electricity.
TEST(ReferenceFacts, ServiceEntries)
{
    ExpectFacts({
        {"0.0.96.1.0.255", {"device ID 1", "manufacturing number"}},
        {"0.0.96.1.1.255", {"device ID 2"}},
        {"0.0.96.1.9.255", {"device ID 10"}},
        {"0.0.96.1.10.255", {"metering point ID"}},
        {"0.0.96.1.255.255", {"complete device ID"}},
        {"1.0.96.1.0.255", {"metering point ID 1"}, {"device ID"}},
        {"1.0.96.1.9.255", {"metering point ID 10"}},
        {"0.0.96.2.0.255", {"number of configuration program changes"}},
        {"0.0.96.2.1.255", {"date of the last configuration program change"}},
        {"0.0.96.2.2.255", {"time switch program"}},
        {"0.0.96.2.3.255", {"ripple control"}},
        {"0.0.96.2.4.255", {"security switches"}},
        {"0.0.96.2.5.255", {"last calibration"}},
        {"0.0.96.2.6.255", {"next configuration program change"}},
        {"0.0.96.2.7.255", {"passive calendar"}},
        {"0.0.96.2.10.255", {"number of protected configuration program changes"}},
        {"0.0.96.2.11.255", {"last protected configuration program change"}},
        {"0.0.96.2.12.255", {"clock synchronisation"}},
        {"0.0.96.2.13.255", {"firmware activation"}},
        {"0.0.96.3.0.255", {"input and output control signals", "all together"}},
        {"0.0.96.3.1.255", {"state of the input control signals", "word 1"}},
        {"0.0.96.3.2.255", {"state of the output control signals", "word 2"}},
        {"0.0.96.3.3.255", {"input and output control signals", "word 3"}},
        {"0.0.96.3.4.255", {"input and output control signals", "word 4"}},
        {"0.0.96.3.10.255", {"disconnect control"}},
        {"0.0.96.3.20.255", {"arbitrator", "instance 1"}},
        {"0.0.96.3.29.255", {"arbitrator", "instance 10"}},
        {"0.0.96.4.0.255", {"internal control signals", "all together"}},
        {"0.0.96.4.1.255", {"internal control signals", "word 1"}},
        {"0.0.96.5.0.255", {"internal operating status", "all together"}},
        {"0.0.96.5.4.255", {"internal operating status word 4"}},
        {"1.0.96.5.5.255", {"meter started"}},
        {"0.0.96.6.0.255", {"battery use time counter"}},
        {"0.0.96.6.1.255", {"battery charge display"}},
        {"0.0.96.6.2.255", {"next battery change"}},
        {"0.0.96.6.3.255", {"battery voltage"}},
        {"0.0.96.6.4.255", {"initial capacity of the battery"}},
        {"0.0.96.6.5.255", {"battery installation"}},
        {"0.0.96.6.6.255", {"remaining use time of the battery"}},
        {"0.0.96.6.10.255", {"auxiliary supply", "use time counter"}},
        {"0.0.96.6.11.255", {"auxiliary supply", "voltage"}},
        {"0.0.96.8.0.255", {"time of operation", "total"}},
        {"0.0.96.8.5.255", {"time of operation", "rate 5"}},
        {"0.0.96.9.0.255", {"ambient temperature"}},
        {"0.0.96.9.1.255", {"ambient pressure"}, {"temperature"}},
        {"0.0.96.9.2.255", {"relative humidity"}, {"temperature"}},
        {"0.0.96.10.1.255", {"status register", "register 1"}},
        {"0.0.96.10.10.255", {"status register", "register 10"}},
        {"0.0.96.11.0.255", {"event code object", "instance 1."}},
        {"0.0.96.11.99.255", {"event code object", "instance 100."}},
        {"0.0.96.12.1.255", {"number of connections"}},
        {"0.0.96.12.4.255", {"communication parameter 1"}},
        {"0.0.96.12.5.255", {"field strength"}},
        {"0.0.96.12.6.255", {"telephone number"}},
        {"0.0.96.13.0.255", {"consumer message", "consumer information port"}},
        {"0.0.96.13.1.255", {"consumer message", "display"}},
        {"0.0.96.14.0.255", {"currently active tariff", "instance 1."}},
        {"0.0.96.14.15.255", {"currently active tariff", "instance 16."}},
        {"0.0.96.15.0.255", {"event counter", "instance 1."}},
        {"0.0.96.15.99.255", {"event counter", "instance 100."}},
        {"0.0.96.16.0.255", {"profile entry digital signature", "instance 1."}},
        {"0.0.96.16.9.255", {"profile entry digital signature", "instance 10."}},
        {"0.0.96.20.0.255", {"meter cover", "event counter"}},
        {"0.0.96.20.1.255", {"meter cover", "time stamp"}},
        {"0.0.96.20.2.255", {"meter cover", "duration"}},
        {"0.0.96.20.3.255", {"meter cover", "cumulative duration"}},
        {"0.0.96.20.30.255", {"communication tamper", "event counter"}},
        {"0.0.96.50.1.255", {"manufacturer-specific"}},
        {"1.0.96.60.0.255", {"manufacturer-specific"}},
    });
}

// Error and alarm objects, lists, profiles and the identifiers of consortia and countries.
TEST(ReferenceFacts, ErrorsListsProfilesAndIdentifiers)
{
    // 97.97 gives error register E + 1 and 255 the error profile. At 97.98, E = 0 reads alarm
    // register 1, E = 10..19 read filters 1..10, and E = 20 reads descriptor 1. At 98.1, F = 5
    // gives billing period 5 and F = 103 gives the three most recent periods. Country rows take D
    // from 0 to 98 under media 0, 1 and 7; each must say "country-specific" and the country it
    // names.
    ExpectFacts({
        {"0.0.97.97.0.255", {"error register 1"}},
        {"1.0.97.97.9.255", {"error register 10"}},
        {"0.0.97.97.255.255", {"error profile"}},
        {"0.0.97.98.0.255", {"alarm register 1"}},
        {"0.0.97.98.10.255", {"alarm filter 1"}},
        {"0.0.97.98.19.255", {"alarm filter 10"}},
        {"0.0.97.98.20.255", {"alarm descriptor 1"}},
        {"0.0.97.98.255.255", {"alarm register profile"}},
        {"0.0.98.1.0.5", {"data of billing period", "scheme 1", "historical value of billing period 5"}},
        {"0.0.98.1.0.103", {"data of billing period", "most recent billing periods: 3"}},
        {"0.0.98.1.0.126", {"unspecified number"}},
        {"1.0.98.2.0.255", {"data of billing period", "scheme 2"}},
        {"0.0.98.10.0.255", {"register table"}},
        {"0.0.99.1.0.255", {"load profile", "recording interval 1"}},
        {"0.0.99.2.0.255", {"load profile", "recording interval 2"}},
        {"0.0.99.3.0.255", {"load profile", "test"}},
        {"0.0.99.12.0.255", {"connection profile"}},
        {"0.0.99.16.0.255", {"parameter monitor log"}},
        {"0.0.99.98.0.255", {"event log"}},
        {"1.0.99.98.2.255", {"event log"}},
        {"0.0.93.1.2.3", {"consortia-specific"}},
        {"0.0.94.0.1.255", {"country-specific", "Finland"}},
        {"0.0.94.31.0.255", {"country-specific", "Netherlands"}},
        {"1.0.94.32.1.255", {"country-specific", "Belgium"}},
        {"0.0.94.33.0.255", {"country-specific", "France"}},
        {"7.0.94.49.0.255", {"country-specific", "Germany"}},
        {"0.0.94.86.0.255", {"country-specific", "China"}},
        {"0.0.94.98.0.255", {"country-specific", "Iran"}},
    });
}

} // namespace
