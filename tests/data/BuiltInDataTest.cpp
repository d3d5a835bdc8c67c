// Checks of the project's own OBIS definitions, as the executables carry them and as the sample
// workbook holds them.

#include "data/BuiltInDatabase.h"
#include "frontend/WorkbookLoad.h"
#include "tests/QtPrinters.h"
#include "tests/data/BuiltIn.h"

#include <QRegularExpression>

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// The media lists that the worksheets of the definition workbook fill (there is none for 3).
constexpr std::array WorkbookMedia {0, 1, 2, 4, 5, 6, 7, 8, 9};

// One row of the exact-match table: the whole description the database must give for the code, and
// the interface classes of the first definition the index finds for it.
struct KnownCode
{
    // Dotted text of all six groups, such as "1.0.1.8.0.255", which Code() turns into a code.
    const char* Code;
    const char* Description;
    const char* InterfaceClasses; // of the first matching definition; empty where it has none
};

// Renders the interface classes of the first definition matching the code, to be compared with the
// table strings. It gives an empty string when no definition matches or the matching one carries
// none. That empty result equals the "" written in the tables, because QString compares by
// content.
QString InterfaceClassesOf(const TOBISCode& code)
{
    const TOBISItemData* item = BuiltInIndex().FirstMatch(code);
    return item && item->InterfaceClasses ? item->InterfaceClasses->ToString() : QString();
}

// Whole descriptions: the texts of the fields joined in order, placeholders filled in.
const std::vector<KnownCode> WellKnownCodes {// Abstract
    KnownCode {"0.0.1.0.0.255", "Clock.", "8"}, KnownCode {"0.0.1.0.2.255", "Clock. Instance 3.", "8"},
    KnownCode {"0.0.0.1.0.255", "Billing period counter (billing period scheme 1).", "[1,3]"},
    KnownCode {"0.0.0.1.2.7",
        "Time stamp of a past billing period (billing period scheme 1). Historical value of billing period "
        "7.",
        "[1,3]"},
    KnownCode {"0.0.10.0.5.255", "Script table. Further script table, E = 5.", "9"},
    KnownCode {"0.0.15.0.0.255", "Single action schedule. End of billing period.", "22"},
    KnownCode {"0.0.16.2.0.255", "Parameter monitor.", "65"},
    KnownCode {"0.0.16.2.3.255", "Parameter monitor. Instance 4.", "65"},
    KnownCode {"0.1.24.1.0.255",
        "M-Bus channel 1. M-Bus. M-Bus client (settings of the M-Bus device on this channel). In DSMR P1 "
        "(0-n:24.1.0): "
        "device type of the M-Bus device.",
        "72"},
    KnownCode {
        "0.0.96.7.21.255", "Power failure monitoring. Number of power failures in any phase.", "[1,3]"},
    KnownCode {"0.0.97.98.21.255", "Alarm descriptor 2.", "1"},
    KnownCode {"0.0.98.1.0.126",
        "Data of billing period. Billing period scheme 1. An unspecified number of most recent billing "
        "periods.",
        "7"},
    KnownCode {"0.0.96.30.3.255", "Service entry. Group 30. Entry 3.", ""},
    KnownCode {"0.128.0.0.0.255", "Manufacturer-specific code (B = 128).", ""},
    // Electricity (AC)
    KnownCode {"1.0.1.8.0.255",
        "Sum Li Active power+ (import, QI+QIV). Time integral 1 (energy accumulated from the start of "
        "measurement). Total.",
        "3"},
    KnownCode {"1.0.2.8.1.3",
        "Sum Li Active power- (export, QII+QIII). Time integral 1 (energy accumulated from the start of "
        "measurement). Rate 1. Historical value of billing period 3.",
        "3"},
    KnownCode {"1.0.1.8.0.105",
        "Sum Li Active power+ (import, QI+QIV). Time integral 1 (energy accumulated from the start of "
        "measurement). Total. Most recent billing periods: 5.",
        "3"},
    KnownCode {
        "1.0.32.7.0.255", "L1 Voltage. Instantaneous value. Total (fundamental and all harmonics).", "3"},
    KnownCode {"1.0.31.4.0.255",
        "L1 Current. Current average 1 (average of the running measurement period). Total. In the "
        "Belgian "
        "e-MUCS P1 (1-0:31.4.0): current limit of the fuse supervision.",
        "5"},
    KnownCode {"1.0.51.4.0.255",
        "L2 Current. Current average 1 (average of the running measurement period). Total.", "5"},
    KnownCode {"1.0.32.32.0.255",
        "L1 Voltage. Under limit occurrence counter. Number of voltage dips; as a dip class: depth 10 to 15 "
        "%, duration 10 to 100 ms. In DSMR P1 (1-0:32.32.0): number of voltage sags in the phase.",
        "3"},
    KnownCode {"1.0.31.32.0.255", "L1 Current. Under limit occurrence counter.", "3"},
    KnownCode {"1.0.83.8.21.255",
        "Transformer and line losses. Time integral 1 (energy accumulated from the start of "
        "measurement). "
        "L1 Active line losses+ (OLA+).",
        "3"},
    KnownCode {"1.0.83.8.19.255",
        "Transformer and line losses. Time integral 1 (energy accumulated from the start of "
        "measurement). "
        "Loss quantity E = 19.",
        "3"},
    // The other media
    KnownCode {"2.0.94.31.0.255",
        "Country-specific identifier. Identifier of the Netherlands (country code 31). Country-specific code "
        "0.255.",
        ""},
    KnownCode {"6.0.10.3.2.255",
        "Heat. Flow temperature. Billing date value (value captured at the billing date). Rate 2.", "3"},
    KnownCode {"7.0.33.26.0.3",
        "Gas. Forward absolute energy. Historical index of billing period 1 (1 day by default), at base "
        "conditions. Total. Historical value of billing period 3.",
        "3"},
    KnownCode {"7.0.0.5.1.1",
        "Gas. Threshold values. Over-consumption threshold 1 for the power relative to measurement period 2.",
        "[1,3]"},
    KnownCode {"7.0.0.16.1.255", "Gas. General purpose object. Group 16. Entry 1.", "[1,3]"},
    KnownCode {"9.0.2.5.0.255", "Hot water. Flow rate. Maximum of value. Total.", "3"},
    KnownCode {"8.0.99.1.0.255", "Load profile with recording interval 1.", "7"}};

