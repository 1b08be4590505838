#pragma once
// The tabbed dialog the windows were laid out around: a strip of equal tabs in rows of a
// fixed number each (the first row on top, rows never move), and below it the pages. The
// windows place the controls of a page in the control's own coordinates, strip included,
// so the strip's height (rows × tab height) is part of the layout; a page's offset is its
// position in the control.
#include <QWidget>

#include <vector>

namespace platform {

class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // Adds a page with its caption ("&" marks the mnemonic); returns its index.
    int addTab(QWidget* page, const QString& caption);
    int count() const { return int(m_tabs.size()); }
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString& caption);

    // A disabled tab cannot be chosen; disabling the current tab moves to the next enabled one.
    bool isTabEnabled(int index) const;
    void setTabEnabled(int index, bool enabled);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // Tabs per row (at least 1) and the height of one row of tabs, in twips.
    int tabsPerRow() const { return m_tabsPerRow; }
    void setTabsPerRow(int n);
    int tabHeightTwips() const { return m_tabHeightTwips; }
    void setTabHeightTwips(int twips);

    int rowCount() const;
    // Where a tab and the pages lie, in the control's pixels.
    QRect tabRect(int index) const;
    QRect pageRect() const;
    int tabAt(const QPoint& pos) const;
    // Whether a caption fits its tab without being cut.
    bool captionFits(int index) const;

signals:
    void currentChanged(int index);
    // A press on a tab, the current one included (as a click on the tab shown).
    void tabBarClicked(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Tab {
        QWidget* page;
        QString caption;
        bool enabled = true;
        int shortcut = 0;
    };
    int stripHeight() const;
    int tabHeight() const;
    void layoutPages();
    void grabMnemonic(Tab& tab);
    int nextEnabled(int from, int step) const;

    std::vector<Tab> m_tabs;
    int m_current = -1;
    int m_tabsPerRow = 3;
    int m_tabHeightTwips = 520;
};

} // namespace platform
