// The search and the word list on a database of 40,000 definitions, and narrow searches by
// words on the built-in definitions.

#include "bench/SyntheticDatabase.h"
#include "frontend/DatabaseSource.h"
#include "frontend/SearchInput.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

constexpr int Definitions = 40'000;

TOBISData& Database()
{
    static const std::unique_ptr<TOBISData> database = MakeSyntheticDatabase(Definitions);
    return *database;
}

void RunSearch(benchmark::State& state, const QStringList& plus, const TOBISCodeFilter& filter)
{
    TOBISData& database = Database();
    TOBISCode code {};
    code[TColumn::C] = 1;
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList result = database.GetMatchingLines(plus, {}, code, filter);
        lines = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void SearchWithoutFilterOrWords(benchmark::State& state)
{
    RunSearch(state, {}, {});
}

void SearchWithC(benchmark::State& state)
{
    TOBISCodeFilter filter {};
    filter[TColumn::C] = true;
    RunSearch(state, {}, filter);
}

void SearchWithTwoWordsAndAPhrase(benchmark::State& state)
{
    RunSearch(
        state, {QStringLiteral("active"), QStringLiteral("Rate"), QStringLiteral("\"time integral\"")}, {});
}

// Texts as typed into the window's text box; each finds a few hundred definitions or fewer,
// the last with a phrase from the class section.
const char* const NarrowTexts[] = {"voltage", "\"L1 Voltage\" instantaneous", "current L1 -harmonic",
    "\"phase angle\"", "\"IC=3\" frequency"};

// The search alone, without the display of its lines: lines counts what it found.
void NarrowWordSearchOnBuiltIn(benchmark::State& state)
{
    static const std::unique_ptr<TOBISData> database = ReadBuiltInDatabase();
    const TSearchWords words = ReadWords(QString::fromUtf8(NarrowTexts[state.range(0)]));
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList result
            = database->GetMatchingLines(words.PlusWords, words.MinusWords, TOBISCode {}, TOBISCodeFilter {});
        lines = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(NarrowTexts[state.range(0)]);
    state.counters["lines"] = static_cast<double>(lines);
}

void BuildWordList(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto database = MakeSyntheticDatabase(Definitions);
        state.ResumeTiming();
        benchmark::DoNotOptimize(database->AllWords());
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(SearchWithoutFilterOrWords)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchWithC)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchWithTwoWordsAndAPhrase)->Unit(benchmark::kMillisecond);
BENCHMARK(NarrowWordSearchOnBuiltIn)
    ->DenseRange(0, static_cast<int>(std::size(NarrowTexts)) - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildWordList)->Unit(benchmark::kMillisecond);
