/*
 * Tests of the main window, driven the way a user would drive it. Each test builds a TFormMain
 * over the fixture's TOBISData with a built-in reader, which by default gives four definitions. It
 * then acts through widgets, menu actions, key and drop events and a few public methods. It checks
 * the result view's lines, the two status bar panels, the settings file and the Messages list that
 * WindowTest keeps. Closing and calling Open again stands for the next start of the program.
 * Parameterized suites run the same steps over tables of Enter keys, bad field values, look-up
 * notations and clipboard texts. Other tests cover the readout window, help, layout, focus and
 * cursor.
 */
#include "ui/FormMain.h"

#include "WindowTest.h"
#include "frontend/DatabaseSource.h"
#include "support/Exception.h"
#include "tests/XlsxFile.h"
#include "tests/obisdata/TestDatabase.h"
#include "ui/CodeLookup.h"
#include "ui/FormAbout.h"
#include "ui/HelpWindow.h"
#include "ui/LabeledEdit.h"
#include "ui/ReadoutHighLighter.h"
#include "ui/ReadoutWindow.h"
#include "ui/ResultView.h"
#include "ui/support/HelpViewer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// The last line of the log the window shows once definitions are loaded and nothing has been
// searched; FourDefinitionsLog and ImportLog both end with it.
const QString Hint = QStringLiteral("Click the 'Search' button to display all the available OBIS codes");

// Media 0 and 1 with four definitions.
std::unique_ptr<TOBISData> FourDefinitions()
{
    auto database = std::make_unique<TOBISData>();
    // The last argument numbers the first row, and each row takes the next number: the voltage
    // row, third here, is listed as 12. Ranges such as E "0-4" are shown as E=[0-4], and "$B" in a
    // description becomes the searched B, so B=3 gives "Voltage L1 of channel 3".
    AddLines(*database, 1,
        {",1,0,1,8,0-4,255,,Active energy,Total,,,3,,6", ",1,0,2,8,0,255,,Reactive energy,,,,3,,",
            ",1,0-64,32,7,0,255,,Voltage L1 of channel $B,,,,,,"},
        10);
    // The media-0 row is numbered 20, yet an unfiltered search lists it before the media-1 rows
    // numbered 10 to 12.
    AddLines(*database, 0, {",0,0,96,1,0,255,,Meter serial number,,,,1,,9"}, 20);
    // Four rows in all, which is where "4 definitions" and the "4 items" of an unfiltered search
    // come from.
    return database;
}

// What the view holds right after a start on FourDefinitions: the count line, a blank line, then
// the hint.
const QStringList FourDefinitionsLog {
    QStringLiteral("Using the built-in database: 4 definitions"), QString(), Hint};

// The main window on Database, whose built-in definitions are the four above unless a test
// gives others.
class FormMainTest : public WindowTest
{
protected:
    // A new window is built before the assignment destroys the one held before, so a test can call
    // Open again to stand for the next start. Lambdas that return a unique_ptr<TOBISData> are
    // accepted as builtIn, as in the word-list test.
    TFormMain& Open(TDatabaseReader builtIn = FourDefinitions)
    {
        // The window is given the fixture's Database, and tests later read that object expecting
        // it to hold whatever the window loaded (its count, its texts, its word list).
        Form = std::make_unique<TFormMain>(Database, std::move(builtIn));
        Form->show();
        return *Form;
    }

    // Opens the window and waits until it can paint.
    void OpenExposed()
    {
        Open();
        // At most 100 rounds of up to 50 ms each, so about five seconds before the assertion below
        // fails.
        for (int round = 0; round < 100 && !Form->windowHandle()->isExposed(); ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // An assertion inside a void helper only leaves the helper, so callers go on even when the
        // window never became exposed.
        ASSERT_TRUE(Form->windowHandle()->isExposed());
    }

    // The six field boxes in the order A to F, so tests can compare the whole row against a
    // QStringList.
    QStringList Fields() const
    {
        QStringList texts;
        for (const QLineEdit* field :
            {Form->LEDITA, Form->LEDITB, Form->LEDITC, Form->LEDITD, Form->LEDITE, Form->LEDITF})
            texts.append(field->text());
        return texts;
    }

    // Always writes all six boxes: QStringList::value gives an empty string past the end, so
    // SetFields({"1"}) sets A and clears B to F.
    void SetFields(const QStringList& texts)
    {
        QLineEdit* fields[]
            = {Form->LEDITA, Form->LEDITB, Form->LEDITC, Form->LEDITD, Form->LEDITE, Form->LEDITF};
        for (qsizetype i = 0; i < 6; ++i)
            fields[i]->setText(texts.value(i));
    }

    // The panel where a search leaves its count ("4 items", "1 item"). Refusals and bad-field
    // reasons go to SBMain's current message instead, which the tests read separately.
    QString Status() const { return Form->SBMainPanel->text(); }
    QStringList ViewLines() const { return Form->Editor->Lines(); }

    // Sends one key press straight to the widget, without a key release and without focus changes.
    static void PressKey(QWidget* receiver, Qt::Key key)
    {
        // Key_A carries the text "a" so that it types into a box, while Return and the keypad
        // Enter both carry "\r".
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
            key == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("\r"));
        QApplication::sendEvent(receiver, &press);
    }

