// The commands of the main window: the search and everything the buttons and menus start.
#include "ui/FormMain.h"

#include "frontend/ResultDisplay.h"
#include "frontend/SearchInput.h"
#include "support/Exception.h"
#include "support/IntegerText.h"
#include "ui/BackgroundSearch.h"
#include "ui/FormAbout.h"
#include "ui/LabeledEdit.h"
#include "ui/ResultView.h"
#include "ui/SaveLines.h"
#include "ui/WaitCursor.h"
#include "ui/support/AppPaths.h"
#include "ui/support/HelpViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>

// Reads the boxes and the words, and lists the blocks of every matching definition with the
// item count in the status bar. A bad field box ends the command without any other change.
// The wait cursor shows until the result is painted.
void TFormMain::BTNSearchClick()
{
    StopSearchAsYouType();
    SBMain->clearMessage();
    ReadCodeFields();
    ReadWords();
    const TWaitCursor waitCursor;
    const QStringList resultLines
        = FDatabase.GetMatchingLines(PlusWords, MinusWords, OBISCode, OBISCodeFilter);
    const QStringList displayLines = DisplayBlocks(resultLines, OBISCode, OBISCodeFilter);
    Editor->Clear();
    Editor->AppendLines(displayLines);
    SBMainPanel->setText(ItemCountText(resultLines.size()));
    Editor->RepaintNow();
}

// An empty box leaves its byte as it was and clears its filter flag. The reading stops at the
// first box that does not hold a value 0..255 (hexadecimal digits only while "Hex" is checked),
// which is returned.
std::optional<TColumn> TFormMain::ReadFieldsInto(TOBISCode& Code, TOBISCodeFilter& Filter) const
{
    for (const TColumn column : AllColumns) {
        const QString text = ColumnEdit(column)->text();
        if (text.isEmpty()) {
            Filter[column] = false;
            continue;
        }
        const std::optional<quint8> value = ReadFieldValue(text, CHKHex->isChecked());
        if (!value)
            return column;
        Code[column] = *value;
        Filter[column] = true;
    }
    return std::nullopt;
}

QString TFormMain::FieldProblem(TColumn Column) const
{
    return FieldValueProblem(ColumnLetter(Column), ColumnEdit(Column)->text(), CHKHex->isChecked());
}

// A box that holds no value gets the focus and a beep, the status bar says what is wrong, and
// the command ends.
void TFormMain::ReadCodeFields()
{
    if (const std::optional<TColumn> refused = ReadFieldsInto(OBISCode, OBISCodeFilter)) {
        ColumnEdit(*refused)->setFocus();
        RefuseEntry(FieldProblem(*refused));
    }
}

void TFormMain::TypingChanged()
{
    if (MMOptionsSearchAsYouType->isChecked())
        FTypingPause.start();
}

void TFormMain::SearchAsTyped()
{
    TBackgroundSearch::TQuery query {{}, {}, OBISCode, {}};
    if (const std::optional<TColumn> refused = ReadFieldsInto(query.Code, query.Filter)) {
        SBMain->showMessage(FieldProblem(*refused));
        return;
    }
    SBMain->clearMessage();
    OBISCode = query.Code;
    OBISCodeFilter = query.Filter;
    ReadWords();
    query.PlusWords = PlusWords;
    query.MinusWords = MinusWords;
    FSearchAsYouType->Start(query);
}

void TFormMain::ShowTypedResult(const QStringList& DisplayLines, qsizetype Count)
{
    Editor->ShowLinesInSlices(DisplayLines);
    SBMainPanel->setText(ItemCountText(Count));
}

// A command that fills the view itself, or changes the definitions, ends the searches started
// by typing: their results no longer belong.
void TFormMain::StopSearchAsYouType()
{
    FTypingPause.stop();
    FSearchAsYouType->Cancel();
}

void TFormMain::ReadWords()
{
    TSearchWords words = ::ReadWords(LEDITText->text());
    PlusWords = std::move(words.PlusWords);
    MinusWords = std::move(words.MinusWords);
}

TLabeledEdit* TFormMain::ColumnEdit(TColumn Column) const
{
    switch (Column) {
    case TColumn::A:
        return LEDITA;
    case TColumn::B:
        return LEDITB;
    case TColumn::C:
        return LEDITC;
    case TColumn::D:
        return LEDITD;
    case TColumn::E:
        return LEDITE;
    case TColumn::F:
        break;
    }
    return LEDITF;
}

void TFormMain::CHKHexClick()
{
    for (const TColumn column : AllColumns)
        ConvertFieldText(ColumnEdit(column), CHKHex->isChecked());
}

