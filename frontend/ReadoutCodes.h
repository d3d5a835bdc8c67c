#pragma once

#include "readout/Entry.h"

#include <QString>

// Codes outside the media of the database that readouts are documented to carry, with what they
// hold; an empty text for any other code.
QString ReadoutCodeText(const TCodeGroups& code);
