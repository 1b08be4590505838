#pragma once
// The settings file Tervix.ini: one line, the default file location, padded with
// spaces to 200 characters and ended by CR LF.
#include <QString>

constexpr int SettingsLineWidth = 200;
constexpr int StartupLocationWidth = 60;

// AppFolder + "/Tervix.ini".
QString settingsFilePath();

// The first item of the file, read as comma-separated sequential input reads a text
// item: leading blanks skipped, a quoted item without its quotes, an unquoted one up to
// the first comma or the end of the line. Raises run-time error 53 when the file does
// not exist, 75 when it cannot be opened, 62 when it holds no item.
QString readSettingsItem(const QString& path);

// The text set into a field of the given width: cut, or padded with spaces.
QString fixedWidthField(const QString& text, int width);
QString trimTrailingSpaces(const QString& text);

// Writes the one settings line (the location in a 200-character field, CR LF) through a
// temporary file that replaces the old one only when complete. False when it failed;
// the old file is then left as it was.
bool writeSettingsFile(const QString& path, const QString& location);

// A folder as the file dialogs store it: ending in exactly one "/".
QString folderWithSeparator(const QString& folder);
