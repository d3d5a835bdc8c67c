#include "support/platform/Files.h"

#include "support/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new empty folder, removed with everything in it when the test ends.
class ReplaceFileWholeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kestrune-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override { fs::remove_all(Folder); }

    std::string Path(const char* name) const { return (Folder / name).string(); }

    static std::string Content(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
    }

    fs::path Folder;
};

TEST_F(ReplaceFileWholeTest, WritesANewFileAndLeavesNothingElse)
{
    const std::string bytes("a\0b\r\n\xFF", 6);
    ReplaceFileWhole(Path("new.bin"), bytes);
    EXPECT_EQ(Content(Path("new.bin")), bytes);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplaceFileWholeTest, ReplacesAFileKeepingItsPermissions)
{
    ReplaceFileWhole(Path("kept.ini"), "old");
    fs::permissions(Path("kept.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplaceFileWhole(Path("kept.ini"), "new");
    EXPECT_EQ(Content(Path("kept.ini")), "new");
    EXPECT_EQ(fs::status(Path("kept.ini")).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplaceFileWholeTest, SaysWhyAFileCannotBeCreated)
{
    const std::string name = Path("missing/x.kdb");
    try {
        ReplaceFileWhole(name, "bytes");
        FAIL() << "nothing was raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot create \"" + name + "\": No such file or directory");
    }
}

// A folder of that name cannot be replaced: the folder stays and the new file is removed.
TEST_F(ReplaceFileWholeTest, LeavesTheOldOneWhenTheNewOneCannotTakeItsPlace)
{
    fs::create_directory(Path("taken"));
    try {
        ReplaceFileWhole(Path("taken"), "bytes");
        FAIL() << "nothing was raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().starts_with("Cannot write \"" + Path("taken") + "\": ")) << e.Message();
    }
    EXPECT_TRUE(fs::is_directory(Path("taken")));
    EXPECT_EQ(EntryCount(), 1u);
}

} // namespace
