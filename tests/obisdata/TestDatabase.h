/*
 * Builders for the database tests. Single, Range and Code wrap the model's value factories and
 * code parser. MakeItem builds an item directly, while AddLines feeds CSV lines through
 * ProcessLine, creating the media slot first through EnsureMedia. Saved captures a save member's
 * output in memory, and Lines and CaseName shape expected lists and the names of parameterised
 * cases.
 */
#pragma once

#include "obisdata/CsvFiles.h"
#include "obisdata/Model.h"
#include "tests/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Small builders for databases in tests.

inline TValue Single(quint8 value)
{
    return TValue::CreateSingle(value);
}

inline TValue Range(quint8 lo, quint8 hi)
{
    return TValue::CreateRange(lo, hi);
}

inline TOBISCode Code(const char* dotted)
{
    return TOBISData::OBISStrToOBISCode(QString::fromLatin1(dotted));
}

inline TOBISCodeFilter FilterOf(std::initializer_list<TColumn> columns)
{
    TOBISCodeFilter filter;
    for (const TColumn column : columns)
        filter[column] = true;
    return filter;
}

inline std::unique_ptr<TOBISItemData> MakeItem(
    qint32 lineNr, const std::array<TValue, 6>& values, const QStringList& texts = {})
{
    auto item = std::make_unique<TOBISItemData>();
    item->LineNr = lineNr;
    for (const TColumn column : AllColumns)
        item->Values.SetValue(column, TValue::Another(values[static_cast<std::size_t>(column)]));
    item->Texts = texts;
    return item;
}

inline TOBISMediaData& EnsureMedia(TOBISData& database, int media)
{
    auto& mediaData = database.AllMediaData[static_cast<std::size_t>(media)];
    // A slot that already holds data is kept, so new lines add to its items.
    if (!mediaData)
        mediaData = std::make_unique<TOBISMediaData>();
    return *mediaData;
}

// Feeds CSV-style definition lines to the database, numbered from firstLineNr.
inline void AddLines(
    TOBISData& database, int media, std::initializer_list<const char*> lines, int firstLineNr = 1)
{
    EnsureMedia(database, media);
    int lineNr = firstLineNr;
    for (const char* line : lines)
        database.ProcessLine(media, lineNr++, SplitCsvLine(QString::fromUtf8(line)));
}

// The bytes the database writes with save: its stream, or its ciphered container.
inline QByteArray Saved(TOBISData& database, void (TOBISData::*save)(QIODevice&) = &TOBISData::SaveToStream)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    (database.*save)(buffer);
    return buffer.data();
}

inline QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

// Names the cases of a parameterised test by their Name member.
struct CaseName
{
    template<typename Case> std::string operator()(const testing::TestParamInfo<Case>& tested) const
    {
        // gtest needs case names made only of letters, digits and underscores, so Name must keep
        // to those and be unique within its suite.
        return tested.param.Name;
    }
};
