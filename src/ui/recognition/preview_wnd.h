// A whole page reduced to fit a small window, as the recognition dialog shows the page chosen in its list. A black and
// white page is shown in greys, so that staff lines stay visible however far it is reduced.

#pragma once

#include <QImage>
#include <QWidget>

#include <filesystem>

namespace notavio {

class CImage;
struct DibImage;

class CPreviewWnd : public QWidget {
public:
    explicit CPreviewWnd(QWidget* parent = nullptr);

    // Pages count from 1. An empty path, or a page that cannot be read, leaves the window empty and returns false.
    bool ShowPageFile(const std::filesystem::path& path, int pageNumber);
    bool ShowImage(const DibImage& image);
    void Clear();

    QSize sizeHint() const override { return {220, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_preview;
};

// The whole factor by which a page of the given size is reduced to fit the room, at least 1.
int GetPreviewDivisor(QSize page, QSize room);

// Each pixel of the result stands for a square of the page, darker the more ink it holds.
QImage RenderBilevelPreview(const CImage& page, int divisor);

} // namespace notavio
