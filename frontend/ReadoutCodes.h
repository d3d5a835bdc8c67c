#pragma once

#include "readout/Entry.h"

#include <QString>

// Codes outside the media of the database that readouts are documented to carry, with what they
// hold; an empty text for any other code.
QString ReadoutCodeText(const TCodeGroups& code);

// What a code that identifies the meter holds in the readouts that carry it, where the database,
// naming the code alone, cannot tell: "in SML files and DLMS/COSEM pushes: ..."; an empty text
// for any other code.
QString ReadoutUseText(const TCodeGroups& code);
