#include "ui/dialogs/style_fonts.h"

#include "ui/framework/conversions.h"

#include <QColorDialog>
#include <QFontDialog>

namespace notavio {

QFont FontOfStyle(const tagETextStyle& style)
{
    QFont font(ToQString(style.face));
    font.setPixelSize(std::max(std::abs(style.height), 1));
    font.setWeight(style.weight >= tagETextStyle::kBoldWeight ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

void SetStyleFont(tagETextStyle& style, const QFont& font)
{
    constexpr int kRegularWeight = 400;
    style.face = font.family().toStdString().substr(0, tagETextStyle::kMaxFaceLength);
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
    style.height = -std::max(pixels, 1);
    style.weight = font.bold() ? tagETextStyle::kBoldWeight : kRegularWeight;
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
}

bool ChooseStyleFont(QWidget* parent, tagETextStyle& style)
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, FontOfStyle(style), parent, "Font", QFontDialog::ScalableFonts);
    if (!chosen)
        return false;
    SetStyleFont(style, font);
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(style.colour)), parent, "Colour");
    if (colour.isValid())
        style.colour = colour.rgb() & 0xFFFFFF;
    return true;
}

} // namespace notavio
