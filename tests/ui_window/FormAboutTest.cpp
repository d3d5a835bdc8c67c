/*
 * Checks the About box made on the WindowTest fixture: its title and four text lines name the
 * program, and its size is fixed. When the fixture's Paths is rebuilt from another executable, the
 * box's name follows it. Both the Ok button and Escape end exec with Rejected and hide the box.
 */
#include "ui/FormAbout.h"

#include "WindowTest.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using FormAboutTest = WindowTest;

// Four lines with an empty last one means the text ends in a newline. The third line is only
// required to be non-empty. Equal minimum and maximum sizes mean the box cannot be resized.
TEST_F(FormAboutTest, NamesTheProgramItsVersionAndWordSize)
{
    TFormAbout about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Kestrune"));
    const QStringList lines = about.LBLText->text().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Kestrune"));
    // The program is built for 64-bit systems only.
    EXPECT_EQ(lines[1], QStringLiteral("Version 5.0 (64 bits)"));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_EQ(about.Button1->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

TEST_F(FormAboutTest, RenamingTheExecutableRenamesTheBox)
{
    // The name shown comes from the executable the paths are built from, here "Tool" from
    // "/opt/tools/Tool".
    Paths.reset();
    Paths.emplace(QStringLiteral("/opt/tools/Tool"));
    const TFormAbout about(nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tool"));
    EXPECT_TRUE(about.LBLText->text().startsWith(QStringLiteral("Tool\n")));
}

// The callback given to WhenModalShown acts on the box while exec runs. The same box is run twice,
// first closed with Ok, then with an Escape key press.
TEST_F(FormAboutTest, OkAndEscCloseItWithTheCancelResult)
{
    TFormAbout about(nullptr);
    WhenModalShown([&about](QWidget* modal) {
        EXPECT_EQ(modal, &about);
        about.Button1->click();
    });
    EXPECT_EQ(about.exec(), QDialog::Rejected);

    WhenModalShown([](QWidget* modal) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &escape);
    });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