// Compares the whole text from the database, so any change to a field text, a filled-in
// placeholder or the way fields are joined fails here. The index must still find a definition for
// codes whose interface classes are empty, such as "0.128.0.0.0.255".
TEST(BuiltInData, WellKnownCodesHaveTheirDescriptionAndInterfaceClasses)
{
    // F shapes the ending of the text: "1.0.2.8.1.3" must end with "Historical value of billing
    // period 3." and "1.0.1.8.0.105" with "Most recent billing periods: 5.", while "1.0.1.8.0.255"
    // stops at "Total.".
    for (const KnownCode& known : WellKnownCodes) {
        // Tags every failure inside the loop with the code under test, since one test covers all
        // rows.
        SCOPED_TRACE(known.Code);
        const TOBISCode code = Code(known.Code);
        EXPECT_EQ(BuiltIn().GetOBISText(code), QString::fromUtf8(known.Description));
        EXPECT_NE(BuiltInIndex().FirstMatch(code), nullptr);
        EXPECT_EQ(InterfaceClassesOf(code), QString::fromLatin1(known.InterfaceClasses));
    }
}

// Codes that engineers meet, per area, with the phrases their description must hold and the
// interface classes of the object.
struct NamedCode
{
    const char* Code;
    // Substrings that must each occur somewhere in the description, checked independently and
    // case-sensitively, so their order and the rest of the wording are free to change.
    std::vector<const char*> Phrases;
    // Compared whole with InterfaceClassesOf, so a spelling such as "[1,3]" or "[3-4]" must match
    // what ToString writes character for character; empty means no matching definition or one
    // without interface classes.
    const char* InterfaceClasses;
};

// Runs a table of NamedCode rows: each listed phrase must be found in the database description,
// and on a miss the whole description is printed so the current wording can be seen. The interface
// classes are checked exactly, as in the first test.
void ExpectNamed(const std::vector<NamedCode>& table)
{
    for (const NamedCode& known : table) {
        SCOPED_TRACE(known.Code);
        const TOBISCode code = Code(known.Code);
        const QString description = BuiltIn().GetOBISText(code);
        // A row with no phrases checks only its interface classes.
        for (const char* phrase : known.Phrases)
            EXPECT_TRUE(description.contains(QString::fromUtf8(phrase))) << description.toStdString();
        EXPECT_EQ(InterfaceClassesOf(code), QString::fromLatin1(known.InterfaceClasses));
    }
}

