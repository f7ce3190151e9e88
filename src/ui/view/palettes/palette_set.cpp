#include "ui/view/palettes/palette_set.h"

#include "base/settings/settings.h"
#include "ui/view/palettes/custom_value_dialogs.h"
#include "ui/view/palettes/palette_bar.h"
#include "ui/view/palettes/tool_icons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace notavio {
namespace {

constexpr int kPlacementBits = 12;
constexpr std::uint32_t kPlacementMask = (1u << kPlacementBits) - 1;
constexpr std::uint32_t kPlacementVisible = 0x80000000;
constexpr int kCascadeStep = 16;
// A second select mode that the pointer reports while it picks a range.
constexpr std::uint32_t kSelectRangeMode = 0x200;

constexpr bool IsDot(Tool tool)
{
    return tool == Tool::Dot || tool == Tool::DoubleDot;
}

// The values that a dot can lengthen.
constexpr bool IsDottable(Tool tool)
{
    return IsToolIn(tool, Tool::NoteWhole, Tool::Note128th) || IsToolIn(tool, Tool::RestWhole, Tool::Rest128th);
}

constexpr bool IsDuration(Tool tool)
{
    return IsToolIn(tool, Tool::NoteDoubleWhole, Tool::Note128th) ||
           IsToolIn(tool, Tool::RestDoubleWhole, Tool::Rest128th);
}

template <class Each>
void ForEachTool(Each each)
{
    for (int index = 0; index < kToolCount; ++index)
        each(ToolAfter(kFirstTool, index));
}

} // namespace

TToolFlags InitialToolFlags()
{
    TToolFlags flags{};
    ForEachTool([&](Tool tool) {
        const int palette = std::max(GetToolPalette(tool), 0);
        flags[ToolIndex(tool)] = tool_flag::kRadio | tool_flag::kEnabled | static_cast<std::uint8_t>(palette);
    });
    for (Tool tool = Tool::RightBeam; tool <= Tool::GraceNote; tool = ToolAfter(tool, 1))
        flags[ToolIndex(tool)] = 0;
    flags[ToolIndex(Tool::Parenthesis)] = tool_flag::kEnabled;
    for (Tool tool = Tool::HeadShape0; tool <= Tool::HeadShape5; tool = ToolAfter(tool, 1))
        flags[ToolIndex(tool)] = tool_flag::kEnabled;
    flags[ToolIndex(Tool::PercussionClef)] =
        tool_flag::kRadio | tool_flag::kEnabled | (static_cast<int>(PaletteId::ClefsSignatures) - kFirstPalette);
    return flags;
}

std::uint32_t PackPlacement(QPoint topLeft, bool visible)
{
    return (static_cast<std::uint32_t>(std::max(topLeft.x(), 0)) & kPlacementMask) |
           ((static_cast<std::uint32_t>(std::max(topLeft.y(), 0)) & kPlacementMask) << kPlacementBits) |
           (visible ? kPlacementVisible : 0);
}

QPoint PlacementPoint(std::uint32_t word)
{
    return {static_cast<int>(word & kPlacementMask), static_cast<int>((word >> kPlacementBits) & kPlacementMask)};
}

bool PlacementVisible(std::uint32_t word)
{
    return (word & kPlacementVisible) != 0;
}

CPaletteSet& PaletteSet()
{
    static CPaletteSet set;
    return set;
}

CPaletteSet::CPaletteSet()
{
    Reset();
}

CPaletteSet::~CPaletteSet() = default;

void CPaletteSet::Reset()
{
    m_toolFlags = InitialToolFlags();
    m_customValues = {};
    m_modes = static_cast<std::uint32_t>(EditMode::Insert);
    m_lastDurationTool = Tool::NoteQuarter;
    m_recycleTarget = 0;
    m_state = nullptr;
    m_attached = false;
    m_rehearsalLetters = false;
    m_capsLock = false;
    m_cursor = Qt::ArrowCursor;
    m_cursorId = 0;
    RememberTools();
    LoadDefaultPositions();
}

std::uint8_t CPaletteSet::Flags(Tool tool) const
{
    return m_toolFlags.at(static_cast<std::size_t>(ToolIndex(tool)));
}

std::uint8_t& CPaletteSet::Flags(Tool tool)
{
    return m_toolFlags.at(static_cast<std::size_t>(ToolIndex(tool)));
}

