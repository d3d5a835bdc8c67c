#pragma once

#include "readout/BinaryScanner.h"
#include "readout/DlmsKeys.h"
#include "readout/TextReadout.h"

#include <memory>
#include <string>

struct TReadoutOptions
{
    TMediaGroups Media; // A and B of the codes a text readout writes without them
    std::shared_ptr<const TDlmsKeyTable> Keys; // of the meters whose pushes are ciphered; null for none
};

// Any meter readout, text or binary, read as it arrives: each entry goes to the sink as soon as
// its line, file or frame is whole.
//
// The first 256 bytes (or all, when there are fewer) tell the kind of input, however they arrive.
// Bytes that no text readout holds (control characters other than tab, line ends, STX and ETX;
// bytes that are not UTF-8) make it a binary capture, read frame by frame. Otherwise it is text, read line by
// line: a line that spells bytes in hexadecimal (see HexDumpLine) feeds the binary frames those bytes make
// up, when it has seven or more octets, may begin a frame, or goes on with a frame not yet whole; a line of
// base64 (see Base64Line) does so when its bytes begin a frame or go on with one; every other line is a
// line of a text readout.
//
// Nothing is left unsaid at the end: an input in which no frame, telegram or line with a code was
// found ends with an entry that says so, with a problem of the kind NoReadout; keys given for
// ciphered pushes where no ciphered APDU came are said to be unused.
class TReadoutReader
{
public:
    TReadoutReader(const TReadoutOptions& options, TEntrySink sink);
    ~TReadoutReader();

    void Feed(TBytes bytes);
    void Finish();

private:
    enum class TKind { Unknown, Text, Binary };

    void Decide(bool final);
    void ReadLines(bool final);
    void ReadLine(std::string_view line, std::string_view lineEnd, std::size_t offset);
    bool ReadPastedBytes(std::string_view line);
    TBinaryScanner& HexFrames();
    void Pass(TReadoutEntry entry);
    void SayWhatWasNotFound();

    TReadoutOptions FOptions;
    TEntrySink FSink;
    TKind FKind = TKind::Unknown;
    std::string FPending; // bytes of a line not yet whole, or of an input not yet told
    std::size_t FPendingOffset = 0;
    TTextReadoutReader FText;
    std::unique_ptr<TBinaryScanner> FBinary; // a binary capture
    std::unique_ptr<TBinaryScanner> FHex; // the bytes hexadecimal lines spell
    bool FOffsetDump = false; // the last line of bytes began with an offset
    std::size_t FInputSize = 0;
    bool FFoundReadout = false;
    bool FUsedKeys = false;
};

// The formats of binary readouts, each ready to find and decode its frames.
std::vector<std::unique_ptr<TBinaryFormat>> BinaryFormats(const TReadoutOptions& options);
