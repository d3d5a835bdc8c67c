/*
 * Builds the window that annotates a readout: a readout box, media and key boxes, a summary label
 * and a result view painted by a readout highlighter. Annotate gathers the options through
 * Options, which reports a bad box through ShowFailure and stops. Otherwise it annotates either
 * the bytes of the file opened last or the box's text, and ShowAnnotation fills the view, the
 * problem lines and the summary. FFileBytes is set by OpenFile and cleared by the box's
 * textChanged handler. FProblemLines and FCurrentProblem drive GoToProblem and are reset whenever
 * the view is emptied.
 */
#include "ui/ReadoutWindow.h"

#include "frontend/AnnotatedReadout.h"
#include "frontend/ReadoutKeys.h"
#include "support/AppPaths.h"
#include "support/Exception.h"
#include "support/HelpViewer.h"
#include "ui/EventHandlers.h"
#include "ui/MediaBox.h"
#include "ui/ReadoutHighLighter.h"
#include "ui/ResultView.h"
#include "ui/SaveLines.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// A box for a key: what is typed stays hidden, as a password does.
QLineEdit* KeyBox(const QString& toolTip, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    // Only the display is masked; text() still returns the key as typed.
    box->setEchoMode(QLineEdit::Password);
    box->setToolTip(toolTip);
    box->setPlaceholderText(QObject::tr("32 hexadecimal digits"));
    return box;
}

// The key of a box, nothing for an empty box; a box that holds no key raises what is wrong.
std::optional<TAesKey> KeyOfBox(const QLineEdit* box, const QString& which)
{
    // A box holding only blanks means no key rather than a bad one.
    if (box->text().trimmed().isEmpty())
        return std::nullopt;
    QString why;
    const std::optional<TAesKey> key = ReadAesKey(box->text(), why);
    // ReadAesKey fills why on failure, and the message joins it to the box's name, e.g. "The
    // encryption key " followed by the reason.
    if (!key)
        throw Exception(QObject::tr("The %1 %2").arg(which, why));
    return key;
}

// The one local file dragged, or an empty text.
QString DraggedFile(const QMimeData* data)
{
    // Null mime data gives no URLs. Several URLs, or one that is not a local file, also give an
    // empty text, so such drags are not taken as a file.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

// "Key needed: 1; the keys do not fit: 2; damaged: 3", the causes that occur, in this order.
QString FaultCounts(const std::vector<TFaultLine>& faults)
{
    // The order of this array fixes the order of the counts in the text; a cause not listed here
    // is not counted.
    const std::pair<TFaultCause, QString> causes[] = {{TFaultCause::KeyNeeded, QObject::tr("key needed")},
        {TFaultCause::KeysDoNotFit, QObject::tr("the keys do not fit")},
        {TFaultCause::Damaged, QObject::tr("damaged")}};
    QStringList counts;
    for (const auto& [cause, name] : causes) {
        const auto count = std::count_if(
            faults.begin(), faults.end(), [cause](const TFaultLine& fault) { return fault.Cause == cause; });
        if (count > 0)
            counts.append(QStringLiteral("%1: %2").arg(name).arg(count));
    }
    QString text = counts.join(QStringLiteral("; "));
    // Only the first letter is raised, e.g. "key needed: 1; damaged: 3" becomes "Key needed: 1;
    // damaged: 3".
    text[0] = text[0].toUpper();
    return text;
}

// What the summary above the annotation says: that nothing is wrong, that the input holds no
// readout (in the annotation's own words, which say what was looked for), or the causes counted.
QString Summary(const TAnnotatedText& annotated)
{
    const std::vector<TFaultLine>& faults = annotated.Faults;
    if (faults.empty())
        return QObject::tr("The readout holds no fault that can be seen.");
    // A lone NoReadout fault points at the annotation line that says what was looked for, and that
    // line, trimmed, becomes the summary.
    if (faults.size() == 1 && faults.front().Cause == TFaultCause::NoReadout)
        return annotated.Lines.at(faults.front().Line).trimmed();
    return QObject::tr("%1. F8 goes to the next problem, Shift+F8 to the one before.")
        .arg(FaultCounts(faults));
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
    // Tab moves the focus on instead of inserting a tab into the readout.
    EDITReadout->setTabChangesFocus(true);
    EDITMedia = MediaBox(this);
    auto* mediaLabel = new QLabel(tr("&Media A-B:"), this);
    // The "&" in the caption makes Alt+M a mnemonic, and the buddy takes the focus it gives.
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
    LBLSummary->setWordWrap(true);
    LBLSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    VIEWAnnotated = new TResultView(this);
    // The highlighter is owned by the view as its QObject parent. SetHighlighter gives it the
    // view's font and palette colours before installing it.
    HighLighter = new TReadoutHighLighter(VIEWAnnotated);
    VIEWAnnotated->SetHighlighter(HighLighter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mediaLabel);
    buttons->addWidget(EDITMedia);
    buttons->addWidget(BTNOpen);
    buttons->addWidget(BTNAnnotate);
    auto* keys = new QGridLayout;
    // The label goes in column 0, the box in column 1 and an optional button in column 2; rows
    // passed nullptr have no button.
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
    // Stretch factors 1 and 2 give the annotation view twice the spare height of the readout box.
    layout->addWidget(EDITReadout, 1);
    layout->addLayout(keys);
    layout->addLayout(buttons);
    layout->addWidget(LBLSummary);
    layout->addLayout(CreateButtonRow());
    layout->addWidget(VIEWAnnotated, 2);

    connect(BTNOpen, &QPushButton::clicked, this, &TReadoutWindow::ChooseFile);
    connect(BTNKeyFile, &QPushButton::clicked, this, &TReadoutWindow::ChooseKeyFile);
    connect(BTNAnnotate, &QPushButton::clicked, this, &TReadoutWindow::Annotate);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this), &QShortcut::activated, this,
        &TReadoutWindow::Annotate);
    // Any edit of the box drops the file's bytes, so the next Annotate reads the typed text
    // instead.
    connect(EDITReadout, &QPlainTextEdit::textChanged, this, [this] { FFileBytes.reset(); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] {
        RunHandler(this, [] { ShowHelpPage(HelpPagesFolder() + QStringLiteral("readout.html")); });
    });
    // The two views take a dragged text themselves: a file is caught before they see it.
    setAcceptDrops(true);
    // Drag events reach the viewports of the two text views rather than the views themselves, so
    // the filter goes on both viewports as well as on the window.
    for (QObject* target : {static_cast<QObject*>(this), static_cast<QObject*>(EDITReadout->viewport()),
             static_cast<QObject*>(VIEWAnnotated->viewport())})
        target->installEventFilter(this);
}

