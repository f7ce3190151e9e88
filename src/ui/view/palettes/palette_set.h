// The palettes of the score editor and what the user has chosen on them: the current tools, the edit mode, the values
// behind the tools that ask for one, and the pointer's cursor that shows all of it. There is one palette set in the
// program; each score document keeps its own copy of the choices, which the set takes up when one of the document's
// views becomes active.
//
// Tools are command ids (tools.h). A tool is "current" when it is both selected and enabled.

#pragma once

#include "model/score/palette_state.h"
#include "ui/view/palettes/tool_table.h"

#include <QRect>

#include <QCursor>
#include <QPointer>

#include <array>
#include <functional>

class QWidget;

namespace notavio {

class CPaletteBar;
class CQxToolBox;

// One byte per tool.
namespace tool_flag {
inline constexpr std::uint8_t kRadio = 0x80; // belongs to the one group of exclusive tools
inline constexpr std::uint8_t kEnabled = 0x40;
inline constexpr std::uint8_t kSelected = 0x20;
inline constexpr std::uint8_t kPaletteMask = 0x1F;
} // namespace tool_flag

using TToolFlags = std::array<std::uint8_t, kToolCount>;
TToolFlags InitialToolFlags();

// The program's own cursors, by the ids that the cursor word holds for them.
enum class ProgramCursor {
    Paste = 165,
    Nudge = 212,
    HandOverride = 221,
    HandOpen = 342,
    HandClosed = 343,
    Select = 19353,
    DeleteAny = 20602,
    Zoom = 20603,
    HiddenSymbols = 20607,
};

// Offsets of the cursor word that make a tool's cursor show more than the tool.
namespace cursor_offset {
inline constexpr int kDelete = 512;
inline constexpr int kStemDown = 2048;
inline constexpr int kRightBeam = 768;
inline constexpr int kMiddleBeam = 832;
inline constexpr int kLeftBeam = 896;
inline constexpr int kFirstRehearsalLetter = 20011;
inline constexpr int kFirstRehearsalLetterDelete = 20001;
} // namespace cursor_offset

class CPaletteSet {
public:
    CPaletteSet();
    ~CPaletteSet();

    // Tools.
    bool SelectTool(int tool);
    Tool GetCurrentTool() const;
    Tool FindSelectedInRange(Tool first, Tool last) const;
    bool IsSelected(Tool tool) const { return Flags(tool) & tool_flag::kSelected; }
    bool IsEnabled(Tool tool) const { return Flags(tool) & tool_flag::kEnabled; }
    bool IsCurrent(Tool tool) const { return IsSelected(tool) && IsEnabled(tool); }
    void ClearSelection(bool all);
    void ToggleTool(Tool tool);
    void SelectExclusiveInRange(Tool first, Tool last, Tool tool);
    void EnableRangeIfAnySelected(Tool first, Tool last, Tool anyFirst, Tool anyLast);
    Tool GetLastDurationTool() const { return m_lastDurationTool; }
    TCustomToolValues& GetCustomValues() { return m_customValues; }
    const TCustomToolValues& GetCustomValuesConst() const { return m_customValues; }
    const TToolFlags& GetToolFlags() const { return m_toolFlags; }

    // Edit modes.
    std::uint32_t GetModeFlags() const { return m_modes; }
    bool HasMode(EditMode mode) const { return (m_modes & static_cast<std::uint32_t>(mode)) != 0; }
    void SetModeFlags(std::uint32_t mask, std::uint32_t bits) { m_modes = (m_modes & ~mask) | bits; }
    void SetMode(EditMode mode) { SetModeFlags(kEditModeField, static_cast<std::uint32_t>(mode)); }
    // Select, Nudge and Zoom: a second time, the mode that was on before comes back.
    void ToggleMode(EditMode mode);
    void ToggleSwitch(EditMode bit) { m_modes ^= static_cast<std::uint32_t>(bit); }
    void RememberTools();
    void RestoreTools();
    // Caps Lock, or Shift still held after a temporary nudge, keeps the pointer on its staff.
    bool IsTemporaryNudge(bool shiftHeld);
    void SetCapsLock(bool on) { m_capsLock = on; }
    bool IsCapsLockOn() const { return m_capsLock; }

