/*
 * Reads A-XDR Data elements recursively into a tree of TAxdrNode, looking each tag up in one table
 * of names and fixed content sizes. One TAxdrReader serves a whole call, holding the bytes, a node
 * budget counted down for every element, and, when it keeps what was read, the first damage met
 * inside a list. Arrays and structures hold whole tagged elements; a compact array is read as a
 * type description, then untagged elements matched to it until its content length is used.
 * ReadAxdrLength decodes the short and long forms of every length and count.
 */
#include "readout/AxdrData.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A list at depth 16 or more raises Limit; the outermost element is read at depth 0, so 16 nested
// lists pass and a 17th fails.
constexpr int DeepestNesting = 16;
constexpr std::uint8_t LongLengthFlag = 0x80;
// At most four length bytes after a 0x8n byte, so 0x80 and 0x85 to 0xFF are refused as forms.
constexpr std::size_t LongestLengthField = 4;
// In a compact array's type description, an array's element count is always two bytes, not the
// A-XDR length form.
constexpr std::size_t CompactCountSize = 2;

// Every type with its name, as the types are named where COSEM is defined, and the bytes of its
// content where they are fixed (none for the types with a length or elements).
struct TAxdrTypeFacts
{
    TAxdrType Type;
    const char* Name;
    std::optional<std::size_t> FixedSize;
};

// FixedSize and ReadContent expect every TAxdrType in this table; a tag byte not listed is no Data
// type.
constexpr std::array<TAxdrTypeFacts, 25> AxdrTypes {{
    {TAxdrType::Null, "null-data", 0},
    {TAxdrType::Array, "array", std::nullopt},
    {TAxdrType::Structure, "structure", std::nullopt},
    {TAxdrType::Boolean, "boolean", 1},
    {TAxdrType::BitString, "bit-string", std::nullopt},
    {TAxdrType::DoubleLong, "double-long", 4},
    {TAxdrType::DoubleLongUnsigned, "double-long-unsigned", 4},
    {TAxdrType::OctetString, "octet-string", std::nullopt},
    {TAxdrType::VisibleString, "visible-string", std::nullopt},
    {TAxdrType::Utf8String, "utf8-string", std::nullopt},
    {TAxdrType::Bcd, "bcd", 1},
    {TAxdrType::Integer, "integer", 1},
    {TAxdrType::Long, "long", 2},
    {TAxdrType::Unsigned, "unsigned", 1},
    {TAxdrType::LongUnsigned, "long-unsigned", 2},
    {TAxdrType::CompactArray, "compact-array", std::nullopt},
    {TAxdrType::Long64, "long64", 8},
    {TAxdrType::Long64Unsigned, "long64-unsigned", 8},
    {TAxdrType::Enum, "enum", 1},
    {TAxdrType::Float32, "float32", 4},
    {TAxdrType::Float64, "float64", 8},
    {TAxdrType::DateTime, "date-time", 12},
    {TAxdrType::Date, "date", 5},
    {TAxdrType::Time, "time", 4},
    {TAxdrType::DontCare, "dont-care", 0},
}};

const TAxdrTypeFacts* FactsOfTag(std::uint8_t tag)
{
    const auto facts = std::find_if(AxdrTypes.begin(), AxdrTypes.end(),
        [tag](const TAxdrTypeFacts& type) { return static_cast<std::uint8_t>(type.Type) == tag; });
    return facts == AxdrTypes.end() ? nullptr : &*facts;
}

std::optional<TAxdrType> TypeOfTag(std::uint8_t tag)
{
    const TAxdrTypeFacts* facts = FactsOfTag(tag);
    return facts ? std::optional(facts->Type) : std::nullopt;
}

// The bytes of a type of fixed size; nothing for the types with a length or elements.
std::optional<std::size_t> FixedSize(TAxdrType type)
{
    // Dereferenced without a check: its types all come from TypeOfTag, directly or through a type
    // description, so the lookup finds an entry.
    return FactsOfTag(static_cast<std::uint8_t>(type))->FixedSize;
}

bool HasLength(TAxdrType type)
{
    return type == TAxdrType::OctetString || type == TAxdrType::VisibleString
        || type == TAxdrType::Utf8String;
}

std::string Name(TAxdrType type)
{
    return AxdrTypeName(type);
}

