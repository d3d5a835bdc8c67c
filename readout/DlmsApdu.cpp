/*
 * Reads the DLMS APDUs of a frame into readout entries, choosing by the first byte.
 * Data-notifications are read into their invoke id, date-time and payload values; ciphered APDUs
 * are deciphered and their content read again; block transfers are gathered into FBlocks until
 * their last block comes. Deciphered content and joined blocks go back through Read with nesting
 * one deeper, which stops at 4. FBlocks keeps a transfer across calls, so its blocks may arrive in
 * separate frames, and Finish must be called at the end of the input to report a transfer left
 * open. Every offset is turned into an input offset through the TOffsetMap given.
 */
#include "readout/DlmsApdu.h"

#include "readout/ApduLayout.h"
#include "readout/BigEndian.h"
#include "readout/ByteText.h"
#include "readout/CosemTime.h"
#include "readout/DlmsCiphering.h"
#include "readout/DlmsPayload.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int DeepestNesting = 4;
// A cap on the joined bytes of one block transfer; going past it drops the transfer.
constexpr std::size_t LargestBlockTransfer = 64 * 1024;
constexpr std::size_t DateTimeSize = 12;
constexpr std::uint8_t LastBlock = 0x80;
constexpr std::size_t FirstBlock = 1;
// Only this many leading bytes are looked at when telling a telegram from an APDU.
constexpr std::size_t TelegramSample = 64;

struct TApduName
{
    std::uint8_t Tag;
    std::string_view Name;
};

// The names used in entry texts and the tags IsApduTag accepts. A tag that is not listed is named
// by its two hex digits.
constexpr std::array ApduNames {TApduName {DataNotification, "data-notification"}, TApduName {0x60, "AARQ"},
    TApduName {0x61, "AARE"}, TApduName {0x62, "RLRQ"}, TApduName {0x63, "RLRE"},
    TApduName {0xC0, "get-request"}, TApduName {0xC1, "set-request"},
    TApduName {0xC2, "event-notification-request"}, TApduName {0xC3, "action-request"},
    TApduName {0xC4, "get-response"}, TApduName {0xC5, "set-response"}, TApduName {0xC7, "action-response"},
    TApduName {0xD8, "exception-response"}, TApduName {0xDB, "general-glo-ciphering"},
    TApduName {0xDC, "general-ded-ciphering"}, TApduName {BlockTransfer, "general-block-transfer"}};

std::string ApduName(std::uint8_t tag)
{
    for (const TApduName& apdu : ApduNames) {
        if (apdu.Tag == tag)
            return std::string(apdu.Name);
    }
    return "APDU of tag " + HexDigits(tag, 2);
}

// Moves a damage found at an offset within the APDU to its offset in the input.
TProblem InInput(const EDlmsDamage& damage, const TOffsetMap& offsets)
{
    return {damage.Kind, offsets.InputOffset(damage.Offset), damage.Message};
}

// The bytes of an APDU from at on that follow what it holds: "3 bytes after the last block".
TProblem BytesAfter(const char* what, std::size_t at, TBytes apdu, const TOffsetMap& offsets)
{
    return {TProblemKind::Length, offsets.InputOffset(at),
        std::to_string(apdu.size() - at) + " bytes after " + what};
}

// Bits 0-23 the invoke id, 28 self-descriptive, 29 break on error, 30 confirmed, 31 high priority.
std::string InvokeText(std::uint32_t invoke)
{
    // For example, 0x40000001 gives "invoke id 1, normal priority, confirmed" followed by the hex.
    // Bits 28 and 29 are not shown.
    constexpr std::uint32_t InvokeIdBits = 0x00FFFFFF, Confirmed = 1u << 30, HighPriority = 1u << 31;
    return "invoke id " + std::to_string(invoke & InvokeIdBits) + ", "
        + ((invoke & HighPriority) != 0 ? "high" : "normal") + " priority, "
        + ((invoke & Confirmed) != 0 ? "confirmed" : "unconfirmed") + " (" + HexDigits(invoke, 8) + ")";
}

// The date-time of a data-notification: 00 when absent, 0C and 12 bytes, or an octet-string 09 0C
// and 12 bytes (09 00 when absent). Raises EDlmsDamage.

