#include "ui/FormMain.h"

#include "frontend/DatabaseSource.h"
#include "frontend/WorkbookLoad.h"
#include "support/Exception.h"
#include "ui/BackgroundSearch.h"
#include "ui/CodeLookup.h"
#include "ui/GroupBoxStyle.h"
#include "ui/HighLighter.h"
#include "ui/LabeledEdit.h"
#include "ui/ReadoutWindow.h"
#include "ui/ResultView.h"
#include "ui/WaitCursor.h"
#include "ui/support/AppPaths.h"
#include "ui/support/HelpViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The choices of the View and Options menus, in a section of their own beside the window's
// profile.
const QString OptionsSection = QStringLiteral("Options");
const QString ChmViewerKey = QStringLiteral("HelpInChmViewer");
const QString LookUpKey = QStringLiteral("LookUpShown");
const QString SearchAsYouTypeKey = QStringLiteral("SearchAsYouType");
// The recent workbooks: "1" the latest, "2" the one before and so on.
const QString RecentWorkbooksSection = QStringLiteral("RecentWorkbooks");

constexpr int DefaultClientWidth = 814;
constexpr int DefaultClientHeight = 445;
constexpr int CommandButtonWidth = 75;
constexpr int PasteButtonWidth = 105;
constexpr int BrowseButtonWidth = 28;
constexpr int StatusPanelWidth = 100;

void SetBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Wide enough for the longest text a field box can get, FFFFFFFF (-1 in hexadecimal), with
// the box's frame and text margins; at least the 30 pixels of the original layout.
int FieldWidth(const QLineEdit* field)
{
    constexpr int textMargins = 2 * 2 + 2; // QLineEdit's own margins and the cursor
    const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    return std::max(
        30, field->fontMetrics().horizontalAdvance(QStringLiteral("FFFFFFFF")) + frame + textMargins);
}

// Tahoma 8 pt where it is installed, else the platform's nearest sans-serif family at 8 pt.
QFont ControlFont()
{
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// "1 definition", "22914 definitions": digits only, whatever the locale.
QString DefinitionCountText(qsizetype count)
{
    return QString::number(count)
        + (count == 1 ? QStringLiteral(" definition") : QStringLiteral(" definitions"));
}

QPushButton* CommandButton(const QString& caption, const char* name, int width, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(std::max(width, button->sizeHint().width()));
    return button;
}

// The window's contents, which scroll where the window is smaller than they need, as on a small
// or highly scaled screen; otherwise they fill the window as they would without it. The window
// asks for the room its contents need.
class TClientArea : public QScrollArea
{
public:
    TClientArea(QWidget* Client, QWidget* Parent)
        : QScrollArea(Parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(Client);
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }
};

} // namespace

TFormMain::TFormMain(TOBISData& Database, TDatabaseReader ReadBuiltIn, QWidget* Parent)
    : TFormBase(Parent)
    , FDatabase(Database)
    , FReadBuiltIn(std::move(ReadBuiltIn))
{
    setObjectName(QStringLiteral("FormMain"));
    setFont(ControlFont());
    setWindowTitle(ProgramName() + QStringLiteral(" ") + QStringLiteral(KESTRUNE_VERSION));
    setAcceptDrops(true);
    CreateMenus();

    // Created in this order (the profile walks the controls in creation order: "CHKHex" before
    // "EDITObjDefFile"), laid out from top to bottom as path, filter, results.
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(new TClientArea(client, this));
    CreateFilterGroup(client);
    CreateResultView(client);
    CreatePathGroup(client);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GroupBox1);
    layout->addWidget(GRPFilter);
    layout->addWidget(Editor, 1);

    CreateLookUpBox();
    CreateReadoutWindow();

    SBMain = statusBar();
    SBMain->setObjectName(QStringLiteral("SBMain"));
    SBMainPanel = new QLabel(SBMain);
    SBMainPanel->setMinimumWidth(StatusPanelWidth);
    SBMain->addWidget(SBMainPanel);
    SBDatabase = new QLabel(SBMain);
    SBDatabase->setObjectName(QStringLiteral("SBDatabase"));
    SBMain->addPermanentWidget(SBDatabase);

    FSearchAsYouType = std::make_unique<TBackgroundSearch>(FDatabase);
    FTypingPause.setSingleShot(true);
    FTypingPause.setInterval(TypingPauseMilliseconds);

    SetTabOrder();
    ConnectHandlers();
    resize(DefaultClientWidth, DefaultClientHeight);
    qApp->installEventFilter(this);
}