// The type of the elements of a compact array: a simple type, an array of a number of elements
// of one type, or a structure of types.
struct TTypeDescription
{
    TAxdrType Type = TAxdrType::Null;
    std::size_t Count = 0; // elements of an array
    // One item for an array, one per field for a structure, none for a simple type; ReadTyped
    // reads Items[0] for arrays on that rule.
    std::vector<TTypeDescription> Items; // the element type of an array, the types of a structure
};

class TAxdrReader
{
public:
    // Every node, tagged or inside a compact array, uses one of 2 × (bytes from from) + 1; 10
    // bytes allow 21 nodes and the 22nd raises Limit, which bounds compact-array elements that
    // carry no tag byte.
    TAxdrReader(TBytes bytes, std::size_t from, bool keepsWhatWasRead)
        : FBytes(bytes)
        , FNodesLeft(2 * (bytes.size() - from) + 1)
        , FKeepsWhatWasRead(keepsWhatWasRead)
    { }

    TAxdrNode Read(std::size_t& at, int depth);
    const std::optional<EDlmsDamage>& Damage() const { return FDamage; }

private:
    void CountNode(std::size_t offset);
    static void CheckDepth(int depth, std::size_t offset);
    static TBytes Take(TBytes bytes, std::size_t& at, std::size_t size, TAxdrType type, std::size_t offset);
    static void ReadContent(TBytes bytes, std::size_t& at, TAxdrNode& node);
    void ReadElements(std::size_t& at, int depth, TAxdrNode& node);
    TTypeDescription ReadDescription(std::size_t& at, int depth);
    void ReadCompact(std::size_t& at, int depth, TAxdrNode& node);
    TAxdrNode ReadTyped(const TTypeDescription& type, TBytes contents, std::size_t& at, int depth);

    // Reads one element of a list; false when the list ends here, damaged.
    template<typename TRead> bool ReadElement(TAxdrNode& list, TRead read);

    TBytes FBytes;
    std::size_t FNodesLeft;
    // When set, damage inside a list is caught by ReadElement and kept in FDamage instead of
    // leaving the whole read.
    bool FKeepsWhatWasRead;
    std::optional<EDlmsDamage> FDamage;
};

// On kept damage the failing element is not added, but a list it was partly read into still is, by
// the enclosing ReadElement, which then returns false too; so each enclosing loop stops in turn
// and the tree keeps all that was read before the damage.
template<typename TRead> bool TAxdrReader::ReadElement(TAxdrNode& list, TRead read)
{
    if (!FKeepsWhatWasRead) {
        list.Items.push_back(read());
        return true;
    }
    try {
        list.Items.push_back(read());
    } catch (const EDlmsDamage& damage) {
        FDamage = damage;
    }
    return !FDamage;
}

void TAxdrReader::CountNode(std::size_t offset)
{
    if (FNodesLeft == 0)
        throw EDlmsDamage {TProblemKind::Limit, offset, "more elements than the bytes can hold"};
    --FNodesLeft;
}

void TAxdrReader::CheckDepth(int depth, std::size_t offset)
{
    if (depth >= DeepestNesting)
        throw EDlmsDamage {TProblemKind::Limit, offset, "Data elements nested more than 16 deep"};
}

TBytes TAxdrReader::Take(TBytes bytes, std::size_t& at, std::size_t size, TAxdrType type, std::size_t offset)
{
    // Compared with the bytes left rather than at + size, so a size from a four-byte length cannot
    // wrap the sum.
    if (size > bytes.size() - at)
        throw EDlmsDamage {TProblemKind::Truncated, offset,
            "a " + Name(type) + " of " + std::to_string(size) + " bytes runs past the end of the bytes"};
    const TBytes taken = bytes.subspan(at, size);
    at += size;
    return taken;
}

// The content of anything but an array, structure or compact array, its tag read before.
void TAxdrReader::ReadContent(TBytes bytes, std::size_t& at, TAxdrNode& node)
{
    if (const std::optional<std::size_t> size = FixedSize(node.Type)) {
        node.Data = Take(bytes, at, *size, node.Type, node.Offset);
    } else if (node.Type == TAxdrType::BitString) {
        node.Bits = ReadAxdrLength(bytes, at);
        // A bit count rounds up to whole bytes: 10 bits take 2 bytes, 16 take 2.
        node.Data = Take(bytes, at, node.Bits / 8 + (node.Bits % 8 != 0 ? 1 : 0), node.Type, node.Offset);
    } else if (HasLength(node.Type)) {
        node.Data = Take(bytes, at, ReadAxdrLength(bytes, at), node.Type, node.Offset);
    } else {
        throw EDlmsDamage {
            TProblemKind::Form, node.Offset, "a " + Name(node.Type) + " where no type may nest"};
    }
}

