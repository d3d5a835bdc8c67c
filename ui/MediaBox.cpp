#include "ui/MediaBox.h"

#include <QLineEdit>

namespace {

const QString DefaultMedia = QStringLiteral("1-0");

} // namespace

QLineEdit* MediaBox(QWidget* Parent)
{
    auto* box = new QLineEdit(DefaultMedia, Parent);
    box->setToolTip(QObject::tr("Groups A and B of codes written without them, such as 1.8.0"));
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000-000")) * 2);
    return box;
}

TMediaGroups MediaOfBox(const QLineEdit* Box)
{
    const QString media = Box->text().trimmed();
    return ReadMediaGroups(media.isEmpty() ? DefaultMedia : media);
}