// The search running on its worker ends before the database it reads goes.
TFormMain::~TFormMain() = default;

void TFormMain::CreateMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MMFile = MainMenu1->addMenu(tr("&File"));
    MMFileOpen = MMFile->addAction(tr("&Open workbook..."));
    MMFileOpen->setShortcut(QKeySequence::Open);
    MMFileRecent = MMFile->addMenu(tr("&Recent workbooks"));
    MMFileBuiltIn = MMFile->addAction(tr("Use the &built-in database"));
    MMFile->addSeparator();
    MMFileExport = MMFile->addAction(tr("&Export results..."));
    MMFileExport->setShortcut(QKeySequence::Save);
    MMFile->addSeparator();
    MMFileQuit = MMFile->addAction(tr("&Quit"));
    MMFileQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    MMWords = MainMenu1->addAction(tr("&Words"));
    MMWords->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    MMView = MainMenu1->addMenu(tr("&View"));
    MMOptions = MainMenu1->addMenu(tr("&Options"));
    MMOptionsSearchAsYouType = MMOptions->addAction(tr("&Search as you type"));
    MMOptionsSearchAsYouType->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    MMOptionsSearchAsYouType->setCheckable(true);
    MMOptionsChmViewer = MMOptions->addAction(tr("Help in the &CHM viewer"));
    MMOptionsChmViewer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    MMOptionsChmViewer->setCheckable(true);
    MMHelp = MainMenu1->addMenu(tr("&Help"));
    MMHelpHelp = MMHelp->addAction(tr("&Help"));
    MMHelpHelp->setShortcut(QKeySequence::HelpContents);
    MMHelpHomePage = MMHelp->addAction(tr("Kestrune &home page"));
    MMHelpHomePage->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    MMHelpAbout = MMHelp->addAction(tr("&About..."));
    MMHelpAbout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    // The result view copies on Ctrl+C itself; the menu shows the key.
    PopupMenu1 = new QMenu(this);
    PMCopy = PopupMenu1->addAction(tr("&Copy"));
    PMCopy->setShortcut(QKeySequence::Copy);
    PMCopy->setShortcutVisibleInContextMenu(true);
}

void TFormMain::CreateFilterGroup(QWidget* Parent)
{
    GRPFilter = new QGroupBox(tr("Filter"), Parent);
    GRPFilter->setObjectName(QStringLiteral("GRPFilter"));
    TGroupBoxStyle::IndentTitle(*GRPFilter);
    LEDITText = new TLabeledEdit(tr("Text:"), GRPFilter);
    LEDITText->setObjectName(QStringLiteral("LEDITText"));
    auto* grid = new QGridLayout(GRPFilter);
    TLabeledEdit** fields[] = {&LEDITA, &LEDITB, &LEDITC, &LEDITD, &LEDITE, &LEDITF};
    for (const TColumn column : AllColumns) {
        const int index = static_cast<int>(column);
        auto* field = new TLabeledEdit(QString(ColumnLetter(column)), GRPFilter);
        field->setObjectName(QStringLiteral("LEDIT") + ColumnLetter(column));
        field->setFixedWidth(FieldWidth(field));
        SetBold(field->EditLabel());
        grid->addWidget(field->EditLabel(), 0, index);
        grid->addWidget(field, 1, index);
        *fields[index] = field;
    }
    BTNSearch = CommandButton(tr("Search"), "BTNSearch", CommandButtonWidth, GRPFilter);
    CHKHex = new QCheckBox(tr("Hex"), GRPFilter);
    CHKHex->setObjectName(QStringLiteral("CHKHex"));
    BTNWipe = CommandButton(tr("Wipe"), "BTNWipe", CommandButtonWidth, GRPFilter);
    BTNPasteHex = CommandButton(tr("Paste hex octetstr."), "BTNPasteHex", PasteButtonWidth, GRPFilter);

    grid->addWidget(CHKHex, 1, 6);
    grid->addWidget(BTNPasteHex, 1, 7);
    grid->addWidget(BTNWipe, 1, 8);
    grid->addWidget(BTNSearch, 1, 9);
    grid->addWidget(LEDITText->EditLabel(), 2, 0, 1, 10);
    grid->addWidget(LEDITText, 3, 0, 1, 10);
    grid->setColumnMinimumWidth(6, CHKHex->sizeHint().width() + 12);
    grid->setColumnStretch(10, 1);
}

