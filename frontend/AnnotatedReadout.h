#pragma once

#include "frontend/CodeNames.h"
#include "readout/Entry.h"
#include "readout/ReadoutReader.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

#include <vector>

// How an annotated readout is shown, shared by the window and the command line.

// What is said below an entry, in order: what its code means (or why it cannot be said), the texts
// its values spell, the value as sent before its scaler, the reader's notes, its checks and its
// problems.
QStringList EntryNotes(const TReadoutEntry& entry, const TCodeName* name);

// The entry as read (a line of a text readout as it stands; a binary element indented by its
// depth) and its notes below it, indented four more.
QStringList AnnotatedLines(const TReadoutEntry& entry, const TCodeName* name);

// "CRC 0D71 holds", "CRC-16/X.25 4C66 does not hold: the file gives 8BDD".
QString CheckText(const TCheck& check);

// A problem as said below its entry: the message, and where it is in a binary readout.
QString ProblemText(const TReadoutEntry& entry, const TProblem& problem);

// Whether the entry says the readout is wrong: a problem, or a check that does not hold.
bool IsFaulty(const TReadoutEntry& entry);

// Why a note says the readout is wrong: a ciphered frame for which no key was given, one whose
// keys do not fit it, an input that holds no readout at all, or anything else (a problem of the
// bytes, a check that does not hold).
enum class TFaultCause { KeyNeeded, KeysDoNotFit, NoReadout, Damaged };
TFaultCause FaultCause(const TProblem& problem);

// A line of the annotation that says the readout is wrong.
struct TFaultLine
{
    qsizetype Line; // from 0
    TFaultCause Cause;
};

// A readout held whole, annotated as annotate prints it, its codes named from the database.
struct TAnnotatedText
{
    QStringList Lines;
    bool Faulty = false; // some entry says the readout is wrong
    std::vector<TFaultLine> Faults; // in the order of the lines
};
TAnnotatedText AnnotateReadout(
    const QByteArray& readout, const TReadoutOptions& options, const TOBISData& database);