TAxdrNode TAxdrReader::Read(std::size_t& at, int depth)
{
    if (at >= FBytes.size())
        throw EDlmsDamage {TProblemKind::Truncated, at, "the bytes end where a Data element should begin"};
    TAxdrNode node;
    node.Offset = at;
    const std::optional<TAxdrType> type = TypeOfTag(FBytes[at]);
    if (!type)
        throw EDlmsDamage {TProblemKind::Form, at, "no Data type has the tag " + HexDigits(FBytes[at], 2)};
    node.Type = *type;
    // Counted before its content is read, so the budget runs out while a list's elements are still
    // being read.
    CountNode(at);
    ++at;
    if (node.Type == TAxdrType::Array || node.Type == TAxdrType::Structure)
        ReadElements(at, depth, node);
    else if (node.Type == TAxdrType::CompactArray)
        ReadCompact(at, depth, node);
    else
        ReadContent(FBytes, at, node);
    // Size spans tag, count and elements: 02 02 11 05 11 07 is a structure of Size 6 holding two
    // unsigned items of Size 2.
    node.Size = at - node.Offset;
    return node;
}

void TAxdrReader::ReadElements(std::size_t& at, int depth, TAxdrNode& node)
{
    CheckDepth(depth, node.Offset);
    const std::size_t count = ReadAxdrLength(FBytes, at);
    // Every element takes at least its tag byte, so a count above the bytes left is refused before
    // reserve can ask for memory the bytes could never fill.
    const std::size_t left = FBytes.size() - at;
    if (count > left)
        throw EDlmsDamage {TProblemKind::Length, node.Offset,
            "a " + Name(node.Type) + " of " + std::to_string(count) + " elements where only "
                + std::to_string(left) + " bytes are left"};
    node.Items.reserve(count);
    for (std::size_t item = 0; item < count; ++item) {
        if (!ReadElement(node, [&] { return Read(at, depth + 1); }))
            return;
    }
}

TTypeDescription TAxdrReader::ReadDescription(std::size_t& at, int depth)
{
    CheckDepth(depth, at);
    if (at >= FBytes.size())
        throw EDlmsDamage {TProblemKind::Truncated, at, "the bytes end inside the type of a compact array"};
    const std::size_t offset = at;
    const std::optional<TAxdrType> type = TypeOfTag(FBytes[at]);
    // Nested compact arrays and unknown tags are refused as element types.
    if (!type || *type == TAxdrType::CompactArray)
        throw EDlmsDamage {TProblemKind::Form, at,
            "no element type of a compact array has the tag " + HexDigits(FBytes[at], 2)};
    ++at;
    TTypeDescription description;
    description.Type = *type;
    if (description.Type == TAxdrType::Array) {
        // Two bytes big-endian, then the one element type: 01 00 03 11 describes an array of 3
        // unsigned.
        const TBytes count = Take(FBytes, at, CompactCountSize, TAxdrType::LongUnsigned, offset);
        description.Count = static_cast<std::size_t>(count[0] << 8 | count[1]);
        description.Items.push_back(ReadDescription(at, depth + 1));
    } else if (description.Type == TAxdrType::Structure) {
        const std::size_t count = ReadAxdrLength(FBytes, at);
        if (count > FBytes.size() - at)
            throw EDlmsDamage {TProblemKind::Length, offset,
                "a structure type of " + std::to_string(count) + " elements where fewer bytes are left"};
        for (std::size_t item = 0; item < count; ++item)
            description.Items.push_back(ReadDescription(at, depth + 1));
    }
    return description;
}

void TAxdrReader::ReadCompact(std::size_t& at, int depth, TAxdrNode& node)
{
    CheckDepth(depth, node.Offset);
    // Read one level deeper, so the description's nesting counts against the 16 levels too.
    const TTypeDescription type = ReadDescription(at, depth + 1);
    // Then the byte length of all elements together; the elements are read until it is used up,
    // not counted.
    const std::size_t length = ReadAxdrLength(FBytes, at);
    if (length > FBytes.size() - at)
        throw EDlmsDamage {TProblemKind::Truncated, node.Offset,
            "a compact array of " + std::to_string(length) + " bytes runs past the end of the bytes"};
    // contents ends where the compact array ends, so an element running past it raises Truncated
    // in Take even when more bytes follow.
    const TBytes contents = FBytes.first(at + length);
    while (at < contents.size()) {
        const std::size_t before = at;
        if (!ReadElement(node, [&] { return ReadTyped(type, contents, at, depth + 1); }))
            return;
        // An element of no bytes, such as one of null-data, would never move at, so it is refused.
        if (at == before)
            throw EDlmsDamage {
                TProblemKind::Form, node.Offset, "a compact array whose elements take no bytes"};
    }
}