void TFormMain::CreateResultView(QWidget* Parent)
{
    Editor = new TResultView(Parent);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->SetContextMenu(PopupMenu1);
    HighLighter = new THighLighter(Editor);
    Editor->SetHighlighter(HighLighter);
}

// A dock of its own below the result view; the View menu shows it and puts the cursor into
// its code box.
void TFormMain::CreateLookUpBox()
{
    DockLookUp = new QDockWidget(tr("Look up a code"), this);
    DockLookUp->setObjectName(QStringLiteral("DockLookUp"));
    LookUpBox = new TCodeLookup(FDatabase, DockLookUp);
    DockLookUp->setWidget(LookUpBox);
    addDockWidget(Qt::BottomDockWidgetArea, DockLookUp);
    DockLookUp->hide();

    MMViewLookUp = DockLookUp->toggleViewAction();
    MMViewLookUp->setText(tr("&Look up a code"));
    MMViewLookUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    MMView->addAction(MMViewLookUp);
    connect(MMViewLookUp, &QAction::triggered, this, [this](bool shown) {
        if (!shown)
            return;
        MakeRoomForTheLookUpBox();
        LookUpBox->EDITCode->setFocus();
    });
}

// The window grows by the box, as far as the screen lets it, so that the result view keeps the
// lines it showed.
void TFormMain::MakeRoomForTheLookUpBox()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect available = screen()->availableGeometry();
    const int frame = frameGeometry().height() - height();
    const int dock = DockLookUp->sizeHint().height()
        + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const int grown = std::min(height() + dock, available.height() - frame);
    if (grown <= height())
        return;
    resize(width(), grown);
    const int overhang = frameGeometry().bottom() - available.bottom();
    if (overhang > 0)
        move(x(), std::max(available.top(), y() - overhang));
}

// A window of its own, since a readout wants room; the View menu brings it up, made the first
// time it is asked for.
void TFormMain::CreateReadoutWindow()
{
    MMViewReadout = MMView->addAction(tr("&Annotate a readout..."));
    MMViewReadout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(MMViewReadout, &QAction::triggered, this, [this] {
        if (!ReadoutWindow) {
            ReadoutWindow = new TReadoutWindow(FDatabase, this);
            ReadoutWindow->resize(DefaultClientWidth, DefaultClientHeight);
        }
        ReadoutWindow->show();
        ReadoutWindow->raise();
        ReadoutWindow->activateWindow();
        ReadoutWindow->EDITReadout->setFocus();
    });
}

void TFormMain::CreatePathGroup(QWidget* Parent)
{
    GroupBox1 = new QGroupBox(tr("COSEM Objects definition file:"), Parent);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    TGroupBoxStyle::IndentTitle(*GroupBox1);
    EDITObjDefFile = new QLineEdit(GroupBox1);
    EDITObjDefFile->setObjectName(QStringLiteral("EDITObjDefFile"));
    BTNBrowseObjDefFile
        = CommandButton(QStringLiteral("..."), "BTNBrowseObjDefFile", BrowseButtonWidth, GroupBox1);
    BTNBrowseObjDefFile->setMaximumWidth(BrowseButtonWidth);
    auto* row = new QHBoxLayout(GroupBox1);
    row->addWidget(EDITObjDefFile, 1);
    row->addWidget(BTNBrowseObjDefFile);
}

