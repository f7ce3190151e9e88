// A palette: a tool box of the palette set that offers the View > Palettes menu on a right click.

#pragma once

#include "ui/view/palettes/tool_box.h"

namespace notavio {

class CPaletteBar : public CQxToolBox {
public:
    using CQxToolBox::CQxToolBox;
    // The palette set forgets its palettes as soon as the first goes with the main window.
    ~CPaletteBar() override;

    // The palette's own id, or that of the palette a flyout hangs on.
    static bool IsPaletteWindow(const QWidget* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_menuOpen = false;
};

} // namespace notavio