bool IsTelegram(TBytes plain)
{
    // A telegram starts with '/' and has only printable ASCII, CR, LF or tab in its first 64
    // bytes; later bytes are not checked.
    const TBytes sample = plain.first(std::min(plain.size(), TelegramSample));
    return !plain.empty() && plain[0] == '/'
        && std::all_of(sample.begin(), sample.end(), [](std::uint8_t byte) {
               return (byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n' || byte == '\t';
           });
}

// A data-notification read whole, without damage and without bytes after it.
bool ReadsAsNotification(TBytes apdu)
{
    try {
        // The tag byte and the invoke id come before the date-time.
        std::size_t at = 1 + InvokeIdSize;
        if (apdu.size() < at)
            return false;
        NotificationTime(apdu, at);
        ReadAxdrData(apdu, at);
        // Bytes left after the body mean the bytes do not read as a notification, even when the
        // body itself reads.
        return at == apdu.size();
    } catch (const EDlmsDamage&) {
        return false;
    }
}

} // namespace

std::optional<std::string> NotificationTime(TBytes apdu, std::size_t& at)
{
    constexpr std::uint8_t Absent = 0x00, DateTimeLength = 0x0C, OctetString = 0x09;
    // A wrong length byte is reported at start, so the problem covers an octet-string prefix too.
    const std::size_t start = at;
    if (at >= apdu.size())
        throw EDlmsDamage {TProblemKind::Truncated, at, "the APDU ends where its date-time should be"};
    std::string form;
    // In the octet-string form, 09 is skipped and noted and the same 00 or 0C byte follows, so 09
    // 00 is also absent.
    if (apdu[at] == OctetString) {
        ++at;
        form = " (sent as an octet-string)";
        if (at >= apdu.size())
            throw EDlmsDamage {TProblemKind::Truncated, at, "the APDU ends inside its date-time"};
    }
    if (apdu[at] == Absent) {
        ++at;
        return std::nullopt;
    }
    if (apdu[at] != DateTimeLength)
        throw EDlmsDamage {
            TProblemKind::Form, start, "a date-time of " + std::to_string(apdu[at]) + " bytes"};
    ++at;
    if (apdu.size() - at < DateTimeSize)
        throw EDlmsDamage {TProblemKind::Truncated, start, "the APDU ends inside its date-time"};
    const TBytes dateTime = apdu.subspan(at, DateTimeSize);
    at += DateTimeSize;
    // The clock text is added after a comma only when it says something: "date-time 2019-12-16
    // 07:59:40, deviation -60 min".
    const std::string clock = CosemClockText(dateTime);
    return "date-time " + CosemDateTimeText(dateTime) + (clock.empty() ? "" : ", " + clock) + form;
}

TApduReader::TApduReader(const TReadoutOptions& options)
    : FOptions(options)
{ }

bool TApduReader::IsApduTag(std::uint8_t tag)
{
    return std::any_of(
        ApduNames.begin(), ApduNames.end(), [tag](const TApduName& apdu) { return apdu.Tag == tag; });
}

std::size_t TApduReader::LlcHeaderSize(TBytes bytes)
{
    constexpr std::uint8_t DestinationLsap = 0xE6, FromMeter = 0xE7, FromClient = 0xE6, Quality = 0x00;
    // The header is taken only when all three bytes match; E7 and E6 are both accepted in the
    // second byte.
    const bool llc = bytes.size() >= 3 && bytes[0] == DestinationLsap
        && (bytes[1] == FromMeter || bytes[1] == FromClient) && bytes[2] == Quality;
    return llc ? 3 : 0;
}

bool TApduReader::ReadsAsApdu(TBytes apdu)
{
    if (apdu.empty())
        return false;
    if (apdu[0] == DataNotification)
        return ReadsAsNotification(apdu);
    if (IsCipheredApduTag(apdu[0])) {
        try {
            // A ciphered APDU counts when the size its header gives ends exactly at the end of the
            // bytes. Its content is not deciphered here.
            return ReadCipheredApdu(apdu).Size == apdu.size();
        } catch (const EDlmsDamage&) {
            return false;
        }
    }
    // For a block transfer, only the first block's length is checked to fit; a bare header with
    // nothing after it is rejected.
    if (apdu[0] == BlockTransfer && apdu.size() > BlockHeaderSize) {
        try {
            std::size_t at = BlockHeaderSize;
            return ReadAxdrLength(apdu, at) <= apdu.size() - at;
        } catch (const EDlmsDamage&) {
            return false;
        }
    }
    // Other tags count as no APDU, even the ones ApduNames lists.
    return false;
}

