#pragma once

#include "frontend/Descriptions.h"
#include "obisdata/Model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

#include <optional>
#include <vector>

// The JSON documents of --json; their shapes are given in the usage text.

// The version of the documents' shape, in the member "version" of each: raised when a member
// changes its meaning or goes away (a member added leaves it as it is).
inline constexpr int JsonVersion = 1;

QJsonDocument SearchDocument(const std::vector<TOBISData::TMatch>& matches);
QJsonDocument DescriptionsDocument(const std::vector<TDescription>& descriptions);
QJsonDocument WordsDocument(const QStringList& words);

// "A.B.C.D.E.F", or null.
QJsonValue CodeValue(const std::optional<TOBISCode>& code);
// The text, or null when it is empty.
QJsonValue TextOrNull(const QString& text);

void WriteJson(QTextStream& out, const QJsonDocument& document);
