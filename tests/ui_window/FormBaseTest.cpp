/*
 * Checks how TFormBase stores a window's controls and geometry in the settings file, using
 * TTestForm. Plain controls are stored under their object names in a section named after the
 * window. Lists and combo boxes each get a section "window.control" holding c (the count),
 * numbered items and i (the index). Geometry is written on hide and read on show. Without stored
 * values, a window is half the screen and placed a quarter in from the edges, and a stored place
 * is fitted onto the screen. The tests also cover the stay-on-top menu item, a menu item that
 * follows visibility, Restore, and a write that fails, which raises from DoProfileActions and is
 * collected into the fixture's Messages.
 */
#include "ui/FormBase.h"

#include "WindowTest.h"
#include "support/Exception.h"
#include "ui/LabeledEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include <optional>
#include <string>

namespace {

// A window with one control of each stored kind, a labelled edit box, an unnamed edit box,
// one edit box it keeps out of its profile, and an edit box on a page. The controls are not
// laid out, so that the window takes any size.
class TTestForm : public TFormBase
{
public:
    // "FormTest" is the object name that names the settings sections. PageEdit is a child of the
    // first tab's page, so it checks controls that are not direct children of the client.
    TTestForm()
    {
        setObjectName(QStringLiteral("FormTest"));
        auto* client = new QWidget(this);
        setCentralWidget(client);
        Edit = Named<QLineEdit>(client, "Edit");
        Spin = Named<QSpinBox>(client, "Spin");
        Check = Named<QCheckBox>(client, "Check");
        Radio = Named<QRadioButton>(client, "Radio");
        List = Named<QListWidget>(client, "List");
        Combo = Named<QComboBox>(client, "Combo");
        Pages = Named<QTabWidget>(client, "Pages");
        auto* page = new QWidget;
        Pages->addTab(page, QStringLiteral("One"));
        Pages->addTab(new QWidget, QStringLiteral("Two"));
        PageEdit = Named<QLineEdit>(page, "PageEdit");
        Labeled = new TLabeledEdit(QStringLiteral("Label"), client);
        Labeled->setObjectName(QStringLiteral("Labeled"));
        Unnamed = new QLineEdit(client);
        Private = Named<QLineEdit>(client, "Private");
    }

    QLineEdit* Edit;
    QSpinBox* Spin;
    QCheckBox* Check;
    QRadioButton* Radio;
    QListWidget* List;
    QComboBox* Combo;
    QTabWidget* Pages;
    QLineEdit* PageEdit;
    TLabeledEdit* Labeled;
    QLineEdit* Unnamed;
    QLineEdit* Private;

protected:
    // Returning false for Private keeps it out of both writing and reading; the round trip shows
    // it neither stored nor overwritten.
    bool CanReadControl(QWidget* Control) override { return Control != Private; }
    bool CanWriteControl(QWidget* Control) override { return Control != Private; }

private:
    // Creates the control as a child of parent, and sets its object name, since the stored keys
    // are the object names.
    template<typename TControl> static TControl* Named(QWidget* parent, const char* name)
    {
        auto* control = new TControl(parent);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }
};

class FormBaseTest : public WindowTest
{
protected:
    // Reads the window tests' settings file through SettingsFileName, or gives an empty text when
    // it does not exist.
    QString SettingsText() const
    {
        QFile file(SettingsFileName());
        // A new settings file has CR LF line ends; the texts below are written with LF.
        return file.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            : QString();
    }

