#include "readout/AxdrData.h"

#include "readout/BigEndian.h"
#include "readout/ByteText.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int DeepestNesting = 16;
constexpr std::uint8_t LongLengthFlag = 0x80;
constexpr std::size_t LongestLengthField = 4;
constexpr std::size_t CompactCountSize = 2;

std::optional<TAxdrType> TypeOfTag(std::uint8_t tag)
{
    switch (static_cast<TAxdrType>(tag)) {
    case TAxdrType::Null:
    case TAxdrType::Array:
    case TAxdrType::Structure:
    case TAxdrType::Boolean:
    case TAxdrType::BitString:
    case TAxdrType::DoubleLong:
    case TAxdrType::DoubleLongUnsigned:
    case TAxdrType::OctetString:
    case TAxdrType::VisibleString:
    case TAxdrType::Utf8String:
    case TAxdrType::Bcd:
    case TAxdrType::Integer:
    case TAxdrType::Long:
    case TAxdrType::Unsigned:
    case TAxdrType::LongUnsigned:
    case TAxdrType::CompactArray:
    case TAxdrType::Long64:
    case TAxdrType::Long64Unsigned:
    case TAxdrType::Enum:
    case TAxdrType::Float32:
    case TAxdrType::Float64:
    case TAxdrType::DateTime:
    case TAxdrType::Date:
    case TAxdrType::Time:
    case TAxdrType::DontCare:
        return static_cast<TAxdrType>(tag);
    }
    return std::nullopt;
}

// The bytes of a type of fixed size; nothing for the types with a length or elements.
std::optional<std::size_t> FixedSize(TAxdrType type)
{
    switch (type) {
    case TAxdrType::Null:
    case TAxdrType::DontCare:
        return 0;
    case TAxdrType::Boolean:
    case TAxdrType::Bcd:
    case TAxdrType::Integer:
    case TAxdrType::Unsigned:
    case TAxdrType::Enum:
        return 1;
    case TAxdrType::Long:
    case TAxdrType::LongUnsigned:
        return 2;
    case TAxdrType::DoubleLong:
    case TAxdrType::DoubleLongUnsigned:
    case TAxdrType::Float32:
    case TAxdrType::Time:
        return 4;
    case TAxdrType::Date:
        return 5;
    case TAxdrType::Long64:
    case TAxdrType::Long64Unsigned:
    case TAxdrType::Float64:
        return 8;
    case TAxdrType::DateTime:
        return 12;
    default:
        return std::nullopt;
    }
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
    std::vector<TTypeDescription> Items; // the element type of an array, the types of a structure
};

class TAxdrReader
{
public:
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
    bool FKeepsWhatWasRead;
    std::optional<EDlmsDamage> FDamage;
};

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
    CountNode(at);
    ++at;
    if (node.Type == TAxdrType::Array || node.Type == TAxdrType::Structure)
        ReadElements(at, depth, node);
    else if (node.Type == TAxdrType::CompactArray)
        ReadCompact(at, depth, node);
    else
        ReadContent(FBytes, at, node);
    node.Size = at - node.Offset;
    return node;
}

void TAxdrReader::ReadElements(std::size_t& at, int depth, TAxdrNode& node)
{
    CheckDepth(depth, node.Offset);
    const std::size_t count = ReadAxdrLength(FBytes, at);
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
    if (!type || *type == TAxdrType::CompactArray)
        throw EDlmsDamage {TProblemKind::Form, at,
            "no element type of a compact array has the tag " + HexDigits(FBytes[at], 2)};
    ++at;
    TTypeDescription description;
    description.Type = *type;
    if (description.Type == TAxdrType::Array) {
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
    const TTypeDescription type = ReadDescription(at, depth + 1);
    const std::size_t length = ReadAxdrLength(FBytes, at);
    if (length > FBytes.size() - at)
        throw EDlmsDamage {TProblemKind::Truncated, node.Offset,
            "a compact array of " + std::to_string(length) + " bytes runs past the end of the bytes"};
    const TBytes contents = FBytes.first(at + length);
    while (at < contents.size()) {
        const std::size_t before = at;
        if (!ReadElement(node, [&] { return ReadTyped(type, contents, at, depth + 1); }))
            return;
        if (at == before)
            throw EDlmsDamage {
                TProblemKind::Form, node.Offset, "a compact array whose elements take no bytes"};
    }
}

TAxdrNode TAxdrReader::ReadTyped(const TTypeDescription& type, TBytes contents, std::size_t& at, int depth)
{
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
    switch (type) {
    case TAxdrType::Null:
        return "null-data";
    case TAxdrType::Array:
        return "array";
    case TAxdrType::Structure:
        return "structure";
    case TAxdrType::Boolean:
        return "boolean";
    case TAxdrType::BitString:
        return "bit-string";
    case TAxdrType::DoubleLong:
        return "double-long";
    case TAxdrType::DoubleLongUnsigned:
        return "double-long-unsigned";
    case TAxdrType::OctetString:
        return "octet-string";
    case TAxdrType::VisibleString:
        return "visible-string";
    case TAxdrType::Utf8String:
        return "utf8-string";
    case TAxdrType::Bcd:
        return "bcd";
    case TAxdrType::Integer:
        return "integer";
    case TAxdrType::Long:
        return "long";
    case TAxdrType::Unsigned:
        return "unsigned";
    case TAxdrType::LongUnsigned:
        return "long-unsigned";
    case TAxdrType::CompactArray:
        return "compact-array";
    case TAxdrType::Long64:
        return "long64";
    case TAxdrType::Long64Unsigned:
        return "long64-unsigned";
    case TAxdrType::Enum:
        return "enum";
    case TAxdrType::Float32:
        return "float32";
    case TAxdrType::Float64:
        return "float64";
    case TAxdrType::DateTime:
        return "date-time";
    case TAxdrType::Date:
        return "date";
    case TAxdrType::Time:
        return "time";
    case TAxdrType::DontCare:
        return "dont-care";
    }
    return "unknown type";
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

std::int64_t TAxdrNode::Signed() const
{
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
    return TAxdrReader(bytes, std::min(at, bytes.size()), false).Read(at, 0);
}

TAxdrNode ReadAxdrData(TBytes bytes, std::size_t& at, std::optional<EDlmsDamage>& damage)
{
    TAxdrReader reader(bytes, std::min(at, bytes.size()), true);
    TAxdrNode node = reader.Read(at, 0);
    damage = reader.Damage();
    return node;
}
