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

} // namespace
