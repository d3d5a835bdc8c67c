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

} // namespace

QString ReadoutCodeText(const TCodeGroups& code)
{
    for (const TReadoutCode& known : ReadoutCodes) {
        if (known.Code == code)
            return QString::fromLatin1(known.Text);
    }
    return {};
}