// As the controls stand on the screen, from top to bottom and left to right: the path box and
// its button, the six fields, Hex, Paste, Wipe, Search, the text box, then the result view.
void TFormMain::SetTabOrder()
{
    QWidget* const order[] = {EDITObjDefFile, BTNBrowseObjDefFile, LEDITA, LEDITB, LEDITC, LEDITD, LEDITE,
        LEDITF, CHKHex, BTNPasteHex, BTNWipe, BTNSearch, LEDITText, Editor};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TFormMain::ConnectHandlers()
{
    Bind(BTNSearch, &QPushButton::clicked, &TFormMain::BTNSearchClick);
    Bind(CHKHex, &QCheckBox::toggled, &TFormMain::CHKHexClick);
    Bind(BTNWipe, &QPushButton::clicked, &TFormMain::BTNWipeClick);
    Bind(BTNPasteHex, &QPushButton::clicked, &TFormMain::BTNPasteHexClick);
    Bind(BTNBrowseObjDefFile, &QPushButton::clicked, &TFormMain::BTNBrowseObjDefFileClick);
    Bind(MMFileOpen, &QAction::triggered, &TFormMain::BTNBrowseObjDefFileClick);
    Bind(MMFileBuiltIn, &QAction::triggered, &TFormMain::MMFileBuiltInClick);
    Bind(MMFileExport, &QAction::triggered, &TFormMain::MMFileExportClick);
    connect(MMFileQuit, &QAction::triggered, this, &QWidget::close);
    Bind(MMWords, &QAction::triggered, &TFormMain::MMWordsClick);
    Bind(MMHelpHelp, &QAction::triggered, &TFormMain::MMHelpHelpClick);
    Bind(MMHelpHomePage, &QAction::triggered, &TFormMain::MMHelpHomePageClick);
    Bind(MMHelpAbout, &QAction::triggered, &TFormMain::MMHelpAboutClick);
    Bind(MMOptionsChmViewer, &QAction::triggered, &TFormMain::MMOptionsChmViewerClick);
    Bind(PMCopy, &QAction::triggered, &TFormMain::PMCopyClick);
    for (TLabeledEdit* box : {LEDITA, LEDITB, LEDITC, LEDITD, LEDITE, LEDITF, LEDITText}) {
        connect(box, &QLineEdit::textEdited, this, &TFormMain::TypingChanged);
        connect(box, &QLineEdit::textEdited, SBMain, &QStatusBar::clearMessage);
    }
    connect(&FTypingPause, &QTimer::timeout, this, [this] { RunHandler(this, [this] { SearchAsTyped(); }); });
    connect(FSearchAsYouType.get(), &TBackgroundSearch::Finished, this, &TFormMain::ShowTypedResult);
    connect(MMOptionsSearchAsYouType, &QAction::toggled, this, [this](bool on) {
        if (!on)
            StopSearchAsYouType();
    });
}

void TFormMain::ClearStatusMessage()
{
    SBMain->clearMessage();
}

// Restores the profile and the menu choices, then imports the workbook named in the path box
// or takes the built-in definitions. The field boxes and the text box are not stored and stay
// empty; restoring "Hex" converts nothing.
void TFormMain::FormShow()
{
    DoProfileActions({TProfileAction::paReadControls, TProfileAction::paReadGeometry});
    ReadOptions();
    LEDITA->setFocus();
    LoadStartDefinitions();
}

// "Hex" holds for the run of the program in which it was checked: a field typed after the next
// start is read as the decimal number it looks like.
bool TFormMain::CanReadControl(QWidget* Control)
{
    return Control != CHKHex;
}

bool TFormMain::CanWriteControl(QWidget* Control)
{
    return Control != CHKHex;
}

void TFormMain::ReadOptions()
{
    const TIniFile& settings = SettingsFile();
    MMOptionsChmViewer->setEnabled(ChmViewerFound());
    MMOptionsChmViewer->setChecked(
        ChmViewerFound() && settings.ReadBool(OptionsSection, ChmViewerKey, false));
    MMOptionsChmViewerClick();
    DockLookUp->setVisible(settings.ReadBool(OptionsSection, LookUpKey, false));
    MMOptionsSearchAsYouType->setChecked(settings.ReadBool(OptionsSection, SearchAsYouTypeKey, false));
    FRecentWorkbooks.clear();
    for (int index = 1; index <= RecentWorkbookCount; ++index) {
        const QString fileName
            = settings.ReadString(RecentWorkbooksSection, QString::number(index), QString());
        if (!fileName.isEmpty())
            FRecentWorkbooks.append(fileName);
    }
    FillRecentMenu();
}

void TFormMain::WriteOptions()
{
    TIniFile& settings = SettingsFile();
    if (ChmViewerFound())
        settings.WriteBool(OptionsSection, ChmViewerKey, MMOptionsChmViewer->isChecked());
    settings.WriteBool(OptionsSection, LookUpKey, DockLookUp->isVisible());
    settings.WriteBool(OptionsSection, SearchAsYouTypeKey, MMOptionsSearchAsYouType->isChecked());
    settings.EraseSection(RecentWorkbooksSection);
    for (qsizetype index = 0; index < FRecentWorkbooks.size(); ++index)
        settings.WriteString(RecentWorkbooksSection, QString::number(index + 1), FRecentWorkbooks[index]);
}

// The latest first; a workbook imported again moves to the top.
void TFormMain::RememberWorkbook(const QString& FileName)
{
    FRecentWorkbooks.removeAll(FileName);
    FRecentWorkbooks.prepend(FileName);
    while (FRecentWorkbooks.size() > RecentWorkbookCount)
        FRecentWorkbooks.removeLast();
    FillRecentMenu();
}

void TFormMain::FillRecentMenu()
{
    MMFileRecent->clear();
    for (qsizetype index = 0; index < FRecentWorkbooks.size(); ++index) {
        const QString fileName = FRecentWorkbooks[index];
        QAction* item = MMFileRecent->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(fileName));
        connect(item, &QAction::triggered, this,
            [this, fileName] { RunHandler(this, [this, fileName] { ImportWorkbook(fileName); }); });
    }
    MMFileRecent->setEnabled(!FRecentWorkbooks.isEmpty());
}