    // Writes the profile as if an earlier run had left it, so it must be called before Open. A
    // failed open stops only this helper.
    void StoreSettings(const QByteArray& content) const
    {
        QFile file(SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString WriteWorkbook() const
    {
        // The workbook has a title sheet plus one media sheet with its header row and a single
        // definition, which the window reports as "1 definition".
        const QString fileName = ConfigHome.filePath(QStringLiteral("objects.xlsx"));
        WriteXlsx(fileName,
            {{QStringLiteral("Title"), {Cells("Kestrune test objects")}},
                {QStringLiteral("Electricity (AC)"),
                    {Cells("com,A,B,C,D,E,F,tB,tC,tD,tE,tF,IC,AltIC,Types"),
                        Cells(",1,0,1,8,0,255,,Active energy,,,,3,,6")}}});
        return fileName;
    }

    // Bytes that are no workbook at all. The result of open is not checked here; the star lines of
    // StarLines are what the tests expect from reading it.
    QString WriteBrokenWorkbook() const
    {
        const QString fileName = ConfigHome.filePath(QStringLiteral("broken.xlsx"));
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("not a workbook");
        return fileName;
    }

    // What the view shows after a workbook from WriteWorkbook was imported: the file line, one
    // line per media sheet done, a blank line and the hint.
    static QStringList ImportLog(const QString& fileName)
    {
        return {QStringLiteral("Processing file ") + fileName, QStringLiteral("  Electricity (AC) done."),
            QString(), Hint};
    }

    // The two lines an unreadable workbook leaves in the view; no hint follows, because the import
    // ends there.
    static QStringList StarLines(const QString& fileName)
    {
        return {QStringLiteral("Processing file ") + fileName,
            QStringLiteral(
                "*** Cannot read workbook \"%1\": the file is neither an .xlsx nor an .xls workbook")
                .arg(fileName)};
    }

    // Outlives each window: a reopened window is given the same object.
    TOBISData Database;
    std::unique_ptr<TFormMain> Form;
};

// The definitions the executable carries: the window reads them itself and says so in the
// status bar, and a search lists them all.
TEST_F(FormMainTest, AFirstStartWorksOnTheBuiltInDefinitions)
{
    // The reader that ships with the program, in place of the four test definitions.
    Open(TFormMain::DefaultBuiltInReader());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Built-in database - Kestrune 5.0"));
    EXPECT_EQ(Fields(), QStringList(6, QString()));
    EXPECT_TRUE(Form->LEDITText->text().isEmpty());
    EXPECT_TRUE(Form->EDITObjDefFile->text().isEmpty());
    EXPECT_FALSE(Form->CHKHex->isChecked());
    EXPECT_TRUE(Status().isEmpty());
    // Opening alone does not create the settings file; only closing writes it.
    EXPECT_FALSE(QFile::exists(SettingsFileName()));
    const qsizetype definitions = DefinitionCount(Database);
    // A loose floor that shows the real built-in table was read rather than a small test one.
    EXPECT_GT(definitions, 20000);
    const QString count = QString::number(definitions) + QStringLiteral(" definitions");
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Built-in database: ") + count);
    EXPECT_EQ(
        ViewLines(), QStringList({QStringLiteral("Using the built-in database: ") + count, QString(), Hint}));

    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QString::number(definitions) + QStringLiteral(" items"));
    // One full code, so the search must find at least its own definition; the exact count depends
    // on the built-in data.
    SetFields({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("8"),
        QStringLiteral("0"), QStringLiteral("255")});
    Form->BTNSearch->click();
    EXPECT_NE(Status(), QStringLiteral("0 items"));
    EXPECT_TRUE(Messages.isEmpty());
}

// A workbook replaces every definition the window held, whatever media the workbook lacks; a
// workbook that cannot be read leaves the definitions as they were.
TEST_F(FormMainTest, TheStatusBarSaysWhichDefinitionsAreLoaded)
{
    Open();
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Built-in database: 4 definitions"));
    const QString workbook = WriteWorkbook();
    // Called directly rather than through the browse dialog, so the tests can see its exception
    // below.
    Form->LoadExcelFile(workbook);
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Workbook objects.xlsx: 1 definition"));
    EXPECT_EQ(Form->SBDatabase->toolTip(), workbook);
    Form->BTNSearch->click();
    // Only the workbook's single definition is searched now; the four built-in ones are gone.
    EXPECT_EQ(Status(), QStringLiteral("1 item"));

    // When called directly, a workbook that cannot be read ends LoadExcelFile with ESilentAbort,
    // and the status bar still names the earlier workbook.
    EXPECT_THROW(Form->LoadExcelFile(WriteBrokenWorkbook()), ESilentAbort);
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Workbook objects.xlsx: 1 definition"));
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
}

// "Hex" holds for the run in which it was checked: after the next start a typed field is the
// decimal number it looks like.
TEST_F(FormMainTest, TheProfileKeepsThePathButNotHexTheFieldsOrWords)
{
    // An unknown key from an earlier run must survive the save, and CHKHex=1 must not check the
    // box at the next start.
    StoreSettings("[FormMain]\nFromAnEarlierRun=x\nCHKHex=1\n");
    const QString workbook = WriteWorkbook();
    Open();
    Form->EDITObjDefFile->setText(workbook);
    Form->CHKHex->setChecked(true);
    SetFields({QStringLiteral("1"), QStringLiteral("0")});
    Form->LEDITText->setText(QStringLiteral("energy"));
    // Closing is what writes the profile read below.
    Form->close();

    QFile settings(SettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QStringList keys;
    // Keeps only the key name of each line. Section headers hold no '=', so section returns them
    // whole.
    for (const QString& line : QString::fromUtf8(settings.readAll()).split(u'\n', Qt::SkipEmptyParts))
        keys.append(line.section(u'=', 0, 0));
    // The stored keys stay where they were, in their own order, and the window's keys follow them;
    // field texts and the search words are not among them.
    EXPECT_EQ(keys,
        QStringList({QStringLiteral("[FormMain]"), QStringLiteral("FromAnEarlierRun"),
            QStringLiteral("CHKHex"), QStringLiteral("WindowState"), QStringLiteral("Top"),
            QStringLiteral("Left"), QStringLiteral("Width"), QStringLiteral("Height"),
            QStringLiteral("StayOnTop"), QStringLiteral("EDITObjDefFile"), QStringLiteral("[Options]"),
            QStringLiteral("LookUpShown"), QStringLiteral("SearchAsYouType")}));
    // Stay-on-top is stored as "0" when it is off.
    EXPECT_EQ(SettingsFile().ReadString(QStringLiteral("FormMain"), QStringLiteral("StayOnTop"), QString()),
        QStringLiteral("0"));

    // The second window reads the profile at start-up and imports the stored workbook at once,
    // which is why the view holds ImportLog.
    Open();
    EXPECT_EQ(Form->EDITObjDefFile->text(), workbook);
    EXPECT_FALSE(Form->CHKHex->isChecked());
    EXPECT_EQ(Fields(), QStringList(6, QString()));
    EXPECT_TRUE(Form->LEDITText->text().isEmpty());
    EXPECT_EQ(ViewLines(), ImportLog(workbook));
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
}

// Told, and the window works on the built-in definitions.
TEST_F(FormMainTest, AStoredWorkbookThatIsMissingIsReportedAtStartUp)
{
    const QString missing = ConfigHome.filePath(QStringLiteral("gone.xlsx"));
    // The path is stored, but no file exists at it.
    StoreSettings("[FormMain]\nEDITObjDefFile=" + missing.toUtf8() + "\n");
    Open();
    EXPECT_TRUE(Messages.isEmpty());
    // The "not found" line comes first, then the window falls back on the built-in definitions and
    // logs those.
    EXPECT_EQ(ViewLines(),
        QStringList {QStringLiteral("*** File \"%1\" not found").arg(missing)} + FourDefinitionsLog);
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Built-in database: 4 definitions"));
    // The box keeps the stored path even though the file is missing.
    EXPECT_EQ(Form->EDITObjDefFile->text(), missing);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(FormMainTest, AStoredWorkbookThatCannotBeReadLeavesTheStarLines)
{
    const QString broken = WriteBrokenWorkbook();
    // A stored workbook that exists but is not a workbook.
    StoreSettings("[FormMain]\nEDITObjDefFile=" + broken.toUtf8() + "\n");
    Open();
    // At start-up the failure leaves its star lines first, followed by the built-in log, with no
    // message box.
    EXPECT_EQ(ViewLines(), StarLines(broken) + FourDefinitionsLog);
    EXPECT_TRUE(Messages.isEmpty());
    Form->BTNSearch->click();
    // The fallback definitions are the ones searched.
    EXPECT_EQ(Status(), QStringLiteral("4 items"));
}

TEST_F(FormMainTest, SearchListsTheBlocksWithTypedValuesAndTheCount)
{
    Open();
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("4 items"));
    // Each hit takes a head line (row number, then the code with E shown as a range), a
    // description line, and an IC/Types line when the row has IC or Types. Media 0 comes first.
    EXPECT_EQ(ViewLines().mid(0, 5),
        QStringList({QStringLiteral("20     {A=0, B=0, C=96, D=1, E=0, F=255}"),
            QStringLiteral("         Meter serial number"), QStringLiteral("         IC=1 Types=9 "),
            QStringLiteral("10     {A=1, B=0, C=1, D=8, E=[0-4], F=255}"),
            QStringLiteral("         Active energy; Total")}));

    // A is left empty, so it matches any value; B=3 falls in the range 0-64 of the voltage row.
    SetFields({QString(), QStringLiteral("3"), QStringLiteral("32")});
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    EXPECT_EQ(ViewLines(),
        QStringList({QStringLiteral("12     {A=1, B=3, C=32, D=7, E=0, F=255}"),
            QStringLiteral("         Voltage L1 of channel 3")}));

    SetFields({QStringLiteral("1")});
    // A quoted word is required and a word after '-' excludes. Only "Active energy" is left of
    // media 1, because "Reactive energy" holds "reactive".
    Form->LEDITText->setText(QStringLiteral("\"energy\" -reactive"));
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    // The quotes stay on the plus word as typed, while the minus word loses its '-'.
    EXPECT_EQ(Form->PlusWords, QStringList {QStringLiteral("\"energy\"")});
    EXPECT_EQ(Form->MinusWords, QStringList {QStringLiteral("reactive")});
}

// One row of the Enter table: the objectName of the widget that gets the key, the key itself, and
// whether a search should follow.
struct EnterCase
{
    // Used as the gtest case name, so it must be a valid identifier.
    std::string Name;
    const char* Receiver;
    Qt::Key Key;
    bool Searches;
};

class FormMainEnterTest : public FormMainTest, public testing::WithParamInterface<EnterCase>
{
};

// With A = 1 typed and a code on the clipboard, Enter runs the search and nothing else: Wipe
// and Paste do not run their own commands, and the box with the focus gets no character.
TEST_P(FormMainEnterTest, RunsTheSearchInTheFilterGroupOnly)
{
    const EnterCase& c = GetParam();
    Open();
    SetFields({QStringLiteral("1")});
    // If Paste ran its own command, this twelve-digit text would fill the boxes and check Hex; the
    // asserts below catch that.
    QGuiApplication::clipboard()->setText(QStringLiteral("0700000000FF"));
    // Found by objectName, so each Receiver must match a child widget's objectName exactly.
    auto* receiver = Form->findChild<QWidget*>(QString::fromLatin1(c.Receiver));
    ASSERT_NE(receiver, nullptr);
    const QStringList fieldsBefore = Fields();
    const QString textBefore = Form->LEDITText->text();

    PressKey(receiver, c.Key);
    // "3 items" is the search for A=1 over the three media-1 rows. An empty status shows that no
    // search ran.
    EXPECT_EQ(Status(), c.Searches ? QStringLiteral("3 items") : QString());
    // Neither the Wipe command nor a typed "\r" may change the boxes.
    EXPECT_EQ(Fields(), fieldsBefore);
    EXPECT_EQ(Form->LEDITText->text(), textBefore);
    EXPECT_FALSE(Form->CHKHex->isChecked());
}

// Enter searches from every control of the filter group, the Search, Wipe and Paste buttons and
// the Hex box included. It does not search from the result view, the path box or the Browse
// button.
INSTANTIATE_TEST_SUITE_P(Cases, FormMainEnterTest,
    testing::Values(EnterCase {"FieldA", "LEDITA", Qt::Key_Return, true},
        EnterCase {"FieldFWithKeypadEnter", "LEDITF", Qt::Key_Enter, true},
        EnterCase {"TextBox", "LEDITText", Qt::Key_Return, true},
        EnterCase {"SearchButton", "BTNSearch", Qt::Key_Return, true},
        EnterCase {"HexBox", "CHKHex", Qt::Key_Return, true},
        EnterCase {"WipeButton", "BTNWipe", Qt::Key_Return, true},
        EnterCase {"PasteButton", "BTNPasteHex", Qt::Key_Return, true},
        EnterCase {"ResultView", "Editor", Qt::Key_Return, false},
        EnterCase {"PathBox", "EDITObjDefFile", Qt::Key_Return, false},
        EnterCase {"BrowseButton", "BTNBrowseObjDefFile", Qt::Key_Return, false}),
    [](const testing::TestParamInfo<EnterCase>& tested) { return tested.param.Name; });

TEST_F(FormMainTest, OtherKeysReachTheFieldBoxes)
{
    Open();
    // A key other than Enter is not swallowed by the window's Enter handling and reaches the box
    // that gets it.
    PressKey(Form->LEDITB, Qt::Key_A);
    EXPECT_EQ(Form->LEDITB->text(), QStringLiteral("a"));
}

// One bad entry for field C: the text, whether Hex is checked, and the end of the expected reason.
struct BadFieldCase
{
    std::string Name;
    QString Text;
    bool Hex;
    QString Why;
};

class FormMainBadFieldTest : public FormMainTest, public testing::WithParamInterface<BadFieldCase>
{
};

// The box gets the focus (and a beep), the previous results and their count stay, the status
// bar says what is wrong until the next search, and no message box is shown.
TEST_P(FormMainBadFieldTest, EndsTheSearchSayingWhy)
{
    Open();
    // A first good search, so the test can check that a refused one keeps its lines and count.
    SetFields({QStringLiteral("1")});
    Form->BTNSearch->click();
    const QStringList linesBefore = ViewLines();
    ASSERT_EQ(Status(), QStringLiteral("3 items"));

    Form->CHKHex->setChecked(GetParam().Hex);
    // Only C is bad; A=1 is kept so the results shown before stay comparable.
    SetFields({QStringLiteral("1"), QString(), GetParam().Text});
    Form->BTNSearch->click();
    // The search stops at the bad box and gives it the focus.
    EXPECT_EQ(Form->focusWidget(), Form->LEDITC);
    EXPECT_EQ(ViewLines(), linesBefore);
    EXPECT_EQ(Status(), QStringLiteral("3 items"));
    // The reason is "Field C: \"<text>\" is not " followed by Why, which is Decimal or
    // Hexadecimal.
    EXPECT_EQ(Form->SBMain->currentMessage(),
        QStringLiteral("Field C: \"%1\" is not ").arg(GetParam().Text) + GetParam().Why);
    EXPECT_TRUE(Messages.isEmpty());

    // A good search after the bad one clears that status message.
    SetFields({QStringLiteral("1")});
    Form->BTNSearch->click();
    EXPECT_TRUE(Form->SBMain->currentMessage().isEmpty());
}

const QString Decimal = QStringLiteral("a number from 0 to 255");
const QString Hexadecimal = QStringLiteral("a hexadecimal number from 00 to FF");

// Decimal mode takes no hex letters such as "FF", no leading blank and nothing outside 0..255. Hex
// mode takes no "$" prefix and nothing above FF, so "100" (256) is refused.
INSTANTIATE_TEST_SUITE_P(Cases, FormMainBadFieldTest,
    testing::Values(BadFieldCase {"Above255", QStringLiteral("256"), false, Decimal},
        BadFieldCase {"Negative", QStringLiteral("-1"), false, Decimal},
        BadFieldCase {"Letter", QStringLiteral("x"), false, Decimal},
        BadFieldCase {"HexDigitsWithoutHex", QStringLiteral("FF"), false, Decimal},
        BadFieldCase {"DollarWithHex", QStringLiteral("$FF"), true, Hexadecimal},
        BadFieldCase {"Above255InHex", QStringLiteral("100"), true, Hexadecimal},
        BadFieldCase {"Blank", QStringLiteral(" 1"), false, Decimal}),
    [](const testing::TestParamInfo<BadFieldCase>& tested) { return tested.param.Name; });

// One look-up: the text typed into the code box, the media box, and the expected full code and
// description.
struct LookUpCase
{
    std::string Name;
    QString Typed;
    QString Media;
    QString FullCode; // empty: the description box holds the reason
    QString Description; // empty: what the database says of the full code
};

class FormMainLookUpTest : public FormMainTest, public testing::WithParamInterface<LookUpCase>
{
};

// Whatever notation the code is written in, the box shows its full code and description as
// it is typed, or what is wrong.
TEST_P(FormMainLookUpTest, ShowsTheFullCodeAndDescriptionAsTyped)
{
    const LookUpCase& c = GetParam();
    Open();
    // The look-up dock is hidden at first; MMViewLookUp shows it.
    ASSERT_FALSE(Form->DockLookUp->isVisible());
    Form->MMViewLookUp->trigger();
    EXPECT_TRUE(Form->DockLookUp->isVisible());
    Form->LookUpBox->EDITMedia->setText(c.Media);
    // No button is pressed: the labels update from the text changes alone.
    Form->LookUpBox->EDITCode->setText(c.Typed);
    EXPECT_EQ(Form->LookUpBox->LBLCode->text(), c.FullCode);
    // When the case gives no description, the expected one is what the database holds for the
    // expected full code.
    const QString description = !c.Description.isEmpty()
        ? c.Description
        : Database.GetOBISText(TOBISData::OBISStrToOBISCode(c.FullCode));
    EXPECT_EQ(Form->LookUpBox->LBLDescription->text(), description);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
}

// Reduced codes such as "1.8.3" take A-B from the media box, or 1-0 when that box is empty. F
// defaults to 255, and spaced hex pairs with a trailing line break are read too. The last case
// shows that a code whose A-B is written out ignores the media box.
INSTANTIATE_TEST_SUITE_P(Cases, FormMainLookUpTest,
    testing::Values(LookUpCase {"AsMetersWriteIt", QStringLiteral("1-0:1.8.0*255"), QStringLiteral("1-0"),
                        QStringLiteral("1.0.1.8.0.255"), {}},
        LookUpCase {"AReadoutCode", QStringLiteral("1.8.3"), QString(), QStringLiteral("1.0.1.8.3.255"), {}},
        LookUpCase {"SpacedHexPastedWithItsLineBreak", QStringLiteral(" 01 00 02 08 00 FF\n"),
            QStringLiteral("1-0"), QStringLiteral("1.0.2.8.0.255"), {}},
        LookUpCase {"AReadoutCodeOfAnotherMedia", QStringLiteral("96.1.0"), QStringLiteral("0-0"),
            QStringLiteral("0.0.96.1.0.255"), {}},
        LookUpCase {"NotACode", QStringLiteral("1.x"), QStringLiteral("1-0"), QString(),
            QStringLiteral("Cannot read \"1.x\" as an OBIS code: group D is \"x\", not a number")},
        LookUpCase {"ABadMedia", QStringLiteral("1.8.0"), QStringLiteral("1-300"), QString(),
            QStringLiteral("Media A-B \"1-300\": A or A-B expected, values from 0 to 255")},
        LookUpCase {"NoGroupAfterTheColon", QStringLiteral("1-0:"), QStringLiteral("1-0"), QString(),
            QStringLiteral("Cannot read \"1-0:\" as an OBIS code: no group after \"A-B:\" or in a reduced "
                           "code, where C.D, C.D.E or C.D.E*F are read")},
        LookUpCase {"NamedAsInAReadout", QStringLiteral("129-129:199.130.3"), QStringLiteral("1-0"),
            QStringLiteral("129.129.199.130.3.255"),
            QStringLiteral(
                "Manufacturer identification (three letters, e.g. EMH), as SML readouts carry it.")}),
    [](const testing::TestParamInfo<LookUpCase>& tested) { return tested.param.Name; });

// The window grows by the box where the screen has room, so that the results keep their lines.
TEST_F(FormMainTest, TheLookUpBoxLeavesTheResultViewItsRoom)
{
    OpenExposed();
    // Let the exposed window finish its layout before measuring the editor.
    QCoreApplication::processEvents();
    const int before = Form->Editor->height();
    Form->MMViewLookUp->trigger();
    // Docking the box and resizing the window take several turns of the event loop.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(Form->DockLookUp->isVisible());
    // Not shrunk: the window grew by the dock instead of taking room from the result view.
    EXPECT_GE(Form->Editor->height(), before);
}

// After a workbook replaced the definitions, the box describes the code from the new ones.
TEST_F(FormMainTest, TheLookUpFollowsTheDefinitions)
{
    Open();
    // Used without opening the dock; the box's labels work while it is hidden.
    Form->LookUpBox->EDITCode->setText(QStringLiteral("1-0:2.8.0"));
    EXPECT_EQ(Form->LookUpBox->LBLDescription->text(),
        Database.GetOBISText(TOBISData::OBISStrToOBISCode(QStringLiteral("1.0.2.8.0.255"))));
    Form->LoadExcelFile(WriteWorkbook());
    // The new definitions come from WriteWorkbook, whose only row is 1.0.1.8.0.255, so
    // 1.0.2.8.0.255 is now covered by none.
    EXPECT_EQ(Form->LookUpBox->LBLDescription->text(),
        QStringLiteral("no definition of the database covers this code"));
}

// A readout pasted or opened is shown as annotate prints it, named from the window's current
// definitions.
TEST_F(FormMainTest, TheReadoutWindowAnnotatesWhatIsPastedOrOpened)
{
    Open();
    Form->MMViewReadout->trigger();
    TReadoutWindow& readout = *Form->ReadoutWindow;
    EXPECT_TRUE(readout.isVisible());

    // One full code and one reduced code. The reduced one takes A-B 1-0, and both rows are named
    // from the four test definitions.
    readout.EDITReadout->setPlainText(QStringLiteral("1-0:1.8.2(000123.4*kWh)\n1.8.1(5*kWh)\n"));
    readout.BTNAnnotate->click();
    EXPECT_EQ(readout.VIEWAnnotated->Lines(),
        (QStringList {"1-0:1.8.2(000123.4*kWh)", "    1.0.1.8.2.255: Active energy Total", "1.8.1(5*kWh)",
            "    1.0.1.8.1.255: Active energy Total"}));
    EXPECT_EQ(readout.LBLSummary->text(), QStringLiteral("The readout holds no fault that can be seen."));

    // A code written without A and B takes them from the media box; a box that cannot be read says so.
    readout.EDITMedia->setText(QStringLiteral("0"));
    readout.Annotate();
    EXPECT_EQ(readout.VIEWAnnotated->Lines().value(3),
        QStringLiteral("    0.0.1.8.1.255: no definition of the database covers this code"));
    readout.EDITMedia->setText(QStringLiteral("1-x"));
    readout.Annotate();
    EXPECT_EQ(readout.LBLSummary->text(),
        QStringLiteral("Media A-B \"1-x\": A or A-B expected, values from 0 to 255"));
    // Put back before the next steps so they read reduced codes as 1-0 again.
    readout.EDITMedia->setText(QStringLiteral("1-0"));

    // A paste that holds no readout is said to be so, in the annotation's own words.
    readout.EDITReadout->setPlainText(QStringLiteral("Dear support, my meter shows 42.\n"));
    readout.Annotate();
    // 33 is the byte count of the pasted text: 32 characters plus the line break.
    EXPECT_TRUE(readout.LBLSummary->text().startsWith(QStringLiteral("No readout found in the 33 bytes")))
        << readout.LBLSummary->text().toStdString();

    // A binary capture read from its file, with its damage.
    readout.OpenFile(QStringLiteral(KESTRUNE_SOURCE "/tests/readout/readouts/sml-damaged.bin"));
    const QStringList lines = readout.VIEWAnnotated->Lines();
    // Value lines are indented by four and the names of their codes by eight below them.
    EXPECT_TRUE(lines.contains(QStringLiteral("    1-0:1.8.0*255 = 283746.5 Wh")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("        1.0.1.8.0.255: Active energy Total")));
    EXPECT_TRUE(readout.LBLSummary->text().startsWith(QStringLiteral("Damaged: ")))
        << readout.LBLSummary->text().toStdString();
    // What is typed next replaces the file.
    readout.EDITReadout->setPlainText(QStringLiteral("0-0:96.1.0(3132)"));
    readout.Annotate();
    EXPECT_EQ(readout.VIEWAnnotated->Lines(),
        (QStringList {"0-0:96.1.0(3132)", "    0.0.96.1.0.255: Meter serial number", "    spells \"12\""}));
}

TEST_F(FormMainTest, TheReadoutWindowDeciphersWithTheKeysOfItsBoxes)
{
    Open();
    Form->MMViewReadout->trigger();
    TReadoutWindow& readout = *Form->ReadoutWindow;
    // The encryption key is written as spaced pairs and the authentication key without blanks;
    // both notations are read.
    const QString key = QStringLiteral("10 21 32 43 54 65 76 87 98 A9 BA CB DC ED FE 0F");
    const QString authKey = QStringLiteral("A0340E142F4991D7C39F7F2044B543E8");
    // Both key boxes hide what is typed.
    EXPECT_EQ(readout.EDITKey->echoMode(), QLineEdit::Password);
    EXPECT_EQ(readout.EDITAuthKey->echoMode(), QLineEdit::Password);

    // Without keys, the ciphered file reports a missing key as a problem rather than failing.
    readout.OpenFile(QStringLiteral(KESTRUNE_SOURCE "/examples/readouts/dlms-ciphered.txt"));
    EXPECT_TRUE(readout.VIEWAnnotated->Lines().contains(QStringLiteral(
        "      at byte 12: key needed: no key was given for system title 4B 45 53 00 12 34 56 78")))
        << readout.VIEWAnnotated->Lines().join(u'\n').toStdString();
    EXPECT_EQ(readout.LBLSummary->text(),
        QStringLiteral("Key needed: 1. F8 goes to the next problem, Shift+F8 to the one before."));

    // Keys of another meter.
    readout.EDITKey->setText(authKey);
    readout.EDITAuthKey->setText(key);
    readout.Annotate();
    EXPECT_TRUE(readout.LBLSummary->text().startsWith(QStringLiteral("The keys do not fit: 1.")))
        << readout.LBLSummary->text().toStdString();

    // The right keys: the tag is checked and the plain values appear.
    readout.EDITKey->setText(key);
    readout.EDITAuthKey->setText(authKey);
    readout.Annotate();
    const QStringList lines = readout.VIEWAnnotated->Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("      the authentication tag holds")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    1-0:32.7.0*255 = 231.2 V")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(readout.LBLSummary->text(), QStringLiteral("The readout holds no fault that can be seen."));

    // Boxes that hold no key say what is wrong, never the key, and nothing is annotated.
    const struct
    {
        QString Key, AuthKey, Summary;
    } wrongBoxes[] = {
        {key.left(44), authKey, "The encryption key has 30 hexadecimal digits where an AES-128 key has 32"},
        {key, authKey.left(30) + "XY",
            "The authentication key holds a character that is no hexadecimal digit"},
        {QString(), authKey, "The authentication key goes with the encryption key"},
    };
    // Each round first annotates with good keys and asserts a non-empty view, so the empty view
    // checked afterwards comes from the bad boxes alone.
    for (const auto& c : wrongBoxes) {
        readout.EDITKey->setText(key);
        readout.EDITAuthKey->setText(authKey);
        readout.Annotate();
        ASSERT_FALSE(readout.VIEWAnnotated->Lines().join(QString()).isEmpty());
        readout.EDITKey->setText(c.Key);
        readout.EDITAuthKey->setText(c.AuthKey);
        readout.Annotate();
        EXPECT_EQ(readout.LBLSummary->text(), c.Summary);
        EXPECT_TRUE(readout.VIEWAnnotated->Lines().join(QString()).isEmpty());
    }

    // A key file open to other users is refused with its mode; the owner's own file is used.
    QTemporaryDir directory;
    const QString keyFile = directory.filePath(QStringLiteral("meters.keys"));
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line per meter: a system title in hex, the encryption key with its blanks removed, then
    // the authentication key.
    file.write(
        QStringLiteral("4B45530012345678 %1 %2\n").arg(key.simplified().remove(u' '), authKey).toUtf8());
    file.close();
    // The boxes are cleared so that the keys can only come from the file.
    readout.EDITKey->clear();
    readout.EDITAuthKey->clear();
    readout.EDITKeyFile->setText(keyFile);
    // Owner read and write plus read by others, the mode 0604 the summary must quote.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    readout.Annotate();
    EXPECT_TRUE(readout.LBLSummary->text().contains(QStringLiteral("are open to other users (mode 0604)")))
        << readout.LBLSummary->text().toStdString();
    // Owner only: the same file is now used and the plain value lines appear.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    readout.Annotate();
    EXPECT_TRUE(readout.VIEWAnnotated->Lines().contains(QStringLiteral("    1-0:1.7.0*255 = 1480 W")));
}

// The problems are painted red, codes and values as the result view paints them, and F8 and
// Shift+F8 go round the problems; the annotation can be copied and saved.
TEST_F(FormMainTest, TheReadoutWindowPaintsAndVisitsTheProblems)
{
    Open();
    Form->MMViewReadout->trigger();
    TReadoutWindow& readout = *Form->ReadoutWindow;
    readout.OpenFile(QStringLiteral(KESTRUNE_SOURCE "/tests/readout/readouts/sml-damaged.bin"));
    const QStringList lines = readout.VIEWAnnotated->Lines();
    QList<int> problems;
    // Problem lines are found from the annotation text itself: notes that start with "at byte " or
    // that say " does not hold: ".
    for (int line = 0; line < lines.size(); ++line) {
        const QString note = lines[line].trimmed();
        if (note.startsWith(QStringLiteral("at byte ")) || note.contains(QStringLiteral(" does not hold: ")))
            problems.append(line);
    }
    ASSERT_GE(problems.size(), 2);
    // The summary starts with the number of problems, counted here the same way.
    EXPECT_TRUE(readout.LBLSummary->text().startsWith(QStringLiteral("Damaged: %1.").arg(problems.size())))
        << readout.LBLSummary->text().toStdString();

    // Styles the whole text with SCI_COLOURISE before reading a style, so that the style is there
    // even for lines that were never painted.
    const auto styleAt = [&readout](int line, int column) {
        const long position = readout.VIEWAnnotated->positionFromLineIndex(line, column);
        readout.VIEWAnnotated->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        return static_cast<int>(
            readout.VIEWAnnotated->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
    };
    // In this line, column 4 is the first character of the code after the four blanks of indent,
    // and column 20 is the first digit of 283746.5.
    const int valueLine = static_cast<int>(lines.indexOf(QStringLiteral("    1-0:1.8.0*255 = 283746.5 Wh")));
    ASSERT_GE(valueLine, 0);
    EXPECT_EQ(styleAt(valueLine, 4), TReadoutHighLighter::stCode);
    EXPECT_EQ(styleAt(valueLine, 20), TReadoutHighLighter::stValue);
    // The last character of the first problem line, so the red style has to reach the end of the
    // note.
    EXPECT_EQ(styleAt(problems.first(), static_cast<int>(lines[problems.first()].size()) - 1),
        TReadoutHighLighter::stProblem);
    // Column 8 is the code after eight blanks of indent, and column 30 falls inside "energy" of
    // the name, which stays in the default style.
    const int nameLine
        = static_cast<int>(lines.indexOf(QStringLiteral("        1.0.1.8.0.255: Active energy Total")));
    EXPECT_EQ(styleAt(nameLine, 8), TReadoutHighLighter::stCode);
    EXPECT_EQ(styleAt(nameLine, 30), TReadoutHighLighter::stDefault);

    const auto cursorLine = [&readout] {
        int line = 0;
        int column = 0;
        readout.VIEWAnnotated->getCursorPosition(&line, &column);
        return line;
    };
    // Next from the top goes to the first problem, then to the second.
    readout.BTNNextProblem->click();
    EXPECT_EQ(cursorLine(), problems.first());
    readout.BTNNextProblem->click();
    EXPECT_EQ(cursorLine(), problems[1]);
    // Previous goes back to the first, and from there it wraps around to the last.
    readout.BTNPreviousProblem->click();
    readout.BTNPreviousProblem->click();
    EXPECT_EQ(cursorLine(), problems.last());

    readout.BTNCopy->click();
    // Copy takes the whole annotation, with its lines joined by '\n'.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join(u'\n'));
    const QString saved = ConfigHome.filePath(QStringLiteral("annotated.txt"));
    readout.SaveAnnotation(saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file ends with a line break, which the copy does not have.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), lines.join(u'\n') + u'\n');

    // A file that cannot be opened leaves nothing of the last annotation.
    readout.OpenFile(ConfigHome.filePath(QStringLiteral("none.bin")));
    // The file does not exist: the view is emptied and the problem buttons are disabled.
    EXPECT_TRUE(readout.VIEWAnnotated->Lines().join(QString()).isEmpty());
    EXPECT_FALSE(readout.BTNNextProblem->isEnabled());
}

// Types the text into the box as the user would, key by key.
void Type(QLineEdit* box, const QString& text)
{
    // The focus matters here: the search-as-you-type tests check that it stays in the box being
    // typed in.
    box->setFocus();
    for (const QChar c : text) {
        // Key_unknown with the character as text, so each character is typed whatever key would
        // give it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Runs the event loop until the condition holds or a generous time has passed.
bool WaitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Lets the pause after typing pass, and the searches it starts end.
void LetTypingSettle()
{
    QElapsedTimer timer;
    timer.start();
    // Runs for a fixed time whatever happens, unlike WaitUntil, so that checks of what did not
    // happen are not missed.
    while (timer.elapsed() < 3 * TFormMain::TypingPauseMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(FormMainTest, SearchAsYouTypeIsOffUnlessChosen)
{
    Open();
    // Off at a first start, so typing alone leaves the count and the view as they were.
    EXPECT_FALSE(Form->MMOptionsSearchAsYouType->isChecked());
    Type(Form->LEDITC, QStringLiteral("32"));
    LetTypingSettle();
    EXPECT_TRUE(Status().isEmpty());
    // The view still holds the start-up log: no search ran.
    EXPECT_EQ(ViewLines(), FourDefinitionsLog);
}

// Once chosen, each change of a box searches after the pause and shows what the Search button
// would; the choice is kept for the next start.
TEST_F(FormMainTest, SearchAsYouTypeShowsWhatSearchWould)
{
    Open();
    // Trigger flips the checkable action on.
    Form->MMOptionsSearchAsYouType->trigger();
    // A=1 and "active" leave one row: Active energy.
    Type(Form->LEDITA, QStringLiteral("1"));
    Type(Form->LEDITText, QStringLiteral("active"));
    ASSERT_TRUE(WaitUntil([this] { return Status() == QStringLiteral("1 item"); })) << Status().toStdString();
    const QStringList active = ViewLines();
    // Typed after "active", which gives "active -total" and removes that row.
    Type(Form->LEDITText, QStringLiteral(" -total"));
    ASSERT_TRUE(WaitUntil([this] { return Status() == QStringLiteral("0 items"); }))
        << Status().toStdString();
    EXPECT_TRUE(ViewLines().isEmpty());
    // Set without typing, then the button: the same search gives the same lines, and the focus
    // stays in the text box.
    Form->LEDITText->setText(QStringLiteral("active"));
    Form->BTNSearch->click();
    EXPECT_EQ(ViewLines(), active);
    EXPECT_EQ(Form->focusWidget(), Form->LEDITText);

    // The choice is written when the window closes and is read back at the next start.
    Form->close();
    Open();
    EXPECT_TRUE(Form->MMOptionsSearchAsYouType->isChecked());
}

// While typing, a box that holds no value neither beeps nor takes the focus from the box being
// typed in: the status bar says what is wrong, and the view stays.
TEST_F(FormMainTest, SearchAsYouTypeTellsABadBoxQuietly)
{
    Open();
    Form->MMOptionsSearchAsYouType->trigger();
    // Set without typing, so it starts no search of its own; the typing below does, and meets the
    // bad C.
    Form->LEDITC->setText(QStringLiteral("x"));
    Type(Form->LEDITText, QStringLiteral("energy"));
    LetTypingSettle();
    EXPECT_EQ(Form->focusWidget(), Form->LEDITText);
    // The reason is the same text as the Search button gives for C; only the beep and the focus
    // move are left out.
    EXPECT_EQ(Form->SBMain->currentMessage(), QStringLiteral("Field C: \"x\" is not a number from 0 to 255"));
    EXPECT_EQ(ViewLines(), FourDefinitionsLog);
    EXPECT_TRUE(Messages.isEmpty());
}

// A search started by typing that is still under way when a command fills the view gives way:
// what the command showed stays.
TEST_F(FormMainTest, ACommandOvertakesTheSearchStartedByTyping)
{
    Open();
    Form->MMOptionsSearchAsYouType->trigger();
    Type(Form->LEDITText, QStringLiteral("energy"));
    // Starts the typing search and, before its pause ends, fills the view with the word list.
    Form->MMWords->trigger();
    const QStringList words = ViewLines();
    LetTypingSettle();
    EXPECT_EQ(ViewLines(), words);

    Type(Form->LEDITText, QStringLiteral(" total"));
    // SearchAsTyped is called directly, so a typing search is under way when the import fills the
    // view.
    Form->SearchAsTyped();
    Form->LoadExcelFile(WriteWorkbook());
    LetTypingSettle();
    // The import's log, ending with the hint, stays, and no count from the search is shown.
    EXPECT_EQ(ViewLines().constLast(), Hint);
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(FormMainTest, FieldValuesInEitherNotation)
{
    Open();
    // Without Hex, a '$' prefix makes a value hex, so "$1" is A=1.
    SetFields({QStringLiteral("$1"), QString(), QStringLiteral("32")});
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    Form->CHKHex->setChecked(true);
    // With Hex on, plain pairs are hex: "20" is C=32, as OBISCode shows below.
    SetFields({QStringLiteral("01"), QString(), QStringLiteral("20")});
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    EXPECT_EQ(Form->OBISCode[TColumn::C], 32);
}

TEST_F(FormMainTest, HexRewritesTheFilledBoxesBothWays)
{
    Open();
    // E is above 255 and F is negative, yet both are rewritten without complaint.
    SetFields({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("96"), QString(),
        QStringLiteral("300"), QStringLiteral("-1")});
    Form->CHKHex->setChecked(true);
    // 96 becomes 60, 300 becomes 12C, and -1 becomes FFFFFFFF, its 32-bit form; the empty D stays
    // empty.
    EXPECT_EQ(Fields(),
        QStringList({QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("60"), QString(),
            QStringLiteral("12C"), QStringLiteral("FFFFFFFF")}));
    // Unchecking reads the boxes back: FFFFFFFF becomes -1 again.
    Form->CHKHex->setChecked(false);
    EXPECT_EQ(Fields(),
        QStringList({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("96"), QString(),
            QStringLiteral("300"), QStringLiteral("-1")}));
    EXPECT_TRUE(Messages.isEmpty());

    // The search refuses E=12C, which is above FF, and puts the focus on E.
    Form->CHKHex->setChecked(true);
    Form->BTNSearch->click();
    EXPECT_EQ(Form->focusWidget(), Form->LEDITE);
}

TEST_F(FormMainTest, HexStopsAtABoxThatDoesNotConvert)
{
    Open();
    // B holds hex digits while Hex is off, so the decimal reading of B fails.
    SetFields({QStringLiteral("1"), QStringLiteral("1A"), QStringLiteral("2")});
    Form->CHKHex->setChecked(true);
    // A was rewritten before the failure; B and C are left as typed, and the box stays checked.
    EXPECT_EQ(Messages, QStringList {QStringLiteral("'1A' is not a valid integer value")});
    EXPECT_EQ(
        Fields().mid(0, 3), QStringList({QStringLiteral("01"), QStringLiteral("1A"), QStringLiteral("2")}));
    EXPECT_TRUE(Form->CHKHex->isChecked());

    Messages.clear();
    // Back in hex mode, A holds "G", and each box is read back as '$' plus its text, hence the
    // quoted "$G".
    SetFields({QStringLiteral("G")});
    Form->CHKHex->setChecked(false);
    EXPECT_EQ(Messages, QStringList {QStringLiteral("'$G' is not a valid integer value")});
}

// One clipboard text, and either the six boxes it should give or, in the reject suite, the status
// message as the first item.
struct PasteCase
{
    std::string Name;
    QString Clipboard;
    QStringList Fields;
};

class FormMainPasteTest : public FormMainTest, public testing::WithParamInterface<PasteCase>
{
};

// The pairs go into the boxes as they are, Hex is checked without converting them, and the
// search runs for 1.0.1.8.0.255.
TEST_P(FormMainPasteTest, FillsTheBoxesAndSearches)
{
    Open();
    // The clipboard is read when the Paste button is pressed, not before.
    QGuiApplication::clipboard()->setText(GetParam().Clipboard);
    Form->BTNPasteHex->click();
    EXPECT_EQ(Fields(), GetParam().Fields);
    // Hex is checked so that the pairs are read as hex, but the pairs themselves are not
    // rewritten.
    EXPECT_TRUE(Form->CHKHex->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    // The search runs at once and finds row 10, whose E range 0-4 holds E=0.
    EXPECT_EQ(ViewLines().value(0), QStringLiteral("10     {A=1, B=0, C=1, D=8, E=0, F=255}"));
    EXPECT_TRUE(Messages.isEmpty());
}

// Case is kept as pasted, and a trailing line break and blanks at either end are dropped. Blanks
// between pairs are accepted too.
INSTANTIATE_TEST_SUITE_P(Cases, FormMainPasteTest,
    testing::Values(PasteCase {"UpperCase", QStringLiteral("0100010800FF"),
                        {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("01"),
                            QStringLiteral("08"), QStringLiteral("00"), QStringLiteral("FF")}},
        PasteCase {"LowerCase", QStringLiteral("0100010800ff"),
            {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("08"),
                QStringLiteral("00"), QStringLiteral("ff")}},
        PasteCase {"CopiedWithItsLineBreak", QStringLiteral("0100010800FF\r\n"),
            {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("08"),
                QStringLiteral("00"), QStringLiteral("FF")}},
        PasteCase {"SpacedPairs", QStringLiteral("01 00 01 08 00 FF"),
            {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("08"),
                QStringLiteral("00"), QStringLiteral("FF")}},
        PasteCase {"BlanksAround", QStringLiteral("  0100010800FF "),
            {QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("08"),
                QStringLiteral("00"), QStringLiteral("FF")}}),
    [](const testing::TestParamInfo<PasteCase>& tested) { return tested.param.Name; });

class FormMainPasteRejectTest : public FormMainTest, public testing::WithParamInterface<PasteCase>
{
};

// A beep and the reason in the status bar: the boxes, Hex, the view and the count stay as
// they were.
TEST_P(FormMainPasteRejectTest, ChangesNothingButSaysWhy)
{
    Open();
    // Box A holds 5, so that the test can see the boxes keep their text.
    SetFields({QStringLiteral("5")});
    QGuiApplication::clipboard()->setText(GetParam().Clipboard);
    Form->BTNPasteHex->click();
    EXPECT_EQ(
        Fields(), QStringList({QStringLiteral("5"), QString(), QString(), QString(), QString(), QString()}));
    EXPECT_FALSE(Form->CHKHex->isChecked());
    EXPECT_TRUE(Status().isEmpty());
    // Neither the view nor the count changed: no search ran.
    EXPECT_EQ(ViewLines(), FourDefinitionsLog);
    // The expected message is the first item of the case's Fields.
    EXPECT_EQ(Form->SBMain->currentMessage(), GetParam().Fields.constFirst());
    EXPECT_TRUE(Messages.isEmpty());
}

// Fields holds the status bar's message.
const QString NotACode = QStringLiteral("The clipboard text is not a code of 12 hexadecimal digits: ");

// Eleven digits and an odd run split by a blank are refused by the hex reading, and fourteen
// characters by the length check. An empty clipboard and a bare line break are both "no text", and
// dots are not hex.
INSTANTIATE_TEST_SUITE_P(Cases, FormMainPasteRejectTest,
    testing::Values(PasteCase {"ElevenDigits", QStringLiteral("0100010800F"),
                        {NotACode + QStringLiteral("HexStrToByteStr: Hex-character missing")}},
        PasteCase {"FourteenDigits", QStringLiteral("0100010800FF00"),
            {NotACode + QStringLiteral("it has 14 characters")}},
        PasteCase {"NoText", QString(), {QStringLiteral("The clipboard holds no text to paste")}},
        PasteCase {
            "OnlyALineBreak", QStringLiteral("\n"), {QStringLiteral("The clipboard holds no text to paste")}},
        PasteCase {"IllegalDigit", QStringLiteral("0100010800FG"),
            {NotACode + QStringLiteral("Illegal hex-character")}},
        PasteCase {"OddDigitsWithBlank", QStringLiteral("01000108 0FF"),
            {NotACode + QStringLiteral("HexStrToByteStr: Hex-character missing")}},
        PasteCase {
            "Dotted", QStringLiteral("1.0.1.8.0.25"), {NotACode + QStringLiteral("Illegal hex-character")}}),
    [](const testing::TestParamInfo<PasteCase>& tested) { return tested.param.Name; });

// The paste checks "Hex" for this run only: after the next start C = 32 is 32.
TEST_F(FormMainTest, HexCheckedByAPasteIsNotKeptForTheNextStart)
{
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("0100010800FF"));
    // Paste checks Hex for this run only; the window below stands for the next start.
    Form->BTNPasteHex->click();
    ASSERT_TRUE(Form->CHKHex->isChecked());
    Form->close();
    Open();
    EXPECT_FALSE(Form->CHKHex->isChecked());
    SetFields({QString(), QString(), QStringLiteral("32")});
    Form->BTNSearch->click();
    // C=32 is read in decimal again, so it finds the voltage row and not C=0x32.
    EXPECT_EQ(Status(), QStringLiteral("1 item"));
    EXPECT_TRUE(ViewLines().value(0).contains(QStringLiteral("C=32"))) << ViewLines().value(0).toStdString();
}

TEST_F(FormMainTest, PastedBlanksPassTheCheckAndTheSearchRejectsThem)
{
    Open();
    // Twelve characters with blanks: the pairs are taken as they stand, blanks included, "01",
    // "00", " 0", "10", "8 " and "00".
    QGuiApplication::clipboard()->setText(QStringLiteral("0100 0108 00"));
    Form->BTNPasteHex->click();
    EXPECT_EQ(Fields(),
        QStringList({QStringLiteral("01"), QStringLiteral("00"), QStringLiteral(" 0"), QStringLiteral("10"),
            QStringLiteral("8 "), QStringLiteral("00")}));
    EXPECT_TRUE(Form->CHKHex->isChecked());
    // The search stops at C, the first box whose text does not read as a value, and shows no
    // count.
    EXPECT_EQ(Form->focusWidget(), Form->LEDITC);
    EXPECT_TRUE(Status().isEmpty());
}

TEST_F(FormMainTest, WipeEmptiesTheBoxesAndListsEverything)
{
    Open();
    SetFields({QStringLiteral("1"), QStringLiteral("0")});
    Form->LEDITText->setText(QStringLiteral("energy"));
    // A search first, so that Wipe has boxes to clear and a count to replace.
    Form->BTNSearch->click();
    Form->BTNWipe->click();
    EXPECT_EQ(Fields(), QStringList(6, QString()));
    EXPECT_TRUE(Form->LEDITText->text().isEmpty());
    // After clearing, Wipe searches everything: all four definitions.
    EXPECT_EQ(Status(), QStringLiteral("4 items"));
}

TEST_F(FormMainTest, WordsListsTheWordListWithoutASingularCount)
{
    Open();
    Form->MMWords->trigger();
    // The view lists the word list as the database gives it.
    EXPECT_EQ(ViewLines(), Database.AllWords());
    EXPECT_EQ(Status(), QString::number(Database.AllWords().size()) + QStringLiteral(" items"));

    // A database with one word: the count says "1 items", without the singular used for search
    // results.
    Open([] {
        auto oneWord = std::make_unique<TOBISData>();
        AddLines(*oneWord, 1, {",1,0,1,8,0,255,,Energy,,,,,,"});
        return oneWord;
    });
    Form->MMWords->trigger();
    EXPECT_EQ(ViewLines(), QStringList {QStringLiteral("Energy")});
    EXPECT_EQ(Status(), QStringLiteral("1 items"));

    // An empty database lists nothing and counts "0 items".
    Open([] { return std::make_unique<TOBISData>(); });
    Form->MMWords->trigger();
    EXPECT_TRUE(ViewLines().isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("0 items"));
}

TEST_F(FormMainTest, CopyTakesTheSelection)
{
    Open();
    Form->BTNSearch->click();
    Form->Editor->selectAll();
    // The context menu's Copy joins the selected lines with '\n'.
    Form->PMCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ViewLines().join(u'\n'));
}

TEST_F(FormMainTest, BrowseCancelledChangesNothing)
{
    Open();
    Form->EDITObjDefFile->setText(QStringLiteral("/data/old.xlsx"));
    // A line put into the view so that a later change to it would show.
    Form->AddLogLine(QStringLiteral("before"));
    // Rejecting the dialog stands for the user pressing Cancel.
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    Form->BTNBrowseObjDefFile->click();
    EXPECT_EQ(Form->EDITObjDefFile->text(), QStringLiteral("/data/old.xlsx"));
    // The log line is still there: the view was not touched.
    EXPECT_EQ(ViewLines(), FourDefinitionsLog + QStringList {QStringLiteral("before")});
    EXPECT_TRUE(Messages.isEmpty());
}

class FormMainBrowseTest : public FormMainTest
{
protected:
    // Browses to the file (opening the window unless it is open); the path box held
    // /data/old.xlsx.
    void BrowseTo(const QString& fileName)
    {
        if (!Form)
            Open();
        Form->EDITObjDefFile->setText(QStringLiteral("/data/old.xlsx"));
        // Registered before the click, because the dialog is modal and only this callback can
        // answer it.
        WhenModalShown([fileName](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // selectFile then accept stands for a user who picks the file and presses Open.
            dialog->selectFile(fileName);
            static_cast<QDialog*>(dialog)->accept();
        });
        Form->BTNBrowseObjDefFile->click();
    }
};

TEST_F(FormMainBrowseTest, AChosenWorkbookIsImportedAndItsPathKept)
{
    const QString workbook = WriteWorkbook();
    BrowseTo(workbook);
    EXPECT_EQ(Form->EDITObjDefFile->text(), workbook);
    // Picking a workbook imports it at once, with no second step.
    EXPECT_EQ(ViewLines(), ImportLog(workbook));
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
}

// A path typed into the dialog opens its completion list; once the dialog is closed nothing
// of it may stay over the window to catch the next click.
TEST_F(FormMainBrowseTest, NothingOfTheDialogStaysOnScreen)
{
    const QString workbook = WriteWorkbook();
    Open();
    bool completionShown = false;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The dialog's own folder listing supplies the completions for "obj".
        dialog->setDirectory(ConfigHome.path());
        // "fileNameEdit" is the objectName of the name box in Qt's own file dialog, not of a
        // native one.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(fileName, nullptr);
        fileName->setFocus();
        for (const QChar c : QStringLiteral("obj")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(fileName, &press);
        }
        QAbstractItemView* popup = fileName->completer()->popup();
        // The completion list may not open on the first try, so this retries complete() for up to
        // 100 rounds.
        for (int round = 0; round < 100 && !popup->isVisible(); ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            fileName->completer()->complete();
        }
        completionShown = popup->isVisible();
        fileName->setText(workbook);
        static_cast<QDialog*>(dialog)->accept();
    });
    Form->BTNBrowseObjDefFile->click();
    // One more turn of the loop, so that windows hidden late are counted too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(completionShown);
    EXPECT_EQ(Form->EDITObjDefFile->text(), workbook);
    // Every top-level widget other than the main window, completion popups included, must be
    // hidden by now.
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_TRUE(window == Form.get() || !window->isVisible()) << window->metaObject()->className();
}

TEST_F(FormMainBrowseTest, AWorkbookThatCannotBeReadKeepsTheOldPath)
{
    const QString broken = WriteBrokenWorkbook();
    BrowseTo(broken);
    EXPECT_EQ(Form->EDITObjDefFile->text(), QStringLiteral("/data/old.xlsx"));
    // No hint: the failure ends the log, and the boxes stay as they were.
    EXPECT_EQ(ViewLines(), StarLines(broken));
    EXPECT_TRUE(Messages.isEmpty());
}

// The database keeps every definition it had, the view says so after the error, and the
// count of the last search is gone.
TEST_F(FormMainBrowseTest, AWorkbookThatFailsHalfWayLeavesTheDatabaseWhole)
{
    const QString fileName = ConfigHome.filePath(QStringLiteral("half.xlsx"));
    WriteXlsx(fileName,
        {{QStringLiteral("Title"), {Cells("Kestrune test objects")}},
            {QStringLiteral("Electricity (AC)"),
                {Cells("com,A,B,C,D,E,F,tB,tC,tD,tE,tF,IC,AltIC,Types"), Cells(",1,0,VOLT,8,0,255,,,,,,,,")}},
            {QStringLiteral("Gas"),
                {Cells("com,A,B,C,D,E,F,tB,tC,tD,tE,tF,IC,AltIC,Types"),
                    Cells(",7,0,1,0,0,255,,Gas volume,,,,,,")}}});
    Open();
    Form->BTNSearch->click();
    ASSERT_EQ(Status(), QStringLiteral("4 items"));
    // A search done before, so that the cleared count below shows the failed import reset it.
    BrowseTo(fileName);
    EXPECT_EQ(Form->EDITObjDefFile->text(), QStringLiteral("/data/old.xlsx"));
    // This failure also gives one message; the view repeats its text after "*** ".
    ASSERT_EQ(Messages.size(), 1);
    // The first line is the file line; after it, the Gas sheet was done before the failure was
    // met.
    EXPECT_EQ(ViewLines().mid(1),
        QStringList({QStringLiteral("  Gas done."), QStringLiteral("*** ") + Messages.constFirst(),
            QStringLiteral("*** The import failed: the definitions are those held before it")}));
    EXPECT_TRUE(Status().isEmpty());
    Form->BTNSearch->click();
    // All four definitions remain: the half-done import was dropped.
    EXPECT_EQ(Status(), QStringLiteral("4 items"));
}

// Logged below what the view showed, which stays; no message box.
TEST_F(FormMainBrowseTest, AMissingFileIsLoggedAndKeepsTheOldPathAndTheView)
{
    const QString missing = ConfigHome.filePath(QStringLiteral("typed.xlsx"));
    Open();
    // The missing-file line must come after this one: it is added to the log, not put in its
    // place.
    Form->AddLogLine(QStringLiteral("before"));
    BrowseTo(missing);
    EXPECT_EQ(Form->EDITObjDefFile->text(), QStringLiteral("/data/old.xlsx"));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(ViewLines(),
        FourDefinitionsLog
            + QStringList(
                {QStringLiteral("before"), QStringLiteral("*** File \"%1\" not found").arg(missing)}));
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Built-in database: 4 definitions"));
}

// None of its worksheets is named after a media: the import fails, the definitions and the path
// stay as they were, one line says why, and the path is not stored for the next start.
TEST_F(FormMainBrowseTest, AWorkbookThatGivesNoDefinitionIsAFailedImport)
{
    const QString notes = ConfigHome.filePath(QStringLiteral("notes.xlsx"));
    WriteXlsx(notes,
        {{QStringLiteral("Title"), {Cells("Kestrune test objects")}},
            {QStringLiteral("Notes"), {Cells(",1,0,1,8,0,255,,Active energy,,,,3,,6")}}});
    Open();
    Form->BTNSearch->click();
    BrowseTo(notes);
    EXPECT_EQ(Form->EDITObjDefFile->text(), QStringLiteral("/data/old.xlsx"));
    EXPECT_EQ(ViewLines(),
        QStringList({QStringLiteral("Processing file ") + notes,
            QStringLiteral("*** Workbook \"%1\" holds no definition: no worksheet of a known media: found "
                           "\"Title\", \"Notes\"")
                .arg(notes)}));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Built-in database: 4 definitions"));
    Form->BTNSearch->click();
    EXPECT_EQ(Status(), QStringLiteral("4 items"));
    Form->close();
    // The path kept after closing is the old one, so the failed workbook is not reopened at the
    // next start.
    EXPECT_EQ(
        SettingsFile().ReadString(QStringLiteral("FormMain"), QStringLiteral("EDITObjDefFile"), QString()),
        QStringLiteral("/data/old.xlsx"));
    // A failed import is not added to the recent list.
    EXPECT_TRUE(Form->MMFileRecent->actions().isEmpty());
}

// The File menu: recent workbooks, the built-in database back, the results into a file, and the
// title naming what is loaded.
TEST_F(FormMainBrowseTest, TheFileMenuReopensWorkbooksAndTakesTheBuiltInDatabase)
{
    const QString workbook = WriteWorkbook();
    BrowseTo(workbook);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("objects.xlsx - Kestrune 5.0"));
    // The built-in definitions come back, the path box is emptied, and the log is that of a start.
    Form->MMFileBuiltIn->trigger();
    EXPECT_TRUE(Form->EDITObjDefFile->text().isEmpty());
    EXPECT_EQ(ViewLines(), FourDefinitionsLog);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Built-in database - Kestrune 5.0"));

    const QList<QAction*> recent = Form->MMFileRecent->actions();
    ASSERT_EQ(recent.size(), 1);
    // The one recent entry reimports the workbook and puts its path back into the box.
    recent.constFirst()->trigger();
    EXPECT_EQ(Form->EDITObjDefFile->text(), workbook);
    EXPECT_EQ(ViewLines(), ImportLog(workbook));

    Form->BTNSearch->click();
    const QString exported = ConfigHome.filePath(QStringLiteral("results.txt"));
    // The file holds the view's lines, each ended with '\n'.
    Form->ExportResults(exported);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), ViewLines().join(u'\n') + u'\n');
    Form->close();
    Open();
    // The recent list is kept for the next start.
    EXPECT_EQ(Form->MMFileRecent->actions().size(), 1);
    EXPECT_TRUE(Messages.isEmpty());
}

// Sends a drag of the file onto the widget and drops it there; whether the drag was taken.
bool DropFile(QWidget* target, const QString& fileName)
{
    // Carries the file both as a URL and as text, so that the receiver can take either; the
    // readout test below checks that its bytes are read and not the text.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fileName)});
    data.setText(QUrl::fromLocalFile(fileName).toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that refuses the drag enter gets no drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(FormMainTest, AWorkbookDroppedOnTheWindowIsImported)
{
    Open();
    const QString workbook = WriteWorkbook();
    // Dropped on the result view's viewport, where the events arrive.
    EXPECT_TRUE(DropFile(Form->Editor->viewport(), workbook));
    EXPECT_EQ(Form->EDITObjDefFile->text(), workbook);
    EXPECT_EQ(ViewLines(), ImportLog(workbook));
    EXPECT_EQ(Form->SBDatabase->text(), QStringLiteral("Workbook objects.xlsx: 1 definition"));
    EXPECT_TRUE(Messages.isEmpty());
}

// The file's bytes are annotated, not the text of its address.
TEST_F(FormMainTest, AReadoutFileDroppedOnTheReadoutWindowIsOpened)
{
    Open();
    Form->MMViewReadout->trigger();
    TReadoutWindow& readout = *Form->ReadoutWindow;
    EXPECT_TRUE(DropFile(readout.EDITReadout->viewport(),
        QStringLiteral(KESTRUNE_SOURCE "/tests/readout/readouts/sml-damaged.bin")));
    // The readout box names the file in parentheses followed by ": ", in place of the dropped
    // address.
    EXPECT_TRUE(readout.EDITReadout->toPlainText().startsWith(QStringLiteral("(sml-damaged.bin: ")))
        << readout.EDITReadout->toPlainText().toStdString();
    EXPECT_TRUE(readout.VIEWAnnotated->Lines().contains(QStringLiteral("    1-0:1.8.0*255 = 283746.5 Wh")));

    // Dropped on the annotation as well.
    EXPECT_TRUE(DropFile(readout.VIEWAnnotated->viewport(),
        QStringLiteral(KESTRUNE_SOURCE "/examples/readouts/dlms-ciphered.txt")));
    EXPECT_TRUE(readout.EDITReadout->toPlainText().startsWith(QStringLiteral("(dlms-ciphered.txt: ")));
}

// The installed home page of an executable in bin/ is share/kestrune/help/home.html; it opens
// among the help pages, and a missing one is told.
TEST_F(FormMainTest, HomePageOpensTheLocalHomePage)
{
    // Paths is reset and rebuilt from an executable path under bin/ in the test folder, so that
    // the help folder is looked up from there.
    Paths.reset();
    Paths.emplace(ConfigHome.filePath(QStringLiteral("bin/Kestrune")));
    QStringList opened;
    // The viewer records each page it is asked to open instead of opening it.
    const auto viewer = std::make_unique<THelpViewer>(HelpPagesFolder(), [&opened](const QString& page) {
        opened.append(page);
        return true;
    });
    Open();
    Form->MMHelpHomePage->trigger();
    // Before the installed pages exist, the window looks for bin/help/home.html and reports that
    // it is missing.
    EXPECT_EQ(Messages,
        QStringList({QStringLiteral("The help page %1 is missing")
                         .arg(ConfigHome.filePath(QStringLiteral("bin/help/home.html")))}));

    const QString homePage = ConfigHome.filePath(QStringLiteral("share/kestrune/help/home.html"));
    // Creates the installed layout: share/kestrune/help holding home.html and index.html.
    QDir().mkpath(QFileInfo(homePage).path());
    QFile(homePage).open(QIODevice::WriteOnly);
    QFile(QFileInfo(homePage).path() + QStringLiteral("/index.html")).open(QIODevice::WriteOnly);
    // Rebuilt so that the new folders are looked up again.
    Paths.reset();
    Paths.emplace(ConfigHome.filePath(QStringLiteral("bin/Kestrune")));
    Form->MMHelpHomePage->trigger();
    // Only the installed home page was opened; the earlier missing page caused no call.
    EXPECT_EQ(opened, QStringList {homePage});
}

// F1 in the readout window asks for the readout's own page.
TEST_F(FormMainTest, HelpInTheReadoutWindowOpensTheReadoutPage)
{
    QStringList opened;
    const auto viewer = std::make_unique<THelpViewer>(HelpPagesFolder(), [&opened](const QString& page) {
        opened.append(page);
        return true;
    });
    Open();
    Form->MMViewReadout->trigger();
    QShortcut* help = nullptr;
    // F1 is found as the readout window's QShortcut bound to HelpContents.
    for (QShortcut* shortcut : Form->ReadoutWindow->findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence(QKeySequence::HelpContents))
            help = shortcut;
    }
    ASSERT_NE(help, nullptr);
    // The shortcut's signal is emitted directly, with no key event.
    emit help->activated();
    // The test's help folder holds no pages, so the wish for readout.html shows as its
    // missing-page message.
    EXPECT_EQ(Messages,
        QStringList({QStringLiteral("The help page %1 is missing")
                         .arg(HelpPagesFolder() + QStringLiteral("readout.html"))}));
}

TEST_F(FormMainTest, AboutShowsTheAboutBoxModallyAndReleasesIt)
{
    Open();
    QString title;
    WhenModalShown([&title](QWidget* modal) {
        ASSERT_NE(qobject_cast<TFormAbout*>(modal), nullptr);
        title = modal->windowTitle();
        // Rejected at once, so the modal loop returns.
        qobject_cast<QDialog*>(modal)->reject();
    });
    Form->MMHelpAbout->trigger();
    EXPECT_EQ(title, QStringLiteral("About Kestrune"));
    // The about box is no longer a child of the window after the modal loop ends.
    EXPECT_EQ(Form->findChild<TFormAbout*>(), nullptr);
}

// Receives the addresses that the desktop would open.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened.append(url); }
};

// With no viewer of the help file installed, Help shows the help pages in the program's own
// help window, which follows their links and hands web addresses to the desktop.
TEST_F(FormMainTest, HelpOpensInTheProgramsOwnWindowWithoutAViewer)
{
    const QString pages = ConfigHome.filePath(QStringLiteral("help/"));
    QDir().mkpath(pages);
    // Two pages: index.html links to window.html and to a web address.
    const std::pair<const char*, const char*> files[]
        = {{"index.html",
               "<html><head><title>What Kestrune is</title></head><body>"
               "<a href=\"window.html\">The window</a> <a href=\"https://www.dlms.com/\">DLMS User "
               "Association</a>"
               "</body></html>"},
            {"window.html", "<html><head><title>The window</title></head><body>Parts</body></html>"}};
    for (const auto& [name, content] : files) {
        QFile file(pages + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray path = qgetenv("PATH");
    // While the viewer is built, PATH names only the test folder, so it finds no external help
    // viewer; PATH is restored right after.
    qputenv("PATH", ConfigHome.path().toUtf8());
    THelpWindow helpWindow;
    const THelpViewer viewer(pages, [&helpWindow](const QString& page) {
        helpWindow.ShowPage(page);
        return true;
    });
    qputenv("PATH", path);
    Open();
    // With no viewer found, the option of choosing one is disabled.
    EXPECT_FALSE(Form->MMOptionsChmViewer->isEnabled());

    Form->MMHelpHelp->trigger();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(helpWindow.isVisible());
    // Help opens index.html in the program's own window, whose title takes the page's title.
    EXPECT_EQ(helpWindow.Browser->source(), QUrl::fromLocalFile(pages + QStringLiteral("index.html")));
    EXPECT_EQ(helpWindow.windowTitle(), QStringLiteral("What Kestrune is - Kestrune help"));

    // A relative link is followed inside the window, and Back becomes possible.
    emit helpWindow.Browser->anchorClicked(QUrl(QStringLiteral("window.html")));
    EXPECT_EQ(helpWindow.Browser->source(), QUrl::fromLocalFile(pages + QStringLiteral("window.html")));
    EXPECT_TRUE(helpWindow.ActionBack->isEnabled());
    TUrlCatcher catcher;
    // https addresses go to the catcher only until the next line unregisters it.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    emit helpWindow.Browser->anchorClicked(QUrl(QStringLiteral("https://www.dlms.com/")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.Opened, QList<QUrl> {QUrl(QStringLiteral("https://www.dlms.com/"))});
    // The web address left the help window where it was.
    EXPECT_EQ(helpWindow.Browser->source(), QUrl::fromLocalFile(pages + QStringLiteral("window.html")));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(FormMainTest, HelpWithoutItsPagesSaysSo)
{
    // No pages exist in the test's help folder, so opening help reports the missing index page.
    const THelpViewer viewer(HelpPagesFolder(), [](const QString&) { return true; });
    Open();
    Form->MMHelpHelp->trigger();
    EXPECT_EQ(
        Messages, QStringList {QStringLiteral("The help page /opt/kestrune/help/index.html is missing")});
}

TEST_F(FormMainTest, TheWindowClosesEvenWhenItsProfileCannotBeWritten)
{
    Open();
    // The settings folder is removed, and a plain file with the folder's name, trailing slash cut
    // off, is put in its place, so the profile cannot be written.
    ASSERT_TRUE(QDir(SettingsFolder()).removeRecursively());
    QFile blocker(SettingsFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // close still succeeds and hides the window; the write failure is only reported.
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Messages, QStringList {QStringLiteral("Unable to write to ") + SettingsFileName()});
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    // Counts and passes every event on; returning false leaves painting to the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

TEST_F(FormMainTest, ALogLineIsPaintedBeforeTheCallerGoesOn)
{
    // Exposed, so that the viewport can really paint.
    OpenExposed();
    TPaintCounter counter;
    Form->Editor->viewport()->installEventFilter(&counter);
    Form->AddLogLine(QStringLiteral("  Gas done."));
    // The paint happened inside AddLogLine, before it returned.
    EXPECT_GE(counter.Paints, 1);
    EXPECT_EQ(ViewLines().constLast(), QStringLiteral("  Gas done."));
}

// However long the log grows, its last line is in sight, and a search starts at its top.
TEST_F(FormMainTest, TheLogEndsScrolledToItsLastLine)
{
    OpenExposed();
    // The first visible line plus the number of lines on screen, minus one.
    const auto lastVisibleLine = [this] {
        return Form->Editor->firstVisibleLine()
            + static_cast<int>(Form->Editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) - 1;
    };
    // Two hundred lines, more than the view can show, so it must scroll.
    for (int line = 1; line <= 200; ++line)
        Form->AddLogLine(QStringLiteral("log line %1").arg(line));
    EXPECT_GE(lastVisibleLine(), Form->Editor->lines() - 1);
    EXPECT_GT(Form->Editor->firstVisibleLine(), 0);

    Form->BTNSearch->click();
    // A search shows its results from the top.
    EXPECT_EQ(Form->Editor->firstVisibleLine(), 0);
}

// The layout at the first start, also run with the fonts at 150% and 200% (QT_FONT_DPI, see
// CMakeLists.txt): no caption is cut, a field box holds FFFFFFFF, the controls use an 8-point
// font; the result view shows 15 lines where the screen has room for them, and the window
// stays on a screen that has not (its contents scroll then).
TEST_F(FormMainTest, LayoutLeavesRoomForEveryCaptionAndFifteenLines)
{
    Open();
    // As the user sees it: shown, framed and placed where a window manager runs (the test runs
    // on a real X server too), which takes it more than one turn of the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    const QRect available = Form->screen()->availableGeometry();
    // The frame size is the outer size minus the inner one, never less than zero in either
    // direction.
    const QSize frame = (Form->frameGeometry().size() - Form->size()).expandedTo(QSize(0, 0));
    // Only when the screen fits the window's size hint, its frame and a margin of 20 by 40 pixels
    // must the view show 15 lines; otherwise the window must lie within the available area.
    if (available.width() >= Form->sizeHint().width() + frame.width() + 20
        && available.height() >= Form->sizeHint().height() + frame.height() + 40) {
        EXPECT_GE(Form->Editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN), 15);
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(Form->geometry()); }))
            << "the window lies outside the screen";
    }
    for (const QPushButton* button : Form->findChildren<QPushButton*>()) {
        // '&' only marks the shortcut letter and takes no width.
        const QString caption = QString(button->text()).remove(u'&');
        // Each button keeps at least 6 pixels beyond its caption's width.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(caption) + 6)
            << caption.toStdString();
    }
    EXPECT_GE(Form->CHKHex->width(), Form->CHKHex->sizeHint().width());
    // Only visible labels with text are checked against their minimum size hint.
    for (const QLabel* label : Form->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
        }
    }
    for (const QGroupBox* group : Form->findChildren<QGroupBox*>())
        EXPECT_GT(group->width(), group->fontMetrics().horizontalAdvance(group->title()))
            << group->title().toStdString();
    // A group's title starts where its first control starts, in the controls' font.
    const std::pair<const QGroupBox*, const QWidget*> titledGroups[]
        = {{Form->GroupBox1, Form->EDITObjDefFile}, {Form->GRPFilter, Form->LEDITA}};
    for (const auto& [group, firstControl] : titledGroups) {
        // Asks the style where the title of each group box is drawn, using the same options a
        // group box paints with.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.textAlignment = group->alignment();
        const QRect title
            = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The title starts exactly where the group's first control starts.
        EXPECT_EQ(title.left(), firstControl->x()) << group->title().toStdString();
        EXPECT_LE(title.right(), group->width());
        EXPECT_EQ(QFontInfo(group->font()).pointSize(), 8);
    }
    // The first and last boxes must show FFFFFFFF, the longest text Hex can write into a box, with
    // 4 pixels to spare.
    for (QLineEdit* field : {Form->LEDITA, Form->LEDITF}) {
        field->setText(QStringLiteral("FFFFFFFF"));
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width() - 4);
    }
    EXPECT_EQ(QFontInfo(Form->BTNSearch->font()).pointSize(), 8);
}

