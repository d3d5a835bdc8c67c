#pragma once

#include "cli/Console.h"

#include <QStringList>

// Runs kestrune-cli with the arguments after the program name; returns the exit status
// (cli/ExitStatus.h).
int RunCli(const QStringList& arguments, TConsole& console);
