/*
 * Makes the media box and reads groups A and B from it, falling back to "1-0" when the box is
 * blank.
 */
#include "ui/MediaBox.h"

#include "support/Exception.h"

#include <QLineEdit>

namespace {

const QString DefaultMedia = QStringLiteral("1-0");

} // namespace

QLineEdit* MediaBox(QWidget* Parent)
{
    auto* box = new QLineEdit(DefaultMedia, Parent);
    box->setToolTip(QObject::tr("Groups A and B of codes written without them, such as 1.8.0"));
    // Twice the width of "000-000" leaves room for the widest A-B pair.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000-000")) * 2);
    return box;
}

// The message names the box, not the command line's option.
TMediaGroups MediaOfBox(const QLineEdit* Box)
{
    const QString media = Box->text().trimmed();
    // The reader's own message is dropped and replaced by one that names the box and shows its
    // untrimmed text.
    try {
        return ReadMediaGroups(media.isEmpty() ? DefaultMedia : media);
    } catch (const Exception&) {
        throw Exception(
            QObject::tr("Media A-B \"%1\": A or A-B expected, values from 0 to 255").arg(Box->text()));
    }
}
