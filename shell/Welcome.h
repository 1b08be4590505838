#pragma once
// The splash window shown while the program starts.
#include <QWidget>

class QFrame;
class QLabel;

class Welcome : public QWidget {
public:
    Welcome();

    QFrame* Frame1 = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program's logo, drawn at the given size.
QPixmap tervixLogo(const QSize& size);