    // Writes content as the whole settings file before a window is built, so the window reads it.
    void Store(const QByteArray& content) const
    {
        QFile file(SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The full size of the primary screen, not its available area; the default size is this
    // halved.
    static QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }
};

// The expected text shows the keys in creation order, with Check and Radio as 1 and Pages as the
// index of its current tab. The labelled, unnamed and private edits are absent. It has no geometry
// keys, because only paWriteControls ran and the form was never shown. On reading, the text with "
// = " in it comes back whole, while the labelled edit keeps "typed".
TEST_F(FormBaseTest, PlainControlsMakeARoundTripThroughTheSettingsFile)
{
    {
        TTestForm form;
        form.Edit->setText(QStringLiteral("text = with equals"));
        form.Spin->setValue(42);
        form.Check->setChecked(true);
        form.Radio->setChecked(true);
        form.List->addItems({QStringLiteral("one"), QStringLiteral("two")});
        form.Combo->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        form.Combo->setCurrentIndex(2);
        form.Pages->setCurrentIndex(1);
        form.PageEdit->setText(QStringLiteral("on a page"));
        form.Labeled->setText(QStringLiteral("labelled"));
        form.Unnamed->setText(QStringLiteral("unnamed"));
        form.Private->setText(QStringLiteral("private"));
        form.DoProfileActions(TProfileAction::paWriteControls);
    }
    EXPECT_EQ(SettingsText(),
        QStringLiteral(
            "[FormTest]\nEdit=text = with equals\nSpin=42\nCheck=1\nRadio=1\nPages=1\nPageEdit=on a page\n\n"
            "[FormTest.List]\nc=2\n0=one\n1=two\n\n[FormTest.Combo]\nc=3\n0=x\n1=y\n2=z\ni=2\n"));

    TTestForm form;
    form.Labeled->setText(QStringLiteral("typed"));
    form.Private->setText(QStringLiteral("kept"));
    form.DoProfileActions(TProfileAction::paReadControls);
    EXPECT_EQ(form.Edit->text(), QStringLiteral("text = with equals"));
    EXPECT_EQ(form.Spin->value(), 42);
    EXPECT_TRUE(form.Check->isChecked());
    EXPECT_TRUE(form.Radio->isChecked());
    ASSERT_EQ(form.List->count(), 2);
    EXPECT_EQ(form.List->item(1)->text(), QStringLiteral("two"));
    EXPECT_EQ(form.Combo->count(), 3);
    EXPECT_EQ(form.Combo->currentText(), QStringLiteral("z"));
    EXPECT_EQ(form.Pages->currentIndex(), 1);
    EXPECT_EQ(form.PageEdit->text(), QStringLiteral("on a page"));
    EXPECT_EQ(form.Labeled->text(), QStringLiteral("typed"));
    EXPECT_EQ(form.Private->text(), QStringLiteral("kept"));
}

// "many" is not a number, so the spin box keeps 7. Edit has no key, so it keeps its text. A stored
// count of 0 or -1 leaves the list's and combo box's own items and index as they were.
TEST_F(FormBaseTest, ControlsWithoutStoredValuesKeepTheirState)
{
    Store("[FormTest]\nSpin=many\n[FormTest.List]\nc=0\n[FormTest.Combo]\nc=-1\n");
    TTestForm form;
    form.Edit->setText(QStringLiteral("current"));
    form.Spin->setValue(7);
    form.Check->setChecked(true);
    form.List->addItems({QStringLiteral("kept")});
    form.Combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    form.Combo->setCurrentIndex(1);
    form.DoProfileActions(TProfileAction::paReadControls);
    EXPECT_EQ(form.Edit->text(), QStringLiteral("current"));
    EXPECT_EQ(form.Spin->value(), 7);
    EXPECT_TRUE(form.Check->isChecked());
    EXPECT_EQ(form.List->count(), 1);
    EXPECT_EQ(form.Combo->count(), 2);
    EXPECT_EQ(form.Combo->currentIndex(), 1);
}

// Showing without settings makes no file.
TEST_F(FormBaseTest, WithoutSettingsAWindowOpensHalfTheScreenAQuarterFromTheEdges)
{
    TTestForm form;
    form.show();
    EXPECT_EQ(form.size(), Screen() / 2);
    EXPECT_EQ(form.geometry().topLeft(), QPoint(Screen().width() / 4, Screen().height() / 4));
    EXPECT_FALSE(QFile::exists(SettingsFileName()));
}

// A fixed-size window keeps its 300 by 200 size but still gets the default position.
TEST_F(FormBaseTest, ADialogStyleWindowKeepsItsSizeAndGetsThePosition)
{
    TTestForm form;
    form.setFixedSize(300, 200);
    form.show();
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(form.geometry().topLeft(), QPoint(Screen().width() / 4, Screen().height() / 4));
}

// On hide, the text holds WindowState, Top, Left, Width, Height and StayOnTop, in that order, with
// Top before Left. The new form's show restores the place and size.
TEST_F(FormBaseTest, HidingWritesTheGeometryAndShowingReadsIt)
{
    {
        TTestForm form;
        form.show();
        form.setGeometry(30, 40, 500, 300);
        form.hide();
    }
    EXPECT_EQ(SettingsText(),
        QStringLiteral("[FormTest]\nWindowState=0\nTop=40\nLeft=30\nWidth=500\nHeight=300\nStayOnTop=0\n"));
    TTestForm form;
    form.show();
    EXPECT_EQ(form.geometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(form.size(), QSize(500, 300));
}

// Name becomes the gtest name suffix, and Stored is appended to "[FormTest]\n". An empty
// ExpectedSize or ExpectedPosition skips that check.
struct GeometryCase
{
    std::string Name;
    QByteArray Stored;
    Qt::WindowStates ExpectedState;
    std::optional<QSize> ExpectedSize; // an invalid size: half the screen
    std::optional<QPoint> ExpectedPosition;
};

// A default-built QSize is -1 by -1 and so not valid, which makes the test compare with Screen() /
// 2.
const QSize HalfScreen;

class FormBaseGeometryTest : public FormBaseTest, public testing::WithParamInterface<GeometryCase>
{
};

// Only the checks a case sets are made, since a maximised window's size and position depend on the
// screen.
TEST_P(FormBaseGeometryTest, AppliesTheStoredValuesThatFitTheScreen)
{
    const GeometryCase& c = GetParam();
    Store("[FormTest]\n" + c.Stored);
    TTestForm form;
    form.show();
    EXPECT_EQ(form.windowState(), c.ExpectedState);
    if (c.ExpectedSize) {
        EXPECT_EQ(form.size(), c.ExpectedSize->isValid() ? *c.ExpectedSize : Screen() / 2);
    }
    if (c.ExpectedPosition) {
        EXPECT_EQ(form.geometry().topLeft(), *c.ExpectedPosition);
    }
}

// A width without a height, and a height of 0, leave the default size, though in the first case
// the stored place is still used. The hexadecimal case reads 0x10 as top 16, 0x20 as left 32,
// 0x190 as 400 and 0xFA as 250. State 2 is maximised, 1 is minimised at its stored place, and the
// unknown 7 is treated as normal.
INSTANTIATE_TEST_SUITE_P(Cases, FormBaseGeometryTest,
    testing::Values(GeometryCase {"Normal", "WindowState=0\nTop=10\nLeft=20\nWidth=400\nHeight=250\n",
                        Qt::WindowNoState, QSize(400, 250), QPoint(20, 10)},
        GeometryCase {"WidthWithoutHeight", "Width=400\nTop=10\nLeft=20\n", Qt::WindowNoState, HalfScreen,
            QPoint(20, 10)},
        GeometryCase {"ZeroHeight", "Width=400\nHeight=0\n", Qt::WindowNoState, HalfScreen, std::nullopt},
        GeometryCase {"HexadecimalValues", "Top=0x10\nLeft=0x20\nWidth=0x190\nHeight=0xFA\n",
            Qt::WindowNoState, QSize(400, 250), QPoint(32, 16)},
        GeometryCase {"Maximised", "WindowState=2\nTop=10\nLeft=20\nWidth=400\nHeight=250\n",
            Qt::WindowMaximized, std::nullopt, std::nullopt},
        GeometryCase {"MinimisedAtItsStoredPosition",
            "WindowState=1\nTop=10\nLeft=20\nWidth=400\nHeight=250\n", Qt::WindowMinimized, std::nullopt,
            QPoint(20, 10)},
        GeometryCase {"AnUnknownStateIsNormal", "WindowState=7\nWidth=400\nHeight=250\n", Qt::WindowNoState,
            QSize(400, 250), std::nullopt}),
    [](const testing::TestParamInfo<GeometryCase>& tested) { return tested.param.Name; });

// Name becomes the gtest name suffix; Stored is the geometry, appended after the section header.
struct OffScreenCase
{
    std::string Name;
    QByteArray Stored;
};

class FormBaseOffScreenTest : public FormBaseTest, public testing::WithParamInterface<OffScreenCase>
{
};

// Stored on a larger screen, a second monitor since removed, or at another scale: the whole
// window, frame and title bar included, comes back on the screen there is.
TEST_P(FormBaseOffScreenTest, IsFittedToTheScreen)
{
    // Each case places some part of the window off the screen.
    Store("[FormTest]\n" + GetParam().Stored);
    TTestForm form;
    form.show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The available area leaves out any panels, and the frame geometry includes the title bar, so
    // this checks the whole window as a user sees it.
    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << form.frameGeometry().x() << ',' << form.frameGeometry().y() << ' ' << form.frameGeometry().width()
        << 'x' << form.frameGeometry().height();
    // The client area starts at least one pixel below the frame top, so a frame really is present
    // on top of the client.
    EXPECT_GE(form.geometry().top() - form.frameGeometry().top(), 1);
}

// With "TitleBarAboveTheScreen", the client at 0,0 would put the title bar above the screen's top
// edge. The minimised case checks that its place is fitted as well.
INSTANTIATE_TEST_SUITE_P(Cases, FormBaseOffScreenTest,
    testing::Values(OffScreenCase {"OnARemovedMonitor", "Top=200\nLeft=3000\nWidth=400\nHeight=250\n"},
        OffScreenCase {"FarAboveAndLeft", "Top=-3000\nLeft=-9000\nWidth=400\nHeight=250\n"},
        OffScreenCase {"LargerThanTheScreen", "Top=100\nLeft=100\nWidth=3000\nHeight=2000\n"},
        OffScreenCase {"TitleBarAboveTheScreen", "Top=0\nLeft=0\nWidth=400\nHeight=250\n"},
        OffScreenCase {
            "MinimisedOffTheScreen", "WindowState=1\nTop=5000\nLeft=5000\nWidth=400\nHeight=250\n"}),
    [](const testing::TestParamInfo<OffScreenCase>& tested) { return tested.param.Name; });

// Restored after the next start, the window has its normal size and place again.
TEST_F(FormBaseTest, AMaximisedWindowKeepsItsNormalBoundsAndReopensMaximised)
{
    // These normal bounds must survive being maximised.
    const QRect normal(120, 90, 400, 250);
    {
        TTestForm form;
        form.show();
        form.setGeometry(normal);
        form.setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        // This makes sure the maximise took effect, or the test would not show that the normal
        // bounds were kept.
        ASSERT_NE(form.geometry(), normal);
        form.hide();
    }
    // The file holds WindowState=2 with the normal bounds, not the maximised ones. It is compared
    // with startsWith because StayOnTop follows.
    EXPECT_TRUE(SettingsText().startsWith(
        QStringLiteral("[FormTest]\nWindowState=2\nTop=90\nLeft=120\nWidth=400\nHeight=250\n")))
        << SettingsText().toStdString();
    TTestForm form;
    form.show();
    EXPECT_TRUE(form.isMaximized());
    form.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form.geometry(), normal);
}

// A window without the stay-on-top menu item ignores StayOnTop=1. Once the item is installed, show
// reads the setting and checks the item. Each trigger toggles the state and keeps the window
// shown. The second trigger turns it back on, so hide writes 1.
TEST_F(FormBaseTest, StayOnTopIsWrittenButReadOnlyWithTheMenuItem)
{
    Store("[FormTest]\nStayOnTop=1\n");
    {
        TTestForm form;
        form.show();
        EXPECT_FALSE(form.IsStayOnTop());
    }
    TTestForm form;
    QMenu windowMenu;
    form.InstallStayOnTopMenuItemOnTitleBar(windowMenu);
    const QList<QAction*> items = windowMenu.actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isSeparator());
    QAction* stayOnTop = items[1];
    EXPECT_EQ(stayOnTop->text(), QStringLiteral("Stay on top"));
    EXPECT_FALSE(stayOnTop->isChecked());

