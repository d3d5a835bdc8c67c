/*
 * Checks that the names and folders the program uses follow the executable path given to
 * TAppPaths. The program name keeps every dot but a trailing ".exe", the help file is that name
 * with ".chm", and the settings folder and file are named after the program below XDG_CONFIG_HOME.
 * The help is looked for next to the executable first, then in share/kestrune, falling back to the
 * executable's folder when neither has it. ProgramName, SettingsFile and the other free functions
 * give these values only while a TAppPaths exists; each test builds one in a scope, and after that
 * scope they are empty again.
 */
#include "ui/support/AppPaths.h"
#include "support/Exception.h"
#include "tests/QtPrinters.h"
#include "tests/RaisesMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The per-user configuration folder is a temporary one, not yet created.
class AppPathsTest : public testing::Test
{
protected:
    // The variable is set before any TAppPaths is built, so the settings folder is made under this
    // test's temporary folder; TearDown removes it so no later test sees a folder that is gone.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", ConfigHome.toUtf8()); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Directory is declared before ConfigHome because ConfigHome is computed from it in its
    // initialiser; in the other order it would read a temporary folder not yet made.
    QTemporaryDir Directory;
    const QString ConfigHome = Directory.filePath(QStringLiteral("config"));
};

// Name becomes the suffix of the gtest name for each case; the other three are the executable
// given and what ProgramName and HelpFileName must return for it.
struct PathCase
{
    std::string Name;
    QString Executable;
    QString ProgramName;
    QString HelpFileName;
};

class AppPathsNamesTest : public AppPathsTest, public testing::WithParamInterface<PathCase>
{
};

// Example: "/opt/kestrune/Tool" must give the settings folder ConfigHome + "/Tool/" and the file
// ConfigHome + "/Tool/Tool.ini", and SettingsFile must be opened on that same name.
TEST_P(AppPathsNamesTest, FollowTheExecutablesName)
{
    const PathCase& c = GetParam();
    const TAppPaths paths(c.Executable);
    EXPECT_EQ(ProgramName(), c.ProgramName);
    EXPECT_EQ(HelpFileName(), c.HelpFileName);
    EXPECT_EQ(SettingsFolder(), ConfigHome + u'/' + c.ProgramName + u'/');
    EXPECT_EQ(SettingsFileName(), SettingsFolder() + c.ProgramName + QStringLiteral(".ini"));
    EXPECT_EQ(SettingsFile().FileName(), SettingsFileName());
}

// "A.B" keeps ".B" as part of the name, while "A.B.exe" loses ".exe" only; in every case the help
// file is the name plus ".chm" in the executable's folder.
INSTANTIATE_TEST_SUITE_P(Cases, AppPathsNamesTest,
    testing::Values(PathCase {"Plain", QStringLiteral("/opt/kestrune/Tool"), QStringLiteral("Tool"),
                        QStringLiteral("/opt/kestrune/Tool.chm")},
        PathCase {"DotInName", QStringLiteral("/opt/kestrune/A.B"), QStringLiteral("A.B"),
            QStringLiteral("/opt/kestrune/A.B.chm")},
        PathCase {"WindowsBuild", QStringLiteral("/opt/kestrune/A.B.exe"), QStringLiteral("A.B"),
            QStringLiteral("/opt/kestrune/A.B.chm")}),
    [](const testing::TestParamInfo<PathCase>& tested) { return tested.param.Name; });

// Building the paths makes the settings folder, but the file is not made until the first write
// through SettingsFile.
TEST_F(AppPathsTest, AFirstStartCreatesTheSettingsFolderButNotTheFile)
{
    const TAppPaths paths(QStringLiteral("/opt/kestrune/Kestrune"));
    EXPECT_TRUE(QFileInfo(SettingsFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(SettingsFileName()));
    SettingsFile().WriteBool(QStringLiteral("FormMain"), QStringLiteral("CHKHex"), true);
    EXPECT_TRUE(QFileInfo::exists(SettingsFileName()));
}

// An installed layout in the temporary folder: bin/Kestrune and share/kestrune/.
class AppPathsHelpTest : public AppPathsTest
{
protected:
    // Makes the parent folders, then an empty file. A failed open ends only this helper, since
    // ASSERT in a void function returns from it and not from the test.
    void Create(const QString& path) const
    {
        QDir().mkpath(QFileInfo(Root(path)).path());
        QFile file(Root(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString Root(const QString& path) const { return Directory.filePath(path); }
};

// Three stages. With no help installed, the paths point next to the executable. With only
// share/kestrune filled, that data folder beside bin is used. With both filled, the executable's
// folder wins. Each block ends its TAppPaths before the next one is built.
TEST_F(AppPathsHelpTest, IsLookedForNextToTheExecutableThenInTheDataFolder)
{
    {
        const TAppPaths paths(Root(QStringLiteral("bin/Kestrune")));
        EXPECT_EQ(HelpFileName(), Root(QStringLiteral("bin/Kestrune.chm")));
        EXPECT_EQ(HelpPagesFolder(), Root(QStringLiteral("bin/help/")));
        EXPECT_EQ(HomePageFileName(), Root(QStringLiteral("bin/help/home.html")));
    }
    Create(QStringLiteral("share/kestrune/Kestrune.chm"));
    Create(QStringLiteral("share/kestrune/help/index.html"));
    {
        const TAppPaths paths(Root(QStringLiteral("bin/Kestrune")));
        EXPECT_EQ(HelpFileName(), Root(QStringLiteral("share/kestrune/Kestrune.chm")));
        EXPECT_EQ(HelpPagesFolder(), Root(QStringLiteral("share/kestrune/help/")));
    }
    Create(QStringLiteral("bin/Kestrune.chm"));
    Create(QStringLiteral("bin/help/index.html"));
    const TAppPaths paths(Root(QStringLiteral("bin/Kestrune")));
    EXPECT_EQ(HelpFileName(), Root(QStringLiteral("bin/Kestrune.chm")));
    EXPECT_EQ(HelpPagesFolder(), Root(QStringLiteral("bin/help/")));
}

// Once the TAppPaths is gone, the names are empty and SettingsFile raises instead of giving a
// file.
TEST_F(AppPathsTest, NothingIsSetBeforeStartOrAfterShutDown)
{
    {
        const TAppPaths paths(QStringLiteral("/opt/kestrune/Kestrune"));
        EXPECT_EQ(ProgramName(), QStringLiteral("Kestrune"));
    }
    EXPECT_TRUE(ProgramName().isEmpty());
    EXPECT_TRUE(SettingsFileName().isEmpty());
    EXPECT_TRUE(RaisesMessage([] { SettingsFile(); }, u"The settings file is not open"));
}

} // namespace