// The way through the problems, and what to do with the annotation.
QHBoxLayout* TReadoutWindow::CreateButtonRow()
{
    BTNPreviousProblem = new QPushButton(tr("&Previous problem"), this);
    BTNPreviousProblem->setToolTip(tr("Shift+F8"));
    BTNNextProblem = new QPushButton(tr("&Next problem"), this);
    BTNNextProblem->setToolTip(tr("F8"));
    BTNCopy = new QPushButton(tr("&Copy"), this);
    BTNCopy->setToolTip(tr("The whole annotation to the clipboard"));
    BTNSave = new QPushButton(tr("&Save..."), this);
    auto* row = new QHBoxLayout;
    row->addWidget(BTNPreviousProblem);
    row->addWidget(BTNNextProblem);
    row->addStretch(1);
    row->addWidget(BTNCopy);
    row->addWidget(BTNSave);
    // Both navigation buttons stay disabled until ShowAnnotation finds at least one problem.
    BTNPreviousProblem->setEnabled(false);
    BTNNextProblem->setEnabled(false);

    connect(BTNPreviousProblem, &QPushButton::clicked, this, [this] { GoToProblem(false); });
    connect(BTNNextProblem, &QPushButton::clicked, this, [this] { GoToProblem(true); });
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, this,
        [this] { GoToProblem(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), this), &QShortcut::activated, this,
        [this] { GoToProblem(false); });
    // Copy joins the view's lines with '\n', matching the line breaks the view holds.
    connect(BTNCopy, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(VIEWAnnotated->Lines().join(u'\n')); });
    connect(BTNSave, &QPushButton::clicked, this, &TReadoutWindow::ChooseSaveFile);
    return row;
}

void TReadoutWindow::ChooseFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open a readout"));
    // An empty name means the dialog was cancelled.
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

void TReadoutWindow::ChooseKeyFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open a key file"));
    if (!fileName.isEmpty())
        EDITKeyFile->setText(fileName);
}

void TReadoutWindow::ChooseSaveFile()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save the annotation"), QString(), tr("Text files (*.txt);;All files (*)"));
    if (!fileName.isEmpty())
        RunHandler(this, [this, fileName] { SaveAnnotation(fileName); });
}

void TReadoutWindow::SaveAnnotation(const QString& FileName) const
{
    SaveLines(VIEWAnnotated->Lines(), FileName);
}

