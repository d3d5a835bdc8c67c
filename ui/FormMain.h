#pragma once

#include "obisdata/Model.h"
#include "ui/EventHandlers.h"
#include "ui/FormBase.h"

#include <QStringList>
#include <QTimer>

#include <optional>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TBackgroundSearch;
class TCodeLookup;
class TReadoutWindow;
class TLabeledEdit;
class THighLighter;
class TResultView;

// Reads the definitions the window works on when no workbook is named or it cannot be read.
using TDatabaseReader = std::function<std::unique_ptr<TOBISData>()>;

// The main window: the path of the object-definition workbook, the "Filter" group with the six
// code fields A to F, the text box and the command buttons, the result view and the status
// bar with the item count and, on its right, which definitions are loaded. It searches the
// database it was given (the current database in the program). When first shown it imports
// the stored workbook, or takes the built-in definitions when no workbook is stored or the
// stored one cannot be read. It keeps the workbook path in its profile ("FormMain"); the field
// boxes, the text box and "Hex" are not stored, so that every start reads the fields as decimal
// numbers. The title names the definitions loaded.
class TFormMain : public TFormBase
{
    Q_OBJECT

public:
    explicit TFormMain(TOBISData& Database = CurrentOBISData(),
        TDatabaseReader ReadBuiltIn = DefaultBuiltInReader(), QWidget* Parent = nullptr);
    ~TFormMain() override;

    // The definitions the executable carries.
    static TDatabaseReader DefaultBuiltInReader();

    QMenuBar* MainMenu1;
    QMenu* MMFile;
    QAction* MMFileOpen; // the same as the "..." button
    QMenu* MMFileRecent; // the workbooks imported last, the latest first
    QAction* MMFileBuiltIn; // "Use the built-in database"
    QAction* MMFileExport; // the result view's lines into a text file
    QAction* MMFileQuit;
    QGroupBox* GRPFilter;
    TLabeledEdit* LEDITText;
    TLabeledEdit* LEDITA;
    TLabeledEdit* LEDITB;
    TLabeledEdit* LEDITC;
    TLabeledEdit* LEDITD;
    TLabeledEdit* LEDITE;
    TLabeledEdit* LEDITF;
    QPushButton* BTNSearch;
    QCheckBox* CHKHex;
    QPushButton* BTNWipe;
    QAction* MMWords;
    QStatusBar* SBMain;
    QLabel* SBMainPanel; // the status bar's first panel: the item count
    QLabel* SBDatabase; // where the definitions come from and how many there are
    QMenu* MMHelp;
    QAction* MMHelpHelp;
    QAction* MMHelpHomePage;
    QAction* MMHelpAbout;
    QMenu* MMView;
    QAction* MMViewLookUp; // shows and hides the look-up box
    QAction* MMViewReadout; // shows the readout window
    QMenu* MMOptions;
    QAction* MMOptionsSearchAsYouType; // off unless chosen
    QAction* MMOptionsChmViewer; // the help file in its viewer, where one is installed
    QMenu* PopupMenu1;
    QAction* PMCopy;
    QPushButton* BTNPasteHex;
    QGroupBox* GroupBox1;
    QLineEdit* EDITObjDefFile;
    QPushButton* BTNBrowseObjDefFile;

    // What the last search read from the boxes.
    TOBISCode OBISCode;
    TOBISCodeFilter OBISCodeFilter;
    QStringList PlusWords;
    QStringList MinusWords;

    THighLighter* HighLighter;
    TResultView* Editor;
    QDockWidget* DockLookUp; // below the result view, hidden until asked for
    TCodeLookup* LookUpBox;
    TReadoutWindow* ReadoutWindow = nullptr; // a window of its own, made when first asked for

    // Appends the line to the result view and repaints the view before returning.
    void AddLogLine(const QString& Line);
    // With "Search as you type" chosen: searches for what the boxes hold once the user pauses
    // typing, on a worker thread, and shows the result when it comes. A box that holds no value
    // is told in the status bar, without a beep and without taking the focus.
    void SearchAsTyped();
    // Imports the workbook, logging into the result view (which it clears first); its
    // definitions replace those of the database only when the whole import succeeded. An
    // empty name only clears the view.
    void LoadExcelFile(const QString& FileName);
    // Imports the workbook as the user's choice (the Open dialog, a recent workbook, a file
    // dropped on the window): only when it succeeded is its path kept in the path box and
    // among the recent workbooks.
    void ImportWorkbook(const QString& FileName);
    // Writes the lines of the result view, one a line, into the file.
    void ExportResults(const QString& FileName) const;

    // How many workbooks the File menu offers again.
    static constexpr int RecentWorkbookCount = 8;

    // How long the user pauses typing before the search runs.
    static constexpr int TypingPauseMilliseconds = 150;

protected:
    bool CanReadControl(QWidget* Control) override;
    bool CanWriteControl(QWidget* Control) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateMenus();
    void CreatePathGroup(QWidget* Parent);
    void CreateFilterGroup(QWidget* Parent);
    void CreateResultView(QWidget* Parent);
    void CreateLookUpBox();
    void MakeRoomForTheLookUpBox();
    void CreateReadoutWindow();
    void SetTabOrder();
    void ConnectHandlers();
    // Connects the signal to the handler, run through RunHandler. What the status bar said of
    // an earlier command goes when the next one starts.
    template<typename TSender, typename TSignal>
    void Bind(TSender* Sender, TSignal Signal, void (TFormMain::*Handler)())
    {
        connect(Sender, Signal, this, [this, Handler] {
            RunHandler(this, [this, Handler] {
                ClearStatusMessage();
                (this->*Handler)();
            });
        });
    }

    void ClearStatusMessage();
    void FormShow();
    void ReadOptions();
    void WriteOptions();
    void LoadStartDefinitions();
    void UseBuiltInDefinitions();
    void ShowSource(const QString& Name, const QString& Path = {});
    void RememberWorkbook(const QString& FileName);
    void FillRecentMenu();
    bool DropWorkbook(QObject* Receiver, QEvent* Event);
    void FormClose();
    bool FormKeyDown(QObject* Receiver, int Key);

    void BTNSearchClick();
    void TypingChanged();
    void ShowTypedResult(const QStringList& DisplayLines, qsizetype Count);
    void StopSearchAsYouType();
    void ReplaceDefinitionsWith(TOBISData& Loaded);
    void ReadCodeFields();
    std::optional<TColumn> ReadFieldsInto(TOBISCode& Code, TOBISCodeFilter& Filter) const;
    // What is wrong with the value of the column's box.
    QString FieldProblem(TColumn Column) const;
    void ReadWords();
    TLabeledEdit* ColumnEdit(TColumn Column) const;

    void CHKHexClick();
    void ConvertFieldText(QLineEdit* Edit, bool ToHex);
    void BTNPasteHexClick();
    [[noreturn]] void RefuseEntry(const QString& Problem);
    void SetFieldFromPair(QLineEdit* Edit, const QString& Pasted, int Position);
    void BTNWipeClick();
    void MMWordsClick();
    void PMCopyClick();
    void BTNBrowseObjDefFileClick();
    void MMFileBuiltInClick();
    void MMFileExportClick();
    void MMHelpHelpClick();
    void MMHelpHomePageClick();
    void MMHelpAboutClick();
    void MMOptionsChmViewerClick();

    TOBISData& FDatabase;
    TDatabaseReader FReadBuiltIn;
    QTimer FTypingPause;
    std::unique_ptr<TBackgroundSearch> FSearchAsYouType;
    QStringList FRecentWorkbooks;
};