// Codes of media 0. Here B picks the M-Bus channel: "0.3.24.2.1.255" must name "M-Bus channel 3",
// and "0.2.24.3.1.255" must name "Instance 2".
const std::vector<NamedCode> AbstractCodes {
    NamedCode {"0.0.0.1.1.255", {"Number of available billing periods"}, "[1,3]"},
    NamedCode {"0.0.0.2.1.255", {"Active firmware version"}, "1"},
    NamedCode {"0.0.0.2.8.255", {"Active firmware signature"}, "1"},
    NamedCode {"0.0.1.1.0.255", {"Unix time"}, "[1,3]"},
    NamedCode {"0.0.1.2.0.255", {"High-resolution clock"}, "[1,3]"},
    NamedCode {"0.0.10.0.1.255", {"Script table", "end of billing period"}, "9"},
    NamedCode {"0.0.10.0.106.255", {"Script table", "Disconnect control"}, "9"},
    NamedCode {"0.0.15.0.4.255", {"Single action schedule", "Push"}, "22"},
    NamedCode {"0.0.16.1.0.255", {"Alarm monitor"}, "21"},
    NamedCode {"0.0.18.0.0.255", {"Array manager"}, "123"},
    NamedCode {"0.0.19.10.0.255", {"Payment metering", "Credit"}, "112"},
    NamedCode {"0.0.21.0.1.255", {"Standard readout profile", "General display readout"}, "7"},
    NamedCode {"0.1.24.2.1.255", {"M-Bus master value", "DSMR P1"}, "4"},
    NamedCode {"0.0.24.6.0.255", {"M-Bus master port setup"}, "74"},
    NamedCode {"0.0.24.8.0.255", {"DLMS/COSEM server M-Bus port setup"}, "76"},
    NamedCode {"0.1.24.9.0.255", {"M-Bus diagnostic"}, "77"},
    NamedCode {"0.1.24.3.0.255", {"M-Bus master profile", "DSMR 2.2", "gas meter"}, "7"},
    NamedCode {"0.2.24.3.1.255", {"M-Bus master profile", "Instance 2"}, "7"},
    NamedCode {"0.1.24.4.0.255", {"M-Bus disconnect control", "DSMR P1", "valve"}, "70"},
    NamedCode {"0.1.24.5.0.255", {"M-Bus control log"}, "7"},
    NamedCode {"0.3.24.2.1.255", {"M-Bus channel 3", "M-Bus master value"}, "4"},
    NamedCode {"0.1.31.0.0.255", {"Wireless M-Bus", "mode Q"}, "73"},
    NamedCode {"0.0.25.4.0.255", {"GPRS modem setup"}, "45"},
    NamedCode {"0.0.25.10.0.255", {"NTP setup"}, "100"},
    NamedCode {"0.0.25.11.0.255", {"LTE monitoring"}, "151"},
    NamedCode {"0.0.30.0.0.255", {"ZigBee SAS startup"}, "101"},
    NamedCode {"0.0.40.0.1.255", {"Association instance 1"}, "15"},
    NamedCode {"0.0.43.1.0.255", {"Invocation counter"}, "1"},
    NamedCode {"0.0.65.0.1.255", {"Utility table", "Table 1"}, "26"},
    NamedCode {"0.0.66.0.0.255", {"Compact data"}, "62"},
    NamedCode {"0.0.96.1.1.255", {"Device ID 2", "DSMR P1", "electricity meter"}, "1"},
    NamedCode {"0.0.96.1.4.255", {"Device ID 5", "e-MUCS", "version"}, "1"},
    NamedCode {"0.0.96.1.10.255", {"Metering point ID"}, "1"},
    NamedCode {"0.0.96.1.255.255", {"Complete device ID"}, "1"},
    NamedCode {"0.0.96.2.5.255", {"Date of the last calibration"}, "[1,3]"},
    NamedCode {"0.0.96.2.13.255", {"Date of the last firmware activation"}, "[1,3]"},
    NamedCode {"0.0.96.3.1.255", {"State of the input control signals"}, "[1,3]"},
    NamedCode {"0.0.96.3.10.255", {"Disconnect control", "breaker"}, "70"},
    NamedCode {"0.0.96.3.21.255", {"Arbitrator", "Instance 2"}, "68"},
    NamedCode {"0.0.96.4.0.255", {"State of the internal control signals"}, "[1,3]"},
    NamedCode {"0.0.96.5.0.255", {"Internal operating status"}, "[1,3]"},
    NamedCode {"0.0.96.6.3.255", {"Battery voltage"}, "[1,3]"},
    NamedCode {"0.0.96.6.4.255", {"Initial capacity of the battery"}, "[1,3]"},
    NamedCode {"0.0.96.6.5.255", {"Date of the battery installation"}, "[1,3]"},
    NamedCode {"0.0.96.6.6.255", {"Estimated remaining use time of the battery"}, "[1,3]"},
    // Entries of a named group that the rows do not name keep the group's name.
    NamedCode {"0.0.96.1.20.255", {"Device identification", "Entry 20"}, "1"},
    NamedCode {"0.0.96.2.9.255", {"Parameter changes and calibration", "Entry 9"}, "[1,3]"},
    NamedCode {"0.0.96.3.5.255", {"Input and output control signals", "Entry 5"}, "[1,3]"},
    NamedCode {"0.0.96.6.9.255", {"Battery entries", "Entry 9"}, "[1,3]"},
    NamedCode {"0.0.96.7.30.255", {"Power failure monitoring", "Entry 30"}, "[1,3]"},
    NamedCode {"0.0.96.9.5.255", {"Ambient conditions", "Entry 5"}, "[3-4]"},
    NamedCode {"7.0.96.13.2.255", {"Consumer message", "Entry 2"}, "1"},
    NamedCode {"0.0.96.7.9.255", {"Number of long power failures in any phase"}, "[1,3]"},
    NamedCode {"0.0.96.7.19.255", {"Duration of the long power failures in any phase"}, "[1,3]"},
    NamedCode {"0.0.96.8.2.255", {"Time of operation", "Rate 2"}, "[1,3]"},
    NamedCode {"0.0.96.10.2.255", {"Status register", "Register 2"}, "1"},
    NamedCode {"0.0.96.11.1.255", {"Event code object", "Instance 2"}, "1"},
    NamedCode {"0.0.96.12.5.255", {"Field strength"}, "[1,3]"},
    NamedCode {"0.0.96.13.0.255", {"Consumer message", "consumer information port", "text message"}, "1"},
    NamedCode {"0.0.96.14.0.255", {"Currently active tariff", "tariff indicator"}, "1"},
    NamedCode {"0.0.96.15.2.255", {"Event counter", "Instance 3"}, "[1,3]"},
    NamedCode {"0.0.96.20.4.255", {"Tamper monitoring", "Entry 4"}, "[1,3]"},
    NamedCode {"0.0.97.97.0.255", {"Error register 1"}, "1"},
    NamedCode {"0.0.97.98.10.255", {"Alarm filter 1"}, "1"},
    NamedCode {"0.0.98.1.0.101", {"Data of billing period", "Most recent billing periods: 1"}, "7"},
    NamedCode {
        "0.0.98.1.0.255", {"Data of billing period", "Billing period scheme 1", "e-MUCS", "13 months"}, "7"},
    NamedCode {"0.0.98.2.0.4", {"Billing period scheme 2", "Historical value of billing period 4"}, "7"},
    NamedCode {"0.0.99.98.1.255", {"Event log", "Instance 2"}, "7"},
    NamedCode {"0.0.99.99.0.255", {"Certification data log"}, "7"}};

