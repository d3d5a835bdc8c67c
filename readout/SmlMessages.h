#pragma once

#include "readout/Entry.h"

#include <functional>
#include <vector>

// The messages of one SML file, read into entries: one for each message (its name, the server ID,
// its CRC) and, for a GetList response, one for each entry of its value list (code, value scaled
// by its scaler, unit, status, time). Open, GetList and Close responses are read in full; other
// messages are named and not read further.
//
// A message is a list of six: transaction ID, group, abort-on-error, body (a list of the message's
// tag and its content), CRC and end of message. Its CRC is CRC-16/X.25 over its bytes up to the
// CRC's own type-length field, sent as an unsigned integer whose bytes are the sum's low byte
// first.
//
// body holds the file's messages with the transport's escapes undone and the fill bytes taken
// off; inputOffset turns an offset in body into one in the input. Damage ends the reading of the
// file: the entries read before it are kept, and the damage is a problem of the last message
// entry (or of problems when no message could be read).
struct TSmlMessages
{
    std::vector<TReadoutEntry> Entries;
    std::vector<TProblem> Problems; // damage before the first message
};

TSmlMessages ReadSmlMessages(TBytes body, const std::function<std::size_t(std::size_t)>& inputOffset);