TDatabaseReader TFormMain::DefaultBuiltInReader()
{
    return [] { return ReadBuiltInDatabase(); };
}

// The stored workbook; the built-in definitions when none is stored or it cannot be read, in
// which case what went wrong is still logged or shown.
void TFormMain::LoadStartDefinitions()
{
    const QString fileName = EDITObjDefFile->text();
    if (fileName.isEmpty()) {
        Editor->Clear();
        UseBuiltInDefinitions();
        return;
    }
    try {
        LoadExcelFile(fileName);
    } catch (...) {
        UseBuiltInDefinitions();
        throw;
    }
}

void TFormMain::UseBuiltInDefinitions()
{
    const std::unique_ptr<TOBISData> builtIn = FReadBuiltIn();
    ReplaceDefinitionsWith(*builtIn);
    ShowSource(tr("Built-in database"));
    AddLogLine(tr("Using the built-in database: %1").arg(DefinitionCountText(DefinitionCount(FDatabase))));
    AddLogLine(QString());
    AddLogLine(SearchHint());
}

// "<name>: <count> definitions" on the right of the status bar, the workbook's full path in
// its tool tip; the workbook's file name (or the name) before the program's in the title.
void TFormMain::ShowSource(const QString& Name, const QString& Path)
{
    SBDatabase->setText(Name + QStringLiteral(": ") + DefinitionCountText(DefinitionCount(FDatabase)));
    SBDatabase->setToolTip(Path);
    setWindowTitle((Path.isEmpty() ? Name : QFileInfo(Path).fileName()) + QStringLiteral(" - ")
        + ProgramName() + QStringLiteral(" ") + QStringLiteral(KESTRUNE_VERSION));
}