TEST(BuiltInData, AbstractCodesAreDescribedByWhatTheyHold)
{
    ExpectNamed(AbstractCodes);
}

// Codes of media 1. The last row, with C = 128, expects empty interface classes.
const std::vector<NamedCode> ElectricityCodes {NamedCode {"1.0.0.0.0.255", {"Electricity ID 1"}, "1"},
    NamedCode {"1.0.0.0.9.255", {"Electricity ID 10", "SML", "server ID"}, "1"},
    NamedCode {"1.0.0.1.2.255", {"Time stamp of the most recent billing period"}, "[1,3]"},
    NamedCode {"1.0.0.9.1.255", {"Local time"}, "[1,3]"},
    NamedCode {"1.0.0.2.0.255", {"Active firmware identifier"}, "1"},
    NamedCode {"1.0.0.2.1.255", {"Parameter record number"}, "1"},
    NamedCode {"1.0.0.2.2.255", {"Time switch program number"}, "1"},
    NamedCode {"1.3.0.2.8.255", {"Active firmware signature", "DSMR P1", "version"}, "1"},
    NamedCode {"1.0.0.3.3.255", {"Active energy constant of the pulse output"}, "[1,3]"},
    NamedCode {"1.0.0.4.3.255", {"Voltage transformer ratio, numerator"}, "[1,3]"},
    NamedCode {"1.0.0.5.2.3", {"Threshold values", "Demand limit for rate 3"}, "[3-4]"},
    NamedCode {"1.0.0.6.0.255", {"Nominal voltage"}, "[1,3]"},
    NamedCode {"1.0.0.7.1.255", {"Reactive energy input pulse constant"}, "[1,3]"},
    NamedCode {"1.0.0.8.4.255", {"Recording interval 1 of the load profile"}, "[1,3]"},
    NamedCode {"1.0.0.9.6.255", {"Time of the last reset"}, "[1,3]"},
    NamedCode {"1.0.0.9.11.255", {"Clock time shift limit"}, "[1,3]"},
    NamedCode {"1.0.0.9.4.255", {"Time entries", "Entry 4"}, "[1,3]"},
    NamedCode {"1.0.0.10.4.255", {"Transformer and line loss coefficients", "Entry 4"}, "[1,3]"},
    NamedCode {"1.0.0.11.8.255", {"Measurement methods", "Entry 8"}, "[1,3]"},
    NamedCode {"1.0.0.6.6.255", {"Nominal values", "Entry 6"}, "[1,3]"},
    NamedCode {"1.0.1.5.0.255", {"Active power+", "Last average 1"}, "3"},
    NamedCode {"1.0.1.6.1.255", {"Active power+", "Maximum 1", "Rate 1"}, "4"},
    NamedCode {"1.0.1.6.0.126", {"Maximum 1", "An unspecified number of most recent billing periods"}, "4"},
    NamedCode {"1.0.1.7.0.255", {"Active power+", "Instantaneous value"}, "3"},
    NamedCode {"1.0.1.8.2.255", {"Active power+", "Time integral 1", "Rate 2"}, "3"},
    NamedCode {"1.0.1.29.0.255", {"Active power+", "Time integral 5"}, "3"},
    NamedCode {"1.0.1.51.0.255", {"Minimum for recording interval 1"}, "4"},
    NamedCode {"1.0.1.54.0.255", {"Maximum for recording interval 2"}, "4"},
    NamedCode {"1.0.1.55.0.255", {"Test average"}, "5"},
    NamedCode {"1.0.1.58.0.255", {"Time integral 4"}, "3"},
    NamedCode {"1.0.3.8.0.255", {"Reactive power+", "Time integral 1"}, "3"},
    NamedCode {"1.0.5.8.0.255", {"Reactive power, quadrant QI", "Time integral 1"}, "3"},
    NamedCode {"1.0.9.8.0.255", {"Apparent power+", "Time integral 1"}, "3"},
    NamedCode {"1.0.13.7.0.255", {"Sum Li Power factor", "Instantaneous value"}, "3"},
    NamedCode {"1.0.14.7.0.255", {"Supply frequency", "Instantaneous value"}, "3"},
    NamedCode {"1.0.15.8.0.255", {"abs(QI+QIV) + abs(QII+QIII)", "Time integral 1"}, "3"},
    NamedCode {"1.0.21.7.0.255", {"L1 Active power+", "Instantaneous value"}, "3"},
    NamedCode {"1.0.52.36.0.255",
        {"L2 Voltage", "Over limit occurrence counter", "(1-0:52.36.0)", "voltage swells"}, "3"},
    NamedCode {"1.0.72.7.3.255", {"L3 Voltage", "Harmonic 3"}, "3"},
    NamedCode {"1.0.81.7.4.255", {"Phase angle I(L1) - U(L1)"}, "3"},
    NamedCode {"1.0.83.8.3.255", {"Transformer and line losses", "Sum Li Active line losses (OLA)"}, "3"},
    NamedCode {"1.0.91.7.0.255", {"L0 Current (neutral)"}, "3"},
    NamedCode {"1.0.98.1.0.255", {"Data of billing period", "Billing period scheme 1"}, "7"},
    NamedCode {"1.0.99.1.0.255", {"Load profile with recording interval 1"}, "7"},
    NamedCode {"1.0.99.97.0.255", {"Power failure event log", "DSMR P1"}, "7"},
    NamedCode {"1.0.99.98.0.255", {"Event log"}, "7"},
    NamedCode {"1.0.96.1.0.255", {"Electricity metering points", "Metering point ID 1"}, "1"},
    NamedCode {"1.0.96.1.255.255", {"Complete metering point ID"}, "1"},
    NamedCode {"1.0.96.5.0.255", {"Internal operating status"}, "[1,3]"},
    NamedCode {"1.0.96.7.21.255", {"Number of power failures in any phase"}, "[1,3]"},
    NamedCode {"1.0.84.7.0.255", {"Sum Li Power factor- (export)", "Instantaneous value"}, "3"},
    NamedCode {"1.0.87.7.0.255", {"L3 Power factor- (export)"}, "3"},
    NamedCode {"1.0.85.5.0.255", {"L1 Power factor-", "Last average 1"}, "3"},
    NamedCode {"1.0.9.6.0.105", {"Apparent power+", "Maximum 1", "Most recent billing periods: 5"}, "4"},
    NamedCode {"1.0.1.8.1.101", {"Time integral 1", "Rate 1", "Most recent billing periods: 1"}, "3"},
    NamedCode {"1.0.83.4.1.255", {"Transformer and line losses", "Current average 1", "OLA+"}, "5"},
    NamedCode {"1.0.83.6.24.255", {"Maximum 1", "L1 Active transformer losses+ (NLA+)"}, "4"},
    NamedCode {"1.0.99.10.1.255", {"Voltage dips profile"}, "7"},
    NamedCode {"1.0.99.12.1.255", {"Current harmonics profile", "First harmonic"}, "7"},
    NamedCode {"1.0.128.0.0.255", {"Manufacturer-specific code (C = 128)"}, ""}};

