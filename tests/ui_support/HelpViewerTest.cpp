#include "ui/support/HelpViewer.h"
#include "support/Exception.h"
#include "tests/QtPrinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The PATH holds only a temporary folder, into which a test may put a viewer; the help pages
// folder is pages/ in it, without pages until a test writes index.html.
class HelpViewerTest : public testing::Test
{
protected:
    void SetUp() override { qputenv("PATH", Directory.path().toUtf8()); }
    void TearDown() override { qputenv("PATH", SavedPath); }

    // A viewer that writes its argument into called.txt and stays open; with an interpreter
    // that does not exist, one that cannot start.
    void InstallViewer(const QString& name, const QString& interpreter = QStringLiteral("/bin/sh")) const
    {
        QFile script(Directory.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral("#!%1\necho \"$1\" >> '%2'\nexec sleep 30\n").arg(interpreter, Called()).toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }

    // An empty file of that name in the temporary folder; its path.
    QString WriteFile(const QString& name) const
    {
        QDir(Directory.path()).mkpath(QFileInfo(Directory.filePath(name)).path());
        QFile file(Directory.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    THelpViewer Viewer()
    {
        return THelpViewer(Directory.filePath(QStringLiteral("pages/")), [this](const QString& page) {
            Opened.append(page);
            return PagesShow;
        });
    }

    // The message of what CallHtmlHelp raises, or an empty text.
    static QString Failure(const QString& helpFile)
    {
        try {
            CallHtmlHelp(helpFile);
        } catch (const Exception& e) {
            return QString::fromStdString(e.Message());
        }
        return {};
    }

    QString Called() const { return Directory.filePath(QStringLiteral("called.txt")); }

    // What the viewer was called with, once it has written it.
    QByteArray WaitForCall() const
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile file(Called());
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray content = file.readAll();
                if (content.endsWith('\n'))
                    return content;
            }
            QThread::msleep(10);
        }
        return {};
    }

    QByteArray SavedPath = qgetenv("PATH");
    QTemporaryDir Directory;
    QStringList Opened;
    bool PagesShow = true;
};

// Nothing to show is told, not passed over.
TEST_F(HelpViewerTest, WithoutPagesOrAChosenViewerTheHelpSaysWhatIsMissing)
{
    const QString helpFile = WriteFile(QStringLiteral("Kestrune.chm"));
    EXPECT_FALSE(HtmlHelpAvailable());
    EXPECT_EQ(Failure(helpFile), QStringLiteral("The help is not set up"));
    InstallViewer(QStringLiteral("xchm"));
    const THelpViewer viewer = Viewer();
    EXPECT_TRUE(ChmViewerFound());
    EXPECT_FALSE(HtmlHelpAvailable());
    EXPECT_EQ(Failure(helpFile),
        QStringLiteral("The help page %1 is missing")
            .arg(Directory.filePath(QStringLiteral("pages/index.html"))));
    EXPECT_TRUE(Opened.isEmpty());
}

// The pages are shown by the program unless the viewer was chosen; the chosen viewer is
// started once and reused while it runs.
TEST_F(HelpViewerTest, TheViewerShowsTheHelpFileOnlyWhenChosen)
{
    InstallViewer(QStringLiteral("kchmviewer"));
    const QString helpFile = WriteFile(QStringLiteral("Kestrune.chm"));
    const QString index = WriteFile(QStringLiteral("pages/index.html"));
    const THelpViewer viewer = Viewer();
    ASSERT_TRUE(ChmViewerFound());
    EXPECT_EQ(CallHtmlHelp(helpFile), 1);
    EXPECT_EQ(Opened, QStringList {index});

    ChooseChmViewer(true);
    const qint64 first = CallHtmlHelp(helpFile);
    EXPECT_GT(first, 1);
    EXPECT_EQ(WaitForCall(), helpFile.toUtf8() + '\n');
    EXPECT_EQ(CallHtmlHelp(helpFile), first);
    EXPECT_EQ(Opened, QStringList {index});
}

// Without a viewer, or without the help file, the chosen viewer gives way to the pages.
TEST_F(HelpViewerTest, WithoutTheViewerOrTheHelpFileThePagesAreShown)
{
    const QString index = WriteFile(QStringLiteral("pages/index.html"));
    const QString missingHelpFile = Directory.filePath(QStringLiteral("Kestrune.chm"));
    {
        const THelpViewer viewer = Viewer();
        ChooseChmViewer(true);
        ASSERT_TRUE(HtmlHelpAvailable());
        EXPECT_EQ(CallHtmlHelp(missingHelpFile), 1);
    }
    InstallViewer(QStringLiteral("xchm"));
    const THelpViewer viewer = Viewer();
    ChooseChmViewer(true);
    EXPECT_EQ(CallHtmlHelp(missingHelpFile), 1);
    EXPECT_EQ(Opened, QStringList({index, index}));
}

TEST_F(HelpViewerTest, FailuresToShowAnythingAreRaised)
{
    const QString helpFile = WriteFile(QStringLiteral("Kestrune.chm"));
    const QString index = WriteFile(QStringLiteral("pages/index.html"));
    PagesShow = false;
    InstallViewer(QStringLiteral("chmsee"), Directory.filePath(QStringLiteral("no-such-shell")));
    const THelpViewer viewer = Viewer();
    EXPECT_EQ(Failure(helpFile), QStringLiteral("The help page %1 could not be shown").arg(index));
    ChooseChmViewer(true);
    EXPECT_TRUE(Failure(helpFile).startsWith(QStringLiteral("The help viewer %1 could not be started: ")
                                                 .arg(Directory.filePath(QStringLiteral("chmsee")))))
        << Failure(helpFile).toStdString();
}

TEST_F(HelpViewerTest, TheViewerIsLookedForOnlyAtStartUp)
{
    const THelpViewer viewer = Viewer();
    InstallViewer(QStringLiteral("xchm"));
    EXPECT_FALSE(ChmViewerFound());
}

} // namespace