// A readout file dragged over the window is taken whole, as Open file... takes it, not as the
// text of its address.
bool TReadoutWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    // DragEnter and DragMove have to be accepted as well, or the view never receives the Drop.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(Event);
        const QString fileName = DraggedFile(drop->mimeData());
        if (!fileName.isEmpty()) {
            drop->acceptProposedAction();
            if (type == QEvent::Drop)
                OpenFile(fileName);
            // Returning true keeps the event from the watched view, which would otherwise insert
            // the dragged file's address as text. Any other drag falls through to
            // QWidget::eventFilter.
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TReadoutWindow::OpenFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The failure is reported through ShowFailure, which also empties the annotation.
        ShowFailure(tr("Cannot open \"%1\": %2").arg(FileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    // The box gets a note such as "(meter.bin: 1234 bytes, annotated below)", using %n for the
    // byte count.
    EDITReadout->setPlainText(tr("(%1: %n bytes, annotated below)", nullptr, static_cast<int>(bytes.size()))
                                  .arg(QFileInfo(FileName).fileName()));
    // This must come after setPlainText: that call fires textChanged, whose handler resets
    // FFileBytes, so assigning earlier would lose the bytes.
    FFileBytes = bytes;
    Annotate();
}

// The media box says which A and B a code written without them has; the key boxes and the key
// file which keys decipher ciphered pushes.
std::optional<TReadoutOptions> TReadoutWindow::Options()
{
    // The boxes are read in order (media, encryption key, authentication key), and the first box
    // that fails supplies the message shown.
    TReadoutOptions options;
    try {
        options.Media = MediaOfBox(EDITMedia);
        const std::optional<TAesKey> key = KeyOfBox(EDITKey, tr("encryption key"));
        const std::optional<TAesKey> authKey = KeyOfBox(EDITAuthKey, tr("authentication key"));
        // An encryption key alone is accepted, but an authentication key without one is refused.
        if (authKey && !key)
            throw Exception(tr("The authentication key goes with the encryption key"));
        // The key file's name is trimmed before it goes to KeyTable together with the two keys
        // from the boxes.
        options.Keys = KeyTable(EDITKeyFile->text().trimmed(), key, authKey);
    } catch (const Exception& e) {
        ShowFailure(QString::fromStdString(e.Message()));
        return std::nullopt;
    }
    return options;
}

void TReadoutWindow::ShowFailure(const QString& Problem)
{
    // Every piece of problem state is reset here, so neither the red lines nor the navigation
    // buttons refer to an earlier annotation.
    VIEWAnnotated->Clear();
    FProblemLines.clear();
    FCurrentProblem = -1;
    HighLighter->SetProblemLines({});
    BTNPreviousProblem->setEnabled(false);
    BTNNextProblem->setEnabled(false);
    LBLSummary->setText(Problem);
}

// A box that cannot be read is said so, and nothing is annotated.
void TReadoutWindow::Annotate()
{
    const std::optional<TReadoutOptions> options = Options();
    if (!options)
        return;
    // File bytes are passed unchanged, so binary captures survive; the box's text is encoded as
    // UTF-8.
    const QByteArray readout = FFileBytes ? *FFileBytes : EDITReadout->toPlainText().toUtf8();
    ShowAnnotation(AnnotateReadout(readout, *options, FDatabase));
}

void TReadoutWindow::ShowAnnotation(const TAnnotatedText& Annotated)
{
    // FProblemLines follows the order of Annotated.Faults and keeps duplicates for navigation,
    // while the set handed to the highlighter drops them.
    FProblemLines.clear();
    FCurrentProblem = -1;
    for (const TFaultLine& fault : Annotated.Faults)
        FProblemLines.push_back(fault.Line);
    // The new problem set is given to the highlighter before the lines are appended, so the lines
    // are styled against it.
    HighLighter->SetProblemLines(std::set<int>(FProblemLines.begin(), FProblemLines.end()));
    VIEWAnnotated->Clear();
    VIEWAnnotated->AppendLines(Annotated.Lines);
    BTNPreviousProblem->setEnabled(!FProblemLines.empty());
    BTNNextProblem->setEnabled(!FProblemLines.empty());
    LBLSummary->setText(Summary(Annotated));
}

void TReadoutWindow::GoToProblem(bool Forward)
{
    // For example, with 3 problems, going forward steps -1→0, 0→1, 1→2 and 2→0, and going back
    // steps -1 or 0→2, then 2→1.
    const auto count = static_cast<qsizetype>(FProblemLines.size());
    if (count == 0)
        return;
    if (Forward)
        FCurrentProblem = FCurrentProblem < 0 ? 0 : (FCurrentProblem + 1) % count;
    else
        FCurrentProblem = FCurrentProblem <= 0 ? count - 1 : FCurrentProblem - 1;
    const int line = static_cast<int>(FProblemLines[static_cast<std::size_t>(FCurrentProblem)]);
    // Problem lines are 0-based, as the view counts lines.
    VIEWAnnotated->setCursorPosition(line, 0);
    VIEWAnnotated->ensureLineVisible(line);
    // The view takes the focus so the moved cursor can be seen.
    VIEWAnnotated->setFocus();
}
