/*
 * Keeps the message; the silent abort carries a fixed one.
 */
#include "support/Exception.h"

#include <utility>

Exception::Exception(std::string message)
    : FMessage(std::move(message))
{ }

ESilentAbort::ESilentAbort()
    : Exception("Operation aborted")
{ }
