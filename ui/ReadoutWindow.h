#pragma once

#include "readout/ReadoutReader.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOBISData;
class TResultView;

// A meter readout pasted or opened from a file, shown annotated as kestrune-cli annotate prints
// it: text readouts (P1 telegrams, IEC 62056-21 data blocks, SML text dumps) line by line, binary
// ones (SML files and DLMS/COSEM pushes, raw or as hexadecimal text) element by element, every
// code named from the window's current definitions; ciphered pushes with the keys typed into its
// key boxes or read from a key file. The keys are kept nowhere but in the boxes. A window of its
// own beside the main window.
class TReadoutWindow : public QWidget
{
    Q_OBJECT

public:
    TReadoutWindow(const TOBISData& Database, QWidget* Parent = nullptr);

    // Reads the file's bytes (a binary capture as well as text) and annotates them.
    void OpenFile(const QString& FileName);
    // Annotates what the readout box holds, or the file opened last while the box is unchanged.
    void Annotate();

    QPlainTextEdit* EDITReadout;
    QLineEdit* EDITMedia;
    QLineEdit* EDITKey;
    QLineEdit* EDITAuthKey;
    QLineEdit* EDITKeyFile;
    QPushButton* BTNKeyFile;
    QPushButton* BTNOpen;
    QPushButton* BTNAnnotate;
    TResultView* VIEWAnnotated;
    QLabel* LBLSummary;

private:
    void ChooseFile();
    void ChooseKeyFile();
    // The options of the boxes; nothing, with what is wrong in the summary, when a box cannot be read.
    std::optional<TReadoutOptions> Options();

    const TOBISData& FDatabase;
    std::optional<QByteArray> FFileBytes; // the file opened last, until the box is edited
};
