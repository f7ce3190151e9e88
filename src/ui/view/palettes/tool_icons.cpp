#include "ui/view/palettes/tool_icons.h"

#include "platform/canvas/qt_fonts.h"
#include "ui/view/palettes/palette_set.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace notavio {
namespace {

constexpr double kIconMargin = 2;
constexpr int kCursorSize = 32;
constexpr QPoint kCursorHotSpot{8, 8};

struct TPlacedGlyph {
    const QGlyphRun* run;
    QRectF ink; // at the shaping size, y down from the baseline
};

std::vector<std::vector<TPlacedGlyph>> ShapeStacks(const char* music)
{
    std::vector<std::vector<TPlacedGlyph>> stacks(1);
    for (const char32_t code : QString::fromUtf8(music).toUcs4()) {
        if (code == U'/') {
            stacks.emplace_back();
            continue;
        }
        const QGlyphRun& run = ShapeMusicGlyph(code);
        if (run.glyphIndexes().isEmpty())
            continue;
        stacks.back().push_back({&run, run.rawFont().boundingRect(run.glyphIndexes().front())});
    }
    return stacks;
}

// Lays the glyphs of a stack side by side, the stacks one above the other, and fits the whole into the area.
void DrawMusic(QPainter& painter, const QRectF& area, const char* music)
{
    const auto stacks = ShapeStacks(music);
    constexpr double gap = kShapingSize * 0.04;
    std::vector<double> widths;
    double width = 0;
    double height = 0;
    for (const auto& stack : stacks) {
        double rowWidth = 0;
        double rowHeight = 0;
        for (const TPlacedGlyph& glyph : stack) {
            rowWidth += glyph.ink.width() + (rowWidth > 0 ? gap : 0);
            rowHeight = std::max(rowHeight, glyph.ink.height());
        }
        widths.push_back(rowWidth);
        width = std::max(width, rowWidth);
        height += rowHeight;
    }
    if (width <= 0 || height <= 0)
        return;
    // Small marks stay small: at most one em of the font to the height of the area.
    const double scale = std::min({area.width() / width, area.height() / height, area.height() / kShapingSize * 2.4});
    double top = area.center().y() - height * scale / 2;
    for (std::size_t row = 0; row < stacks.size(); ++row) {
        double x = area.center().x() - widths[row] * scale / 2;
        double rowHeight = 0;
        for (const TPlacedGlyph& glyph : stacks[row])
            rowHeight = std::max(rowHeight, glyph.ink.height());
        for (const TPlacedGlyph& glyph : stacks[row]) {
            painter.save();
            const double glyphTop = top + (rowHeight - glyph.ink.height()) * scale / 2;
            painter.translate(x - glyph.ink.left() * scale, glyphTop - glyph.ink.top() * scale);
            painter.scale(scale, scale);
            painter.drawGlyphRun({0, 0}, *glyph.run);
            painter.restore();
            x += (glyph.ink.width() + gap) * scale;
        }
        top += rowHeight * scale;
    }
}

QFont CaptionFont(IconStyle style)
{
    QFont font(style == IconStyle::Caption ? "Sans Serif" : "Serif");
    font.setItalic(style == IconStyle::ItalicCaption || style == IconStyle::BoldItalicCaption);
    font.setBold(style == IconStyle::BoldItalicCaption || style == IconStyle::Caption);
    return font;
}

void DrawCaption(QPainter& painter, const QRectF& area, const QString& text, IconStyle style)
{
    QFont font = CaptionFont(style);
    const QStringList lines = text.split('\n');
    // The largest size at which every line fits.
    double size = area.height() / lines.size() * 0.9;
    for (; size > 4; size -= 0.5) {
        font.setPixelSize(static_cast<int>(size));
        const QFontMetricsF metrics(font);
        const bool fits = std::ranges::all_of(
            lines, [&](const QString& line) { return metrics.horizontalAdvance(line) <= area.width(); });
        if (fits && metrics.height() * lines.size() <= area.height() * 1.1)
            break;
    }
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, text);
}

QPainterPath BeamPicture(const QRectF& box, DrawnIcon kind)
{
    // Three stems of equal height; the beam covers what the tool joins.
    QPainterPath path;
    const double top = box.top() + box.height() * 0.15;
    const double bottom = box.bottom() - box.height() * 0.2;
    const double xs[3] = {box.left() + box.width() * 0.2, box.center().x(), box.right() - box.width() * 0.15};
    for (const double x : xs) {
        path.addEllipse(QPointF(x - 2.2, bottom), 2.6, 1.9);
        path.addRect(QRectF(x - 0.6, top, 1.2, bottom - top));
    }
    const double thickness = std::max(1.5, box.height() * 0.12);
    const auto beam = [&](double from, double to) { path.addRect(QRectF(from, top, to - from, thickness)); };
    if (kind == DrawnIcon::RightBeam)
        beam(xs[0], xs[1] - 2);
    else if (kind == DrawnIcon::LeftBeam)
        beam(xs[1] + 2, xs[2]);
    else
        beam(xs[0], xs[2]);
    return path;
}