void CPaletteSet::NotifyChange() const
{
    if (m_onChange)
        m_onChange();
}

// Tools

bool CPaletteSet::SelectTool(int command)
{
    // The id after the last tool is a command of its own but no tool: it only refreshes.
    if (!IsTool(command)) {
        RefreshToolCursor(false, false, false);
        return command == kLastToolCommand;
    }
    const auto tool = static_cast<Tool>(command);
    const int palette = Flags(tool) & tool_flag::kPaletteMask;
    if (palette < kPaletteCount && !IsPaletteVisible(palette) && !IsDot(tool) && HasPalettes())
        ShowPalette(kFirstPalette + palette, command);
    ShowToolInPalette(palette, tool);
    ToggleTool(tool);
    SelectExclusiveInRange(Tool::RightBeam, Tool::LeftBeam, tool);
    if (FindSelectedInRange(Tool::RightBeam, Tool::LeftBeam) != Tool::None) {
        EnableRangeIfAnySelected(Tool::RightBeam, Tool::GraceNote, Tool::NoteEighth, Tool::Note128th);
    } else {
        EnableRangeIfAnySelected(Tool::RightBeam, Tool::LeftBeam, Tool::NoteEighth, Tool::Note128th);
        EnableRangeIfAnySelected(Tool::GraceNote, Tool::GraceNote, Tool::NoteEighth, Tool::Note32nd);
    }
    UpdateButtons(tool);
    AskCustomValue(tool);
    RefreshToolCursor(false, false, false);
    if (IsDuration(tool))
        m_lastDurationTool = tool;
    return true;
}

Tool CPaletteSet::GetCurrentTool() const
{
    for (int index = 0; index < kToolCount; ++index) {
        const std::uint8_t flags = m_toolFlags[index];
        if ((flags & tool_flag::kRadio) && (flags & tool_flag::kSelected))
            return ToolAfter(kFirstTool, index);
    }
    return Tool::None;
}

Tool CPaletteSet::FindSelectedInRange(Tool first, Tool last) const
{
    for (Tool tool = first; tool <= last; tool = ToolAfter(tool, 1))
        if (IsSelected(tool))
            return tool;
    return Tool::None;
}

void CPaletteSet::ClearSelection(bool all)
{
    for (std::uint8_t& flags : m_toolFlags)
        if (all || (flags & tool_flag::kRadio))
            flags &= ~tool_flag::kSelected;
}

void CPaletteSet::ToggleTool(Tool tool)
{
    if (Flags(tool) & tool_flag::kRadio) {
        const bool wasSelected = IsSelected(tool);
        ForEachTool([&](Tool other) {
            if (other == tool || !(Flags(other) & tool_flag::kRadio) || !IsSelected(other))
                return;
            // A dot stays with the value that it lengthens, and the value with its dot.
            const bool keepDot = IsDot(other) && IsDottable(tool) && wasSelected;
            const bool keepValue = IsDot(tool) && IsDottable(other);
            if (!keepDot && !keepValue)
                Flags(other) &= ~tool_flag::kSelected;
        });
    }
    Flags(tool) ^= tool_flag::kSelected;
}

void CPaletteSet::SelectExclusiveInRange(Tool first, Tool last, Tool tool)
{
    if (!IsToolIn(tool, first, last) || (Flags(tool) & tool_flag::kRadio) || !IsSelected(tool))
        return;
    for (Tool other = first; other <= last; other = ToolAfter(other, 1))
        if (other != tool)
            Flags(other) &= ~tool_flag::kSelected;
}

void CPaletteSet::EnableRangeIfAnySelected(Tool first, Tool last, Tool anyFirst, Tool anyLast)
{
    const bool enable = FindSelectedInRange(anyFirst, anyLast) != Tool::None;
    for (Tool tool = first; tool <= last; tool = ToolAfter(tool, 1)) {
        if (enable)
            Flags(tool) |= tool_flag::kEnabled;
        else
            Flags(tool) &= ~tool_flag::kEnabled;
    }
}

void CPaletteSet::ShowToolInPalette(int paletteIndex, Tool tool)
{
    if (paletteIndex >= 0 && paletteIndex < kPaletteCount && m_palettes[paletteIndex])
        m_palettes[paletteIndex]->SelectButton(static_cast<int>(tool));
}

