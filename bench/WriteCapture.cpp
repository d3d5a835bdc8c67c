// Writes a capture of the benchmarks to a file, for measuring other readers on the same bytes:
//   kestrune_bench_capture sml FILE    the 3,000 SML files kestrune_cli_bench annotates
#include "SmlCapture.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "sml") {
        std::fprintf(stderr, "usage: kestrune_bench_capture sml FILE\n");
        return 2;
    }
    const std::vector<std::uint8_t> capture = SmlCapture(SmlCaptureFiles);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(capture.data()), static_cast<std::streamsize>(capture.size()));
    file.close();
    return file ? 0 : 1;
}
