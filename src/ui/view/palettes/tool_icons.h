// The pictures of the palette tools and the pointer's cursors made from them. Everything is drawn from the music font
// and a few strokes, so that it stays sharp at any scale and reads on light and dark themes alike.

#pragma once

#include "ui/view/palettes/tool_table.h"

#include <QCursor>
#include <QPixmap>

class QPainter;
class QRectF;

namespace notavio {

void DrawToolIcon(QPainter& painter, const QRectF& area, const TToolIcon& icon, const QColor& ink);
// A square picture of a tool in device-independent pixels, for tests and for views of the tools.
QPixmap RenderToolIcon(const TToolIcon& icon, int size, const QColor& ink);

struct TToolCursorLook {
    Tool tool = Tool::None;
    bool deletes = false;
    bool stemDown = false;
    Tool beam = Tool::None; // the beam tool that a new note joins, if any
    bool rehearsalLetters = false;
};
QCursor MakeToolCursor(const TToolCursorLook& look);
// The cursors of the modes, by the ids of ProgramCursor.
QCursor MakeProgramCursor(int id);

} // namespace notavio
