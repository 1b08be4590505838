#include "shell/HelpOnMx.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

HelpOnMx::HelpOnMx() : ChildWindow(QStringLiteral("HelpOnMx"), QStringLiteral("Help"))
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);

    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(
        QStringLiteral("For help on using Tervix please look at the examples available on the Tervix web page"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(font);
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    auto* address = new QLabel(QStringLiteral("The address of the Tervix web page is given in README.md"), this);
    address->setObjectName(QStringLiteral("Label2"));
    address->setFont(font);
    address->setAlignment(Qt::AlignCenter);
    address->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    layout->addWidget(label1);
    layout->addWidget(address);
    setFixedSizeTwips(6990, 1245);
}
