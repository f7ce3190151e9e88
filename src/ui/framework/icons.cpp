#include "ui/framework/icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace notavio {
namespace {

constexpr double kDisabledOpacity = 0.3;

class CThemedIconEngine : public QIconEngine {
public:
    explicit CThemedIconEngine(QString path) : m_path(std::move(path)) {}

    QIconEngine* clone() const override { return new CThemedIconEngine(m_path); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const auto role = mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::WindowText;
        const QString color = QGuiApplication::palette().color(QPalette::Active, role).name();
        const int side = std::min(size.width(), size.height());
        const QString key = QString("%1 %2 %3 %4").arg(m_path, color).arg(side).arg(mode);
        QPixmap pixmap;
        if (side > 0 && !QPixmapCache::find(key, &pixmap)) {
            pixmap = Render(side, color, mode == QIcon::Disabled ? kDisabledOpacity : 1.0);
            QPixmapCache::insert(key, pixmap);
        }
        return pixmap;
    }

private:
    QPixmap Render(int side, const QString& color, double opacity) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return pixmap;
        QPainter painter(&pixmap);
        QSvgRenderer(file.readAll().replace("currentColor", color.toLatin1())).render(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(pixmap.rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity)));
        return pixmap;
    }

    QString m_path;
};

} // namespace

QIcon LoadIcon(const QString& name)
{
    return QIcon(new CThemedIconEngine(":/icons/" + name + ".svg"));
}

} // namespace notavio
