#pragma once

#include <cstdint>
#include <vector>

// A capture of a German meter's infrared port for the benchmarks: SML files one after another.

// The files of the capture the benchmarks read: about 1 MB.
inline constexpr int SmlCaptureFiles = 3000;

std::vector<std::uint8_t> SmlCapture(int files);