void TApduReader::Read(
    TBytes apdu, const TOffsetMap& offsets, std::vector<std::string> notes, const TEntrySink& sink)
{
    Read(apdu, offsets, std::move(notes), sink, 0);
}

bool TApduReader::IsCipheredApduEntry(const TReadoutEntry& entry)
{
    constexpr std::uint8_t GloCiphering = 0xDB, DedCiphering = 0xDC;
    // Matches the text Read builds, the name followed by ", N bytes". The cheap "general-" prefix
    // test skips the name lookups for most entries.
    return entry.Depth == 1 && entry.Text.starts_with("general-") // the names of the ciphering APDUs
        && (entry.Text.starts_with(ApduName(GloCiphering) + ",")
            || entry.Text.starts_with(ApduName(DedCiphering) + ","));
}

void TApduReader::Read(TBytes apdu, const TOffsetMap& offsets, std::vector<std::string> notes,
    const TEntrySink& sink, int nesting)
{
    TReadoutEntry entry;
    entry.Depth = 1;
    entry.Offset = offsets.InputOffset(0);
    // Start and end are mapped separately, so for joined blocks the length spans from the first
    // block's data to the end of the last in the input.
    entry.Length = offsets.InputOffset(apdu.size()) - entry.Offset;
    entry.Notes = std::move(notes);
    if (apdu.empty()) {
        entry.Text = "no APDU";
        entry.Problems.push_back({TProblemKind::Truncated, entry.Offset, "the frame holds no APDU"});
        sink(std::move(entry));
        return;
    }
    entry.Text = ApduName(apdu[0]) + ", " + std::to_string(apdu.size()) + " bytes";
    // Nesting is checked before reading on, so even an APDU nested too deep still yields its own
    // entry.
    if (nesting >= DeepestNesting) {
        entry.Problems.push_back({TProblemKind::Limit, entry.Offset,
            "ciphered APDUs and block transfers nested more than 4 deep"});
        sink(std::move(entry));
    } else if (apdu[0] == DataNotification) {
        ReadNotification(apdu, offsets, entry, sink);
    } else if (IsCipheredApduTag(apdu[0])) {
        ReadCiphered(apdu, offsets, entry, sink, nesting);
    } else if (apdu[0] == BlockTransfer) {
        ReadBlocks(apdu, offsets, entry, sink, nesting);
    } else {
        entry.Notes.push_back("not read further");
        sink(std::move(entry));
    }
}

void TApduReader::ReadNotification(
    TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink)
{
    // Values are held back so the APDU's entry reaches the sink before them.
    std::vector<TReadoutEntry> values;
    try {
        std::size_t at = 1;
        if (apdu.size() < at + InvokeIdSize)
            throw EDlmsDamage {TProblemKind::Truncated, apdu.size(), "the APDU ends inside its invoke id"};
        entry.Notes.push_back(
            InvokeText(static_cast<std::uint32_t>(BigEndian(apdu.subspan(at, InvokeIdSize)))));
        at += InvokeIdSize;
        if (const std::optional<std::string> time = NotificationTime(apdu, at))
            entry.Notes.push_back(*time);
        std::optional<EDlmsDamage> damage;
        // ReadAxdrData reports damage here rather than throwing. The values read before the damage
        // still reach the payload, and the damage is thrown only afterwards, to be recorded as a
        // problem.
        const TAxdrNode body = ReadAxdrData(apdu, at, damage);
        TPayload payload = ReadPayload(body, offsets);
        entry.Notes.insert(entry.Notes.end(), payload.Notes.begin(), payload.Notes.end());
        entry.Problems.insert(entry.Problems.end(), payload.Problems.begin(), payload.Problems.end());
        values = std::move(payload.Values);
        if (damage)
            throw *damage;
        // Trailing bytes are checked only when the body read without damage.
        if (at < apdu.size())
            entry.Problems.push_back(BytesAfter("the notification's body", at, apdu, offsets));
    } catch (const EDlmsDamage& damage) {
        entry.Problems.push_back(InInput(damage, offsets));
    }
    // The entry is sunk even after damage, carrying the notes and problems gathered so far.
    sink(std::move(entry));
    for (TReadoutEntry& value : values)
        sink(std::move(value));
}

