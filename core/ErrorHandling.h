#pragma once
// A procedure's error handler: an unexpected run-time error shows the standard error
// box with the procedure's tag, and the program ends.
#include "platform/Dialogs.h"

#include <QString>
#include <exception>
#include <new>

// The error number reported for a failure that carries none of its own.
constexpr int InternalErrorNumber = 51;
constexpr int OutOfMemoryNumber = 7;

template <class F>
void runWithHandler(const QString& tag, F&& procedure)
{
    try {
        procedure();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const platform::RuntimeError& e) {
        platform::standardErrorBox(e.number, tag);
    } catch (const std::bad_alloc&) {
        platform::standardErrorBox(OutOfMemoryNumber, tag);
    } catch (const std::exception&) {
        platform::standardErrorBox(InternalErrorNumber, tag);
    }
}

// A procedure without a handler of its own that ends silently at its first run-time
// error, keeping what it had done; only the end of the program goes on up.
template <class F>
void runIgnoringErrors(F&& procedure)
{
    try {
        procedure();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
    }
}
