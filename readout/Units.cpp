/*
 * Turns a unit code into its symbol by a linear search of a fixed table of code and symbol pairs,
 * with a text naming the number for codes the table lacks.
 */
#include "readout/Units.h"

#include <array>
#include <string_view>

namespace {

struct TUnit
{
    // Each code appears once in the table, so the first match is the only one.
    int Code;
    std::string_view Symbol;
};

// The enumeration as meters send it; the volumes "corrected" are at base conditions.
constexpr std::array Units {TUnit {1, "a"}, TUnit {2, "mo"}, TUnit {3, "wk"}, TUnit {4, "d"}, TUnit {5, "h"},
    TUnit {6, "min"}, TUnit {7, "s"}, TUnit {8, "°"}, TUnit {9, "°C"}, TUnit {10, "currency"},
    TUnit {11, "m"}, TUnit {12, "m/s"}, TUnit {13, "m³"}, TUnit {14, "m³ (corrected)"}, TUnit {15, "m³/h"},
    TUnit {16, "m³/h (corrected)"}, TUnit {17, "m³/d"}, TUnit {18, "m³/d (corrected)"}, TUnit {19, "l"},
    TUnit {20, "kg"}, TUnit {21, "N"}, TUnit {22, "Nm"}, TUnit {23, "Pa"}, TUnit {24, "bar"}, TUnit {25, "J"},
    TUnit {26, "J/h"}, TUnit {27, "W"}, TUnit {28, "VA"}, TUnit {29, "var"}, TUnit {30, "Wh"},
    TUnit {31, "VAh"}, TUnit {32, "varh"}, TUnit {33, "A"}, TUnit {34, "C"}, TUnit {35, "V"},
    TUnit {36, "V/m"}, TUnit {37, "F"}, TUnit {38, "Ω"}, TUnit {39, "Ω·m²/m"}, TUnit {40, "Wb"},
    TUnit {41, "T"}, TUnit {42, "A/m"}, TUnit {43, "H"}, TUnit {44, "Hz"}, TUnit {45, "1/(Wh)"},
    TUnit {46, "1/(varh)"}, TUnit {47, "1/(VAh)"}, TUnit {48, "V²h"}, TUnit {49, "A²h"}, TUnit {50, "kg/s"},
    TUnit {51, "S"}, TUnit {52, "K"}, TUnit {53, "1/(V²h)"}, TUnit {54, "1/(A²h)"}, TUnit {55, "1/m³"},
    TUnit {56, "%"}, TUnit {57, "Ah"}, TUnit {60, "Wh/m³"}, TUnit {61, "J/m³"}, TUnit {62, "mol %"},
    TUnit {63, "g/m³"}, TUnit {64, "Pa·s"}, TUnit {65, "J/kg"}, TUnit {66, "g/cm²"}, TUnit {67, "atm"},
    TUnit {70, "dBm"}, TUnit {71, "dBµV"}, TUnit {72, "dB"}, TUnit {253, "reserved unit"},
    TUnit {254, "other unit"}, TUnit {255, ""}};

} // namespace

std::string UnitSymbol(int unit)
{
    // The codes run 1 to 57, 60 to 67, 70 to 72 and 253 to 255, and codes in the gaps fall
    // through.
    for (const TUnit& known : Units) {
        if (known.Code == unit)
            return std::string(known.Symbol);
    }
    // 58 or -1 read "unit 58" and "unit -1"; 255 never gets here, because the table holds it with
    // an empty symbol, so it returns an empty string.
    return "unit " + std::to_string(unit);
}
