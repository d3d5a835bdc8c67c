#pragma once

#include "readout/OffsetMap.h"
#include "readout/ReadoutReader.h"

#include <string>
#include <vector>

// The APDUs meters push over DLMS, whatever frames them, read into entries: the APDU (depth 1)
// and its values (depth 2).
//   data-notification (0F)          long invoke id and priority (4 bytes), the date-time (00 when
//                                   absent, 0C and 12 bytes, or as a Data octet-string 09 0C and 12
//                                   bytes), and the body: one Data element holding the values
//   general-glo-ciphering (DB),     deciphered with the user's keys (see DlmsCiphering.h); the
//   general-ded-ciphering (DC)      plain content is an APDU again, or a P1 telegram ("/" ...),
//                                   which the text reader reads with its CRC
//   general-block-transfer (E0)     block control (bit 7 the last block), block number, number
//                                   acknowledged, the length and the block's data; the data of a
//                                   block transfer's blocks, joined, is an APDU again. Blocks may
//                                   come in one frame or in frame after frame.
// Other APDUs are named and not read further. Ciphering and block transfers nest at most 4 deep.
// Before an APDU may come the LLC header, E6 E7 00 (from a meter) or E6 E6 00.
class TApduReader
{
public:
    explicit TApduReader(const TReadoutOptions& options);

    // One APDU whole; offsets turns an offset in it into one in the input; notes are what its
    // framing says of it ("joined from 3 segments").
    void Read(TBytes apdu, const TOffsetMap& offsets, std::vector<std::string> notes, const TEntrySink& sink);
    // The end of the input: a block transfer whose last block did not come.
    void Finish(const TEntrySink& sink);

    // Whether bytes that begin with an APDU's tag read as an APDU of the kinds read here: a
    // deciphered APDU is checked so, since only its being readable tells a right key.
    static bool ReadsAsApdu(TBytes apdu);
    // Whether the byte is the tag of an APDU this reader names.
    static bool IsApduTag(std::uint8_t tag);
    // The bytes of the LLC header the bytes begin with: 3, or 0 when there is none.
    static std::size_t LlcHeaderSize(TBytes bytes);
    // Whether the entry is that of a ciphered APDU, which keys are given for.
    static bool IsCipheredApduEntry(const TReadoutEntry& entry);

private:
    struct TBlockTransfer
    {
        std::vector<std::uint8_t> Bytes;
        TOffsetMap Offsets;
        std::size_t Blocks = 0;
        std::size_t NextNumber = 0;
    };

    void Read(TBytes apdu, const TOffsetMap& offsets, std::vector<std::string> notes, const TEntrySink& sink,
        int nesting);
    void ReadNotification(
        TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink);
    void ReadCiphered(
        TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink, int nesting);
    void ReadBlocks(
        TBytes apdu, const TOffsetMap& offsets, TReadoutEntry& entry, const TEntrySink& sink, int nesting);
    void ReadPlain(TBytes plain, const TOffsetMap& offsets, const TEntrySink& sink, int nesting);

    TReadoutOptions FOptions;
    TBlockTransfer FBlocks; // of a block transfer whose last block has not come yet
};