TEST(BuiltInData, ElectricityCodesAreDescribedByWhatTheyHold)
{
    ExpectNamed(ElectricityCodes);
}

// Media 2 and 4 to 9. Gas rows under 7 carry "Gas" where a media name is expected, and
// "8.0.1.0.0.1" shows F = 1 giving "billing period 1".
const std::vector<NamedCode> OtherMediaCodes {
    NamedCode {"2.0.1.8.0.255", {"DC power+", "import", "Time integral 1", "Total"}, "3"},
    NamedCode {"2.0.2.8.2.255", {"DC power-", "export", "Time integral 1", "Rate 2"}, "3"},
    NamedCode {"2.0.1.9.0.4", {"DC power+", "Time integral 2", "billing period 4"}, "3"},
    NamedCode {"2.0.11.7.0.255", {"DC current", "Instantaneous value"}, "3"},
    NamedCode {"2.0.12.7.0.255", {"DC voltage", "Instantaneous value"}, "3"},
    NamedCode {"2.0.1.4.0.255", {"DC power+", "Current average 1"}, "5"},
    NamedCode {"2.0.1.6.0.255", {"DC power+", "Maximum 1"}, "4"},
    NamedCode {"2.0.96.1.0.255", {"Device ID 1"}, "1"},
    NamedCode {"2.0.99.1.0.255", {"Load profile with recording interval 1"}, "7"},
    NamedCode {"4.0.2.0.0.255", {"Heat cost allocator", "Rated integral", "Current value"}, "3"},
    NamedCode {"5.0.1.0.0.255", {"Cooling", "Energy", "Current value"}, "3"},
    NamedCode {"6.0.1.0.0.3", {"Heat", "Energy", "Historical value of billing period 3"}, "3"},
    NamedCode {"6.0.12.0.0.255", {"Heat", "Temperature difference between flow and return"}, "3"},
    NamedCode {"7.0.0.0.0.255", {"Gas", "Gas ID 1"}, "1"},
    NamedCode {"7.0.0.1.0.255", {"Billing period counter"}, "[1,3]"},
    NamedCode {"7.0.0.2.0.255", {"Gas", "Program version"}, "1"},
    NamedCode {"7.0.0.9.3.255", {"Gas", "Start of the conventional gas day"}, "[1,3]"},
    NamedCode {"7.0.0.4.2.255", {"Gas", "Conversion-related factors", "Conversion factor object 3"}, "[1,3]"},
    NamedCode {"7.0.0.7.0.255", {"Gas", "Input pulse constants"}, "[1,3]"},
    NamedCode {"7.0.13.1.0.255", {"Forward absolute converter volume", "corrected", "Total"}, "3"},
    NamedCode {"7.0.42.2.0.255", {"Absolute pressure", "base conditions"}, "3"},
    NamedCode {"7.1.96.1.0.255", {"Device ID 1"}, "1"},
    NamedCode {"7.0.96.5.1.255", {"Internal operating status word 1"}, "[1,3]"},
    NamedCode {"7.0.3.0.1.255", {"Forward absolute meter volume", "Rate 1"}, "3"},
    NamedCode {"7.0.13.0.0.255", {"Forward absolute converter volume", "at metering conditions"}, "3"},
    NamedCode {"7.0.23.0.0.255", {"Forward absolute data logger volume"}, "3"},
    NamedCode {"7.0.33.0.0.255", {"Forward absolute energy"}, "3"},
    NamedCode {"7.0.63.0.0.255", {"Forward absolute mass"}, "3"},
    NamedCode {"7.0.41.0.0.255", {"Absolute temperature"}, "3"},
    NamedCode {"7.0.42.0.0.255", {"Absolute pressure"}, "3"},
    NamedCode {"7.0.43.0.0.255", {"Flow rate"}, "3"}, NamedCode {"7.0.47.0.0.255", {"Gauge pressure"}, "3"},
    NamedCode {"7.0.52.0.0.255", {"Conversion factor"}, "3"},
    NamedCode {"7.0.53.0.0.255", {"Compressibility factor"}, "3"},
    NamedCode {"7.0.54.0.0.255", {"Superior calorific value"}, "3"},
    NamedCode {"7.0.70.10.0.255", {"Natural gas analysis", "Superior Wobbe index"}, "3"},
    NamedCode {"7.0.99.1.4.255", {"Load profile with recording interval 1"}, "7"},
    NamedCode {"7.0.98.1.0.255", {"Data of billing period"}, "7"},
    NamedCode {"7.0.97.97.0.255", {"Error register 1"}, "1"},
    NamedCode {"6.0.0.1.2.3", {"Time stamp of a past billing period", "Historical value of billing period 3"},
        "[1,3]"},
    NamedCode {"8.0.1.0.0.1", {"Cold water", "Accumulated volume", "billing period 1"}, "3"},
    NamedCode {"9.0.3.5.0.255", {"Hot water", "Flow temperature", "Maximum of value"}, "3"}};

