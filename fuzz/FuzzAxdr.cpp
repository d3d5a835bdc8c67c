// A-XDR Data over arbitrary bytes: an element is read or its damage reported at an offset inside
// the bytes; every element, and the bytes it holds, lies inside its parent and the bytes; read as
// far as it goes, the reading ends at the same damage or reads the same element; the values of
// what was read, laid out as a notification's body, lie inside the bytes.
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadoutChecks.h"
#include "readout/AxdrData.h"
#include "readout/DlmsPayload.h"

#include <optional>

namespace {

constexpr int DeepestTree = 17; // 16 levels of arrays and structures, and what they hold

void CheckNode(const TAxdrNode& node, TBytes bytes, std::size_t begin, std::size_t end, int depth)
{
    FuzzRequire(depth <= DeepestTree, "elements nest at most 16 deep");
    FuzzRequire(node.Offset >= begin && node.Offset + node.Size <= end, "an element lies inside its parent");
    const bool insideBytes = node.Data.empty()
        || (node.Data.data() >= bytes.data()
            && node.Data.data() + node.Data.size() <= bytes.data() + bytes.size());
    FuzzRequire(insideBytes, "an element's content lies inside the bytes");
    for (const TAxdrNode& item : node.Items)
        CheckNode(item, bytes, node.Offset, node.Offset + node.Size, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const TBytes bytes(data, size);
    std::optional<TAxdrNode> whole;
    std::size_t wholeEnd = 0;
    std::optional<EDlmsDamage> wholeDamage;
    try {
        whole = ReadAxdrData(bytes, wholeEnd);
        FuzzRequire(
            wholeEnd == whole->Offset + whole->Size && wholeEnd <= size, "an element ends where it says");
        CheckNode(*whole, bytes, 0, size, 0);
    } catch (const EDlmsDamage& damage) {
        FuzzRequire(
            damage.Offset <= size, "damage lies inside the bytes", QString::fromStdString(damage.Message));
        wholeDamage = damage;
    }
    try {
        std::size_t at = 0;
        std::optional<EDlmsDamage> damage;
        const TAxdrNode node = ReadAxdrData(bytes, at, damage);
        CheckNode(node, bytes, 0, size, 0);
        FuzzRequire(damage.has_value() == wholeDamage.has_value(), "both readings find the same damage");
        if (damage)
            FuzzRequire(damage->Offset == wholeDamage->Offset, "both readings find damage at the same place");
        else
            FuzzRequire(at == wholeEnd, "both readings end at the same byte");
        const TPayload payload = ReadPayload(node, TOffsetMap(0));
        CheckEntries(payload.Values, size);
    } catch (const EDlmsDamage& damage) {
        FuzzRequire(wholeDamage && damage.Offset == wholeDamage->Offset,
            "an element that cannot be begun is damage to both readings",
            QString::fromStdString(damage.Message));
    }
    return 0;
}
