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
