#include "excel/XlsxXml.h"

#include "excel/CellText.h"
#include "support/IntegerText.h"
#include "support/Utf8.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// Character and entity references expanded, line ends normalised, CDATA kept, a blank-only
// text kept when it is an element's only content (a cell text " "), text stored in its element.
constexpr unsigned ParseOptions = pugi::parse_fragment | pugi::parse_escapes | pugi::parse_eol
    | pugi::parse_cdata | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// A part may be stored as UTF-16 with a byte order mark; the scanner and the parser read UTF-8.
std::vector<char> ToUtf8(std::vector<char> xml)
{
    const auto startsWith = [&xml](unsigned char first, unsigned char second) {
        return xml.size() >= 2 && static_cast<unsigned char>(xml[0]) == first
            && static_cast<unsigned char>(xml[1]) == second;
    };
    const bool littleEndian = startsWith(0xFF, 0xFE);
    if (!littleEndian && !startsWith(0xFE, 0xFF))
        return xml;
    std::u16string units;
    units.reserve(xml.size() / 2);
    for (size_t at = 2; at + 1 < xml.size(); at += 2) {
        const auto first = static_cast<unsigned char>(xml[at]);
        const auto second = static_cast<unsigned char>(xml[at + 1]);
        units.push_back(static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second));
    }
    if (!units.empty() && units.front() == u'\uFEFF') // a second byte order mark is dropped as well
        units.erase(units.begin());
    const std::string utf8 = Utf16ToUtf8(units);
    return std::vector<char>(utf8.begin(), utf8.end());
}

void AppendText(pugi::xml_node element, std::string& text)
{
    text += element.value(); // the text stored in the element itself comes first
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
}

// The code unit written as "_xHHHH_" at position i, if there is one.
std::optional<char16_t> EscapedCodeUnitAt(std::u16string_view text, size_t i)
{
    if (i + 7 > text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return std::nullopt;
    int code = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const int digit = HexDigitValue(text[k]);
        if (digit < 0)
            return std::nullopt;
        code = code * 16 + digit;
    }
    return static_cast<char16_t>(code);
}

// The escapes stand for UTF-16 code units: a character beyond U+FFFF is written as two.
std::string DecodeEscapes(std::string_view utf8)
{
    const std::u16string text = Utf8ToUtf16(utf8);
    std::u16string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const std::optional<char16_t> code = EscapedCodeUnitAt(text, i)) {
            decoded += *code;
            i += 7;
        } else {
            decoded += text[i++];
        }
    }
    return Utf16ToUtf8(decoded);
}

// Stored strings are UTF-8 and write characters that XML cannot carry (and "_x" itself) as
// "_xHHHH_".
std::string StoredText(const char* utf8)
{
    return std::strstr(utf8, "_x") ? DecodeEscapes(utf8) : ValidUtf8(utf8);
}

} // namespace

TXlsxXmlPart::TXlsxXmlPart(
    std::string partName, std::vector<char> xml, std::string_view rootName, std::string_view containerName)
    : FPartName(std::move(partName))
    , FXml(ToUtf8(std::move(xml)))
{
    try {
        FPieces = ScanXmlPieces(std::string_view(FXml.data(), FXml.size()), rootName, containerName);
    } catch (const Exception& e) {
        throw Error(e.Message());
    }
}

Exception TXlsxXmlPart::Error(const std::string& problem) const
{
    return Exception(FPartName + ": " + problem);
}

void TXlsxXmlPart::Parse(TByteRange piece)
{
    const pugi::xml_parse_result result = FDocument.load_buffer_inplace(FXml.data() + piece.Begin,
        static_cast<size_t>(piece.End - piece.Begin), ParseOptions, pugi::encoding_utf8);
    if (!result) {
        throw Error("XML error at byte "
            + std::to_string(piece.Begin + static_cast<std::int64_t>(result.offset)) + ": "
            + result.description());
    }
}

bool HasLocalName(pugi::xml_node element, std::string_view localName)
{
    return LocalName(element.name()) == localName;
}

pugi::xml_node ChildByLocalName(pugi::xml_node element, std::string_view localName)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && HasLocalName(child, localName))
            return child;
    }
    return {};
}

pugi::xml_attribute AttributeByLocalName(pugi::xml_node element, std::string_view localName)
{
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (LocalName(attribute.name()) == localName)
            return attribute;
    }
    return {};
}

std::string ElementText(pugi::xml_node element)
{
    if (!element.first_child())
        return ValidUtf8(element.value());
    std::string text;
    AppendText(element, text);
    return ValidUtf8(text);
}

std::string StringItemText(pugi::xml_node item)
{
    // The usual item: a single <t> holding plain text.
    const pugi::xml_node first = item.first_child();
    if (first && !first.next_sibling() && HasLocalName(first, "t") && !first.first_child())
        return StoredText(first.value());

    std::string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (HasLocalName(child, "t"))
            AppendText(child, text);
        else if (HasLocalName(child, "r"))
            AppendText(ChildByLocalName(child, "t"), text);
    }
    return StoredText(text.c_str());
}
