// Importing an object-definition workbook of 5,000 definition rows x 15 columns over the
// seven media worksheets, end to end as the window does it, as .xlsx and as .xls. Reports
// the peak memory the import adds, against the unzipped size of the .xlsx.

#include "data/tools/SampleWorkbook.h"
#include "frontend/WorkbookLoad.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <array>

#include <malloc.h>

namespace {

// Spread round-robin over the seven media sheets: sheet s takes indexes s, s+7 and so on, so
// sheets 0 and 1 get 715 rows and the others 714.
constexpr int DefinitionRows = 5'000;

struct TMediaSheet
{
    const char* Name;
    // The text written in column A of every row of the sheet, either a single media or a range.
    const char* FieldA;
};

const std::array<TMediaSheet, 7> MediaSheets {{{"Abstract", "0"}, {"Electricity (AC)", "1"},
    {"Electricity (DC)", "2"}, {"HCA", "4"}, {"Thermal", "5-6"}, {"Gas", "7"}, {"Water", "8-9"}}};

// One definition row: kind, A..F, five texts, IC, AltIC, Types.
QString DefinitionRow(const char* fieldA, int index)
{
    // Fifteen fields in the order of the com header. B is CH, and E and F are RATE, HIST or fixed
    // values; the def lines of each sheet give those names their ranges. Index 300 gives C 0, D 3,
    // E RATE and F HIST.
    const QStringList fields {QString(), QString::fromLatin1(fieldA), QStringLiteral("CH"),
        QString::number(index % 100), QString::number(index / 100 % 64),
        index % 2 == 0 ? QStringLiteral("RATE") : QStringLiteral("0"),
        index % 3 == 0 ? QStringLiteral("HIST") : QStringLiteral("255"), QStringLiteral("Channel $B"),
        QStringLiteral("Quantity %1 of the meter").arg(index),
        QStringLiteral("Processing %1").arg(index % 64), QStringLiteral("Rate $E"),
        index % 3 == 0 ? QStringLiteral("Billing period $F") : QString(), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("6")};
    // No field holds a comma, so the fields are joined without quoting.
    return fields.join(u',');
}

// The sheet files of the workbook: a title sheet and the media sheets, rows spread evenly.
std::vector<TSheetFile> WriteSheetFiles(const QTemporaryDir& directory)
{
    std::vector<TSheetFile> files;
    const auto write = [&](const QString& name, const QStringList& lines) {
        // Named by position before the push_back, so the title is 0.csv and the media sheets are
        // 1.csv to 7.csv.
        const QString fileName = directory.filePath(QStringLiteral("%1.csv").arg(files.size()));
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write a sheet file");
        file.write(lines.join(u'\n').toUtf8());
        files.push_back({name, fileName});
    };
    QStringList title;
    for (int row = 1; row <= 23; ++row)
        title.append(QStringLiteral("Row %1,Benchmark workbook").arg(row));
    write(QStringLiteral("Title"), title);
    for (std::size_t sheet = 0; sheet < MediaSheets.size(); ++sheet) {
        QStringList lines {
            QStringLiteral("com,A,B,C,D,E,F,Text B,Text C,Text D,Text E,Text F,IC,AltIC,Types"),
            QStringLiteral("def,CH = 0-64"), QStringLiteral("def,RATE = 1-63"),
            QStringLiteral("def,HIST = 0-99")};
        for (int index = static_cast<int>(sheet); index < DefinitionRows;
             index += static_cast<int>(MediaSheets.size()))
            lines.append(DefinitionRow(MediaSheets[sheet].FieldA, index));
        write(QString::fromLatin1(MediaSheets[sheet].Name), lines);
    }
    return files;
}

qint64 UnzippedSize(const QString& fileName)
{
    int error = 0;
    zip_t* archive = zip_open(fileName.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return 0;
    qint64 total = 0;
    // Sums the uncompressed sizes of the entries. An entry whose stat fails adds nothing, and an
    // archive that cannot be opened gives 0.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0)
            total += static_cast<qint64>(stat.size);
    }
    zip_close(archive);
    return total;
}

struct TBenchWorkbooks
{
    // Owns the temporary directory that holds the sheet files and both workbooks; it is removed
    // when the static holder is destroyed at exit.
    QTemporaryDir Directory;
    QString Xlsx;
    QString Xls; // empty when python3-xlwt is missing
    qint64 UnzippedXlsxBytes = 0;
};

const TBenchWorkbooks& Workbooks()
{
    // Built once on first use and shared by both benchmarks and by the ratio of peak to unzipped
    // size.
    static const auto workbooks = [] {
        auto result = std::make_unique<TBenchWorkbooks>();
        const std::vector<TSheetFile> files = WriteSheetFiles(result->Directory);
        result->Xlsx = result->Directory.filePath(QStringLiteral("bench.xlsx"));
        WriteSampleWorkbook(result->Xlsx, files);
        result->UnzippedXlsxBytes = UnzippedSize(result->Xlsx);

        // The arguments are the conversion script, the .xls path, then a sheet name and its CSV
        // file for each sheet.
        QStringList arguments {
            QStringLiteral(KESTRUNE_SHEETS_TO_XLS), result->Directory.filePath(QStringLiteral("bench.xls"))};
        for (const TSheetFile& file : files)
            arguments << file.Name << file.FileName;
        // Xls is set only when the script exits with 0; otherwise it stays empty and the .xls
        // benchmark is skipped.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), arguments) == 0)
            result->Xls = arguments[1];
        return result;
    }();
    return *workbooks;
}

// Resident memory in kB from /proc/self/status ("VmRSS" or "VmHWM").
qint64 StatusKiloBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field)) + 1)
                .trimmed()
                .split(' ')
                .front()
                .toLongLong();
    }
    return 0;
}

