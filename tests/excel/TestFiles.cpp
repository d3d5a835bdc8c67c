/*
 * Builds the files the reader tests read: ZIP archives written with libzip, minimal .xlsx parts
 * (worksheet, shared strings, workbook and its relationships), and plain byte reads and writes
 * through QFile. XlsxEntries lays out the parts of a package in a fixed order with fixed names,
 * which tests can alter entry by entry before WriteZip stores them. Failing to create, read or
 * write a file throws std::runtime_error.
 */
#include "TestFiles.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

void WriteZip(const QString& path, const TZipEntries& entries)
{
    int error = 0;
    // ZIP_TRUNCATE empties any existing file at the path, so writing a path again starts a new
    // archive.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path.toStdString());
    for (const auto& [name, content] : entries) {
        // The last argument 0 keeps libzip from freeing the buffer; the data stays owned by
        // entries, which must outlive zip_close, where libzip reads it.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        // ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier one.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // After a failed add the source has not been taken over by the archive and must be
            // freed here.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, and zip_discard releases it without writing.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// An empty dimension leaves the dimension element out altogether.
std::string WorksheetXml(const std::string& sheetData, const std::string& dimension)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        + (dimension.empty() ? std::string() : R"(<dimension ref=")" + dimension + R"("/>)") + "<sheetData>"
        + sheetData + "</sheetData></worksheet>";
}

std::string SharedStringsXml(const std::string& items)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        + items + "</sst>";
}

TZipEntries XlsxEntries(
    const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& sharedStrings)
{
    const std::string relationshipTypes
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string workbook
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    std::string relationships
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    TZipEntries entries;
    // Sheet i gets sheetId i+1, relationship rId(i+1) and part sheet(i+1).xml, so the first sheet
    // is always rId1 and sheet1.xml, which the damaged-package cases rely on.
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // The 6-character "chart:" prefix marks a chart sheet; it is stripped from the visible
        // name and selects the chartsheet part and relationship type.
        const bool chart = sheets[i].first.starts_with("chart:");
        const std::string name = chart ? sheets[i].first.substr(6) : sheets[i].first;
        const std::string kind = chart ? "chartsheet" : "worksheet";
        // Names go in unescaped, so they must not hold XML special characters.
        workbook
            += R"(<sheet name=")" + name + R"(" sheetId=")" + number + R"(" r:id="rId)" + number + R"("/>)";
        relationships += R"(<Relationship Id="rId)" + number + R"(" Type=")" + relationshipTypes + kind
            + R"(" Target=")" + kind + "s/sheet" + number + R"(.xml"/>)";
        entries.emplace_back("xl/" + kind + "s/sheet" + number + ".xml", sheets[i].second);
    }
    // An empty sharedStrings argument means neither a shared strings part nor a relationship to
    // one.
    if (!sharedStrings.empty()) {
        relationships += R"(<Relationship Id="rIdStrings" Type=")" + relationshipTypes
            + R"(sharedStrings" Target="sharedStrings.xml"/>)";
        entries.emplace_back("xl/sharedStrings.xml", sharedStrings);
    }
    // Workbook and relationships come after the sheet parts, so sheet 1 is always entry 0, as the
    // zip bomb test assumes.
    entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    entries.emplace_back("xl/_rels/workbook.xml.rels", relationships + "</Relationships>");
    return entries;
}

QString FixturePath(const char* name)
{
    // KESTRUNE_TEST_DATA has to be a string literal, because it is joined to the next literal at
    // compile time.
    return QStringLiteral(KESTRUNE_TEST_DATA "/fixtures/") + QString::fromUtf8(name);
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as a failure, as well as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