void DrawPicture(QPainter& painter, const QRectF& box, const TToolIcon& icon, const QColor& ink)
{
    QPen pen(ink, std::max(1.2, box.height() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const double midY = box.center().y();
    switch (icon.drawn) {
    case DrawnIcon::RightBeam:
    case DrawnIcon::MiddleBeam:
    case DrawnIcon::LeftBeam: painter.fillPath(BeamPicture(box, icon.drawn), ink); return;
    case DrawnIcon::Crescendo:
    case DrawnIcon::Decrescendo: {
        const bool opens = icon.drawn == DrawnIcon::Crescendo;
        const QPointF tip(opens ? box.left() : box.right(), midY);
        const double end = opens ? box.right() : box.left();
        const double half = box.height() * 0.3;
        painter.drawLine(tip, QPointF(end, midY - half));
        painter.drawLine(tip, QPointF(end, midY + half));
        return;
    }
    case DrawnIcon::Slur:
    case DrawnIcon::Tie: {
        const int arcs = icon.drawn == DrawnIcon::Tie && *icon.caption ? 2 : 1;
        for (int arc = 0; arc < arcs; ++arc) {
            const double y = midY - box.height() * 0.15 + arc * box.height() * 0.3;
            QPainterPath path({box.left(), y});
            path.quadTo(box.center().x(), y - box.height() * 0.35, box.right(), y);
            painter.drawPath(path);
        }
        return;
    }
    case DrawnIcon::Arpeggio: {
        // The wavy line of an arpeggio stands upright.
        painter.save();
        painter.translate(box.center());
        painter.rotate(-90);
        DrawMusic(painter, QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width()), icon.music);
        painter.restore();
        return;
    }
    case DrawnIcon::Glissando: {
        painter.drawLine(QPointF(box.left(), box.bottom() - 2), QPointF(box.right(), box.top() + 2));
        return;
    }
    case DrawnIcon::Pedal: {
        QRectF line = box;
        if (*icon.music) {
            DrawMusic(painter, QRectF(box.left(), box.top(), box.width() * 0.5, box.height() * 0.6), icon.music);
            line.setLeft(box.left() + box.width() * 0.5);
        }
        const double y = box.bottom() - box.height() * 0.25;
        painter.drawPolyline(QPolygonF({{line.left(), y - box.height() * 0.3},
                                        {line.left(), y},
                                        {line.right() - 1, y},
                                        {line.right() - 1, y - box.height() * 0.3}}));
        return;
    }
    case DrawnIcon::None: break;
    }
    // A picture made of glyphs and a caption, such as the cluster.
    DrawMusic(painter, QRectF(box.left(), box.top(), box.width() * 0.65, box.height()), icon.music);
    DrawCaption(painter, QRectF(box.left() + box.width() * 0.55, box.top(), box.width() * 0.45, box.height() * 0.6),
                icon.caption, IconStyle::Caption);
}

} // namespace

void DrawToolIcon(QPainter& painter, const QRectF& area, const TToolIcon& icon, const QColor& ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    const QRectF box = area.adjusted(kIconMargin, kIconMargin, -kIconMargin, -kIconMargin);
    const bool hasCaption = *icon.caption != 0;
    switch (icon.style) {
    case IconStyle::Music:
        if (hasCaption) {
            // A glyph with a figure beside it: key signatures, the metronome mark.
            const double split = box.width() > box.height() * 1.5 ? 0.35 : 0.5;
            DrawMusic(painter, QRectF(box.left(), box.top(), box.width() * split, box.height()), icon.music);
            DrawCaption(painter,
                        QRectF(box.left() + box.width() * split, box.top(), box.width() * (1 - split), box.height()),
                        icon.caption, IconStyle::Caption);
        } else {
            DrawMusic(painter, box, icon.music);
        }
        break;
    case IconStyle::Caption:
    case IconStyle::ItalicCaption:
    case IconStyle::BoldItalicCaption: DrawCaption(painter, box, QString::fromUtf8(icon.caption), icon.style); break;
    case IconStyle::Drawn: DrawPicture(painter, box, icon, ink); break;
    }
    painter.restore();
}

QPixmap RenderToolIcon(const TToolIcon& icon, int size, const QColor& ink)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawToolIcon(painter, QRectF(0, 0, size, size), icon, ink);
    return pixmap;
}

