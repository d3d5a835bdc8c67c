#include "readout/DlmsPayload.h"

#include "readout/ByteText.h"
#include "readout/DlmsValue.h"
#include "readout/ListProfiles.h"
#include "readout/Units.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

constexpr int ValueDepth = 2;
constexpr std::size_t CaptureObjectFields = 4; // class, code, attribute, data index
constexpr std::uint16_t RegisterClass = 3, ExtendedRegisterClass = 4;
constexpr std::int64_t ValueAttribute = 2, ScalerUnitAttribute = 3;

// One value of the body and what names and scales it.
struct TItem
{
    const TAxdrNode* Whole = nullptr; // the first element of the item: a structure, a code, a value
    const TAxdrNode* Value = nullptr; // null for the push setup that heads a list of values alone
    std::size_t End = 0; // where the item ends in the body's bytes (a triple ends after its scale)
    std::optional<TCodeGroups> Code;
    std::size_t Position = 0; // 1-based, for a value without a code in the frame
    TScale Scale;
    std::vector<std::string> Notes;
    bool PushObjectList = false; // the value is the push object list itself
};

bool IsCodeStructure(const TAxdrNode& node)
{
    return node.Type == TAxdrType::Structure && (node.Items.size() == 2 || node.Items.size() == 3)
        && ReadCode(node.Items[0]).has_value();
}

bool IsPushSetup(const TCodeGroups& code)
{
    constexpr std::uint8_t PushSetupGroup = 25, PushSetupKind = 9;
    return code[0] == 0 && code[2] == PushSetupGroup && code[3] == PushSetupKind;
}

bool IsCaptureObject(const TAxdrNode& node)
{
    return node.Type == TAxdrType::Structure && node.Items.size() == CaptureObjectFields
        && node.Items[0].IsInteger() && node.Items[1].IsOctets(6) && node.Items[2].IsInteger()
        && node.Items[3].IsInteger();
}

bool IsPushObjectList(const TAxdrNode& node)
{
    return node.Type == TAxdrType::Array && !node.Items.empty()
        && std::all_of(node.Items.begin(), node.Items.end(), IsCaptureObject);
}

// Whether a capture object is the push setup's own object list (its attribute 2): then the list is
// at once the value of its first entry.
bool IsOwnObjectList(const TAxdrNode& object)
{
    const std::optional<TCodeGroups> code = ReadCode(object.Items[1]);
    return code && IsPushSetup(*code) && object.Items[2].Signed() == ValueAttribute;
}

// The text that names a list: its first element, when that is a string that spells one.
std::optional<std::string> ListName(std::span<const TAxdrNode> elements)
{
    if (elements.empty())
        return std::nullopt;
    const TAxdrNode& first = elements.front();
    if (first.Type != TAxdrType::OctetString && first.Type != TAxdrType::VisibleString)
        return std::nullopt;
    return SpelledText(first.Data);
}

// The elements of the list a body holds: an array or structure with one list in it is read as
// that list.
std::span<const TAxdrNode> ListElements(const TAxdrNode& body)
{
    if (!body.IsList())
        return {&body, 1};
    const TAxdrNode* list = &body;
    while (list->Items.size() == 1 && list->Items[0].IsList() && !IsCodeStructure(list->Items[0]))
        list = &list->Items[0];
    return list->Items;
}

std::string ScaleText(const TScale& scale)
{
    std::string text = "scaler " + std::to_string(scale.Scaler.value_or(0));
    if (scale.Unit)
        text += " and unit " + UnitSymbol(*scale.Unit);
    return text;
}

std::size_t EndOf(const TAxdrNode& node)
{
    return node.Offset + node.Size;
}

// A value sent as a register sends it, {value, {scaler, unit}}, is read as the scaled value.
void ReadRegisterValue(TItem& item)
{
    const TAxdrNode& value = *item.Value;
    if (value.Type != TAxdrType::Structure || value.Items.size() != 2 || !value.Items[0].IsNumber())
        return;
    if (const std::optional<TScale> scale = ReadScalerUnit(value.Items[1])) {
        item.Value = &value.Items[0];
        item.Scale = *scale;
        item.Notes.push_back("sent as a register's {value, {scaler, unit}}");
    }
}

