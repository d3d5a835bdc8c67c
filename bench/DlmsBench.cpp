// The reader of readouts alone over 3,000 HDLC frames of DLMS pushes, plain and ciphered: the
// cost of framing, deciphering and decoding without naming the codes or writing the output
// (kestrune_cli_bench measures the whole of annotate).

#include "DlmsCapture.h"
#include "readout/ReadoutReader.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void ReadCapture(benchmark::State& state, bool ciphered)
{
    const std::vector<std::uint8_t> capture = HdlcCapture(ciphered);
    auto keys = std::make_shared<TDlmsKeyTable>();
    keys->AddForAnyMeter({KeyOf(CaptureKey), KeyOf(CaptureAuthenticationKey)});
    const TReadoutOptions options {{}, keys};
    std::size_t values = 0;
    for (auto _ : state) {
        values = 0;
        TReadoutReader reader(
            options, [&values](TReadoutEntry entry) { values += entry.Depth == 2 ? 1 : 0; });
        reader.Feed(capture);
        reader.Finish();
        benchmark::DoNotOptimize(values);
    }
    state.counters["values"] = static_cast<double>(values);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * capture.size()));
}

void ReadHdlcCapture(benchmark::State& state)
{
    ReadCapture(state, false);
}

void ReadCipheredHdlcCapture(benchmark::State& state)
{
    ReadCapture(state, true);
}

} // namespace

BENCHMARK(ReadHdlcCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCipheredHdlcCapture)->Unit(benchmark::kMillisecond);
