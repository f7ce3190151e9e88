// The palette set's windows: building them, showing and hiding them, and where they stand on the screen.

#include "base/settings/settings.h"
#include "ui/framework/workspace.h"
#include "ui/view/palettes/palette_bar.h"
#include "ui/view/palettes/palette_set.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include <bit>

namespace notavio {
namespace {

constexpr int kCascadeStep = 16;
// The palettes are built in this order, so that the first ones lie below the later ones.
constexpr std::array kBuildOrder{PaletteId::ClefsSignatures, PaletteId::Barlines, PaletteId::NotesRests,
                                 PaletteId::Articulations,   PaletteId::Tempo,    PaletteId::Dynamics,
                                 PaletteId::TextTools};

int IndexOf(PaletteId id)
{
    return static_cast<int>(id) - kFirstPalette;
}

} // namespace

bool CPaletteSet::BuildPalettes(QWidget& mainWindow, std::function<void(int command)> sink)
{
    if (HasPalettes())
        return true;
    Reset();
    m_mainWindow = &mainWindow;
    for (const PaletteId id : kBuildOrder) {
        const TPaletteInfo& info = GetPaletteInfo(IndexOf(id));
        auto* palette = new CPaletteBar(&mainWindow, static_cast<int>(id), info.title, sink);
        palette->SetButtonSize({info.button.width, info.button.height});
        palette->SetColumns(info.columns);
        int count = 0;
        for (const TPaletteButton& entry : info.buttons) {
            QSize size(info.button.width, info.button.height);
            if (count++ < info.tallButtons)
                size.setHeight(info.tallHeight);
            CQxToolBoxBtn* button = palette->AddButton(entry.face, size);
            if (!entry.flyout)
                continue;
            CQxToolBox* flyout = palette->CreateFlyout(*button, entry.flyout->id, entry.flyout->title);
            flyout->SetColumns(entry.flyout->rowLength);
            for (const TButtonInfo& inFlyout : entry.flyout->buttons)
                flyout->AddButton(inFlyout);
            flyout->LayOut(true);
            m_flyouts[entry.flyout->id - kFirstFlyout] = flyout;
        }
        palette->LayOut(true);
        palette->hide();
        m_palettes[IndexOf(id)] = palette;
    }
    SerializePositions(false);
    return true;
}

void CPaletteSet::DestroyPalettes()
{
    const auto palettes = m_palettes;
    ForgetPalettes();
    for (CPaletteBar* palette : palettes)
        delete palette;
}

void CPaletteSet::ForgetPalettes()
{
    m_palettes.fill(nullptr);
    m_flyouts.fill(nullptr);
    m_attached = false;
    m_state = nullptr;
}

bool CPaletteSet::IsPaletteVisible(int paletteIndex) const
{
    return m_palettes.at(paletteIndex) && m_palettes[paletteIndex]->isVisible();
}

void CPaletteSet::CloseFlyouts()
{
    for (CPaletteBar* palette : m_palettes)
        if (palette)
            palette->CloseFlyouts();
}

QRect CPaletteSet::GetWorkArea() const
{
    const QScreen* screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CPaletteSet::ShowPalette(int paletteId, int tool, bool shiftAndCtrl)
{
    const int index = paletteId - kFirstPalette;
    if (index < 0 || index >= kPaletteCount || !m_palettes[index])
        return;
    CPaletteBar& palette = *m_palettes[index];
    palette.SelectButton(tool);
    if (palette.isVisible()) {
        palette.hide();
        palette.CloseFlyouts();
        return;
    }
    if (m_recycleTarget == 0)
        for (int other = kPaletteCount - 1; other >= 0 && m_recycleTarget == 0; --other)
            if (IsPaletteVisible(other))
                m_recycleTarget = kFirstPalette + other;
    if (shiftAndCtrl) {
        QApplication::beep();
        m_recycleTarget = 0;
    }
    if (m_recycleTarget != 0 && m_recycleTarget != paletteId && AppSettings().Get(setting::kRecyclePalettes)) {
        CPaletteBar& target = *m_palettes[m_recycleTarget - kFirstPalette];
        const QPoint corner = target.pos();
        target.hide();
        target.CloseFlyouts();
        palette.move(corner);
        palette.show();
    } else {
        // A palette never hides another one exactly.
        QPoint corner = palette.pos();
        for (int other = 0; other < kPaletteCount; ++other) {
            if (other != index && IsPaletteVisible(other) && m_palettes[other]->pos() == corner) {
                corner += QPoint(kCascadeStep, kCascadeStep);
                other = -1;
            }
        }
        palette.move(corner);
        palette.show();
    }
    m_recycleTarget = 0;
    NotifyChange();
}

void CPaletteSet::ShowAll(bool show)
{
    for (CPaletteBar* palette : m_palettes) {
        if (!palette)
            continue;
        palette->setVisible(show);
        if (!show)
            palette->CloseFlyouts();
    }
    if (show)
        m_attached = true;
    NotifyChange();
}

void CPaletteSet::LoadDefaultPositions()
{
    // Counted from the top left of the window's documents, so that no palette covers its menus and tool bars.
    QPoint origin = GetWorkArea().topLeft();
    const auto* window = qobject_cast<const QMainWindow*>(m_mainWindow.data());
    if (window && window->isVisible() && window->centralWidget())
        origin = window->centralWidget()->mapToGlobal(QPoint(0, 0));
    for (int index = 0; index < kPaletteCount; ++index) {
        const TPaletteInfo& info = GetPaletteInfo(index);
        m_placements[index] = PackPlacement(QPoint(info.defaultPlace.x, info.defaultPlace.y) + origin, info.shown);
    }
}

void CPaletteSet::SerializePositions(bool save)
{
    if (save) {
        std::string words;
        for (const std::uint32_t word : m_placements)
            words += QString::number(word, 16).rightJustified(8, '0').toStdString() + " ";
        AppSettings().Set(setting::kPalettePlacement, words);
        return;
    }
    LoadDefaultPositions();
    const QStringList words =
        QString::fromStdString(AppSettings().Get(setting::kPalettePlacement)).split(' ', Qt::SkipEmptyParts);
    if (words.size() != kPaletteCount)
        return;
    for (int index = 0; index < kPaletteCount; ++index) {
        bool ok = false;
        const std::uint32_t word = words[index].toUInt(&ok, 16);
        if (ok)
            m_placements[index] = word;
    }
}

void CPaletteSet::PlacePalette(int index, QPoint topLeft, bool show)
{
    PlaceOnScreen(*m_palettes[index], topLeft, show);
}

void CPaletteSet::PlaceOnScreen(QWidget& palette, QPoint topLeft, bool show) const
{
    palette.move(topLeft);
    palette.setVisible(show);
    // Wherever it was stored, a palette comes up on the screen: half out at the bottom at worst, never at the right.
    const QRect work = GetWorkArea();
    const QSize size = palette.frameGeometry().size();
    const int x = std::min(std::max(topLeft.x(), work.left()), work.right() - size.width());
    int y = std::max(topLeft.y(), work.top());
    if (y >= work.bottom() - size.height() / 2)
        y = work.bottom() - size.height() / 2;
    if (x != topLeft.x() || y != topLeft.y())
        palette.move(x, y);
}

void CPaletteSet::ArrangePalettes(bool capture)
{
    if (!HasPalettes() || (capture && !m_attached) || (m_mainWindow && m_mainWindow->isMinimized()))
        return;
    for (int index = 0; index < kPaletteCount; ++index) {
        if (capture)
            m_placements[index] = PackPlacement(m_palettes[index]->pos(), m_palettes[index]->isVisible());
        else
            PlacePalette(index, PlacementPoint(m_placements[index]), PlacementVisible(m_placements[index]));
    }
}

// The documents' own choices

void CPaletteSet::SetActiveView(CPaletteState* state)
{
    if (m_state)
        CaptureState(*m_state);
    m_state = state;
    if (!state) {
        DetachFromView();
        return;
    }
    if (!m_attached) {
        m_attached = true;
        ArrangePalettes(false);
    }
    if (AppSettings().Get(setting::kSmartPalettes))
        ApplyState(*state);
    NotifyChange();
}

void CPaletteSet::SaveActiveState()
{
    if (m_state)
        CaptureState(*m_state);
}

void CPaletteSet::OnStateClosing(CPaletteState* state)
{
    if (state != m_state)
        return;
    DetachFromView();
    m_state = nullptr;
}

void CPaletteSet::DetachFromView()
{
    if (m_attached && !(m_mainWindow && m_mainWindow->isMinimized()))
        ArrangePalettes(true);
    m_attached = false;
    for (CPaletteBar* palette : m_palettes)
        if (palette)
            palette->hide();
    CloseFlyouts();
    NotifyChange();
}

void CPaletteSet::CaptureState(CPaletteState& state) const
{
    if (!m_attached)
        return;
    for (int index = 0; index < kToolCount; ++index)
        state.selected[index] = (m_toolFlags[index] & tool_flag::kSelected) != 0;
    state.customValues = m_customValues;
    const auto place = [](const QWidget* window) {
        return window ? TPalettePlace{window->isVisible(), {window->pos().x(), window->pos().y()}} : TPalettePlace{};
    };
    for (int index = 0; index < kPaletteCount; ++index)
        state.palettes[index] = place(m_palettes[index]);
    for (int index = 0; index < kFlyoutCount; ++index)
        state.flyouts[index] = place(m_flyouts[index]);
    state.modes = m_modes;
    state.valid = true;
}

void CPaletteSet::ApplyState(CPaletteState& state)
{
    constexpr auto layoutSwitches =
        static_cast<std::uint32_t>(EditMode::AutoSpacing) | static_cast<std::uint32_t>(EditMode::AutoBeaming);
    if (!state.valid) {
        // A new score brings its layout switches even before it has a placement of its own.
        SetModeFlags(layoutSwitches, state.modes & layoutSwitches);
        LoadDefaultPositions();
        CloseFlyouts();
        ArrangePalettes(false);
        RefreshToolCursor(false, false, false);
        return;
    }
    for (int index = 0; index < kToolCount; ++index) {
        std::uint8_t& flags = m_toolFlags[index];
        flags = state.selected[index] ? flags | tool_flag::kSelected : flags & ~tool_flag::kSelected;
    }
    EnableRangeIfAnySelected(Tool::RightBeam, Tool::LeftBeam, Tool::NoteEighth, Tool::Note128th);
    EnableRangeIfAnySelected(Tool::GraceNote, Tool::GraceNote, Tool::NoteEighth, Tool::Note32nd);
    for (int index = 0; index < kToolCount; ++index) {
        if (!state.selected[index])
            continue;
        for (int palette = 0; palette <= IndexOf(PaletteId::Dynamics); ++palette)
            ShowToolInPalette(palette, ToolAfter(kFirstTool, index));
    }
    m_customValues = state.customValues;
    if (HasPalettes()) {
        for (int index = 0; index < kPaletteCount; ++index) {
            const TPalettePlace& place = state.palettes[index];
            PlacePalette(index, {place.topLeft.x, place.topLeft.y}, place.present);
        }
        for (int index = 0; index < kFlyoutCount; ++index) {
            const TPalettePlace& place = state.flyouts[index];
            PlaceOnScreen(*m_flyouts[index], {place.topLeft.x, place.topLeft.y}, place.present);
        }
    }
    // A file may hold any word: a mode field without exactly one mode falls back to Insert.
    m_modes = state.modes;
    if (std::popcount(m_modes & kEditModeField & ~static_cast<std::uint32_t>(EditMode::TemporaryNudge)) != 1)
        SetMode(EditMode::Insert);
    m_modes &=
        ~(static_cast<std::uint32_t>(EditMode::TemporaryNudge) | static_cast<std::uint32_t>(EditMode::NoValueDialogs));
    if (m_attached && !(m_mainWindow && m_mainWindow->isMinimized()))
        ArrangePalettes(true);
    UpdateButtons(Tool::None);
    RefreshToolCursor(false, false, false);
}

// Palette windows

CPaletteBar::~CPaletteBar()
{
    PaletteSet().ForgetPalettes();
}

bool CPaletteBar::IsPaletteWindow(const QWidget* window)
{
    for (; window; window = window->parentWidget()) {
        const auto* box = dynamic_cast<const CQxToolBox*>(window);
        if (box && box->GetId() >= kFirstPalette && box->GetId() < kFirstPalette + kPaletteCount)
            return true;
        if (box && box->IsFlyout())
            window = &box->GetFlyoutParent()->GetOwner();
        if (window->isWindow() && !box)
            return false;
    }
    return false;
}

void CPaletteBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuOpen || !IsPaletteWindow(this))
        return;
    m_menuOpen = true;
    if (AppSettings().Get(setting::kRecyclePalettes))
        PaletteSet().SetRecycleTarget(GetId());
    QMenu menu(this);
    CCommandTable& commands = Workspace().Commands();
    commands.Update();
    for (int index = 0; index < kPaletteCount; ++index)
        menu.addAction(commands.GetAction(QString("view.palette-%1").arg(kFirstPalette + index)));
    menu.addSeparator();
    for (const char* id : {"view.palettes-show-all", "view.palettes-hide-all", "view.palettes-reset"})
        menu.addAction(commands.GetAction(id));
    menu.exec(event->globalPos());
    m_menuOpen = false;
    if (QWidget* view = dynamic_cast<QWidget*>(Workspace().GetActiveView()))
        view->setFocus();
}

void CPaletteBar::closeEvent(QCloseEvent* event)
{
    // The close button of a palette hides it like its menu entry does.
    CQxToolBox::closeEvent(event);
    CloseFlyouts();
    PaletteSet().NotifyChange();
}

} // namespace notavio