void CPaletteSet::UpdateButtons(Tool)
{
    if (!HasPalettes())
        return;
    ForEachTool([&](Tool tool) {
        const int palette = Flags(tool) & tool_flag::kPaletteMask;
        if (palette >= kPaletteCount)
            return;
        CQxToolBoxCtrl* button = m_palettes[palette]->FindButton(static_cast<int>(tool));
        if (!button)
            return;
        button->SetChecked(IsSelected(tool));
        if (!IsEnabled(tool))
            button->setEnabled(false);
        button->update();
    });
}

// Modes

void CPaletteSet::ToggleMode(EditMode mode)
{
    const auto bit = static_cast<std::uint32_t>(mode);
    if (m_modes & bit) {
        SetModeFlags(kEditModeField, m_savedModes);
        if (m_modes & bit)
            SetMode(EditMode::Insert);
    } else {
        m_savedModes = m_modes & kEditModeField;
        SetModeFlags(kEditModeField, bit);
    }
}

void CPaletteSet::RememberTools()
{
    m_rememberedRadio = GetCurrentTool();
    m_rememberedBeam = FindSelectedInRange(Tool::RightBeam, Tool::LeftBeam);
    m_rememberedDot = FindSelectedInRange(Tool::Dot, Tool::DoubleDot);
    m_savedModes = m_modes & kEditModeField;
}

void CPaletteSet::RestoreTools()
{
    constexpr auto quiet = static_cast<std::uint32_t>(EditMode::NoValueDialogs);
    SetModeFlags(kEditModeField | quiet, m_savedModes | quiet);
    ClearSelection(true);
    if (m_rememberedRadio != Tool::None)
        SelectTool(static_cast<int>(m_rememberedRadio));
    if (m_rememberedBeam != Tool::None)
        SelectTool(static_cast<int>(m_rememberedBeam));
    if (m_rememberedDot != Tool::None && FindSelectedInRange(Tool::Dot, Tool::DoubleDot) == Tool::None)
        SelectTool(static_cast<int>(m_rememberedDot));
    m_modes &= ~quiet;
}

bool CPaletteSet::IsTemporaryNudge(bool shiftHeld)
{
    if (HasMode(EditMode::TemporaryNudge) && !shiftHeld) {
        RestoreTools();
        m_modes &= ~static_cast<std::uint32_t>(EditMode::TemporaryNudge);
    }
    return HasMode(EditMode::TemporaryNudge) || m_capsLock;
}

// Cursor

int CPaletteSet::ComputeToolCursorId(Tool tool) const
{
    int id = static_cast<int>(tool);
    if (HasMode(EditMode::Delete))
        id += cursor_offset::kDelete;
    if (IsToolIn(tool, Tool::NoteHalf, Tool::Note128th) && HasMode(EditMode::StemDown) && HasMode(EditMode::Insert))
        id += cursor_offset::kStemDown;
    if (IsToolIn(tool, Tool::NoteEighth, Tool::Note128th)) {
        if (IsCurrent(Tool::RightBeam))
            id += cursor_offset::kRightBeam;
        else if (IsCurrent(Tool::MiddleBeam))
            id += cursor_offset::kMiddleBeam;
        else if (IsCurrent(Tool::LeftBeam))
            id += cursor_offset::kLeftBeam;
    }
    if (m_rehearsalLetters) {
        constexpr int first = static_cast<int>(Tool::Rehearsal0);
        constexpr int last = static_cast<int>(Tool::Rehearsal9);
        if (id >= first && id <= last)
            id = cursor_offset::kFirstRehearsalLetter + id - first;
        else if (id >= first + cursor_offset::kDelete && id <= last + cursor_offset::kDelete)
            id = cursor_offset::kFirstRehearsalLetterDelete + id - first - cursor_offset::kDelete;
    }
    return id;
}

