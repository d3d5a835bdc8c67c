#pragma once

#include "readout/Entry.h"

#include <cstdint>
#include <optional>
#include <string_view>

// A meter readout as text (P1 telegrams, IEC 62056-21 data blocks, SML text dumps), read a line at a
// time as it arrives.
//
// Each line is read on its own, after the framing character STX and the blanks at its start, by the
// first rule that fits:
//   "/..."              the identification line that opens a telegram: no code
//   "!" or "!XXXX"      the end of a telegram, with its CRC when four hexadecimal digits follow: no code
//   ETX ...             the end of a data block with its BCC: no code
//   CODE(V)(V*U)...     P1 and IEC 62056-21 data lines: the code is the text before the first "(",
//                       every "(...)" after it is a value; blanks between them are allowed
//   CODE#V#U            SML text lines: the code is the text before the first "#", the value runs to
//                       the next "#", the unit is the rest
//   (V)...              a line of values alone (a DSMR 2.2 gas value continued): values, no code
//   01 00 01 08 00 ff   SML hexadecimal form: six octets of two hexadecimal digits separated by
//                       blanks, as the whole line or as all of it after its last ":" ("objName: ...");
//                       no values. Other octet strings (a server id of ten octets) are no code.
// The text before "(" or "#" is taken as a code when it is one word of letters, digits and
// ". : - * &" with a "." or ":" in it that begins with a digit or with C., F., L. or P. (the IEC
// letters); anything else ("Meter (spare)") is no code and passes through with no values. A code
// that the notation reader refuses keeps its CodeText and gets a problem of kind Code with the
// reader's message, and so does a line whose values do not come to an end or have other text
// after them (one code a line).
//
// Values are split as written, no arithmetic: "(001234.567*kWh)" is 001234.567 and kWh;
// "(101209112500W)" has no unit; "#1234.5#Wh" of an SML line is 1234.5 and Wh. The unit is what
// follows the last "*" unless that is a number: a value that is itself a code ("(1-0:1.8.0*255)")
// stays whole. The values of the text objects 96.1.x and 96.13.x (equipment identifiers, messages)
// that meters write in hexadecimal carry the text they spell, when every byte is printable ASCII.
//
// The CRC line "!XXXX" that ends a P1 telegram is checked: CRC-16/ARC over the telegram's bytes from
// its "/" up to and including the "!". A telegram whose identification line is missing runs from the
// start of the input, or from the line after the previous "!" line. When the telegram has line ends
// of LF alone (pasted), the check also tries it with CR LF line ends, as the meter sends them, and
// holds if either holds. The BCC after the ETX of a data block is checked too: every byte after the
// STX up to and including the ETX, xored.
class TTextReadoutReader
{
public:
    explicit TTextReadoutReader(const TMediaGroups& media);

    // One line: its bytes without the line end, its line end ("\r\n", "\n", "\r", or nothing for a
    // last line), and where it begins in the input.
    TReadoutEntry ReadLine(std::string_view line, std::string_view lineEnd, std::size_t offset);
    // A line of the input that is read as something else (a hexadecimal dump): it keeps its number.
    void PassLine() { ++FLines; }

private:
    void SumTelegram(std::string_view bytes, std::string_view lineEnd);
    void StartTelegram();
    std::optional<TCheck> CheckCrc(std::string_view afterMark) const;
    std::optional<TCheck> CheckBcc(std::string_view afterEtx, std::string_view lineEnd) const;

    TMediaGroups FMedia;
    std::size_t FLines = 0;
    // The CRC of the open telegram so far, over its bytes as read and over its CR LF form.
    std::uint16_t FCrcAsRead = 0;
    std::uint16_t FCrcWithCrLf = 0;
    bool FHasBareLineFeed = false;
    // The BCC of the open data block so far, from its STX on.
    std::optional<std::uint8_t> FBcc;
};

// Every line of a text readout held whole: a data block or telegram found in a binary capture.
// Offsets count from offset.
void ReadTextReadout(
    std::string_view text, std::size_t offset, const TMediaGroups& media, const TEntrySink& sink);
