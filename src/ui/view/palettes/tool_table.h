// The seven palettes of the score editor as data: which tools each shows, in which order, which of them open a flyout
// with more tools, and how every tool is named and pictured. Nothing here knows windows; the palette set builds its
// tool boxes from these rows.

#pragma once

#include "base/geometry.h"
#include "model/score/tools.h"

#include <cstdint>
#include <span>
#include <string>

namespace notavio {

enum class PaletteId {
    NotesRests = 16384,
    Barlines = 16385,
    ClefsSignatures = 16386,
    Articulations = 16387,
    Dynamics = 16388,
    Tempo = 16389,
    TextTools = 16390,
};

constexpr int kFirstPalette = static_cast<int>(PaletteId::NotesRests);
constexpr int kPaletteCount = 7;
constexpr int kFirstFlyout = 16366;
constexpr int kFlyoutCount = 18;
// Tool commands run up to here; the one past the last tool does nothing but is accepted.
constexpr int kLastToolCommand = 16574;
// A button that is not a tool: it switches Nudge mode.
constexpr int kNudgeCommand = 32957;
// An empty cell that keeps a grid of buttons in shape.
constexpr int kInertCell = -1;

constexpr int ToolIndex(Tool tool)
{
    return static_cast<int>(tool) - static_cast<int>(kFirstTool);
}
constexpr bool IsTool(int command)
{
    return command >= static_cast<int>(kFirstTool) && command < static_cast<int>(kFirstTool) + kToolCount;
}

// How a button is pictured. Music is a run of glyphs of the music font; a caption is text in the text font, drawn
// after the glyphs or alone. Drawn pictures stand for what no single glyph shows (beams, hairpins, lines).
enum class IconStyle { Music, Caption, ItalicCaption, BoldItalicCaption, Drawn };
enum class DrawnIcon {
    None,
    RightBeam,
    MiddleBeam,
    LeftBeam,
    Crescendo,
    Decrescendo,
    Slur,
    Glissando,
    Tie,
    Pedal,
    Arpeggio
};

struct TToolIcon {
    IconStyle style = IconStyle::Music;
    const char* music = ""; // UTF-8 code points of the music font
    const char* caption = "";
    DrawnIcon drawn = DrawnIcon::None;
};

struct TButtonInfo {
    int command = 0; // a tool id, kNudgeCommand or kInertCell
    TToolIcon icon{};
};

struct TFlyoutInfo {
    int id = 0;
    const char* title = "";
    std::span<const TButtonInfo> buttons;
    int rowLength = 0x7FFFFFFF;
};

struct TPaletteButton {
    TButtonInfo face;
    const TFlyoutInfo* flyout = nullptr;
};

struct TPaletteInfo {
    PaletteId id;
    const char* title;
    const char* key; // of its entry in View > Palettes
    TSize button;    // in pixels
    int columns;
    TPoint defaultPlace; // from the work area's top left corner, in pixels
    bool shown;          // in the default placement
    std::span<const TPaletteButton> buttons;
    // The first buttons may be taller than the rest.
    int tallButtons = 0;
    int tallHeight = 0;
};

std::span<const TPaletteInfo> GetPaletteTable();
const TPaletteInfo& GetPaletteInfo(int paletteIndex);
std::span<const TFlyoutInfo> GetFlyoutTable(); // in id order, kFirstFlyout first

// The name of a tool, and the tip that its button shows (the name with the key that chooses it, where there is one).
std::string GetToolName(int command);
std::string GetToolTip(int command);

// The palette that shows the tool, or -1 for a tool without a button.
int GetToolPalette(Tool tool);
// The picture of a tool, wherever it appears; a tool without a button gets an empty one.
TToolIcon GetToolIcon(int command);

} // namespace notavio
