#include "frontend/ReadoutCodes.h"

#include <array>

namespace {

struct TReadoutCode
{
    TCodeGroups Code;
    const char* Text;
};

// Sources, for each entry: the SML code tables of open-source smart-meter gateway software, and
// the user documentation of infrared readers for German meters, which list these codes with the
// same meaning.
constexpr std::array ReadoutCodes {
    TReadoutCode {{129, 129, 199, 130, 3, 255},
        "Manufacturer identification (three letters, e.g. EMH), as SML readouts carry it."},
    TReadoutCode {{129, 129, 199, 130, 5, 255}, "Public key of the meter, as SML readouts carry it."},
};

// Sources: the SML code tables and infrared reader documentation above, which give 1-0:96.1.0 as
// the meter's device ID (the object list names it an electricity metering point ID; 0-0:96.1.0 it
// names the device ID itself, which needs no note); the HAN port list description of Kamstrup
// (1-1:96.1.1, meter type; roarfred/AmsToMqttBridge, Samples/Kamstrup/obisdata.md).
constexpr std::array ReadoutUses {
    TReadoutCode {{1, 0, 96, 1, 0, 255},
        "in SML files and DLMS/COSEM pushes: the device ID (serial number) of the meter that sent them"},
    TReadoutCode {{1, 1, 96, 1, 1, 255}, "in Kamstrup's DLMS/COSEM pushes (HAN port): the meter type"},
};

template<std::size_t Size>
QString TextOf(const std::array<TReadoutCode, Size>& table, const TCodeGroups& code)
{
    for (const TReadoutCode& known : table) {
        if (known.Code == code)
            return QString::fromLatin1(known.Text);
    }
    return {};
}

} // namespace

QString ReadoutCodeText(const TCodeGroups& code)
{
    return TextOf(ReadoutCodes, code);
}

QString ReadoutUseText(const TCodeGroups& code)
{
    return TextOf(ReadoutUses, code);
}