    form.show();
    EXPECT_TRUE(form.IsStayOnTop());
    EXPECT_TRUE(stayOnTop->isChecked());
    stayOnTop->trigger();
    EXPECT_FALSE(form.IsStayOnTop());
    EXPECT_FALSE(stayOnTop->isChecked());
    EXPECT_TRUE(form.isVisible());
    stayOnTop->trigger();
    form.hide();
    EXPECT_EQ(SettingsFile().ReadString(QStringLiteral("FormTest"), QStringLiteral("StayOnTop"), QString()),
        QStringLiteral("1"));
}

// The item is checked on show and unchecked on hide.
TEST_F(FormBaseTest, TheCheckedMenuItemFollowsVisibility)
{
    TTestForm form;
    QAction item(QStringLiteral("Test window"));
    item.setCheckable(true);
    form.SetCheckedMenuItem(&item);
    form.show();
    EXPECT_TRUE(item.isChecked());
    form.hide();
    EXPECT_FALSE(item.isChecked());
}

// Restore brings a minimised window back to normal, and it stays shown.
TEST_F(FormBaseTest, RestoreBringsAMinimisedWindowBack)
{
    TTestForm form;
    form.show();
    form.setWindowState(Qt::WindowMinimized);
    form.Restore();
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isVisible());
}

// DoProfileActions raises the first failure and runs no further action. Because no geometry was
// written, show falls back to half the screen. Show and hide then raise nothing out of these
// calls, and exactly one write failure is collected in the fixture's Messages.
TEST_F(FormBaseTest, AWriteThatFailsRaisesAndSkipsTheRest)
{
    // The settings folder replaced by a plain file: nothing can be written below it.
    ASSERT_TRUE(QDir(SettingsFolder()).removeRecursively());
    // chopped(1) drops the folder's trailing slash, so the plain file takes the folder's own path.
    QFile blocker(SettingsFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TTestForm form;
    form.Edit->setText(QStringLiteral("lost"));
    try {
        form.DoProfileActions({TProfileAction::paWriteGeometry, TProfileAction::paWriteControls});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(
            QString::fromStdString(e.Message()), QStringLiteral("Unable to write to ") + SettingsFileName());
    }
    form.show();
    EXPECT_EQ(form.size(), Screen() / 2);
    form.hide();
    EXPECT_EQ(Messages, QStringList {QStringLiteral("Unable to write to ") + SettingsFileName()});
}

} // namespace