class TPayloadReader
{
public:
    TPayloadReader(const TAxdrNode& body, const TOffsetMap& offsets)
        : FBody(body)
        , FOffsets(offsets)
    { }

    TPayload Read();

private:
    bool ReadPushObjectList();
    void ScaleRegistersByTheirCapturedScale(std::span<const TAxdrNode> objects);
    void ReadElements(std::span<const TAxdrNode> elements);
    void ApplyPositionalProfile(std::span<const TAxdrNode> elements);
    void ApplyPairProfile(std::span<const TAxdrNode> elements);
    void AddEntries(const TItem& item);
    void AddElements(const TAxdrNode& list, int depth);
    TReadoutEntry EntryOver(std::size_t begin, std::size_t end, int depth) const;

    const TAxdrNode& FBody;
    const TOffsetMap& FOffsets;
    std::vector<TItem> FItems;
    TPayload FRead;
};

TPayload TPayloadReader::Read()
{
    if (!ReadPushObjectList())
        ReadElements(ListElements(FBody));
    for (const TItem& item : FItems)
        AddEntries(item);
    return std::move(FRead);
}

// {list of {class, code, attribute, data index}, value, value ...}: the list names the values in
// order. Where the push setup's own object list is its first entry, the list is that entry's
// value, and element k is the value of entry k; otherwise the list heads the values. Where the
// list also captures the scaler and unit of a register (its attribute 3), they scale the
// register's value.
bool TPayloadReader::ReadPushObjectList()
{
    if (!FBody.IsList() || FBody.Items.empty() || !IsPushObjectList(FBody.Items[0]))
        return false;
    const std::vector<TAxdrNode>& objects = FBody.Items[0].Items;
    const bool listIsFirstValue = IsOwnObjectList(objects[0]);
    const std::span<const TAxdrNode> values = std::span(FBody.Items).subspan(listIsFirstValue ? 0 : 1);
    FRead.Notes.push_back(listIsFirstValue
            ? "a push object list names the " + std::to_string(objects.size())
                + " values, itself the first of them"
            : "a push object list names the " + std::to_string(objects.size()) + " values that follow");
    if (values.size() != objects.size())
        FRead.Problems.push_back({TProblemKind::Length, FOffsets.InputOffset(FBody.Items[0].Offset),
            "the push object list names " + std::to_string(objects.size()) + " values, "
                + std::to_string(values.size()) + (listIsFirstValue ? " are in the body" : " follow")});
    for (std::size_t k = 0; k < std::min(objects.size(), values.size()); ++k) {
        const TAxdrNode& object = objects[k];
        TItem item {&values[k], &values[k], EndOf(values[k]), ReadCode(object.Items[1]), 0, {}, {}};
        item.PushObjectList = listIsFirstValue && k == 0;
        if (!item.Code) {
            item.Position = k + 1;
            item.Notes.push_back("the push object list names it by 6 bytes that spell a text");
        }
        item.Notes.push_back("attribute " + std::to_string(object.Items[2].Signed()) + " of class "
            + std::to_string(object.Items[0].Unsigned()) + ", by the push object list");
        if (!item.PushObjectList)
            ReadRegisterValue(item);
        FItems.push_back(std::move(item));
    }
    ScaleRegistersByTheirCapturedScale(objects);
    for (std::size_t k = objects.size(); k < values.size(); ++k)
        FItems.push_back({&values[k], &values[k], EndOf(values[k]), {}, k + 1, {}, {}});
    return true;
}

