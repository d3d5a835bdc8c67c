// The window's search from the click on "Search" to the result view filled and painted, with
// no filter, on databases of 33,625 and 130,101 definitions; and the search as you type on the
// built-in definitions: a narrow search from the end of the typing pause to its result on
// screen, and a search that lists every definition, with the longest time the window was held
// from the user's typing meanwhile. Qt's offscreen platform.

#include "bench/SyntheticDatabase.h"
#include "frontend/DatabaseSource.h"
#include "ui/FormMain.h"
#include "ui/LabeledEdit.h"
#include "ui/ResultView.h"
#include "ui/support/AppPaths.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

namespace {

TOBISData& Database(int definitions)
{
    static std::map<int, std::unique_ptr<TOBISData>> databases;
    auto& database = databases[definitions];
    if (!database)
        database = MakeSyntheticDatabase(definitions);
    return *database;
}

// A window shown on the database, as after start-up: its "built-in" definitions are those the
// database already holds, handed back to it.
std::unique_ptr<TFormMain> ShownWindow(TOBISData& database)
{
    auto window = std::make_unique<TFormMain>(database, [&database] {
        auto held = std::make_unique<TOBISData>();
        held->TakeMediaLists(database);
        return held;
    });
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// The first search of a freshly shown window.
void FirstSearchClick(benchmark::State& state)
{
    TOBISData& database = Database(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TFormMain> window = ShownWindow(database);
        state.ResumeTiming();
        window->BTNSearch->click();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// A search repeated in the same window.
void RepeatedSearchClick(benchmark::State& state)
{
    const std::unique_ptr<TFormMain> window = ShownWindow(Database(static_cast<int>(state.range(0))));
    window->BTNSearch->click();
    for (auto _ : state)
        window->BTNSearch->click();
}

// The database the window on the built-in definitions works on.
TOBISData& BuiltInWindowDatabase()
{
    static TOBISData database;
    return database;
}

// A window on the built-in definitions, with search as you type chosen.
TFormMain& BuiltInWindow()
{
    static const std::unique_ptr<TFormMain> window = [] {
        auto shown = std::make_unique<TFormMain>(BuiltInWindowDatabase());
        shown->show();
        shown->MMOptionsSearchAsYouType->setChecked(true);
        QCoreApplication::processEvents();
        return shown;
    }();
    return *window;
}

struct TTypedSearch
{
    const char* Fields[6];
    const char* Text;
};

// 0: A, C and D typed (11 definitions); 1: a word (693 definitions); 2: nothing, every one.
const TTypedSearch TypedSearches[] = {{{"1", "", "32", "7", "", ""}, ""},
    {{"", "", "", "", "", ""}, "frequency"}, {{"", "", "", "", "", ""}, ""}};

void EnterTyped(TFormMain& window, const TTypedSearch& search)
{
    TLabeledEdit* boxes[]
        = {window.LEDITA, window.LEDITB, window.LEDITC, window.LEDITD, window.LEDITE, window.LEDITF};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setText(QString::fromLatin1(search.Fields[i]));
    window.LEDITText->setText(QString::fromLatin1(search.Text));
    window.SBMainPanel->clear();
    window.Editor->Clear();
}

// The processor time the calling thread has used: what it did itself, whatever else the
// machine runs.
qint64 ThreadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64 {now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// From the end of the typing pause until the whole result is in the view and painted; for a
// narrow result that is one slice. longest_block_ms: the processor time of the longest single
// pass of the window's event loop meanwhile, the longest a key typed then would have waited on
// an idle machine.
void SearchAsYouType(benchmark::State& state)
{
    TFormMain& window = BuiltInWindow();
    const TTypedSearch& search = TypedSearches[state.range(0)];
    qint64 longestBlock = 0;
    for (auto _ : state) {
        EnterTyped(window, search);
        QElapsedTimer elapsed;
        elapsed.start();
        window.SearchAsTyped();
        while (window.SBMainPanel->text().isEmpty() || window.Editor->IsFilling()) {
            const qint64 passStart = ThreadCpuNanoseconds();
            QCoreApplication::processEvents();
            longestBlock = std::max(longestBlock, ThreadCpuNanoseconds() - passStart);
        }
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
    }
    state.counters["definitions"] = static_cast<double>(DefinitionCount(BuiltInWindowDatabase()));
    state.counters["items"] = window.SBMainPanel->text().section(u' ', 0, 0).toDouble();
    state.counters["longest_block_ms"] = static_cast<double>(longestBlock) / 1e6;
}

// The same searches through the Search button, which holds the window until the whole result
// is shown.
void SearchClickOnBuiltIn(benchmark::State& state)
{
    TFormMain& window = BuiltInWindow();
    const TTypedSearch& search = TypedSearches[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        EnterTyped(window, search);
        state.ResumeTiming();
        window.BTNSearch->click();
    }
    state.counters["items"] = window.SBMainPanel->text().section(u' ', 0, 0).toDouble();
}

BENCHMARK(SearchAsYouType)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SearchClickOnBuiltIn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(FirstSearchClick)->Arg(33'625)->Arg(130'101)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RepeatedSearchClick)->Arg(33'625)->Arg(130'101)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    const TAppPaths paths(QStringLiteral("/opt/kestrune/Kestrune"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
