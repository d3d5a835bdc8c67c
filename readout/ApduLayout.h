#pragma once

#include "readout/Entry.h"

#include <cstdint>
#include <optional>
#include <string>

// What the reader of APDUs and the finder of their ends both know of the APDUs' layout.

inline constexpr std::uint8_t DataNotification = 0x0F;
inline constexpr std::uint8_t BlockTransfer = 0xE0;
inline constexpr std::size_t InvokeIdSize = 4; // long invoke id and priority
inline constexpr std::size_t BlockHeaderSize = 6; // tag, block control, block number, number acknowledged

// The date-time of a data-notification from at on, after its invoke id: its text, nothing when it
// is absent (00); at moves past it. It may be sent as a Data octet-string (09 0C ...). Raises
// EDlmsDamage: Truncated when the bytes end inside it, Form when it is no date-time.
std::optional<std::string> NotificationTime(TBytes apdu, std::size_t& at);
