#pragma once
// An up-down control: two arrows that step a value in a range. Only the user's clicks
// run the handlers; setting the value from code runs nothing.
#include <QWidget>
#include <functional>

class QToolButton;

namespace platform {

class UpDownControl : public QWidget {
public:
    explicit UpDownControl(QWidget* parent = nullptr);
    int value() const { return m_value; }
    // Held to the range.
    void setValue(int v);
    void setRange(int lo, int hi);
    // A click on an arrow steps the value, then runs the arrow's handler.
    void clickUp();
    void clickDown();
    std::function<void()> onUpClick;
    std::function<void()> onDownClick;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_value = 1, m_lo = 1, m_hi = 50;
};

} // namespace platform
