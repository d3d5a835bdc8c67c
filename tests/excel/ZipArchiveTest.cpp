#include "excel/ZipArchive.h"
#include "TestFiles.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <string>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ExcelZipArchiveTest : public testing::Test
{
protected:
    std::string Zip(const TZipEntries& entries)
    {
        const QString path = FDir.filePath(QStringLiteral("test.zip"));
        WriteZip(path, entries);
        return ReadFileBytes(path).toStdString();
    }

    static std::string ReadError(TZipArchive& archive, const std::string& name)
    {
        try {
            archive.Read(name);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "(read)";
    }

    QTemporaryDir FDir;
};

TEST_F(ExcelZipArchiveTest, ReadsEntriesWhateverTheirLetterCase)
{
    TZipArchive archive(Zip({{"xl/workbook.xml", "<workbook/>"}}));
    EXPECT_TRUE(archive.Contains(std::string("XL/Workbook.xml")));
    const std::vector<char> content = archive.Read(std::string("xl/WORKBOOK.xml"));
    EXPECT_EQ(std::string(content.begin(), content.end()), "<workbook/>");
    EXPECT_EQ(ReadError(archive, std::string("xl/missing.xml")), std::string("xl/missing.xml is missing"));
}

TEST_F(ExcelZipArchiveTest, AllEntriesTogetherStayWithinTheTotal)
{
    const std::string text(1000, 'x');
    TZipArchive archive(Zip({{"a", text}, {"b", text}}), TZipLimits {1500, 200, 1 << 20});
    EXPECT_EQ(archive.Read(std::string("a")).size(), 1000u);
    EXPECT_EQ(ReadError(archive, std::string("b")),
        std::string("b takes the decompressed size of the workbook beyond 1500 bytes"));
}

TEST_F(ExcelZipArchiveTest, EntryBeyondTheRatioFails)
{
    TZipArchive archive(Zip({{"zeros", std::string(100'000, '\0')}}), TZipLimits {1 << 30, 10, 1000});
    EXPECT_EQ(ReadError(archive, std::string("zeros")),
        std::string("zeros decompresses to more than 10 times its compressed size"));
}

TEST_F(ExcelZipArchiveTest, SmallEntriesAreNeverSuspicious)
{
    TZipArchive archive(Zip({{"zeros", std::string(100'000, '\0')}}), TZipLimits {1 << 30, 10, 200'000});
    EXPECT_EQ(archive.Read(std::string("zeros")).size(), 100'000u);
}

// The archive claims the entry decompresses to 100 bytes; the limits hold against the bytes
// that really come out.
TEST_F(ExcelZipArchiveTest, SizesClaimedByTheArchiveAreNotTrusted)
{
    std::string zip = Zip({{"zeros", std::string(std::size_t {2} << 20, '\0')}});
    const auto claimSize = [&zip](const char* signature, size_t sizeOffset) {
        const size_t header = zip.find(std::string(signature, 4));
        ASSERT_NE(header, std::string::npos);
        qToLittleEndian<quint32>(100, zip.data() + header + sizeOffset);
    };
    claimSize("PK\x03\x04", 22); // local header
    claimSize("PK\x01\x02", 24); // central directory
    TZipArchive archive(zip, TZipLimits {1 << 30, 200, 1 << 20});
    EXPECT_EQ(ReadError(archive, "zeros"), "zeros decompresses to more than 200 times its compressed size");
}

// Whatever size the archive claims, the content is read whole.
TEST_F(ExcelZipArchiveTest, ContentIsReadWhateverSizeIsClaimed)
{
    for (const quint32 claimed : {quint32 {100}, quint32 {100'000'000}}) {
        std::string zip = Zip({{"text", std::string(5000, 'x')}});
        for (const auto& [signature, sizeOffset] :
            {std::pair {"PK\x03\x04", 22}, std::pair {"PK\x01\x02", 24}})
            qToLittleEndian<quint32>(claimed, zip.data() + zip.find(std::string(signature, 4)) + sizeOffset);
        TZipArchive archive(zip);
        std::vector<char> content;
        EXPECT_NO_THROW(content = archive.Read(std::string("text"))) << claimed;
        EXPECT_EQ(content.size(), 5000u) << claimed;
        EXPECT_EQ(std::count(content.begin(), content.end(), 'x'), 5000) << claimed;
    }
}

TEST_F(ExcelZipArchiveTest, DataThatIsNoZip)
{
    EXPECT_TRUE(RaisesMessage([] { TZipArchive(std::string("PK\x03\x04 but nothing more")); },
        u"the file is not a valid ZIP archive ("));
}

} // namespace
