#pragma once

#include "cli/CommandLine.h"
#include "readout/DlmsKeys.h"

#include <memory>

// The key table of annotate: the meters of --key-file by their system titles, --key and --auth-key
// (or the file's "*" line) for any other meter. Null when the user gave no keys.
std::shared_ptr<const TDlmsKeyTable> LoadKeys(const TCommandLine& commandLine);