// How far one import raises the peak resident memory, in bytes.
qint64 PeakGrowthOfOneImport(const QString& fileName)
{
    malloc_trim(0); // hands memory freed earlier back, so that the import cannot hide in it
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // resets the peak to the current resident size
    clearRefs.close();
    // In kB, like the peak read after the import.
    const qint64 before = StatusKiloBytes("VmRSS:");
    {
        // The block destroys the database before the peak is read, and the peak keeps what the
        // database held.
        TOBISData database;
        LoadExcelFile(database, fileName, [](const QString&) {});
    }
    // A start of 80,000 kB and a peak of 130,000 kB give 51,200,000 bytes.
    return (StatusKiloBytes("VmHWM:") - before) * 1024;
}

void ImportWorkbook(benchmark::State& state, const QString& fileName)
{
    if (fileName.isEmpty()) {
        state.SkipWithError("no .xls writer (install python3-xlwt)");
        return;
    }
    // Measured once, outside the timed loop, so the loop times imports alone.
    const qint64 peakGrowth = PeakGrowthOfOneImport(fileName);
    std::size_t definitions = 0;
    for (auto _ : state) {
        TOBISData database;
        LoadExcelFile(database, fileName, [](const QString&) {});
        definitions = 0;
        // Counts the definitions of the last import over all media, skipping media that are null.
        for (const auto& media : database.AllMediaData)
            definitions += media ? media->Items.size() : 0;
    }
    state.counters["definitions"] = static_cast<double>(definitions);
    state.counters["peak_MB"] = static_cast<double>(peakGrowth) / 1e6;
    // The .xls import is also divided by the unzipped size of the .xlsx, so the two ratios share
    // one denominator.
    state.counters["peak_per_unzipped"]
        = static_cast<double>(peakGrowth) / static_cast<double>(Workbooks().UnzippedXlsxBytes);
}

void ImportXlsxWorkbook(benchmark::State& state)
{
    ImportWorkbook(state, Workbooks().Xlsx);
    state.counters["unzipped_MB"] = static_cast<double>(Workbooks().UnzippedXlsxBytes) / 1e6;
}

void ImportXlsWorkbook(benchmark::State& state)
{
    ImportWorkbook(state, Workbooks().Xls);
}

} // namespace

BENCHMARK(ImportXlsxWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportXlsWorkbook)->Unit(benchmark::kMillisecond);