namespace {

// Black strokes with a white rim read on any background.
void DrawWithRim(QPainter& painter, const std::function<void(QPainter&, const QColor&)>& draw)
{
    QImage rim(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
    rim.fill(Qt::transparent);
    {
        QPainter inner(&rim);
        draw(inner, Qt::white);
    }
    for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1), QPoint(1, 1), QPoint(-1, -1),
                                QPoint(1, -1), QPoint(-1, 1)})
        painter.drawImage(offset, rim);
    draw(painter, Qt::black);
}

void DrawCrossHair(QPainter& painter, const QColor& ink)
{
    painter.setPen(QPen(ink, 1));
    painter.drawLine(kCursorHotSpot - QPoint(6, 0), kCursorHotSpot + QPoint(6, 0));
    painter.drawLine(kCursorHotSpot - QPoint(0, 6), kCursorHotSpot + QPoint(0, 6));
}

void DrawDeleteMark(QPainter& painter, const QColor& ink, QPoint at)
{
    painter.setPen(QPen(ink == Qt::black ? QColor(200, 20, 20) : ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(at + QPoint(-3, -3), at + QPoint(3, 3));
    painter.drawLine(at + QPoint(-3, 3), at + QPoint(3, -3));
}

QCursor FromPixmap(const QPixmap& pixmap)
{
    return QCursor(pixmap, kCursorHotSpot.x(), kCursorHotSpot.y());
}

} // namespace

QCursor MakeToolCursor(const TToolCursorLook& look)
{
    QPixmap pixmap(kCursorSize, kCursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    TToolIcon icon = GetToolIcon(static_cast<int>(look.tool));
    static const std::array<const char*, 10> letters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    if (look.rehearsalLetters && IsToolIn(look.tool, Tool::Rehearsal0, Tool::Rehearsal9))
        icon.caption = letters[static_cast<int>(look.tool) - static_cast<int>(Tool::Rehearsal0)];
    const bool isNote = IsToolIn(look.tool, Tool::NoteHalf, Tool::Note128th);
    DrawWithRim(painter, [&](QPainter& target, const QColor& ink) {
        DrawCrossHair(target, ink);
        DrawToolIcon(target, QRectF(11, 9, 20, 22), icon, ink);
        if (look.deletes)
            DrawDeleteMark(target, ink, {26, 5});
        if (isNote && !look.deletes) {
            // An arrow at the top left tells the stem direction of the next note.
            target.setPen(QPen(ink, 1.4));
            const int tipY = look.stemDown ? 30 : 17;
            const int tailY = look.stemDown ? 19 : 28;
            target.drawLine(3, tailY, 3, tipY);
            const int side = look.stemDown ? -3 : 3;
            target.drawLine(3, tipY, 1, tipY + side);
            target.drawLine(3, tipY, 5, tipY + side);
        }
        if (look.beam != Tool::None && !look.deletes) {
            target.setPen(QPen(ink, 2));
            const int from = look.beam == Tool::LeftBeam ? 22 : 12;
            const int to = look.beam == Tool::RightBeam ? 22 : 31;
            target.drawLine(from, 2, to, 2);
        }
    });
    painter.end();
    return FromPixmap(pixmap);
}

QCursor MakeProgramCursor(int id)
{
    switch (static_cast<ProgramCursor>(id)) {
    case ProgramCursor::Select: return Qt::CrossCursor;
    case ProgramCursor::HandOpen: return Qt::OpenHandCursor;
    case ProgramCursor::HandClosed: return Qt::ClosedHandCursor;
    case ProgramCursor::HandOverride: return Qt::PointingHandCursor;
    case ProgramCursor::Nudge: return Qt::SizeAllCursor;
    default: break;
    }
    QPixmap pixmap(kCursorSize, kCursorSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawWithRim(painter, [&](QPainter& target, const QColor& ink) {
        target.setPen(QPen(ink, 1.5));
        target.setBrush(Qt::NoBrush);
        switch (static_cast<ProgramCursor>(id)) {
        case ProgramCursor::DeleteAny:
            DrawCrossHair(target, ink);
            DrawDeleteMark(target, ink, {20, 20});
            break;
        case ProgramCursor::Zoom:
            target.drawEllipse(QPointF(kCursorHotSpot), 6, 6);
            target.drawLine(kCursorHotSpot + QPoint(4, 4), kCursorHotSpot + QPoint(12, 12));
            break;
        case ProgramCursor::Paste:
            DrawCrossHair(target, ink);
            target.drawRect(QRectF(15, 13, 12, 15));
            target.drawLine(18, 18, 24, 18);
            target.drawLine(18, 22, 24, 22);
            break;
        case ProgramCursor::HiddenSymbols:
            DrawCrossHair(target, ink);
            target.drawEllipse(QRectF(14, 16, 14, 8));
            target.setBrush(ink);
            target.drawEllipse(QPointF(21, 20), 2, 2);
            break;
        default: DrawCrossHair(target, ink); break;
        }
    });
    painter.end();
    return FromPixmap(pixmap);
}

} // namespace notavio
