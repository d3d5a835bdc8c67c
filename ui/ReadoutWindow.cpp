#include "ui/ReadoutWindow.h"

#include "frontend/AnnotatedReadout.h"
#include "frontend/ReadoutKeys.h"
#include "support/Exception.h"
#include "ui/MediaBox.h"
#include "ui/ResultView.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A box for a key: what is typed stays hidden, as a password does.
QLineEdit* KeyBox(const QString& toolTip, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setToolTip(toolTip);
    box->setPlaceholderText(QObject::tr("32 hexadecimal digits"));
    return box;
}

// The key of a box, nothing for an empty box; a box that holds no key raises what is wrong.
std::optional<TAesKey> KeyOfBox(const QLineEdit* box, const QString& which)
{
    if (box->text().trimmed().isEmpty())
        return std::nullopt;
    QString why;
    const std::optional<TAesKey> key = ReadAesKey(box->text(), why);
    if (!key)
        throw Exception(QObject::tr("The %1 %2").arg(which, why));
    return key;
}

} // namespace

TReadoutWindow::TReadoutWindow(const TOBISData& Database, QWidget* Parent)
    : QWidget(Parent, Qt::Window)
    , FDatabase(Database)
{
    setWindowTitle(tr("Annotate a readout"));
    EDITReadout = new QPlainTextEdit(this);
    EDITReadout->setPlaceholderText(tr("Paste a readout here: a P1 telegram, an IEC 62056-21 data block, "
                                       "an SML file or a DLMS push as hexadecimal text ..."));
    EDITReadout->setFont(TResultView::ResultFont());
    EDITReadout->setLineWrapMode(QPlainTextEdit::NoWrap);
    EDITMedia = MediaBox(this);
    auto* mediaLabel = new QLabel(tr("&Media A-B:"), this);
    mediaLabel->setBuddy(EDITMedia);
    BTNOpen = new QPushButton(tr("&Open file..."), this);
    BTNAnnotate = new QPushButton(tr("&Annotate"), this);
    BTNAnnotate->setToolTip(tr("Ctrl+Return"));
    EDITKey = KeyBox(tr("The encryption key of ciphered DLMS pushes, as the grid operator gives it"), this);
    EDITAuthKey
        = KeyBox(tr("The authentication key: with it the tag of each ciphered push is checked"), this);
    EDITKeyFile = new QLineEdit(this);
    EDITKeyFile->setToolTip(tr("A file of keys for several meters: a line each with the system title, the "
                               "encryption key and the authentication key, readable by its owner alone"));
    BTNKeyFile = new QPushButton(tr("Key f&ile..."), this);
    LBLSummary = new QLabel(this);
    VIEWAnnotated = new TResultView(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mediaLabel);
    buttons->addWidget(EDITMedia);
    buttons->addWidget(BTNOpen);
    buttons->addWidget(BTNAnnotate);
    buttons->addWidget(LBLSummary, 1);
    auto* keys = new QGridLayout;
    const auto addKeyRow = [&](int row, const QString& caption, QLineEdit* box, QPushButton* button) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        keys->addWidget(label, row, 0);
        keys->addWidget(box, row, 1);
        if (button)
            keys->addWidget(button, row, 2);
    };
    addKeyRow(0, tr("Encryption &key:"), EDITKey, nullptr);
    addKeyRow(1, tr("Au&thentication key:"), EDITAuthKey, nullptr);
    addKeyRow(2, tr("Ke&y file:"), EDITKeyFile, BTNKeyFile);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EDITReadout, 1);
    layout->addLayout(keys);
    layout->addLayout(buttons);
    layout->addWidget(VIEWAnnotated, 2);

    connect(BTNOpen, &QPushButton::clicked, this, &TReadoutWindow::ChooseFile);
    connect(BTNKeyFile, &QPushButton::clicked, this, &TReadoutWindow::ChooseKeyFile);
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

void TReadoutWindow::ChooseKeyFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open a key file"));
    if (!fileName.isEmpty())
        EDITKeyFile->setText(fileName);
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

// The media box says which A and B a code written without them has; the key boxes and the key
// file which keys decipher ciphered pushes.
std::optional<TReadoutOptions> TReadoutWindow::Options()
{
    TReadoutOptions options;
    try {
        options.Media = MediaOfBox(EDITMedia);
        const std::optional<TAesKey> key = KeyOfBox(EDITKey, tr("encryption key"));
        const std::optional<TAesKey> authKey = KeyOfBox(EDITAuthKey, tr("authentication key"));
        if (authKey && !key)
            throw Exception(tr("The authentication key goes with the encryption key"));
        options.Keys = KeyTable(EDITKeyFile->text().trimmed(), key, authKey);
    } catch (const Exception& e) {
        LBLSummary->setText(QString::fromStdString(e.Message()));
        return std::nullopt;
    }
    return options;
}

// A box that cannot be read is said so, and nothing is annotated.
void TReadoutWindow::Annotate()
{
    const std::optional<TReadoutOptions> options = Options();
    if (!options)
        return;
    const QByteArray readout = FFileBytes ? *FFileBytes : EDITReadout->toPlainText().toUtf8();
    const TAnnotatedText annotated = AnnotateReadout(readout, *options, FDatabase);
    VIEWAnnotated->Clear();
    VIEWAnnotated->AppendLines(annotated.Lines);
    LBLSummary->setText(annotated.Faulty ? tr("The readout is damaged: see the notes below its elements.")
                                         : tr("The readout holds no fault that can be seen."));
}