// The scaler and unit captured as attribute 3 of a register scale its attribute 2.
void TPayloadReader::ScaleRegistersByTheirCapturedScale(std::span<const TAxdrNode> objects)
{
    for (std::size_t k = 0; k < FItems.size(); ++k) {
        const TAxdrNode& object = objects[k];
        const std::uint64_t objectClass = object.Items[0].Unsigned();
        if ((objectClass != RegisterClass && objectClass != ExtendedRegisterClass)
            || object.Items[2].Signed() != ScalerUnitAttribute)
            continue;
        const std::optional<TScale> scale = ReadScalerUnit(*FItems[k].Value);
        for (std::size_t other = 0; scale && other < FItems.size(); ++other) {
            if (FItems[other].Code == FItems[k].Code && objects[other].Items[2].Signed() == ValueAttribute)
                FItems[other].Scale = *scale;
        }
    }
}

// The body in order: a structure {code, value[, {scaler, unit}]} is one entry; a code in a code
// position starts an entry, the next element is its value and a {scaler, unit} right after the
// value scales it; any other element is a value by its position. A push setup's code first heads
// the list: of values alone when no other code follows, of codes and values when a code comes
// next.
void TPayloadReader::ReadElements(std::span<const TAxdrNode> elements)
{
    bool flat = false;
    bool triples = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TAxdrNode& element = elements[i];
        const std::optional<TCodeGroups> code = ReadCode(element);
        TItem item {&element, &element, EndOf(element), code, 0, {}, {}};
        if (IsCodeStructure(element)) {
            item.Value = &element.Items[1];
            item.Code = ReadCode(element.Items[0]);
            if (element.Items.size() == 3) {
                if (const std::optional<TScale> scale = ReadScalerUnit(element.Items[2]))
                    item.Scale = *scale;
                else
                    item.Notes.push_back("its third element is no {scaler, unit}: not read");
            }
        } else if (code && i == 0 && IsPushSetup(*code)
            && (elements.size() == 1 || ReadCode(elements[1])
                || std::none_of(elements.begin() + 1, elements.end(),
                    [](const TAxdrNode& other) { return ReadCode(other).has_value(); }))) {
            item.Value = nullptr;
        } else if (code && i + 1 < elements.size()) {
            item.Value = &elements[++i];
            item.End = EndOf(*item.Value);
            flat = true;
            if (i + 1 < elements.size() && !item.Value->IsList()) {
                if (const std::optional<TScale> scale = ReadScalerUnit(elements[i + 1])) {
                    item.Scale = *scale;
                    item.End = EndOf(elements[++i]);
                    triples = true;
                }
            }
        } else {
            item.Code.reset();
            item.Position = i + 1;
        }
        if (item.Value && item.Code)
            ReadRegisterValue(item);
        FItems.push_back(std::move(item));
    }
    const bool coded = std::any_of(FItems.begin(), FItems.end(), [](const TItem& item) { return item.Code; });
    const bool headedByPushSetup = !FItems.empty() && FItems[0].Code && !FItems[0].Value;
    if (!coded || (headedByPushSetup && !flat))
        ApplyPositionalProfile(elements);
    if (flat) {
        FRead.Notes.push_back(triples ? "codes and values in a flat list, each value followed by its "
                                        "{scaler, unit} where it has one"
                                      : "codes and values in pairs");
        ApplyPairProfile(elements);
    }
}

void TPayloadReader::ApplyPositionalProfile(std::span<const TAxdrNode> elements)
{
    const std::optional<std::string> name = ListName(elements);
    const TListProfile* profile = name ? FindPositionalProfile(*name, elements.size()) : nullptr;
    if (!profile) {
        FRead.Notes.push_back("values by position: the payload carries no codes");
        return;
    }
    FRead.Notes.push_back(
        "values by position: codes and scales from the list profile \"" + std::string(profile->Name) + "\"");
    const std::string from = " from the list profile \"" + std::string(profile->Name) + "\"";
    for (TItem& item : FItems) {
        const TProfileValue& value = profile->Values[item.Position - 1];
        item.Code = value.Code;
        item.Notes.push_back("code" + from);
        if (item.Value && item.Value->IsNumber() && value.Scale.Scaler) {
            item.Scale = value.Scale;
            item.Notes.push_back(ScaleText(value.Scale) + from);
        }
    }
}

