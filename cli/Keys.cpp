/*
 * Passes the key file and both key options to KeyTable.
 */
#include "cli/Keys.h"

#include "frontend/ReadoutKeys.h"

std::shared_ptr<const TDlmsKeyTable> LoadKeys(const TCommandLine& commandLine)
{
    return KeyTable(commandLine.KeyFile, commandLine.Key, commandLine.AuthKey);
}