TEST(BuiltInData, CodesOfTheOtherMediaAreDescribedByWhatTheyHold)
{
    ExpectNamed(OtherMediaCodes);
}

// Each media number below MediaCount must have a non-empty item list exactly when it appears in
// WorkbookMedia. Media 3 passes only with a null or empty list, and a listed media whose list
// exists but holds no items fails like a missing one.
TEST(BuiltInData, FillsEveryMediaOfTheWorkbookAndNoOther)
{
    for (TMediaNr media = 0; media < MediaCount; ++media) {
        const auto& list = BuiltIn().AllMediaData[static_cast<std::size_t>(media)];
        const bool filled
            = std::find(WorkbookMedia.begin(), WorkbookMedia.end(), media) != WorkbookMedia.end();
        // The message gives the media number, so the failing list is named directly.
        EXPECT_EQ(list != nullptr && !list->Items.empty(), filled) << "media " << media;
    }
}

// A stored text that still begins with '$' and a digit, such as "$2 ...", counts as an unexpanded
// table reference. Texts shorter than two characters and a '$' later in a text are not flagged
// here; the placeholder test below rejects any '$' left in a resolved description.
TEST(BuiltInData, EveryTableReferenceIsExpanded)
{
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            // Every text of every definition is checked, not only the first field.
            for (const QString& text : item->Texts)
                EXPECT_FALSE(text.size() >= 2 && text[0] == u'$' && text[1].isDigit())
                    << item->ToString().toStdString();
        }
    }
}

