#pragma once
// The help window that explains the marker texts result cells can show ("Err.3" with both of
// its causes), and the search for the grids' cell font.
#include "core/Windows.h"

#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QPushButton;

class ErrorMessages : public ChildWindow {
public:
    ErrorMessages();
    void Form_Load() override;
    // Hides the window; it stays loaded and shows again as it was.
    void cmdErrOK_Click();

    std::array<QLabel*, 5> Label{};
    QPushButton* cmdErrOK = nullptr;
};

// The position of "Arial" among the given screen fonts or, when the system has none, of
// its metric-compatible twin "Liberation Sans". When neither is there, the user is told
// once per run and the result is empty (the grids keep the default face).
std::optional<int> FindArialFont(const QStringList& fonts);
// The same over the system's font families.
std::optional<int> FindArialFont();
// The family the grids' cells take: the font found, or the application's default.
QString gridFontFamily();