// Decimal to hexadecimal (upper case, at least two digits; a negative value as its 32-bit
// pattern) or back. Values are not checked against 0..255 here: the next search does that.
void TFormMain::ConvertFieldText(QLineEdit* Edit, bool ToHex)
{
    if (Edit->text().isEmpty())
        return;
    const QString text = ToHex ? Edit->text() : QStringLiteral("$") + Edit->text();
    const std::optional<qint32> value = TryStrToInt(text.toStdString());
    if (!value)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    Edit->setText(ToHex ? QString::number(static_cast<quint32>(*value), 16).toUpper().rightJustified(2, u'0')
                        : QString::number(*value));
}

// Twelve hexadecimal digits from the clipboard (blanks and line breaks around them dropped)
// become the six boxes, two characters each and exactly as they are; "Hex" is checked without
// converting the boxes, and the search runs. Any other clipboard content is refused.
void TFormMain::BTNPasteHexClick()
{
    const TPastedCode pasted = ReadPastedCode(QGuiApplication::clipboard()->text());
    if (!pasted.Problem.isEmpty())
        RefuseEntry(pasted.Problem);
    {
        const QSignalBlocker hexClickDetached(CHKHex);
        for (const TColumn column : AllColumns)
            SetFieldFromPair(ColumnEdit(column), pasted.Text, 2 * static_cast<int>(column) + 1);
        CHKHex->setChecked(true);
    }
    BTNSearchClick();
}

// The beep, the reason in the status bar until the next search, and the command ends.
void TFormMain::RefuseEntry(const QString& Problem)
{
    QApplication::beep();
    SBMain->showMessage(Problem);
    throw ESilentAbort();
}

// Position counts from 1.
void TFormMain::SetFieldFromPair(QLineEdit* Edit, const QString& Pasted, int Position)
{
    Edit->setText(Pasted.mid(Position - 1, 2));
}

void TFormMain::BTNWipeClick()
{
    for (const TColumn column : AllColumns)
        ColumnEdit(column)->clear();
    LEDITText->clear();
    BTNSearchClick();
}

// Every word of the database, one a line; the count always reads "N items".
void TFormMain::MMWordsClick()
{
    StopSearchAsYouType();
    SBMain->clearMessage();
    Editor->Clear();
    const QStringList& words = FDatabase.AllWords();
    Editor->AppendLines(words);
    SBMainPanel->setText(QString::number(words.size()) + QStringLiteral(" items"));
}

void TFormMain::PMCopyClick()
{
    Editor->copy();
}

// Imports the chosen workbook; the path box takes its path only when the import succeeded.
// The dialog is made for each choice, opens in the folder of the workbook named in the path
// box, and is gone before the import starts: a dialog kept for the next time kept its
// completion list on the screen when a path had been typed.
void TFormMain::BTNBrowseObjDefFileClick()
{
    QString fileName;
    {
        QFileDialog OpenObjDefFile(this);
        OpenObjDefFile.setNameFilters({tr("Workbooks (*.xlsx *.xls)"), tr("All files (*)")});
        if (!EDITObjDefFile->text().isEmpty())
            OpenObjDefFile.setDirectory(QFileInfo(EDITObjDefFile->text()).absolutePath());
        if (OpenObjDefFile.exec() != QDialog::Accepted || OpenObjDefFile.selectedFiles().isEmpty())
            return;
        fileName = OpenObjDefFile.selectedFiles().constFirst();
    }
    ImportWorkbook(fileName);
}

// The definitions the executable carries replace those held, and an empty path box makes the
// next start take them too.
void TFormMain::MMFileBuiltInClick()
{
    StopSearchAsYouType();
    SBMainPanel->clear();
    Editor->Clear();
    EDITObjDefFile->clear();
    UseBuiltInDefinitions();
}

void TFormMain::MMFileExportClick()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Export results"), QString(), tr("Text files (*.txt);;All files (*)"));
    if (!fileName.isEmpty())
        ExportResults(fileName);
}

void TFormMain::ExportResults(const QString& FileName) const
{
    SaveLines(Editor->Lines(), FileName);
}

// The help pages in the program's help window, or the help file in its viewer where the user
// chose that; what could not be shown is told.
void TFormMain::MMHelpHelpClick()
{
    CallHtmlHelp(HelpFileName());
}

// The local home page among the help pages, in the help window.
void TFormMain::MMHelpHomePageClick()
{
    ShowHelpPage(HomePageFileName());
}

void TFormMain::MMOptionsChmViewerClick()
{
    if (ChmViewerFound())
        ChooseChmViewer(MMOptionsChmViewer->isChecked());
}

void TFormMain::MMHelpAboutClick()
{
    TFormAbout about(this);
    about.exec();
}