// The checks below look codes up through the index; a sample of them through the database itself
// must give the same.
TEST(BuiltInData, TheIndexDescribesCodesAsTheDatabaseDoes)
{
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        // Samples every 97th item of each list, starting from the first, so a list of 200 items
        // checks items 0, 97 and 194, and a list shorter than 98 items checks only item 0.
        for (std::size_t i = 0; i < media->Items.size(); i += 97) {
            // Both ends of the item's range are tried, and the index must give the same text as
            // the database for each, so later tests that use only the index speak for the database
            // too.
            for (const TOBISCode& code : {LowestCode(*media->Items[i]), HighestCode(*media->Items[i])})
                EXPECT_EQ(BuiltInIndex().Describe(code), BuiltIn().GetOBISText(code)) << Dotted(code);
        }
    }
}

// A broader definition placed before a narrower one would hide it: the lowest and the highest code
// of every definition must be described by that definition itself.
TEST(BuiltInData, NoDefinitionIsHiddenByAnEarlierOne)
{
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            for (const TOBISCode& code : {LowestCode(*item), HighestCode(*item)}) {
                // FirstMatch gives the first definition covering the code. Comparing pointers
                // means even an earlier definition with identical content counts as hiding this
                // one.
                const TOBISItemData* first = BuiltInIndex().FirstMatch(code);
                // The message names both definitions, or "nothing" when no definition covers the
                // code at all.
                EXPECT_EQ(first, item.get())
                    << Dotted(code) << " of " << item->ToString().toStdString() << "\n hidden by "
                    << (first ? first->ToString().toStdString() : std::string("nothing"));
            }
        }
    }
}

TEST(BuiltInData, EveryDescriptionResolvesWithoutPlaceholders)
{
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            for (const TOBISCode& code : {LowestCode(*item), HighestCode(*item)}) {
                // An empty text, or any '$' left after filling, fails, whether or not a digit
                // follows it.
                const QString description = BuiltInIndex().Describe(code);
                EXPECT_FALSE(description.isEmpty() || description.contains(u'$'))
                    << Dotted(code) << ": " << description.toStdString();
            }
        }
    }
}

// Two definitions stand for codes of different meaning, so their descriptions must differ.
TEST(BuiltInData, DifferentDefinitionsHaveDifferentDescriptions)
{
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        // A fresh map per media, so the same description may appear on two media. Within one
        // media, each definition is represented by its lowest code.
        std::map<QString, TOBISCode> described;
        for (const auto& item : media->Items) {
            const TOBISCode code = LowestCode(*item);
            // emplace leaves an existing entry in place and returns it, so on a repeat "earlier"
            // is the first code that gave this description, and both codes are reported.
            const auto [earlier, added] = described.emplace(BuiltInIndex().Describe(code), code);
            EXPECT_TRUE(added) << Dotted(code) << " and " << Dotted(earlier->second) << ": "
                               << earlier->first.toStdString();
        }
    }
}

// Gas repeats the rows that every media has with the name of the media: every gas description,
// its own and those of the Abstract sheet alike, begins with it.
TEST(BuiltInData, EveryGasDescriptionBeginsWithTheMedia)
{
    // Media number 7, used directly as the index into AllMediaData. Only the lowest code of each
    // gas definition is checked.
    constexpr TMediaNr Gas = 7;
    for (const auto& item : BuiltIn().AllMediaData[Gas]->Items) {
        const TOBISCode code = LowestCode(*item);
        EXPECT_TRUE(BuiltInIndex().Describe(code).startsWith(u"Gas. ")) << Dotted(code);
    }
}

