#include "shell/HelpOnMx.h"

#include "core/Shared.h"

#include <QDir>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The README beside the program, by its full path.
QString readmePath()
{
    return QDir::cleanPath(QDir(AppFolder).absoluteFilePath(QStringLiteral("README.md")));
}

} // namespace

HelpOnMx::HelpOnMx() : ChildWindow(QStringLiteral("HelpOnMx"), QStringLiteral("Help"))
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);

    // Narrow margins leave room for a program folder whose path takes two lines.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    auto* label1 =
        new QLabel(QStringLiteral("For help on using Tervix please read the README file in the program folder:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(font);
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    // The path can be selected and copied, to open the file with any viewer.
    auto* path = new QLabel(readmePath(), this);
    path->setObjectName(QStringLiteral("Label2"));
    path->setFont(font);
    path->setAlignment(Qt::AlignCenter);
    path->setWordWrap(true);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    layout->addWidget(label1);
    layout->addWidget(path);
    setFixedSizeTwips(6990, 1245);
}
