#pragma once
// The settings file Tervix.ini: one line, the default file location, padded with
// spaces to 200 characters and ended by CR LF. It is UTF-8, unlike the problem files: a
// folder's path may hold characters that Windows-1252 lacks.
#include <QString>

constexpr int SettingsLineWidth = 200;
constexpr int StartupLocationWidth = 60;

// AppFolder + "/Tervix.ini".
QString settingsFilePath();

// The first item of the file, read as UTF-8, or as Latin-1 when it is not (a file written
// elsewhere in a single-byte code page), as comma-separated sequential input reads a text
// item: leading blanks skipped, a quoted item without its quotes, an unquoted one up to
// the first comma or the end of the line. Raises run-time error 53 when the file does
// not exist, 75 when it cannot be opened, 62 when it holds no item.
QString readSettingsItem(const QString& path);

// The text set into a field of the given width: cut, or padded with spaces.
QString fixedWidthField(const QString& text, int width);
QString trimTrailingSpaces(const QString& text);

// Writes the one settings line (the location in a 200-character field, CR LF) whole or not
// at all, by the rules of every file the program writes (platform/WholeFile.h): a program
// folder or settings file marked read-only is refused whoever runs the program. False when
// it failed, the old file then left as it was; the caller shows its own message.
bool writeSettingsFile(const QString& path, const QString& location);

// A folder as the file dialogs store it: ending in exactly one "/".
QString folderWithSeparator(const QString& folder);
