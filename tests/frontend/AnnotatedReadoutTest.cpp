// A readout annotated for the window: the same lines annotate prints, named from the database the
// window holds.
#include "frontend/AnnotatedReadout.h"
#include "tests/obisdata/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TOBISData> EnergyDatabase()
{
    auto database = std::make_unique<TOBISData>();
    AddLines(*database, 1, {",1,0,1,8,0-9,255,,Active energy,,,,3,,"});
    return database;
}

TEST(AnnotatedReadout, NamesTheCodesOfATextReadoutLineByLine)
{
    const TAnnotatedText text = AnnotateReadout(
        "1-0:1.8.1(000123.4*kWh)\nMeter (spare)\n1-0:2.8.0(5*kWh)\n", {}, *EnergyDatabase());
    EXPECT_EQ(text.Lines,
        (QStringList {"1-0:1.8.1(000123.4*kWh)", "    1.0.1.8.1.255: Active energy", "Meter (spare)",
            "1-0:2.8.0(5*kWh)", "    1.0.2.8.0.255: no definition of the database covers this code"}));
    EXPECT_FALSE(text.Faulty);
}

TEST(AnnotatedReadout, ShowsAHexadecimalSmlFileAsItsElements)
{
    // An SML file with one value list entry 1-0:1.8.0*255 = 1234 Wh, scaler -1, as a console shows it.
    const QByteArray dump
        = "1B 1B 1B 1B 01 01 01 01 76 03 11 22 62 00 62 00 72 65 00 00 07 01 77 01 02 01 01 01 71 77 "
          "07 01 00 01 08 00 FF 01 01 62 1E 52 FF 63 04 D2 01 01 01 63 00 00 00 00 "
          "1B 1B 1B 1B 1A 00 00 00\n";
    const TAnnotatedText text = AnnotateReadout(dump, {}, *EnergyDatabase());
    EXPECT_TRUE(text.Lines.contains(QStringLiteral("    1-0:1.8.0*255 = 123.4 Wh")));
    EXPECT_TRUE(text.Lines.contains(QStringLiteral("        1.0.1.8.0.255: Active energy")));
    // the CRCs of this hand-written file are zeros: it is read, and said to be wrong
    EXPECT_TRUE(text.Faulty);
}

// Each line that says the readout is wrong, with its cause: a code that cannot be read and a
// check that does not hold are damage.
TEST(AnnotatedReadout, PointsAtTheLinesThatSayTheReadoutIsWrong)
{
    const TAnnotatedText text
        = AnnotateReadout("/ISK5MT382-1000\r\n\r\n1-0:1.8.1(000123.4*kWh)\r\n1-0:1.8.x(5*kWh)\r\n!ABCD\r\n",
            {}, *EnergyDatabase());
    std::vector<qsizetype> lines;
    for (const TFaultLine& fault : text.Faults) {
        lines.push_back(fault.Line);
        EXPECT_EQ(fault.Cause, TFaultCause::Damaged);
    }
    ASSERT_EQ(lines.size(), 2U) << text.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(text.Lines[lines[0]].contains(QStringLiteral("Cannot read \"1-0:1.8.x\"")));
    EXPECT_TRUE(text.Lines[lines[1]].contains(QStringLiteral("does not hold")));
}

TEST(AnnotatedReadout, TellsAMissingKeyFromKeysThatDoNotFit)
{
    EXPECT_EQ(FaultCause({TProblemKind::Key, 0, "key needed: no key was given for system title 4B 45"}),
        TFaultCause::KeyNeeded);
    EXPECT_EQ(FaultCause({TProblemKind::Key, 0, "the authentication tag does not hold: the keys do not fit"}),
        TFaultCause::KeysDoNotFit);
    EXPECT_EQ(FaultCause({TProblemKind::Truncated, 0, "the file ends here"}), TFaultCause::Damaged);
}

// The codes that identify the meter say what they hold in a readout, beside what the database says.
TEST(AnnotatedReadout, SaysWhatTheCodesThatIdentifyTheMeterHold)
{
    auto database = std::make_unique<TOBISData>();
    AddLines(*database, 1, {",1,0-64,96,1,0-9,255,,Metering point ID,,,,1,,"});
    const TAnnotatedText text = AnnotateReadout("1-0:96.1.0(31323334)\n1-1:96.1.1(4B)\n", {}, *database);
    EXPECT_EQ(text.Lines,
        (QStringList {"1-0:96.1.0(31323334)", "    1.0.96.1.0.255: Metering point ID",
            "    in SML files and DLMS/COSEM pushes: the device ID (serial number) of the meter that sent "
            "them",
            "    spells \"1234\"", "1-1:96.1.1(4B)", "    1.1.96.1.1.255: Metering point ID",
            "    in Kamstrup's DLMS/COSEM pushes (HAN port): the meter type", "    spells \"K\""}));
}

} // namespace
