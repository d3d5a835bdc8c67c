#pragma once

// What the readout tests share: reading text or bytes into entries, and printing what they compare.

#include "readout/ByteText.h"
#include "readout/Entry.h"
#include "readout/ReadoutReader.h"
#include "readout/TextReadout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline void PrintTo(const TEntryValue& value, std::ostream* out)
{
    *out << '{' << value.Value << " | " << value.Unit;
    if (value.Text)
        *out << " | spells " << *value.Text;
    *out << '}';
}

inline void PrintTo(TProblemKind kind, std::ostream* out)
{
    *out << ProblemKindName(kind);
}

inline void PrintTo(const TProblem& problem, std::ostream* out)
{
    *out << ProblemKindName(problem.Kind) << " at " << problem.Offset << ": " << problem.Message;
}

// "1.0.1.8.0.255"
inline std::string CodeGroupsText(const TCodeGroups& code)
{
    std::string text;
    for (const std::uint8_t group : code)
        text += (text.empty() ? "" : ".") + std::to_string(group);
    return text;
}

// Every line of a text readout held whole.
inline std::vector<TReadoutEntry> TextEntries(std::string_view text, const TMediaGroups& media = {})
{
    std::vector<TReadoutEntry> entries;
    ReadTextReadout(text, 0, media, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    return entries;
}

// What the reader of any readout makes of the input, fed in pieces of the given size (all at once
// for 0).
inline std::vector<TReadoutEntry> ReadEntries(
    TBytes input, std::size_t pieceSize = 0, const TReadoutOptions& options = {})
{
    std::vector<TReadoutEntry> entries;
    TReadoutReader reader(options, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    if (pieceSize == 0)
        pieceSize = input.size();
    for (std::size_t at = 0; at < input.size(); at += pieceSize)
        reader.Feed(input.subspan(at, std::min(pieceSize, input.size() - at)));
    reader.Finish();
    return entries;
}

inline std::vector<TReadoutEntry> ReadEntries(std::string_view input, std::size_t pieceSize = 0)
{
    return ReadEntries(BytesOf(input), pieceSize);
}

// The entries that carry a code.
inline std::vector<TReadoutEntry> WithCode(const std::vector<TReadoutEntry>& entries)
{
    std::vector<TReadoutEntry> coded;
    for (const TReadoutEntry& entry : entries) {
        if (entry.Code)
            coded.push_back(entry);
    }
    return coded;
}

// Every problem of the entries, in order.
inline std::vector<TProblem> AllProblems(const std::vector<TReadoutEntry>& entries)
{
    std::vector<TProblem> problems;
    for (const TReadoutEntry& entry : entries)
        problems.insert(problems.end(), entry.Problems.begin(), entry.Problems.end());
    return problems;
}

// Holds when the entries report no problem; when they do, says which.
inline testing::AssertionResult HasNoProblems(const std::vector<TReadoutEntry>& entries)
{
    const std::vector<TProblem> problems = AllProblems(entries);
    if (problems.empty())
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << problems.size() << (problems.size() == 1 ? " problem:" : " problems:");
    for (const TProblem& problem : problems)
        failure << "\n  " << testing::PrintToString(problem);
    return failure;
}