TAxdrNode TAxdrReader::ReadTyped(const TTypeDescription& type, TBytes contents, std::size_t& at, int depth)
{
    // No tags inside a compact array, so Offset is where the content begins; an array type repeats
    // Items[0] Count times. Damage here is not caught per node but fails the whole element in
    // ReadCompact's ReadElement.
    CheckDepth(depth, at);
    CountNode(at);
    TAxdrNode node;
    node.Type = type.Type;
    node.Offset = at;
    if (type.Type == TAxdrType::Array) {
        for (std::size_t item = 0; item < type.Count; ++item)
            node.Items.push_back(ReadTyped(type.Items[0], contents, at, depth + 1));
    } else if (type.Type == TAxdrType::Structure) {
        for (const TTypeDescription& item : type.Items)
            node.Items.push_back(ReadTyped(item, contents, at, depth + 1));
    } else {
        ReadContent(contents, at, node);
    }
    node.Size = at - node.Offset;
    return node;
}

} // namespace

const char* AxdrTypeName(TAxdrType type)
{
    const TAxdrTypeFacts* facts = FactsOfTag(static_cast<std::uint8_t>(type));
    return facts ? facts->Name : "unknown type";
}

bool TAxdrNode::IsList() const
{
    return Type == TAxdrType::Array || Type == TAxdrType::Structure || Type == TAxdrType::CompactArray;
}

bool TAxdrNode::IsSignedInteger() const
{
    return Type == TAxdrType::Integer || Type == TAxdrType::Long || Type == TAxdrType::DoubleLong
        || Type == TAxdrType::Long64;
}

bool TAxdrNode::IsInteger() const
{
    return IsSignedInteger() || Type == TAxdrType::Unsigned || Type == TAxdrType::LongUnsigned
        || Type == TAxdrType::DoubleLongUnsigned || Type == TAxdrType::Long64Unsigned;
}

bool TAxdrNode::IsNumber() const
{
    return IsInteger() || Type == TAxdrType::Float32 || Type == TAxdrType::Float64;
}

std::int64_t TAxdrNode::Signed() const
{
    // Integer FF gives -1; unsigned FF, not sign-extended, gives 255.
    return IsSignedInteger() ? SignedBigEndian(Data) : static_cast<std::int64_t>(BigEndian(Data));
}

std::uint64_t TAxdrNode::Unsigned() const
{
    return BigEndian(Data);
}

std::size_t ReadAxdrLength(TBytes bytes, std::size_t& at)
{
    if (at >= bytes.size())
        throw EDlmsDamage {TProblemKind::Truncated, at, "the bytes end inside a length"};
    const std::uint8_t first = bytes[at];
    // Short form: the byte is the length. Long form: 82 01 00 gives 256 and moves at by 3.
    if ((first & LongLengthFlag) == 0) {
        ++at;
        return first;
    }
    const std::size_t size = first & 0x7F;
    if (size == 0 || size > LongestLengthField)
        throw EDlmsDamage {TProblemKind::Form, at, "no length has the form " + HexDigits(first, 2)};
    if (size > bytes.size() - at - 1)
        throw EDlmsDamage {TProblemKind::Truncated, at, "the bytes end inside a length"};
    std::size_t length = 0;
    for (std::size_t i = 1; i <= size; ++i)
        length = (length << 8) | bytes[at + i];
    at += 1 + size;
    return length;
}

TAxdrNode ReadAxdrData(TBytes bytes, std::size_t& at)
{
    // from is clamped so an at past the end gives a budget of one node, and Read raises Truncated.
    return TAxdrReader(bytes, std::min(at, bytes.size()), false).Read(at, 0);
}

TAxdrNode ReadAxdrData(TBytes bytes, std::size_t& at, std::optional<EDlmsDamage>& damage)
{
    TAxdrReader reader(bytes, std::min(at, bytes.size()), true);
    TAxdrNode node = reader.Read(at, 0);
    damage = reader.Damage();
    return node;
}
