#pragma once

#include "notation/CodeGroups.h"
#include "obisdata/Codes.h"

#include <QString>

// How people write OBIS codes, for the window and the command line: the forms of ReadNotation.

// One code as people write it: raises an Exception with the reading's Error.
TOBISCode ReadCodeNotation(const QString& text, const TMediaGroups& media = {});

TOBISCode ToOBISCode(const TCodeGroups& groups);
TCodeGroups ToCodeGroups(const TOBISCode& code);

// "A" or "A-B", each 0..255. Raises an Exception saying what is wrong.
TMediaGroups ReadMediaGroups(const QString& text);
