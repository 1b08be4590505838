#pragma once
// A scroll bar that is a Tab stop and takes the keys as the desktop's scroll bar controls do:
// Left and Up lower the value by a small step, Right and Down raise it, Page Up and Page Down
// by a large step, Home and End go to the ends. Each key changes the value as a click on the
// bar does, so the change runs at once. The thumb shows when the bar has the focus.
#include <QScrollBar>

namespace platform {

class ScrollBar : public QScrollBar {
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
