/*
 * Builds the About dialog: a label with the program name, version and word size, and a centered OK
 * button. Its size is fixed to the layout's size hint but never below 284 by 111, and it is
 * centered on its screen each time it is shown.
 */
#include "ui/FormAbout.h"

#include "ui/support/AppPaths.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 284;
constexpr int ClientHeight = 111;
constexpr int TextLeft = 67;
constexpr int TextTop = 26;

QString WordSizeSuffix()
{
    // The suffix appears only where pointers take 8 bytes; other builds get an empty string.
    return sizeof(void*) == 8 ? QStringLiteral(" (64 bits)") : QString();
}

} // namespace

TFormAbout::TFormAbout(QWidget* Owner)
    : QDialog(Owner)
    , LBLText(new QLabel(this))
    , Button1(new QPushButton(tr("&Ok"), this))
{
    setObjectName(QStringLiteral("FormAbout"));
    LBLText->setObjectName(QStringLiteral("LBLText"));
    Button1->setObjectName(QStringLiteral("Button1"));
    setWindowTitle(QStringLiteral("About ") + ProgramName());
    LBLText->setText(AboutText());
    // OK rejects the dialog, which closes it, and exec then returns Rejected.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The margins are 67 left, 26 top and right, and 13 bottom.
    layout->setContentsMargins(TextLeft, TextTop, TextTop, TextTop / 2);
    layout->addWidget(LBLText);
    layout->addLayout(buttonRow);
    // The dialog takes the layout's size hint, widened or heightened to at least 284 by 111.
    setFixedSize(layout->sizeHint().expandedTo(QSize(ClientWidth, ClientHeight)));
}

QString TFormAbout::AboutText()
{
    return ProgramName() + u'\n' + QStringLiteral("Version ") + QStringLiteral(KESTRUNE_VERSION)
        + WordSizeSuffix() + u'\n' + QStringLiteral("2024-2025 The Kestrune developers") + u'\n';
}

void TFormAbout::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The dialog is moved after the base event so that its own size is known. On an available area
    // of 1920 by 1040 at the origin, the centre is (959, 519). With the dialog at 284 by 111 its
    // own centre is (141, 55), so it moves to (818, 464).
    move(screen()->availableGeometry().center() - rect().center());
}
