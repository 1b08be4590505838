#pragma once
// A locale with the decimal comma (Swedish), as a user's language settings may give it: built
// into a folder of the test's own (the machine need not have it generated) and set for the C
// library, as a program started under LANG=sv_SE.UTF-8 finds it. False where this machine
// cannot build it (no locale sources).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

inline bool useCommaLocale(const std::string& folder)
{
    const std::string command = "localedef -i sv_SE -f UTF-8 '" + folder + "/sv_SE.UTF-8' >/dev/null 2>&1";
    // localedef may end with warnings and still have built the locale: the check below tells.
    (void)std::system(command.c_str());
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, "sv_SE.UTF-8"))
        return false;
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return text[1] == ',';
}
