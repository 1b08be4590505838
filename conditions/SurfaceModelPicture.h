#pragma once
// The small window that shows a picture of one surface-complexation model.
#include "core/Windows.h"

#include <QPixmap>

class QLabel;

class SurfModel : public ChildWindow {
public:
    SurfModel();

    void Form_Load() override;
    // Runs whenever the window becomes the active child window: shows the picture of
    // the model named in SurfModelName.
    void Form_Activate();

    QLabel* SurfPicture = nullptr;

    // The window's own picture of the constant capacitance model, shown until a file is loaded.
    static QPixmap builtInPicture();
};
