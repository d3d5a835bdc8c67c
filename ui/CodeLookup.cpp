/*
 * A widget with a code edit box and a media box; any change in either calls LookUp. LookUp reads
 * groups A and B from the media box and parses the code with ReadCodes. It names the code through
 * TCodeNames and shows the full code and its description, or the error, in two selectable
 * plain-text labels.
 */
#include "ui/CodeLookup.h"

#include "frontend/CodeNames.h"
#include "frontend/Descriptions.h"
#include "support/Exception.h"
#include "ui/MediaBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Plain text keeps a description from being read as rich text; the text can be selected so the
// user can copy it.
QLabel* SelectableLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TCodeLookup::TCodeLookup(const TOBISData& Database, QWidget* Parent)
    : QWidget(Parent)
    , FDatabase(Database)
{
    EDITCode = new QLineEdit(this);
    EDITCode->setPlaceholderText(tr("1-0:1.8.0*255, 1.8.0, 0100010800FF ..."));
    EDITCode->setClearButtonEnabled(true);
    EDITMedia = MediaBox(this);
    LBLCode = SelectableLabel(this);
    LBLDescription = SelectableLabel(this);

    // Two rows, so that the result view above keeps its room: what is typed, then what it is.
    auto* codeLabel = new QLabel(tr("&Code:"), this);
    codeLabel->setBuddy(EDITCode);
    auto* mediaLabel = new QLabel(tr("&Media A-B:"), this);
    mediaLabel->setBuddy(EDITMedia);
    // The code label does not wrap, so the full code stays on one line while the description takes
    // the stretch and wraps.
    LBLCode->setWordWrap(false);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(EDITCode, 0, 1);
    grid->addWidget(mediaLabel, 0, 2);
    grid->addWidget(EDITMedia, 0, 3);
    auto* answer = new QHBoxLayout;
    // The gap between code and description is twice the width of M in the label's font.
    answer->setSpacing(2 * LBLCode->fontMetrics().horizontalAdvance(u'M'));
    answer->addWidget(LBLCode, 0, Qt::AlignTop);
    answer->addWidget(LBLDescription, 1);
    // The answer row spans columns 1 to 3, under the edit boxes rather than under the "Code:"
    // label.
    grid->addLayout(answer, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(EDITCode, &QLineEdit::textChanged, this, &TCodeLookup::LookUp);
    connect(EDITMedia, &QLineEdit::textChanged, this, &TCodeLookup::LookUp);
}

// Blanks and line breaks around the code are dropped; an empty media box stands for
// electricity.
void TCodeLookup::LookUp()
{
    // An empty code clears both labels before the media box is read, so a bad media box shows no
    // error while no code is typed.
    if (EDITCode->text().trimmed().isEmpty()) {
        Show({}, {});
        return;
    }
    TMediaGroups media;
    try {
        media = MediaOfBox(EDITMedia);
    } catch (const Exception& e) {
        // A media box that cannot be read leaves the code label blank and shows the exception's
        // message as the description.
        Show({}, QString::fromStdString(e.Message()));
        return;
    }
    // ReadCodes takes a list; with one code given, the first reading is its reading.
    const TDescription reading = ReadCodes({EDITCode->text().trimmed()}, media).front();
    if (!reading.Code) {
        Show({}, reading.Error);
        return;
    }
    // Named as the readout window names the codes of a readout.
    TReadoutEntry entry;
    entry.Code = ToCodeGroups(*reading.Code);
    TCodeNames names(FDatabase);
    names.NameCodes({entry});
    // The result of Find is dereferenced, which relies on NameCodes having named the entry's code
    // just above.
    const TCodeName& name = *names.Find(*entry.Code);
    // The error stands in for an empty description; notes follow, and empty strings are removed so
    // the joined text has no blank lines.
    QStringList description {name.Description.isEmpty() ? name.Error : name.Description};
    description.append(name.Notes);
    description.removeAll(QString());
    Show(name.FullCode, description.join(u'\n'));
}

void TCodeLookup::Show(const QString& Code, const QString& Description)
{
    LBLCode->setText(Code);
    LBLDescription->setText(Description);
}
