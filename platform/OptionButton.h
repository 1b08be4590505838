#pragma once
// An option button whose caption may wrap onto further lines within the button's height, as
// the option buttons the windows were laid out with do: the mark stands at the left, centred
// on the button's height, and the caption breaks between words to the button's width. The
// property is named as a label's ("wordWrap"), so that anything measuring captions can see it.
#include <QRadioButton>

namespace platform {

class OptionButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole button takes a click, the wrapped lines included.
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_wordWrap = false;
};

} // namespace platform
