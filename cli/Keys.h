#pragma once

#include "cli/CommandLine.h"
#include "readout/DlmsKeys.h"

#include <QString>

#include <memory>
#include <optional>

// The keys of ciphered readouts as the user gives them: --key and --auth-key on the command line,
// --key-file for several meters. No message ever repeats a key.

// An AES-128 key: 32 hexadecimal digits, blanks, commas and "0x" before a group of digits allowed.
// Nothing when the text is no key; why goes to why (without the key).
std::optional<TAesKey> ReadAesKey(const QString& text, QString& why);

// The key table of annotate: the meters of the key file by their system titles, the keys of the
// command line (or of the file's "*" line) for any other meter. Null when the user gave no keys. Raises an
// Exception naming the key file, and its line, when the file cannot be read, is readable by other users or
// holds a line that is not "SYSTEM-TITLE KEY [AUTH-KEY]".
std::shared_ptr<const TDlmsKeyTable> LoadKeys(const TCommandLine& commandLine);