// A note on the use a companion standard (DSMR, e-MUCS, SML) makes of a code names the code as
// that standard writes it, and belongs to that media and channel only; "n" stands for any M-Bus
// channel.
TEST(BuiltInData, CompanionNotesStayOnTheirMediaAndChannel)
{
    // Matches a word-initial "In ", text without parentheses, then "(A-B:". For "In DSMR P1
    // (0-n:24.1.0): ..." it captures "0" and "n"; for "In the Belgian e-MUCS P1 (1-0:31.4.0)" it
    // captures "1" and "0".
    const QRegularExpression note(QStringLiteral(R"(\bIn [^()]*\((\d+)-(\d+|n):)"));
    int notes = 0;
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            for (const QString& text : item->Texts) {
                // match() stops at the first hit, so only the first note in a text is checked.
                const QRegularExpressionMatch match = note.match(text);
                if (!match.hasMatch())
                    continue;
                ++notes;
                // The definition's A must be a single value equal to the first capture; for the
                // "0-n" note above, that means A is exactly 0.
                const TValue& a = item->Values.GetValue(TColumn::A);
                const TValue& b = item->Values.GetValue(TColumn::B);
                EXPECT_TRUE(a.Kind == TValueKind::vkSingle && a.ByteValue == match.captured(1).toInt())
                    << item->ToString().toStdString();
                // For "n", the definition must not cover B = 0. Otherwise B must be the single
                // channel written in the note, as 0 is for "1-0".
                if (match.captured(2) == u"n")
                    EXPECT_FALSE(b.HasElement(0)) << item->ToString().toStdString();
                else
                    EXPECT_TRUE(b.Kind == TValueKind::vkSingle && b.ByteValue == match.captured(2).toInt())
                        << item->ToString().toStdString();
            }
        }
    }
    // Guards against a pattern that no longer matches anything, which would let the loop pass
    // without a single check.
    EXPECT_GT(notes, 0);
}

// Imports the sample workbook into an empty database, collecting every progress line. The log must
// hold "  Abstract done." with its two leading spaces, so a load that never reports that sheet
// fails with the whole log shown.
TEST(BuiltInData, TheSampleWorkbookHoldsTheSameDefinitions)
{
    TOBISData imported;
    QStringList log;
    LoadExcelFile(imported, QStringLiteral(KESTRUNE_SAMPLE_WORKBOOK),
        [&log](const QString& line) { log.append(line); });
    EXPECT_TRUE(log.contains(QStringLiteral("  Abstract done."))) << log.join(u'\n').toStdString();

    // Both databases are listed with the same empty arguments and must give equal lists, line for
    // line and in the same order. The assertion below keeps two empty lists from passing as equal.
    const QStringList builtInLines = BuiltIn().GetMatchingLines({}, {}, TOBISCode {}, TOBISCodeFilter {});
    EXPECT_EQ(imported.GetMatchingLines({}, {}, TOBISCode {}, TOBISCodeFilter {}), builtInLines);
    ASSERT_GT(builtInLines.size(), 0);

    // The lines hold the texts as stored; the descriptions show that the tables agree too.
    const TCodeIndex importedIndex(imported);
    // ASSERT stops at the first code whose descriptions differ, so one broken table yields one
    // failure.
    for (const auto& media : BuiltIn().AllMediaData) {
        if (!media)
            continue;
        for (const auto& item : media->Items) {
            // The built-in definitions supply the codes to try; a definition that exists only in
            // the workbook already shows up as a differing line above.
            const TOBISCode code = LowestCode(*item);
            ASSERT_EQ(importedIndex.Describe(code), BuiltInIndex().Describe(code)) << Dotted(code);
        }
    }

    // The word list the container carries, deciphered a window at a time, is the words of the
    // definitions (compared as sets: their order follows the locale of whoever sorted them).
    const std::string_view bytes = BuiltInDatabaseContainer();
    // fromRawData wraps the container bytes without copying them. A second database is deciphered
    // from them in the same steps BuiltIn() uses, so its word list comes straight from the
    // container.
    QByteArray container = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer resource(&container);
    resource.open(QIODevice::ReadOnly);
    QStringList stored = TOBISData::CreateFromCipheredStream(resource)->AllWords();
    QStringList built = imported.AllWords();
    // Both lists are sorted with the same case-sensitive comparison, so the check ignores the
    // order each side stored its words in; duplicate words still count.
    stored.sort(Qt::CaseSensitive);
    built.sort(Qt::CaseSensitive);
    // A bound of more than 500 words keeps an empty or truncated stored list from matching an
    // equally short imported one.
    ASSERT_GT(stored.size(), 500);
    EXPECT_EQ(stored, built);
}

} // namespace