void TFormMain::FormClose()
{
    DoProfileActions({TProfileAction::paWriteControls, TProfileAction::paWriteGeometry});
    WriteOptions();
}

// Enter in a control of the Filter group runs the search, and the control never sees the key.
// Elsewhere (the result view, the path box) Enter passes on.
bool TFormMain::FormKeyDown(QObject* Receiver, int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    const auto* control = qobject_cast<QWidget*>(Receiver);
    if (!control || control->parentWidget() != GRPFilter)
        return false;
    BTNSearch->click();
    return true;
}

// A workbook file dragged over any part of the window is taken, and imported when dropped.
bool TFormMain::DropWorkbook(QObject* Receiver, QEvent* Event)
{
    const auto* widget = qobject_cast<QWidget*>(Receiver);
    if (!widget || widget->window() != this)
        return false;
    auto* drop = static_cast<QDropEvent*>(Event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return false;
    const QString fileName = urls.constFirst().toLocalFile();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != u"xlsx" && suffix != u"xls")
        return false;
    drop->acceptProposedAction();
    if (Event->type() == QEvent::Drop)
        RunHandler(this, [this, fileName] {
            ClearStatusMessage();
            ImportWorkbook(fileName);
        });
    return true;
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress && FormKeyDown(Watched, static_cast<QKeyEvent*>(Event)->key()))
        return true;
    const QEvent::Type type = Event->type();
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
        && DropWorkbook(Watched, Event))
        return true;
    return TFormBase::eventFilter(Watched, Event);
}

void TFormMain::showEvent(QShowEvent* Event)
{
    if (!Event->spontaneous())
        RunHandler(this, [this] { FormShow(); });
    TFormBase::showEvent(Event);
}

// The window closes even when its profile cannot be written: the message is shown, and the
// user is not kept from leaving the program.
void TFormMain::closeEvent(QCloseEvent* Event)
{
    RunHandler(this, [this] { FormClose(); });
    TFormBase::closeEvent(Event);
}

// The view follows the log: its last line is always in sight.
void TFormMain::AddLogLine(const QString& Line)
{
    Editor->AppendLine(Line);
    Editor->ShowLastLine();
    Editor->RepaintNow();
}

// The item count of an earlier search or word list no longer holds once an import starts.
// The wait cursor shows while the import runs. A workbook replaces every definition held
// before, also those of the media it has no worksheet for. A file that is not there is told
// below what the view shows, which stays.
void TFormMain::LoadExcelFile(const QString& FileName)
{
    StopSearchAsYouType();
    if (!FileName.isEmpty() && !QFileInfo::exists(FileName)) {
        AddLogLine(QStringLiteral("*** File \"%1\" not found").arg(FileName));
        throw ESilentAbort();
    }
    SBMain->clearMessage();
    SBMainPanel->clear();
    const TWaitCursor waitCursor;
    TOBISData imported;
    ::LoadExcelFile(
        imported, FileName, [this](const QString& line) { AddLogLine(line); }, [this] { Editor->Clear(); });
    if (FileName.isEmpty())
        return;
    ReplaceDefinitionsWith(imported);
    ShowSource(tr("Workbook %1").arg(QFileInfo(FileName).fileName()), FileName);
}

void TFormMain::ImportWorkbook(const QString& FileName)
{
    LoadExcelFile(FileName);
    EDITObjDefFile->setText(FileName);
    RememberWorkbook(FileName);
}

// No search on the worker reads the definitions while they are replaced.
void TFormMain::ReplaceDefinitionsWith(TOBISData& Loaded)
{
    StopSearchAsYouType();
    FSearchAsYouType->WaitForIdle();
    ReplaceDefinitions(FDatabase, Loaded);
    LookUpBox->LookUp();
}
