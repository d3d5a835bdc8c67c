/*
 * Turns one decoded A-XDR value into what a readout entry shows. SetEntryValue picks a helper by
 * the value's type, and each helper fills entry.Raw and a TEntryValue that is appended to
 * entry.Values. ShownValue later reads the first of those back, so SetEntryValue must run first on
 * any value that is not a list. ReadScalerUnit and ReadCode recognise scaler-unit structures and
 * 6-byte codes.
 */
#include "readout/DlmsValue.h"

#include "readout/ByteText.h"
#include "readout/CosemTime.h"
#include "readout/DecimalText.h"
#include "readout/Units.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t DateTimeSize = 12;
constexpr std::size_t CodeSize = 6;

bool InRange(std::uint8_t value, int first, int last)
{
    return value >= first && value <= last;
}

// Whether 12 bytes may be a date-time: every field in its range or not specified (FF; FD and FE
// are the ends of daylight saving time in a month or day).
bool LooksLikeDateTime(TBytes bytes)
{
    // Bytes 9 and 10 are read big-endian as a signed 16-bit deviation: FF 88 gives -120, within
    // the bound of 720 either way, and 80 00 gives INT16_MIN, which is accepted as not specified;
    // the year in bytes 0-1 and byte 11 are not checked.
    const auto deviation = static_cast<std::int16_t>(bytes[9] << 8 | bytes[10]);
    return (InRange(bytes[2], 1, 12) || bytes[2] >= 0xFD) && (InRange(bytes[3], 1, 31) || bytes[3] >= 0xFD)
        && (InRange(bytes[4], 1, 7) || bytes[4] == 0xFF) && (bytes[5] <= 23 || bytes[5] == 0xFF)
        && (bytes[6] <= 59 || bytes[6] == 0xFF) && (bytes[7] <= 59 || bytes[7] == 0xFF)
        && (bytes[8] <= 99 || bytes[8] == 0xFF) && (std::abs(deviation) <= 720 || deviation == INT16_MIN);
}

