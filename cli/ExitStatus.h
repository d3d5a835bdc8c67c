#pragma once

// The exit statuses of kestrune-cli; --help and the manual page give the same table.
enum ExitStatus {
    // Everything asked for was found.
    Success = 0,
    // Not all of it: a code that cannot be read or that the database does not describe, a
    // search that matched nothing, a damaged readout (a code that cannot be read, a check that
    // does not hold, a file cut short).
    NotFound = 1,
    // The command line does not follow the usage.
    UsageError = 2,
    // The source or an input could not be read, or a file or standard output could not be
    // written.
    Failure = 3,
};