// Records the override cursor each time the widget paints.
class TCursorAtPaint : public QObject
{
public:
    QList<int> Shapes; // -1: no override cursor

protected:
    // Reads the application-wide override cursor at each paint; -1 is recorded when there is none.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            Shapes.append(cursor ? cursor->shape() : -1);
        }
        return false;
    }
};

// Both a search and an import paint their result under the wait cursor and give it back.
TEST_F(FormMainTest, TheWaitCursorShowsUntilTheResultIsPainted)
{
    OpenExposed();
    // The same check for a search and for an import, each with a fresh recorder on the viewport.
    for (const std::function<void()>& command : std::initializer_list<std::function<void()>> {
             [this] { Form->BTNSearch->click(); }, [this] { Form->LoadExcelFile(WriteWorkbook()); }}) {
        TCursorAtPaint cursors;
        Form->Editor->viewport()->installEventFilter(&cursors);
        command();
        EXPECT_TRUE(cursors.Shapes.contains(Qt::WaitCursor)) << cursors.Shapes.size();
        // The wait cursor was taken away again once the command ended.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// As the controls stand on the screen; the cursor starts in field A.
TEST_F(FormMainTest, TabOrderFollowsTheScreen)
{
    Open();
    // The focus starts in field A.
    EXPECT_EQ(Form->focusWidget(), Form->LEDITA);
    const QList<QWidget*> expected {Form->EDITObjDefFile, Form->BTNBrowseObjDefFile, Form->LEDITA,
        Form->LEDITB, Form->LEDITC, Form->LEDITD, Form->LEDITE, Form->LEDITF, Form->CHKHex, Form->BTNPasteHex,
        Form->BTNWipe, Form->BTNSearch, Form->LEDITText, Form->Editor};
    QList<QWidget*> order;
    QWidget* widget = Form->EDITObjDefFile;
    // Walks the whole focus chain from the path box until it comes back, keeping only the listed
    // widgets, so that other widgets in between do not matter.
    do {
        if (expected.contains(widget))
            order.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != Form->EDITObjDefFile);
    EXPECT_EQ(order, expected);

    // Tab in the readout box goes on to the next control.
    Form->MMViewReadout->trigger();
    QPlainTextEdit* readoutBox = Form->ReadoutWindow->EDITReadout;
    readoutBox->setFocus();
    // A Tab typed into the readout box moves the focus on and inserts no tab character.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(readoutBox, &tab);
    EXPECT_TRUE(readoutBox->toPlainText().isEmpty());
    EXPECT_NE(Form->ReadoutWindow->focusWidget(), readoutBox);
}

// What the status bar says of a refused entry goes with the next thing the user does.
TEST_F(FormMainTest, ARefusalLeavesTheStatusBarWithTheNextCommandOrKey)
{
    Open();
    const QString refusal = QStringLiteral("The clipboard holds no text to paste");
    QGuiApplication::clipboard()->clear();
    // A click on Hex, a Copy and a typed letter each stand for the next thing the user does.
    const std::function<void()> unrelated[] = {[this] { Form->CHKHex->click(); },
        [this] { Form->PMCopy->trigger(); }, [this] { Type(Form->LEDITText, QStringLiteral("e")); }};
    for (const auto& work : unrelated) {
        // With the clipboard cleared, Paste is refused and leaves its message in the status bar.
        Form->BTNPasteHex->click();
        ASSERT_EQ(Form->SBMain->currentMessage(), refusal);
        work();
        // Whatever the next action is, the refusal's message is gone after it.
        EXPECT_TRUE(Form->SBMain->currentMessage().isEmpty());
    }
}

} // namespace

#include "FormMainTest.moc"
