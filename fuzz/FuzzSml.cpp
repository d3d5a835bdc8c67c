// SML transport and messages over arbitrary bytes behind a start sequence: the file is read or its
// damage reported without reading past its bytes; every entry and problem lies inside it; a value
// list entry carries a code of six bytes or says why not.
#include "fuzz/FuzzCheck.h"
#include "readout/SmlFormat.h"

#include <algorithm>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    std::vector<std::uint8_t> file {0x1B, 0x1B, 0x1B, 0x1B, 0x01, 0x01, 0x01, 0x01};
    file.insert(file.end(), data, data + size);
    TSmlFormat format;
    const TBinaryFormat::TFitting fitting = format.Fit(file, true);
    FuzzRequire(
        fitting.Fit == TBinaryFormat::TFit::Frame, "a start sequence at the end of the input begins a file");
    FuzzRequire(fitting.Length >= 8 && fitting.Length <= file.size(), "a file lies inside the input");
    std::vector<TReadoutEntry> entries;
    format.Decode(TBytes(file).first(fitting.Length), 0,
        [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    FuzzRequire(!entries.empty() && entries[0].Depth == 0, "a file gives its own entry first");
    for (const TReadoutEntry& entry : entries) {
        FuzzRequire(entry.Offset + entry.Length <= fitting.Length, "an entry lies inside the file",
            QString::fromStdString(entry.Text));
        for (const TProblem& problem : entry.Problems)
            FuzzRequire(problem.Offset <= fitting.Length, "a problem lies inside the file",
                QString::fromStdString(problem.Message));
        const bool hasCodeProblem = std::any_of(entry.Problems.begin(), entry.Problems.end(),
            [](const TProblem& problem) { return problem.Kind == TProblemKind::Code; });
        if (entry.Depth == 2 && !entry.Values.empty())
            FuzzRequire(entry.Code.has_value() != hasCodeProblem, "a list entry has a code or says why not",
                QString::fromStdString(entry.Text));
    }
    return 0;
}
