#pragma once

#include "readout/DlmsKeys.h"

#include <QString>

#include <memory>
#include <optional>

// The keys of ciphered readouts as the user gives them: a key typed or pasted, or a key file for
// several meters. No message ever repeats a key.

// An AES-128 key: 32 hexadecimal digits, blanks, commas and "0x" before a group of digits allowed.
// Nothing when the text is no key; why goes to why (without the key).
std::optional<TAesKey> ReadAesKey(const QString& text, QString& why);

// The key table of a readout: the meters of the key file (none when keyFile is empty) by their
// system titles, key and authKey for any other meter. Null when there is neither a key nor a key
// file. Raises an Exception naming the key file, and its line, when the file cannot be read, is
// readable by other users or holds a line that is not "SYSTEM-TITLE KEY [AUTH-KEY]".
std::shared_ptr<const TDlmsKeyTable> KeyTable(
    const QString& keyFile, const std::optional<TAesKey>& key, const std::optional<TAesKey>& authKey);