    // Cursor.
    void UpdateToolCursor(Tool tool, bool override, bool overrideHand, bool handPressed);
    void RefreshToolCursor(bool override, bool overrideHand, bool handPressed);
    int GetCursorId() const { return m_cursorId; }
    const QCursor& GetCursor() const { return m_cursor; }
    bool HasRehearsalLetters() const { return m_rehearsalLetters; }
    void SetRehearsalLetters(bool letters) { m_rehearsalLetters = letters; }
    void UpdateRehearsalBitmaps();

    // The tool that needs a value asks for it, unless the caller has suppressed the dialogs.
    void AskCustomValue(Tool tool);

    // Palette windows. Without BuildPalettes every operation on them does nothing.
    // The sink carries out the commands of the buttons.
    bool BuildPalettes(QWidget& mainWindow, std::function<void(int command)> sink);
    void DestroyPalettes();
    // The main window has taken its palettes with it.
    void ForgetPalettes();
    bool HasPalettes() const { return m_palettes[0] != nullptr; }
    CPaletteBar* GetPalette(int paletteIndex) const { return m_palettes.at(paletteIndex); }
    CQxToolBox* GetFlyout(int flyoutIndex) const { return m_flyouts.at(flyoutIndex); }
    bool IsPaletteVisible(int paletteIndex) const;
    void ShowPalette(int paletteId, int tool, bool shiftAndCtrl = false);
    void ShowAll(bool show);
    void CloseFlyouts();
    void ClearRecycleTarget() { m_recycleTarget = 0; }
    void SetRecycleTarget(int paletteId) { m_recycleTarget = paletteId; }
    void LoadDefaultPositions();
    void SerializePositions(bool save);
    void ArrangePalettes(bool capture);

    // The documents' own choices.
    void SetActiveView(CPaletteState* state);
    void SaveActiveState();
    void OnStateClosing(CPaletteState* state);
    void CaptureState(CPaletteState& state) const;
    void ApplyState(CPaletteState& state);
    void DetachFromView();
    bool IsAttached() const { return m_attached; }
    CPaletteState* GetActiveState() const { return m_state; }

    // Told whenever tools, modes or cursor have changed, so that views and buttons follow.
    void SetChangeListener(std::function<void()> listener) { m_onChange = std::move(listener); }
    void NotifyChange() const;
    // Back to the state at start-up, for a new window and for tests.
    void Reset();

private:
    std::uint8_t Flags(Tool tool) const;
    std::uint8_t& Flags(Tool tool);
    void ShowToolInPalette(int paletteIndex, Tool tool);
    void UpdateButtons(Tool tool);
    QRect GetWorkArea() const;
    void PlacePalette(int paletteIndex, QPoint topLeft, bool show);
    void PlaceOnScreen(QWidget& window, QPoint topLeft, bool show) const;
    int ComputeToolCursorId(Tool tool) const;

    std::array<CPaletteBar*, kPaletteCount> m_palettes{};
    std::array<CQxToolBox*, kFlyoutCount> m_flyouts{};
    bool m_attached = false;
    CPaletteState* m_state = nullptr;
    std::uint32_t m_modes = static_cast<std::uint32_t>(EditMode::Insert);
    std::array<std::uint32_t, kPaletteCount> m_placements{};
    QCursor m_cursor;
    QPointer<QWidget> m_mainWindow;
    int m_cursorId = 0;
    bool m_rehearsalLetters = false;
    std::uint32_t m_savedModes = static_cast<std::uint32_t>(EditMode::Insert);
    Tool m_rememberedRadio = Tool::None;
    Tool m_rememberedBeam = Tool::None;
    Tool m_rememberedDot = Tool::None;
    Tool m_lastDurationTool = Tool::NoteQuarter;
    int m_recycleTarget = 0;
    TToolFlags m_toolFlags = InitialToolFlags();
    TCustomToolValues m_customValues;
    bool m_capsLock = false;
    std::function<void()> m_onChange;
};

// The program's one palette set.
CPaletteSet& PaletteSet();

// Packs and unpacks a palette placement: left and top in 12 bits each, and whether it is shown.
std::uint32_t PackPlacement(QPoint topLeft, bool visible);
QPoint PlacementPoint(std::uint32_t word);
bool PlacementVisible(std::uint32_t word);

} // namespace notavio
