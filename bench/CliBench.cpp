// kestrune-cli as a user runs it, process start included: describe of one code, annotate of the
// 40-line P1 telegram of examples/, of a capture of 3,000 SML files (about 1 MB), of a capture of
// 3,000 HDLC frames of DLMS pushes, plain and ciphered, and of a long text readout, on the built-in
// database. The "peak_MiB" counter is the largest resident size a run of the process reached.
// KESTRUNE_BENCH_CLI=path/to/kestrune-cli measures another build of the program instead.

#include "DlmsCapture.h"
#include "SmlCapture.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The program measured: the one built here, or another build's (KESTRUNE_BENCH_CLI), to compare
// two versions on the same inputs.
std::string Program()
{
    const char* other = std::getenv("KESTRUNE_BENCH_CLI");
    return other && *other ? other : KESTRUNE_CLI;
}

// Runs the program once with its standard input from inputFile and its output discarded;
// returns the peak resident size in KiB, or -1 when it could not run or failed.
long RunOnce(std::vector<std::string> arguments, const char* inputFile)
{
    arguments.insert(arguments.begin(), Program());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputFile, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss; // KiB on Linux
}

void RunCli(
    benchmark::State& state, const std::vector<std::string>& arguments, const char* inputFile = "/dev/null")
{
    long peak = 0;
    for (auto _ : state) {
        const long run = RunOnce(arguments, inputFile);
        if (run < 0) {
            state.SkipWithError("kestrune-cli did not run or failed");
            return;
        }
        peak = std::max(peak, run);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void Version(benchmark::State& state)
{
    RunCli(state, {"--version"});
}

void DescribeOneCode(benchmark::State& state)
{
    RunCli(state, {"describe", "1-0:1.8.1"});
}

void AnnotateTelegram(benchmark::State& state)
{
    RunCli(state, {"annotate"}, KESTRUNE_TELEGRAM);
}

// A file written once for the benchmarks that read it, removed at the end of the process; each
// file of the process has a name of its own.
class TInputFile
{
public:
    explicit TInputFile(const std::vector<std::uint8_t>& bytes)
        : FName("/tmp/kestrune-bench-" + std::to_string(getpid()) + "-" + std::to_string(++Files))
    {
        std::ofstream(FName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TInputFile() { std::remove(FName.c_str()); }
    const char* Name() const { return FName.c_str(); }

private:
    static inline int Files = 0;
    std::string FName;
};

const TInputFile& SmlCaptureFile()
{
    static const TInputFile capture(SmlCapture(SmlCaptureFiles));
    return capture;
}

void AnnotateSmlCapture(benchmark::State& state)
{
    RunCli(state, {"annotate"}, SmlCaptureFile().Name());
}

// The same capture as JSON: within a fifth of the text's time.
void AnnotateSmlCaptureAsJson(benchmark::State& state)
{
    RunCli(state, {"annotate", "--json"}, SmlCaptureFile().Name());
}

// The P1 telegram of examples/ 80,000 times over, about 3.4 MB: memory stays that of one telegram.
void AnnotateLongTextAsJson(benchmark::State& state)
{
    static const TInputFile readout([] {
        std::ifstream telegram(KESTRUNE_TELEGRAM, std::ios::binary);
        const std::vector<std::uint8_t> one(
            (std::istreambuf_iterator<char>(telegram)), std::istreambuf_iterator<char>());
        std::vector<std::uint8_t> many;
        while (many.size() < 3400000)
            many.insert(many.end(), one.begin(), one.end());
        return many;
    }());
    RunCli(state, {"annotate", "--json"}, readout.Name());
}

// 3,000 frames of a Norwegian port, each named and written as text.
void AnnotateHdlcCapture(benchmark::State& state)
{
    static const TInputFile capture(HdlcCapture(false));
    RunCli(state, {"annotate"}, capture.Name());
}

void AnnotateCipheredHdlcCapture(benchmark::State& state)
{
    static const TInputFile capture(HdlcCapture(true));
    RunCli(state, {"annotate", "--key", CaptureKey, "--auth-key", CaptureAuthenticationKey}, capture.Name());
}

} // namespace

BENCHMARK(Version)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DescribeOneCode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateTelegram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateSmlCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateSmlCaptureAsJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateHdlcCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateCipheredHdlcCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnnotateLongTextAsJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
