#pragma once

#include "support/Exception.h"

#include <QString>

#include <gtest/gtest.h>

// Whether action raises an Exception whose message contains part:
//   EXPECT_TRUE(RaisesMessage([&] { OpenWorkbook(path); }, u"the file is empty"));
// A failure shows the message that was raised instead, or that nothing was.
template<class TAction> testing::AssertionResult RaisesMessage(TAction&& action, QStringView part)
{
    try {
        action();
    } catch (const Exception& e) {
        if (QString::fromStdString(e.Message()).contains(part))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
            << "the message \"" << e.what() << "\" lacks \"" << part.toString().toStdString() << '"';
    }
    return testing::AssertionFailure()
        << "nothing was raised (expected \"" << part.toString().toStdString() << "\")";
}