// Whether the bytes are UTF-8 text with no control characters.
bool IsUtf8Text(TBytes bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::uint8_t lead = bytes[at];
        if (lead < 0x20 || lead == 0x7F)
            return false;
        const std::size_t length = Utf8SequenceLength(lead);
        // A lead byte for which Utf8SequenceLength gives 0, or a sequence that runs past the end,
        // makes the bytes no text.
        if (length == 0 || at + length > bytes.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next) {
            // Each continuation byte must have the form 10xxxxxx.
            if ((bytes[next] & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    // Empty bytes count as no text, so an empty UTF-8 string is shown as hex.
    return !bytes.empty();
}

std::string BitText(const TAxdrNode& value)
{
    std::string bits;
    for (std::size_t bit = 0; bit < value.Bits; ++bit)
        bits += (value.Data[bit / 8] >> (7 - bit % 8) & 1) != 0 ? '1' : '0';
    return bits;
}

// A float32 or float64 as the shortest decimal text of its width, scaled.
std::string FloatText(const TAxdrNode& value, int scaler)
{
    // The value's integer holds the float's bit pattern; bit_cast reinterprets it, narrowing to 32
    // bits first for a float32.
    if (value.Type == TAxdrType::Float32)
        return ScaledFloat(std::bit_cast<float>(static_cast<std::uint32_t>(value.Unsigned())), scaler);
    return ScaledFloat(std::bit_cast<double>(value.Unsigned()), scaler);
}

void SetNumber(const TAxdrNode& value, const TScale& scale, TReadoutEntry& entry, TEntryValue& shown)
{
    const int scaler = scale.Scaler.value_or(0);
    if (value.Type == TAxdrType::Float32 || value.Type == TAxdrType::Float64) {
        // Raw keeps the number unscaled; only the shown value applies the scaler.
        entry.Raw = FloatText(value, 0);
        shown.Value = FloatText(value, scaler);
    } else if (value.IsSignedInteger()) {
        entry.Raw = std::to_string(value.Signed());
        shown.Value = ScaledDecimal(value.Signed(), scaler);
    } else {
        entry.Raw = std::to_string(value.Unsigned());
        shown.Value = ScaledDecimal(value.Unsigned(), scaler);
    }
    // The scaler is copied even when absent, and the unit symbol is set only when a unit was
    // given.
    entry.Scaler = scale.Scaler;
    if (scale.Unit)
        shown.Unit = UnitSymbol(*scale.Unit);
}

void SetOctets(const TAxdrNode& value, TReadoutEntry& entry, TEntryValue& shown)
{
    entry.Raw = HexOctets(value.Data);
    shown.Value = entry.Raw;
    shown.Text = SpelledText(value.Data);
    // Octets that spell a text stay text; only 12 non-text bytes that pass LooksLikeDateTime are
    // shown as a date-time, and Raw stays hex.
    if (!shown.Text && value.Data.size() == DateTimeSize && LooksLikeDateTime(value.Data)) {
        shown.Value = CosemDateTimeText(value.Data);
        if (const std::string clock = CosemClockText(value.Data); !clock.empty())
            entry.Notes.push_back(clock);
    }
}

void SetText(const TAxdrNode& value, TReadoutEntry& entry, TEntryValue& shown)
{
    entry.Raw = HexOctets(value.Data);
    const bool readable
        = value.Type == TAxdrType::Utf8String ? IsUtf8Text(value.Data) : SpelledText(value.Data).has_value();
    if (readable) {
        shown.Value = std::string(value.Data.begin(), value.Data.end());
        shown.Text = shown.Value;
    } else {
        shown.Value = entry.Raw;
        if (!value.Data.empty())
            entry.Notes.push_back(
                std::string("a ") + AxdrTypeName(value.Type) + " that is no printable text");
    }
}

void SetOther(const TAxdrNode& value, TReadoutEntry& entry, TEntryValue& shown)
{
    switch (value.Type) {
    case TAxdrType::Boolean:
        // Boolean and enum return before Raw is set, so their entries carry no raw text; both read
        // Data[0].
        shown.Value = value.Data[0] != 0 ? "true" : "false";
        return;
    case TAxdrType::Enum:
        shown.Value = std::to_string(value.Data[0]);
        return;
    case TAxdrType::Bcd:
        shown.Value = HexDigits(value.Data[0], 2);
        break;
    case TAxdrType::BitString:
        shown.Value = BitText(value);
        break;
    case TAxdrType::DateTime:
        shown.Value = CosemDateTimeText(value.Data);
        if (const std::string clock = CosemClockText(value.Data); !clock.empty())
            entry.Notes.push_back(clock);
        break;
    case TAxdrType::Date:
        shown.Value = CosemDateText(value.Data);
        break;
    case TAxdrType::Time:
        shown.Value = CosemTimeText(value.Data);
        break;
    // Any other type shows as null and gets no raw text.
    default:
        shown.Value = "null";
        return;
    }
    // Reached by BCD, bit string, date-time, date and time.
    entry.Raw = HexOctets(value.Data);
}

} // namespace

void SetEntryValue(const TAxdrNode& value, const TScale& scale, TReadoutEntry& entry)
{
    // A list leaves entry.Values empty; ShownValue checks for a list before it reads
    // Values.front().
    if (value.IsList())
        return;
    TEntryValue shown;
    if (value.IsNumber())
        SetNumber(value, scale, entry, shown);
    else if (value.Type == TAxdrType::OctetString)
        SetOctets(value, entry, shown);
    else if (value.Type == TAxdrType::VisibleString || value.Type == TAxdrType::Utf8String)
        SetText(value, entry, shown);
    else
        SetOther(value, entry, shown);
    entry.Values.push_back(std::move(shown));
}

std::string ShownValue(const TReadoutEntry& entry, const TAxdrNode& value)
{
    if (value.IsList()) {
        const std::string count = std::to_string(value.Items.size());
        // Any list that is neither a structure nor an array is named a compact array.
        return value.Type == TAxdrType::Structure ? "a structure of " + count
            : value.Type == TAxdrType::Array      ? "an array of " + count
                                                  : "a compact array of " + count;
    }
    const TEntryValue& shown = entry.Values.front();
    if (shown.Text)
        return "\"" + *shown.Text + "\"";
    return shown.Value + (shown.Unit.empty() ? "" : " " + shown.Unit);
}

std::optional<TScale> ReadScalerUnit(const TAxdrNode& node)
{
    if (node.Type != TAxdrType::Structure || node.Items.size() != 2 || !node.Items[0].IsInteger()
        || (node.Items[1].Type != TAxdrType::Enum && node.Items[1].Type != TAxdrType::Unsigned))
        return std::nullopt;
    const std::int64_t scaler = node.Items[0].Signed();
    // A scaler outside -128 to 127 makes the structure no scaler-unit: a scaler of 200 gives
    // nothing.
    if (scaler < INT8_MIN || scaler > INT8_MAX)
        return std::nullopt;
    return TScale {static_cast<int>(scaler), static_cast<int>(node.Items[1].Unsigned())};
}

std::optional<TCodeGroups> ReadCode(const TAxdrNode& node)
{
    // Six octets that SpelledText reads as text are taken as a name, not a code.
    if (!node.IsOctets(CodeSize) || SpelledText(node.Data))
        return std::nullopt;
    TCodeGroups code {};
    std::copy(node.Data.begin(), node.Data.end(), code.begin());
    return code;
}
