#include "ui/ReadoutWindow.h"

#include "frontend/AnnotatedReadout.h"
#include "obisdata/CodeNotation.h"
#include "support/Exception.h"
#include "ui/ResultView.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString DefaultMedia = QStringLiteral("1-0");

} // namespace

TReadoutWindow::TReadoutWindow(const TOBISData& Database, QWidget* Parent)
    : QWidget(Parent, Qt::Window)
    , FDatabase(Database)
{
    setWindowTitle(tr("Annotate a readout"));
    EDITReadout = new QPlainTextEdit(this);
    EDITReadout->setPlaceholderText(tr("Paste a readout here: a P1 telegram, an IEC 62056-21 data block, "
                                       "an SML file as hexadecimal text ..."));
    EDITReadout->setFont(TResultView::ResultFont());
    EDITReadout->setLineWrapMode(QPlainTextEdit::NoWrap);
    EDITMedia = new QLineEdit(DefaultMedia, this);
    EDITMedia->setToolTip(tr("Groups A and B of codes written without them, such as 1.8.0"));
    EDITMedia->setMaximumWidth(EDITMedia->fontMetrics().horizontalAdvance(QStringLiteral("000-000")) * 2);
    auto* mediaLabel = new QLabel(tr("&Media A-B:"), this);
    mediaLabel->setBuddy(EDITMedia);
    BTNOpen = new QPushButton(tr("&Open file..."), this);
    BTNAnnotate = new QPushButton(tr("&Annotate"), this);
    BTNAnnotate->setToolTip(tr("Ctrl+Return"));
    LBLSummary = new QLabel(this);
    VIEWAnnotated = new TResultView(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mediaLabel);
    buttons->addWidget(EDITMedia);
    buttons->addWidget(BTNOpen);
    buttons->addWidget(BTNAnnotate);
    buttons->addWidget(LBLSummary, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EDITReadout, 1);
    layout->addLayout(buttons);
    layout->addWidget(VIEWAnnotated, 2);

    connect(BTNOpen, &QPushButton::clicked, this, &TReadoutWindow::ChooseFile);
    connect(BTNAnnotate, &QPushButton::clicked, this, &TReadoutWindow::Annotate);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this), &QShortcut::activated, this,
        &TReadoutWindow::Annotate);
    connect(EDITReadout, &QPlainTextEdit::textChanged, this, [this] { FFileBytes.reset(); });
}

void TReadoutWindow::ChooseFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open a readout"));
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

void TReadoutWindow::OpenFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        LBLSummary->setText(tr("Cannot open \"%1\": %2").arg(FileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    EDITReadout->setPlainText(tr("(%1: %n bytes, annotated below)", nullptr, static_cast<int>(bytes.size()))
                                  .arg(QFileInfo(FileName).fileName()));
    FFileBytes = bytes;
    Annotate();
}

// The media box says which A and B a code written without them has; a box that cannot be read is
// said so, and nothing is annotated.
void TReadoutWindow::Annotate()
{
    TReadoutOptions options;
    try {
        const QString media = EDITMedia->text().trimmed();
        options.Media = ReadMediaGroups(media.isEmpty() ? DefaultMedia : media);
    } catch (const Exception& e) {
        LBLSummary->setText(e.Message());
        return;
    }
    const QByteArray readout = FFileBytes ? *FFileBytes : EDITReadout->toPlainText().toUtf8();
    const TAnnotatedText annotated = AnnotateReadout(readout, options, FDatabase);
    VIEWAnnotated->Clear();
    VIEWAnnotated->AppendLines(annotated.Lines);
    LBLSummary->setText(annotated.Faulty ? tr("The readout is damaged: see the notes below its elements.")
                                         : tr("The readout holds no fault that can be seen."));
}
