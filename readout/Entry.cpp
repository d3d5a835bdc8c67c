/*
 * Gives each problem kind the short lower-case word it is shown by.
 */
#include "readout/Entry.h"

const char* ProblemKindName(TProblemKind kind)
{
    switch (kind) {
    case TProblemKind::Truncated:
        return "truncated";
    case TProblemKind::Length:
        return "length";
    case TProblemKind::Form:
        return "form";
    case TProblemKind::Limit:
        return "limit";
    case TProblemKind::Code:
        return "code";
    case TProblemKind::Key:
        return "key";
    case TProblemKind::NoReadout:
        return "no readout";
    }
    // A kind the switch does not list is named as a form problem.
    return "form";
}