void TApduReader::ReadCiphered(
    TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink, int nesting)
{
    TCipheredApdu header;
    try {
        // A header that does not read ends the work: only the entry with its problem is sunk.
        header = ReadCipheredApdu(apdu);
    } catch (const EDlmsDamage& damage) {
        entry.Problems.push_back(InInput(damage, offsets));
        sink(std::move(entry));
        return;
    }
    const std::vector<std::string> notes = CipheredApduNotes(header);
    entry.Notes.insert(entry.Notes.end(), notes.begin(), notes.end());
    // Bytes past the declared size are reported, and reading goes on with the declared part.
    if (header.Size < apdu.size())
        entry.Problems.push_back(BytesAfter("the ciphered APDU", header.Size, apdu, offsets));
    if (header.Compressed()) {
        entry.Problems.push_back(
            {TProblemKind::Form, entry.Offset, "compressed content: compression is not read"});
        sink(std::move(entry));
        return;
    }
    const TDeciphering deciphering
        = Decipher(header, apdu, FOptions.Keys ? FOptions.Keys->Find(header.SystemTitle) : nullptr);
    entry.Notes.insert(entry.Notes.end(), deciphering.Notes.begin(), deciphering.Notes.end());
    if (deciphering.KeyProblem) {
        entry.Problems.push_back({TProblemKind::Key, entry.Offset, *deciphering.KeyProblem});
        sink(std::move(entry));
        return;
    }
    const std::vector<std::uint8_t>& plain = *deciphering.Plain;
    // When encrypted content is not checked by its tag, a wrong key yields noise. The content is
    // shown only if it reads as a telegram or as an APDU.
    if (header.Encrypted() && !deciphering.TagHolds && !IsTelegram(plain) && !ReadsAsApdu(plain)) {
        entry.Problems.push_back({TProblemKind::Key, entry.Offset,
            "the deciphered content reads as no APDU and no telegram: the key does not fit this meter, or "
            "the frame is damaged; its content is not shown"});
        sink(std::move(entry));
        return;
    }
    // The entry is sunk before the content, so the deciphered entries follow it.
    sink(std::move(entry));
    // Offsets within the plain content are counted from ContentOffset in the APDU.
    ReadPlain(plain, offsets.From(header.ContentOffset), sink, nesting + 1);
}

void TApduReader::ReadPlain(TBytes plain, const TOffsetMap& offsets, const TEntrySink& sink, int nesting)
{
    if (!IsTelegram(plain)) {
        Read(plain, offsets, {}, sink, nesting);
        return;
    }
    // The text reader gives offsets within plain. The start, the end and each problem offset are
    // mapped to input offsets one by one.
    const auto inInput = [&](TReadoutEntry entry) {
        const std::size_t end = entry.Offset + entry.Length;
        entry.Offset = offsets.InputOffset(entry.Offset);
        entry.Length = offsets.InputOffset(end) - entry.Offset;
        for (TProblem& problem : entry.Problems)
            problem.Offset = offsets.InputOffset(problem.Offset);
        sink(std::move(entry));
    };
    // The plain bytes are viewed as characters in place, and the text reader starts at offset 0.
    ReadTextReadout(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()), 0,
        FOptions.Media, inInput);
}

