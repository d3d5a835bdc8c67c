#pragma once

#include "ui/LineLexer.h"

#include <QColor>

#include <set>

// Colours an annotated readout as the result view colours a search: codes in the colour of the
// code patterns, values with their units in the colour of quoted texts, and the lines that say
// the readout is wrong in red. Which lines those are the window says; codes and values are found
// in each line.
class TReadoutHighLighter : public TLineLexer
{
public:
    enum TStyle { stDefault, stCode, stValue, stProblem };

    explicit TReadoutHighLighter(QObject* Owner = nullptr);

    // The 0-based lines painted as problems.
    void SetProblemLines(std::set<int> Lines);

    const char* language() const override;
    QString description(int style) const override;
    using QsciLexer::defaultColor;
    QColor defaultColor(int style) const override;
    using QsciLexer::defaultFont;
    QFont defaultFont(int style) const override;

private:
    void StyleLine(int Line) override;

    std::set<int> FProblemLines;
};
