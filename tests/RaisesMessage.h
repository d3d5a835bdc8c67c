#pragma once

#include "support/Exception.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Whether action raises an Exception whose message contains part:
//   EXPECT_TRUE(RaisesMessage([&] { OpenWorkbook(path); }, u"the file is empty"));
// A failure shows the message that was raised instead, or that nothing was.
template<class TAction> testing::AssertionResult RaisesMessage(TAction&& action, std::u16string_view part)
{
    const std::string expected = Utf16ToUtf8(part);
    try {
        action();
    } catch (const Exception& e) {
        if (e.Message().find(expected) != std::string::npos)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
            << "the message \"" << e.what() << "\" lacks \"" << expected << '"';
    }
    return testing::AssertionFailure() << "nothing was raised (expected \"" << expected << "\")";
}