void CPaletteSet::UpdateToolCursor(Tool tool, bool override, bool overrideHand, bool handPressed)
{
    m_cursorId = static_cast<int>(tool);
    m_modes &= ~static_cast<std::uint32_t>(EditMode::ArrowCursor);
    if (override) {
        m_cursor = overrideHand ? MakeProgramCursor(static_cast<int>(ProgramCursor::HandOverride)) : Qt::ArrowCursor;
        NotifyChange();
        return;
    }
    const auto program = [](ProgramCursor id) { return std::optional(MakeProgramCursor(static_cast<int>(id))); };
    std::optional<QCursor> cursor;
    if (HasMode(EditMode::HiddenSymbols) && tool == Tool::None)
        cursor = program(ProgramCursor::HiddenSymbols);
    if (HasMode(EditMode::Delete) && tool == Tool::None) {
        cursor = program(ProgramCursor::DeleteAny);
    } else if (HasMode(EditMode::Zoom)) {
        cursor = program(ProgramCursor::Zoom);
        m_modes |= static_cast<std::uint32_t>(EditMode::ArrowCursor);
    } else if (HasMode(EditMode::Paste) || HasMode(EditMode::PasteReplace)) {
        cursor = program(ProgramCursor::Paste);
    } else if (HasMode(EditMode::Select) || (m_modes & kSelectRangeMode)) {
        cursor = program(ProgramCursor::Select);
    } else if (HasMode(EditMode::ChangeVoice) || HasMode(EditMode::Properties)) {
        cursor = QCursor(Qt::ArrowCursor);
    } else if (HasMode(EditMode::Hand)) {
        cursor = program(handPressed ? ProgramCursor::HandClosed : ProgramCursor::HandOpen);
    } else if (HasMode(EditMode::Nudge)) {
        cursor = program(ProgramCursor::Nudge);
    } else if (tool != Tool::None) {
        m_cursorId = ComputeToolCursorId(tool);
        TToolCursorLook look{tool, HasMode(EditMode::Delete)};
        look.stemDown = HasMode(EditMode::StemDown) && HasMode(EditMode::Insert);
        if (IsToolIn(tool, Tool::NoteEighth, Tool::Note128th))
            for (const Tool beam : {Tool::RightBeam, Tool::MiddleBeam, Tool::LeftBeam})
                if (look.beam == Tool::None && IsCurrent(beam))
                    look.beam = beam;
        look.rehearsalLetters = m_rehearsalLetters;
        if (qApp && QGuiApplication::instance())
            cursor = MakeToolCursor(look);
    }
    if (!cursor) {
        cursor = QCursor(Qt::ArrowCursor);
        m_modes |= static_cast<std::uint32_t>(EditMode::ArrowCursor);
    }
    m_cursor = *cursor;
    NotifyChange();
}

void CPaletteSet::RefreshToolCursor(bool override, bool overrideHand, bool handPressed)
{
    UpdateToolCursor(GetCurrentTool(), override, overrideHand, handPressed);
}

void CPaletteSet::UpdateRehearsalBitmaps()
{
    static constexpr std::array<const char*, 10> letters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    static constexpr std::array<const char*, 10> numbers{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    if (!HasPalettes())
        return;
    const auto& captions = m_rehearsalLetters ? letters : numbers;
    const auto relabel = [&](CQxToolBoxCtrl* control) {
        auto* button = dynamic_cast<CQxToolBoxBtn*>(control);
        const int command = button ? button->GetCommandId() : 0;
        if (!IsToolIn(static_cast<Tool>(command), Tool::Rehearsal0, Tool::Rehearsal9))
            return;
        TToolIcon icon = button->GetIcon();
        icon.caption = captions[command - static_cast<int>(Tool::Rehearsal0)];
        button->SetIcon(icon);
    };
    CPaletteBar& palette = *m_palettes[static_cast<int>(PaletteId::TextTools) - kFirstPalette];
    for (CQxToolBoxCtrl* control : palette.GetControls()) {
        relabel(control);
        if (CQxToolBox* flyout = control->GetFlyout())
            for (CQxToolBoxCtrl* inFlyout : flyout->GetControls())
                relabel(inFlyout);
    }
}

void CPaletteSet::AskCustomValue(Tool tool)
{
    if (!(Flags(tool) & tool_flag::kRadio) || !IsSelected(tool) || HasMode(EditMode::NoValueDialogs))
        return;
    QWidget* parent = m_mainWindow ? m_mainWindow.data() : QApplication::activeWindow();
    switch (tool) {
    case Tool::MultiMeasureRest: AskMultiRestCount(parent, m_customValues); break;
    case Tool::CustomTime: AskCustomTimeSignature(parent, m_customValues); break;
    case Tool::CustomTuplet: AskCustomRhythmicGroup(parent, m_customValues); break;
    default: break;
    }
}

} // namespace notavio