void TApduReader::ReadBlocks(
    TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink, int nesting)
{
    std::optional<TBlockTransfer> whole;
    try {
        // One APDU may hold several blocks in a row. The loop stops at the last block, and any
        // bytes after it are reported.
        for (std::size_t at = 0; at < apdu.size() && !whole;) {
            const std::size_t start = at;
            if (apdu[at] != BlockTransfer)
                throw EDlmsDamage {TProblemKind::Form, at, "bytes after a block that are no block"};
            if (apdu.size() - at < BlockHeaderSize)
                throw EDlmsDamage {TProblemKind::Truncated, at, "the APDU ends inside a block's header"};
            const bool last = (apdu[at + 1] & LastBlock) != 0;
            const std::size_t number = WordAt(apdu, at + 2);
            at += BlockHeaderSize;
            const std::size_t length = ReadAxdrLength(apdu, at);
            if (length > apdu.size() - at)
                throw EDlmsDamage {TProblemKind::Truncated, start,
                    "a block of " + std::to_string(length) + " bytes runs past the end of the APDU"};
            // Example: with blocks 1 and 2 held (NextNumber 3), block 4 drops them, and since 4 is
            // not 1 it is skipped too. Block 1 in that place would start a new transfer instead.
            if (FBlocks.Blocks > 0 && number != FBlocks.NextNumber) {
                entry.Problems.push_back({TProblemKind::Form, offsets.InputOffset(start),
                    "block " + std::to_string(number) + " where block " + std::to_string(FBlocks.NextNumber)
                        + " should come: the blocks before it are dropped"});
                FBlocks = {};
            }
            // A transfer begins with block 1: the later blocks of one dropped or begun before
            // the input are no transfer of their own.
            if (FBlocks.Blocks == 0 && number != FirstBlock) {
                entry.Problems.push_back({TProblemKind::Form, offsets.InputOffset(start),
                    "block " + std::to_string(number) + " without the blocks before it: not read"});
                at += length;
                continue;
            }
            if (FBlocks.Bytes.size() + length > LargestBlockTransfer) {
                // FBlocks is cleared before throwing, so the dropped transfer does not go on into
                // later frames.
                FBlocks = {};
                throw EDlmsDamage {TProblemKind::Limit, start, "a block transfer of more than 64 KiB"};
            }
            FBlocks.Bytes.insert(FBlocks.Bytes.end(), apdu.begin() + static_cast<std::ptrdiff_t>(at),
                apdu.begin() + static_cast<std::ptrdiff_t>(at + length));
            // Records where each block's data lies in the input, so offsets in the joined bytes
            // map back.
            FBlocks.Offsets.Append(offsets, at, length);
            ++FBlocks.Blocks;
            FBlocks.NextNumber = number + 1;
            entry.Notes.push_back("block " + std::to_string(number) + (last ? ", the last" : ""));
            at += length;
            if (last) {
                // The joined transfer is moved out and FBlocks reset, so a later block 1 starts
                // afresh.
                whole = std::move(FBlocks);
                FBlocks = {};
                if (at < apdu.size())
                    entry.Problems.push_back(BytesAfter("the last block", at, apdu, offsets));
            }
        }
    } catch (const EDlmsDamage& damage) {
        // Apart from the size limit, damage leaves FBlocks as it was, so blocks held before it may
        // still be joined with later frames.
        entry.Problems.push_back(InInput(damage, offsets));
    }
    sink(std::move(entry));
    // The joined bytes are read again as an APDU, one level deeper, with the offsets gathered from
    // every block.
    if (whole)
        Read(whole->Bytes, whole->Offsets, {"joined from " + std::to_string(whole->Blocks) + " blocks"}, sink,
            nesting + 1);
}

void TApduReader::Finish(const TEntrySink& sink)
{
    // With no blocks held there is nothing to report and no entry is made.
    if (FBlocks.Blocks == 0)
        return;
    TReadoutEntry entry;
    entry.Depth = 1;
    entry.Offset = FBlocks.Offsets.InputOffset(0);
    entry.Length = FBlocks.Offsets.InputOffset(FBlocks.Bytes.size()) - entry.Offset;
    entry.Text = "general-block-transfer, " + std::to_string(FBlocks.Blocks) + " blocks";
    // The problem sits at the input offset just past the held blocks' data, where the missing
    // block would come.
    entry.Problems.push_back({TProblemKind::Truncated, entry.Offset + entry.Length,
        "the input ends before the last block of the block transfer"});
    sink(std::move(entry));
    // The reset makes a second Finish report nothing.
    FBlocks = {};
}
