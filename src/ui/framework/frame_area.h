// The part of the main window that holds the documents' frames, as tabs or as windows side by side.

#pragma once

#include <QMdiArea>

namespace notavio {

class CFrameArea : public QMdiArea {
public:
    explicit CFrameArea(QWidget* parent);

protected:
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace notavio
