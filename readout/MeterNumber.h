#pragma once

#include "readout/Entry.h"

#include <optional>
#include <string>

// The maker-independent identification number of a meter, as SML server IDs and the codes 0.0.9
// and 96.1.0 send it in 10 bytes: a first byte, the media (1 electricity), the maker's three
// letters (the FLAG code), the fabrication block and the serial number as a 32-bit integer. The
// number printed on the meter reads "1EMH0011261482": media, letters, block in two digits, serial
// in eight.
struct TMeterNumber
{
    std::string Maker; // "EMH"
    std::string Number; // "1EMH0011261482"
};

// The number, when the bytes have that form.
std::optional<TMeterNumber> ReadMeterNumber(TBytes bytes);
