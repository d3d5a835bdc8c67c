/*
 * Connects the standard-type notation reader to the Qt side: the text is handed over as UTF-8, and
 * a failed reading becomes an Exception carrying the reading's Error. Groups are copied one to one
 * onto a TOBISCode's fields A..F.
 */
#include "obisdata/CodeNotation.h"

#include "support/Exception.h"

#include <QString>

#include <algorithm>

TOBISCode ReadCodeNotation(const QString& text, const TMediaGroups& media)
{
    const TNotationReading reading = ReadNotation(text.toStdString(), media);
    if (!reading.Code)
        throw Exception(QString::fromStdString(reading.Error));
    return ToOBISCode(*reading.Code);
}

TOBISCode ToOBISCode(const TCodeGroups& groups)
{
    TOBISCode code;
    std::copy(groups.begin(), groups.end(), code.Items.begin());
    return code;
}

TCodeGroups ToCodeGroups(const TOBISCode& code)
{
    TCodeGroups groups {};
    std::copy(code.Items.begin(), code.Items.end(), groups.begin());
    return groups;
}

TMediaGroups ReadMediaGroups(const QString& text)
{
    // Blanks around the text are trimmed here, but the error message quotes the text as it was
    // given.
    const std::optional<TMediaGroups> groups = TryReadMediaGroups(text.trimmed().toStdString());
    if (!groups)
        throw Exception(QStringLiteral("--media \"%1\": A or A-B expected, values from 0 to 255").arg(text));
    return *groups;
}