// A list of pairs that a profile knows takes the scales the frame does not send from the profile;
// where the frame sends a scale that differs from the profile's, the frame's holds.
void TPayloadReader::ApplyPairProfile(std::span<const TAxdrNode> elements)
{
    const std::optional<std::string> name = ListName(elements);
    const TListProfile* profile = name ? FindPairProfile(*name) : nullptr;
    if (!profile)
        return;
    const std::string from = " from the list profile \"" + std::string(profile->Name) + "\"";
    for (TItem& item : FItems) {
        const TProfileValue* value = item.Code ? FindProfileValue(*profile, *item.Code) : nullptr;
        if (!value || !item.Value || !item.Value->IsNumber())
            continue;
        if (!item.Scale.Scaler) {
            item.Scale = value->Scale;
            item.Notes.push_back(ScaleText(value->Scale) + from);
        } else if (item.Scale.Scaler != value->Scale.Scaler || item.Scale.Unit != value->Scale.Unit) {
            item.Notes.push_back("the list profile \"" + std::string(profile->Name) + "\" gives "
                + ScaleText(value->Scale) + ": shown with the frame's " + ScaleText(item.Scale));
        }
    }
}

TReadoutEntry TPayloadReader::EntryOver(std::size_t begin, std::size_t end, int depth) const
{
    TReadoutEntry entry;
    entry.Offset = FOffsets.InputOffset(begin);
    entry.Length = FOffsets.InputOffset(end) - entry.Offset;
    entry.Depth = depth;
    return entry;
}

void TPayloadReader::AddEntries(const TItem& item)
{
    TReadoutEntry entry = EntryOver(item.Whole->Offset, item.End, ValueDepth);
    const std::string label = item.Code ? CodeText(*item.Code) : "position " + std::to_string(item.Position);
    if (item.Code) {
        entry.Code = item.Code;
        entry.CodeText = label;
    }
    if (!item.Value) {
        entry.Text = label + ": the push setup that sent the list";
        FRead.Values.push_back(std::move(entry));
        return;
    }
    if (item.PushObjectList) {
        entry.Text
            = label + " = the push object list of " + std::to_string(item.Value->Items.size()) + " objects";
        entry.Notes = item.Notes;
        FRead.Values.push_back(std::move(entry));
        return;
    }
    if (item.Position != 0 && !item.Code)
        entry.Notes.push_back(AxdrTypeName(item.Value->Type));
    else if (item.Position != 0)
        entry.Notes.push_back(
            "position " + std::to_string(item.Position) + ", " + AxdrTypeName(item.Value->Type));
    SetEntryValue(*item.Value, item.Scale, entry);
    entry.Notes.insert(entry.Notes.end(), item.Notes.begin(), item.Notes.end());
    if (item.Value->IsNumber() && !item.Scale.Scaler && !item.Scale.Unit)
        entry.Notes.push_back("sent without scaler or unit");
    entry.Text = label + " = " + ShownValue(entry, *item.Value);
    FRead.Values.push_back(std::move(entry));
    if (item.Value->IsList())
        AddElements(*item.Value, ValueDepth + 1);
}

// The elements of a value that is itself a list, each an entry one level deeper.
void TPayloadReader::AddElements(const TAxdrNode& list, int depth)
{
    for (std::size_t k = 0; k < list.Items.size(); ++k) {
        const TAxdrNode& element = list.Items[k];
        TReadoutEntry entry = EntryOver(element.Offset, EndOf(element), depth);
        SetEntryValue(element, {}, entry);
        if (!element.IsList())
            entry.Notes.push_back(AxdrTypeName(element.Type));
        entry.Text = "element " + std::to_string(k + 1) + " = " + ShownValue(entry, element);
        FRead.Values.push_back(std::move(entry));
        if (element.IsList())
            AddElements(element, depth + 1);
    }
}

} // namespace

TPayload ReadPayload(const TAxdrNode& body, const TOffsetMap& offsets)
{
    return TPayloadReader(body, offsets).Read();
}
