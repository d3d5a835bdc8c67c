#pragma once

#include "readout/ReadoutReader.h"

#include <QByteArray>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOBISData;
class TReadoutHighLighter;
class TResultView;
struct TAnnotatedText;

// A meter readout pasted or opened from a file, shown annotated as kestrune-cli annotate prints
// it: text readouts (P1 telegrams, IEC 62056-21 data blocks, SML text dumps) line by line, binary
// ones (SML files and DLMS/COSEM pushes, raw or as hexadecimal text) element by element, every
// code named from the window's current definitions; ciphered pushes with the keys typed into its
// key boxes or read from a key file. The keys are kept nowhere but in the boxes. A window of its
// own beside the main window. The summary tells apart a key that is needed, keys that do not fit
// and damage, with their counts; the problems are painted red and F8 and Shift+F8 go from one to
// the next. A readout file dropped on the window is opened; F1 shows the readout's help page.
class TReadoutWindow : public QWidget
{
    Q_OBJECT

public:
    TReadoutWindow(const TOBISData& Database, QWidget* Parent = nullptr);

    // Reads the file's bytes (a binary capture as well as text) and annotates them.
    void OpenFile(const QString& FileName);
    // Annotates what the readout box holds, or the file opened last while the box is unchanged.
    void Annotate();
    // Moves the cursor to the next (or previous) problem of the annotation, round at its ends;
    // the first goes to the first (or the last).
    void GoToProblem(bool Forward);
    // Writes the annotation's lines into the file.
    void SaveAnnotation(const QString& FileName) const;

    QPlainTextEdit* EDITReadout;
    QLineEdit* EDITMedia;
    QLineEdit* EDITKey;
    QLineEdit* EDITAuthKey;
    QLineEdit* EDITKeyFile;
    QPushButton* BTNKeyFile;
    QPushButton* BTNOpen;
    QPushButton* BTNAnnotate;
    QPushButton* BTNPreviousProblem;
    QPushButton* BTNNextProblem;
    QPushButton* BTNCopy;
    QPushButton* BTNSave;
    TResultView* VIEWAnnotated;
    TReadoutHighLighter* HighLighter;
    QLabel* LBLSummary;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QHBoxLayout* CreateButtonRow();
    // Empties the annotation and says why in the summary.
    void ShowFailure(const QString& Problem);
    void ShowAnnotation(const TAnnotatedText& Annotated);
    void ChooseSaveFile();
    void ChooseFile();
    void ChooseKeyFile();
    // The options of the boxes; nothing, with what is wrong in the summary, when a box cannot be read.
    std::optional<TReadoutOptions> Options();

    const TOBISData& FDatabase;
    std::optional<QByteArray> FFileBytes; // the file opened last, until the box is edited
    std::vector<qsizetype> FProblemLines; // of the annotation shown, ascending
    qsizetype FCurrentProblem = -1; // the one gone to last; -1 before the first
};
