#pragma once
// The mol-weight side file: one quoted record per matrix row, beside the problem file, named
// after it with ".dtr". Records belong to rows by position only.
#include "addin/AddinFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace addin {

// The side file to read: the one beside the saved problem when it is there, else the one in
// the folder the problem was opened from; none while the problem has no name.
QString molWeightReadPath(const QString& openFolder, const QString& saveFolder, const QString& saveFileName);
// The side file to write, beside the saved problem; none while the problem has no name.
QString molWeightWritePath(const QString& saveFolder, const QString& saveFileName);

// The records of the mol weights, one per text: the text in double quotes. A text holding a
// double quote, a line end or a character Windows-1252 lacks is refused, naming its row.
FileLines molWeightRecords(const QStringList& molWeights);

// The first `count` items of a side file, read as comma-delimited input: a quoted item gives the
// text between its quotes, an unquoted one the trimmed text up to the next comma or line end.
// Rows beyond the file's last item are empty. Nothing when the file cannot be read.
std::optional<QStringList> readMolWeights(const QString& path, int count);

} // namespace addin
