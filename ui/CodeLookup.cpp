#include "ui/CodeLookup.h"

#include "frontend/Descriptions.h"
#include "support/Exception.h"
#include "ui/MediaBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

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

    auto* form = new QFormLayout(this);
    form->addRow(tr("&Code:"), EDITCode);
    form->addRow(tr("&Media A-B:"), EDITMedia);
    form->addRow(tr("Full code:"), LBLCode);
    form->addRow(tr("Description:"), LBLDescription);

    connect(EDITCode, &QLineEdit::textChanged, this, &TCodeLookup::LookUp);
    connect(EDITMedia, &QLineEdit::textChanged, this, &TCodeLookup::LookUp);
}

// Blanks and line breaks around the code are dropped; an empty media box stands for
// electricity.
void TCodeLookup::LookUp()
{
    if (EDITCode->text().trimmed().isEmpty()) {
        Show({}, {});
        return;
    }
    TMediaGroups media;
    try {
        media = MediaOfBox(EDITMedia);
    } catch (const Exception& e) {
        Show({}, QString::fromStdString(e.Message()));
        return;
    }
    const TDescription description = DescribeCode(FDatabase, EDITCode->text().trimmed(), media);
    Show(description.Code ? TOBISData::OBISCodeToOBISStr(*description.Code) : QString(),
        description.Error.isEmpty() ? description.Description : description.Error);
}

void TCodeLookup::Show(const QString& Code, const QString& Description)
{
    LBLCode->setText(Code);
    LBLDescription->setText(Description);
}
