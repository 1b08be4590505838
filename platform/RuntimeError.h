#pragma once
// A run-time error with the platform's error number (53 file not found, 62 input past
// end of file, 75 path/file access error, ...), caught by a procedure's error handler.
#include <QString>
#include <stdexcept>

namespace platform {

struct RuntimeError : std::runtime_error {
    RuntimeError(int number, const QString& what) : std::runtime_error(what.toStdString()), number(number) {}
    int number;
};

} // namespace platform
