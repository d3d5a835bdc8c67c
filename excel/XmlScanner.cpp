/*
 * Scans XML text without building a tree, splitting a part into byte ranges that pugixml can parse
 * one at a time. Run jumps from '<' to '<', skips processing instructions, comments and CDATA, and
 * refuses any other "<!" markup. ReadStartTag and ReadEndTag keep the element depth in FDepth.
 * StartElement checks the root name, records the prologue (the root content before the container)
 * and enters the container. Inside the container it counts children, grandchildren and an estimate
 * of the nodes, and ChildEnded closes a piece once that estimate reaches XmlPieceNodes. Pieces
 * therefore end only after a whole container child.
 */
#include "excel/XmlScanner.h"

#include "excel/CellText.h"
#include "excel/Limits.h"
#include "support/Exception.h"

#include <string>

namespace {

// The characters that can end a tag name: blanks, '/' and '>'.
bool EndsTagName(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

class TXmlScanner
{
public:
    TXmlScanner(std::string_view xml, std::string_view rootName, std::string_view containerName)
        : FXml(xml)
        , FRootName(rootName)
        , FContainerName(containerName)
        , FContainerDepth(containerName.empty() ? 1 : 2)
    { }

    TXmlPieces Run();

private:
    void SkipPast(std::string_view terminator, const char* what);
    void ReadStartTag();
    void ReadEndTag();
    void StartElement(
        std::string_view name, std::int64_t tagBegin, std::int64_t attributes, bool selfClosing);
    void EndElement(std::int64_t tagBegin);
    void EnterContainer();
    void ChildEnded();
    void CountNodes(std::int64_t count);
    // True inside the root before the container has been met, and only when a container name is
    // given.
    bool InPrologue() const { return !FContainerName.empty() && !FContainerSeen && FDepth >= 1; }

    std::string_view FXml;
    std::string_view FRootName;
    std::string_view FContainerName;
    int FContainerDepth; // the depth of the container's children
    std::int64_t FPos = 0;
    int FDepth = 0;
    bool FRootSeen = false;
    bool FContainerSeen = false;
    bool FInContainer = false;
    // The byte just after the root's start tag, where the prologue begins.
    std::int64_t FRootContentBegin = 0;
    std::int64_t FPieceBegin = 0;
    std::int64_t FNodesInPiece = 0;
    TXmlPieces FPieces;
};

TXmlPieces TXmlScanner::Run()
{
    for (;;) {
        // Text between tags is never examined; scanning jumps straight to the next '<'.
        const size_t next = FXml.find('<', static_cast<size_t>(FPos));
        if (next == std::string_view::npos)
            break;
        FPos = static_cast<std::int64_t>(next);
        const std::string_view rest = FXml.substr(next);
        if (rest.starts_with("<?")) {
            SkipPast("?>", "a processing instruction");
        } else if (rest.starts_with("<!--")) {
            SkipPast("-->", "a comment");
        } else if (rest.starts_with("<![CDATA[")) {
            // A CDATA section counts as one node where nodes are counted.
            if (FInContainer || InPrologue())
                CountNodes(1);
            SkipPast("]]>", "a CDATA section");
        } else if (rest.starts_with("<!")) {
            // Every other "<!" markup, DOCTYPE included, is refused.
            throw Exception("a DOCTYPE declaration is not allowed");
        } else if (rest.starts_with("</")) {
            ReadEndTag();
        } else {
            ReadStartTag();
        }
    }
    if (!FRootSeen)
        throw Exception("there is no root element");
    if (FDepth != 0)
        throw Exception("the XML ends before all its elements are closed");
    return std::move(FPieces);
}

void TXmlScanner::SkipPast(std::string_view terminator, const char* what)
{
    // The search starts after the two opening characters.
    const size_t end = FXml.find(terminator, static_cast<size_t>(FPos) + 2);
    if (end == std::string_view::npos)
        throw Exception(std::string("the XML ends inside ") + what);
    FPos = static_cast<std::int64_t>(end + terminator.size());
}

void TXmlScanner::ReadStartTag()
{
    const std::int64_t tagBegin = FPos;
    const std::int64_t size = static_cast<std::int64_t>(FXml.size());
    // For example, `<c r="A1" t="s">` gives the name "c" and two attributes.
    std::int64_t p = FPos + 1;
    while (p < size && !EndsTagName(FXml[static_cast<size_t>(p)]))
        ++p;
    const std::string_view name
        = FXml.substr(static_cast<size_t>(FPos + 1), static_cast<size_t>(p - FPos - 1));
    if (name.empty())
        throw Exception("a tag without a name at byte " + std::to_string(tagBegin));
    std::int64_t attributes = 0;
    char quote = 0;
    // Each '=' outside quotes counts as one attribute; a '>' inside quotes does not end the tag.
    for (; p < size; ++p) {
        const char c = FXml[static_cast<size_t>(p)];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++attributes;
        } else if (c == '>') {
            break;
        }
    }
    if (p >= size)
        throw Exception("the XML ends inside a tag");
    // A tag is self-closing when the character before '>' is '/', as in `<c r="A1"/>`.
    const bool selfClosing = FXml[static_cast<size_t>(p - 1)] == '/';
    FPos = p + 1;
    StartElement(name, tagBegin, attributes, selfClosing);
}

void TXmlScanner::ReadEndTag()
{
    const size_t end = FXml.find('>', static_cast<size_t>(FPos));
    if (end == std::string_view::npos)
        throw Exception("the XML ends inside a tag");
    const std::int64_t tagBegin = FPos;
    FPos = static_cast<std::int64_t>(end + 1);
    // Only the depth changes here; the name in the end tag is not read.
    if (FDepth == 0)
        throw Exception("an end tag without a start tag at byte " + std::to_string(tagBegin));
    EndElement(tagBegin);
}

void TXmlScanner::StartElement(
    std::string_view name, std::int64_t tagBegin, std::int64_t attributes, bool selfClosing)
{
    if (FDepth == 0) {
        if (FRootSeen)
            throw Exception("there is more than one root element");
        if (LocalName(name) != FRootName)
            throw Exception(
                "the root element is <" + Latin1ToUtf8(name) + ">, not <" + Latin1ToUtf8(FRootName) + ">");
        FRootSeen = true;
        FRootContentBegin = FPos;
        if (selfClosing)
            return;
        FDepth = 1;
        // Without a container name, the root is the container, and its content starts right after
        // its start tag.
        if (FContainerName.empty())
            EnterContainer();
        return;
    }
    // The container is recognised only as a direct child of the root, and only at its first
    // occurrence; the prologue ends at its start tag. A self-closing container yields no content
    // pieces.
    if (InPrologue() && FDepth == 1 && LocalName(name) == FContainerName) {
        FContainerSeen = true;
        FPieces.Prologue = TByteRange {FRootContentBegin, tagBegin};
        if (!selfClosing) {
            ++FDepth;
            EnterContainer();
        }
        return;
    }
    // In a worksheet, each <row> is a child and each <c> is a grandchild.
    if (FInContainer && FDepth == FContainerDepth)
        ++FPieces.Children;
    else if (FInContainer && FDepth == FContainerDepth + 1)
        ++FPieces.Grandchildren;
    // The element itself, its attributes and room for a text node.
    if (FInContainer || InPrologue())
        CountNodes(2 + attributes);
    if (selfClosing) {
        // A self-closing child may close a piece as well.
        if (FInContainer && FDepth == FContainerDepth)
            ChildEnded();
        return;
    }
    if (++FDepth > ExcelLimits::MaxXmlDepth)
        throw Exception(
            "the elements nest deeper than " + std::to_string(ExcelLimits::MaxXmlDepth) + " levels");
}

void TXmlScanner::EndElement(std::int64_t tagBegin)
{
    --FDepth;
    // Leaving the container pushes the rest of the content as a last piece when it is non-empty.
    // Elements after the container are neither counted nor included in any piece.
    if (FInContainer && FDepth == FContainerDepth - 1) {
        if (FPieceBegin < tagBegin)
            FPieces.Content.push_back(TByteRange {FPieceBegin, tagBegin});
        FInContainer = false;
    } else if (FInContainer && FDepth == FContainerDepth) {
        ChildEnded();
    }
    // If the root closes without the container, the whole root content becomes the prologue.
    if (FDepth == 0 && !FContainerSeen && !FContainerName.empty())
        FPieces.Prologue = TByteRange {FRootContentBegin, tagBegin};
}

void TXmlScanner::EnterContainer()
{
    FInContainer = true;
    FPieceBegin = FPos;
    FNodesInPiece = 0;
}

void TXmlScanner::ChildEnded()
{
    // A piece is closed only once its estimate reaches XmlPieceNodes; it ends at FPos, just after
    // the child's end tag.
    if (FNodesInPiece < ExcelLimits::XmlPieceNodes)
        return;
    FPieces.Content.push_back(TByteRange {FPieceBegin, FPos});
    FPieceBegin = FPos;
    FNodesInPiece = 0;
}

void TXmlScanner::CountNodes(std::int64_t count)
{
    FNodesInPiece += count;
    // The limit applies to the running count of the current piece, so one very large child fails
    // here.
    if (FNodesInPiece > ExcelLimits::MaxXmlNodesPerParse)
        throw Exception(
            "an element holds more than " + std::to_string(ExcelLimits::MaxXmlNodesPerParse) + " XML nodes");
}

} // namespace

TXmlPieces ScanXmlPieces(std::string_view xml, std::string_view rootName, std::string_view containerName)
{
    return TXmlScanner(xml, rootName, containerName).Run();
}

// The name after the last colon: "x:row" gives "row", and "row" stays "row".
std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
