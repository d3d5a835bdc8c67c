#pragma once

#include <exception>
#include <string>

// A text type of the window's toolkit: it gives its UTF-8 form.
template<class TText>
concept TToolkitText = requires(const TText& text)
{
    std::string(text.toStdString());
};

// The one kind of failure the program raises: an exception that carries a message in UTF-8.
// Loaders wrap the message of a caught Exception as it travels outwards.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message);
    // A message in a text type of the window's toolkit, kept in its UTF-8 form.
    template<TToolkitText TText>
    explicit Exception(const TText& message)
        : Exception(message.toStdString())
    { }

    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The silent abort: ends a command without any message being shown.
class ESilentAbort : public Exception
{
public:
    ESilentAbort();
};
