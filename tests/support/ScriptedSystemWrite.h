#pragma once
// The system's write of whole files (platform/WholeFile) replaced while this lives by a
// script of calls, to meet what a test machine cannot make at will: a disk that fills up part
// of the way through a file, a quota, an interrupted write.
#include "platform/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <unistd.h>
#include <utility>
#include <vector>

class ScriptedSystemWrite {
public:
    // Each entry is a call: 0 for one that takes up to 16 bytes, else the error number it
    // fails with. Past the script every call takes up to 16 bytes.
    explicit ScriptedSystemWrite(std::vector<int> calls) : m_calls(std::move(calls))
    {
        platform::setSystemWrite([this](int fd, const char* data, qint64 size) -> qint64 {
            const int error = m_next < m_calls.size() ? m_calls[m_next++] : 0;
            if (error != 0) {
                errno = error;
                return -1;
            }
            return ::write(fd, data, std::size_t(std::min<qint64>(size, 16)));
        });
    }
    ~ScriptedSystemWrite() { platform::setSystemWrite({}); }
    ScriptedSystemWrite(const ScriptedSystemWrite&) = delete;
    ScriptedSystemWrite& operator=(const ScriptedSystemWrite&) = delete;

    // A disk with 16 bytes left: the file is cut short there.
    static std::vector<int> diskFillsUp() { return {0, ENOSPC}; }

private:
    std::vector<int> m_calls;
    std::size_t m_next = 0;
};
