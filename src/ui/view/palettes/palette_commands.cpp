#include "ui/view/palettes/palette_commands.h"

#include "base/settings/settings.h"
#include "model/score/score_document.h"
#include "ui/framework/command_table.h"
#include "ui/framework/messages.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_bar.h"
#include "ui/view/palettes/palette_set.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace notavio {
namespace {

using View = CNotavio4View;

constexpr const char* kModeMenu = "Edit:50/Edit &Mode";
constexpr const char* kPalettesMenu = "View:40/&Palettes";
// Room for the palettes that stand at the left of the work area by default.
constexpr int kResetLeftGap = 54;

// The key that chooses a tool is the one that its tip names in brackets. On the usual layouts Shift and a digit
// give a sign, which is accepted too.
QString KeysOf(Tool tool)
{
    // The keys of these two do more than choose them; they have commands of their own.
    if (tool == Tool::Dot || tool == Tool::Cluster)
        return {};
    const QString tip = QString::fromStdString(GetToolTip(static_cast<int>(tool)));
    const qsizetype open = tip.lastIndexOf('(');
    if (open < 0 || !tip.endsWith(')'))
        return {};
    const QString key = tip.mid(open + 1, tip.size() - open - 2);
    static const QString shiftedDigits = "!@#$%^";
    if (key.startsWith("Shift+") && key.size() == 7 && key[6] >= '1' && key[6] <= '6')
        return key + "; " + shiftedDigits[key[6].unicode() - '1'];
    return key;
}

bool LyricsHidden(View& view)
{
    return view.GetDocument().GetProperties().Get(setting::kLyrics) == setting::Lyrics::Hidden;
}

void AddToolCommands(CCommandTable& commands)
{
    for (int command = static_cast<int>(kFirstTool); command <= kLastToolCommand; ++command) {
        const auto tool = static_cast<Tool>(command);
        commands.Add<View>({.id = ToolCommandId(command), .keys = KeysOf(tool)})
            .Run([command](View& view) { view.OnToolCommand(command); })
            .EnabledIf([tool](View& view) {
                if (!IsTool(static_cast<int>(tool)))
                    return true;
                return PaletteSet().IsEnabled(tool) && !(tool == Tool::Lyric && LyricsHidden(view));
            })
            .CheckedIf([tool](View&) { return IsTool(static_cast<int>(tool)) && PaletteSet().IsCurrent(tool); });
    }
}

void AddModeCommands(CCommandTable& commands)
{
    const auto radio = [](EditMode mode) { return [mode](View&) { return PaletteSet().HasMode(mode); }; };
    commands.Add<View>({"edit.mode-insert", "&Insert", kModeMenu, "C"})
        .Run([](View& view) { view.SetEditMode(EditMode::Insert); })
        .RadioIf(radio(EditMode::Insert));
    commands.Add<View>({"edit.mode-delete", "&Delete by Group", kModeMenu})
        .Run([](View& view) { view.SetEditMode(EditMode::Delete); })
        .RadioIf(radio(EditMode::Delete));
    commands.Add<View>({"edit.mode-select", "&Select", kModeMenu, "O"})
        .Run([](View& view) {
            PaletteSet().ToggleMode(EditMode::Select);
            view.RefreshCursor(false);
        })
        .RadioIf(radio(EditMode::Select));
    commands.Add<View>({"edit.mode-properties", "&Properties", kModeMenu})
        .Run([](View& view) { view.SetEditMode(EditMode::Properties); })
        .RadioIf(radio(EditMode::Properties));
    // Esc puts the tools away: a click then opens the properties of what it hits.
    commands.Add<View>({"edit.leave-tools", "Put the Tools Away", "", "Esc"}).Run([](View& view) {
        PaletteSet().SetMode(EditMode::Properties);
        PaletteSet().ClearSelection(true);
        view.RefreshCursor(false);
    });
    // Voices are told apart by colour; a click in this mode moves a stem or rest into the current voice.
    const auto byVoice = [] { return AppSettings().Get(setting::kVoiceColorMode) == setting::VoiceColors::ByVoice; };
    commands
        .Add<View>(
            {"edit.mode-voice", "Change &Voice", kModeMenu, "", "", "", "Change voice line number of touched stem"})
        .Run([](View& view) { view.SetEditMode(EditMode::ChangeVoice); })
        .CheckedIf(radio(EditMode::ChangeVoice))
        .EnabledIf([byVoice](View&) { return byVoice(); });
    for (int voice = 1; voice <= 4; ++voice)
        commands
            .Add<View>({QString("edit.voice-%1").arg(voice), QString("Voice %1").arg(voice),
                        QString(kModeMenu) + ":3/Current V&oice"})
            .Run([voice](View& view) { view.GetEngine().SetCurrentVoice(voice); })
            .RadioIf([voice](View& view) { return view.GetEngine().GetCurrentVoice() == voice; });
    using setting::VoiceColors;
    for (const auto& [id, text, mode] : {std::tuple("view.voices-black", "&Black Voices", VoiceColors::Black),
                                         std::tuple("view.voices-by-voice", "Color by &Voice", VoiceColors::ByVoice),
                                         std::tuple("view.voices-by-part", "Color by &Part", VoiceColors::ByPart)})
        commands.Add<View>({id, text, "View:30/Voice &Colors"})
            .Run([mode](View& view) {
                AppSettings().Set(setting::kVoiceColorMode, mode);
                if (mode != VoiceColors::ByVoice && PaletteSet().HasMode(EditMode::ChangeVoice))
                    view.SetEditMode(EditMode::Insert);
                view.GetDocument().UpdateAllViews();
            })
            .RadioIf([mode](View&) { return AppSettings().Get(setting::kVoiceColorMode) == mode; });
    commands.Add<View>({"edit.mode-zoom", "&Zoom", kModeMenu, "Ctrl+Q"})
        .Run([](View& view) {
            PaletteSet().ToggleMode(EditMode::Zoom);
            view.RefreshCursor(false);
        })
        .RadioIf(radio(EditMode::Zoom));
    commands.Add<View>({"edit.mode-hand", "&Hand", kModeMenu})
        .Run([](View& view) { view.SetEditMode(EditMode::Hand); })
        .RadioIf(radio(EditMode::Hand));
    commands.Add<View>({"edit.mode-nudge", "&Nudge mode", kModeMenu})
        .Run([](View& view) {
            PaletteSet().ToggleMode(EditMode::Nudge);
            view.RefreshCursor(false);
        })
        .RadioIf(radio(EditMode::Nudge));
    commands.Add<View>({"edit.delete-tool-toggle", "Delete Without Tool", "", "X"}).Run(&View::ToggleDeleteTool);
    const auto addSwitch = [&](const QString& id, const char* text, EditMode bit) {
        commands.Add<View>({id, text, QString(kModeMenu) + ":2"})
            .Run([bit](View&) {
                PaletteSet().ToggleSwitch(bit);
                PaletteSet().NotifyChange();
            })
            .CheckedIf(radio(bit));
    };
    addSwitch("edit.auto-beaming", "Auto-&Beaming", EditMode::AutoBeaming);
    addSwitch("edit.auto-spacing", "Auto-&Spacing", EditMode::AutoSpacing);
    commands.Add<View>({"edit.flip-stem", "Flip &Stem", "Edit:55/&Special", "S"}).Run(&View::FlipStemDirection);
    using Special = void (CPagePosition::*)();
    for (const auto& [id, text, keys, edit] :
         {std::tuple<const char*, const char*, const char*, Special>{"edit.beam-notes", "&Beam Notes", "B",
                                                                     &CPagePosition::BeamNotes},
          {"edit.split-voices", "Split &Voices", "H", &CPagePosition::SplitVoices},
          {"edit.swap-stems", "S&wap Stems", "L", &CPagePosition::SwapStems},
          {"edit.half-beams", "Change &Half-beam Direction", "F", &CPagePosition::FlipHalfBeams},
          {"edit.delete-articulations", "Delete Selected &Articulations", "G",
           &CPagePosition::DeleteSelectedArticulations}})
        commands.Add<View>({id, text, "Edit:55/&Special", keys}).Run([edit](View& view) {
            (view.GetEngine().*edit)();
            view.GetDocument().FinishEdit();
        });
    commands.Add<View>({"view.hidden-symbols", "&Hidden Symbols", "View:30"})
        .Run(&View::ToggleHiddenSymbols)
        .CheckedIf(radio(EditMode::HiddenSymbols));

    commands.Add<View>({"edit.tool-dot", "Dot", "", "D"}).Run([](View& view) { view.ChooseToolByKey(Tool::Dot); });
    commands.Add<View>({"edit.tool-multiple-tie", "Multiple Tie", "", "V"}).Run([](View& view) {
        view.ChooseToolByKey(Tool::MultipleTie);
    });
    commands.Add<View>({"edit.tool-beam-cycle", "Next Beam Tool", "", "A"}).Run(&View::CycleBeamTool);
    commands.Add<View>({"edit.tool-cluster", "Cluster", "", "Z"}).Run(&View::ToggleClusterTool);
    commands.Add<View>({"edit.select-all", "Select &All", "Edit:60", "Ctrl+A"}).Run([](View& view) {
        view.GetEngine().SelectMeasures(-1, -1, -1);
        view.GetDocument().UpdateAllViews();
    });
    commands.Add<View>({"edit.select-part", "Select entire part", "Edit:60"}).Run([](View& view) {
        view.GetEngine().SelectEntirePart();
        view.GetDocument().UpdateAllViews();
    });
    for (const auto& [id, keys, steps] :
         {std::tuple("edit.nudge-up", "Ctrl+Up", 1), std::tuple("edit.nudge-down", "Ctrl+Down", -1)})
        commands.Add<View>({id, id == QString("edit.nudge-up") ? "Move Up" : "Move Down", "", keys})
            .Run([steps](View& view) {
                view.GetEngine().NudgeSelection(steps);
                view.GetDocument().FinishEdit();
            })
            .EnabledIf([](View& view) { return view.GetEngine().GetSelection() != nullptr; });
    for (const bool beams : {true, false}) {
        commands
            .Add<View>({beams ? "edit.apply-auto-beams" : "edit.apply-auto-spacing",
                        beams ? "Apply auto beaming" : "Apply auto spacing", "Edit:55/&Special:2"})
            .Run([beams](View& view) {
                if (!view.GetEngine().ApplyAutoLayout(beams))
                    ShowMessageBox("Please select measures first.", QMessageBox::Information);
                view.GetDocument().FinishEdit();
            });
    }
    commands.Add<View>({"edit.delete", "&Delete", "Edit:60", "Del"})
        .Run([](View& view) {
            view.GetEngine().DeleteSelection();
            view.GetDocument().FinishEdit();
        })
        .EnabledIf([](View& view) { return view.GetEngine().GetSelection() != nullptr; });
}

void ResetPalettes(QMainWindow& window)
{
    // The main window makes room for the palettes at the left of the work area.
    const QRect work = window.screen()->availableGeometry();
    QRect frame = window.frameGeometry();
    if (frame.left() < work.left() + kResetLeftGap || !work.contains(frame)) {
        frame.moveLeft(work.left() + kResetLeftGap);
        frame.setRight(std::min(frame.right(), work.right()));
        frame.setBottom(std::min(frame.bottom(), work.bottom()));
        const QMargins decoration(window.geometry().left() - window.frameGeometry().left(),
                                  window.geometry().top() - window.frameGeometry().top(),
                                  window.frameGeometry().right() - window.geometry().right(),
                                  window.frameGeometry().bottom() - window.geometry().bottom());
        window.setGeometry(frame.marginsRemoved(decoration));
    }
    CPaletteSet& set = PaletteSet();
    set.LoadDefaultPositions();
    set.CloseFlyouts();
    set.ArrangePalettes(false);
    set.NotifyChange();
}

void AddPaletteMenu(CCommandTable& commands, CWorkspace& workspace)
{
    for (int index = 0; index < kPaletteCount; ++index) {
        const TPaletteInfo& info = GetPaletteInfo(index);
        const int id = static_cast<int>(info.id);
        commands.Add<View>({QString("view.palette-%1").arg(id), info.title, kPalettesMenu, info.key})
            .Run([id](View&) {
                const auto keys = QApplication::queryKeyboardModifiers();
                PaletteSet().ShowPalette(id, 0, keys.testFlag(Qt::ShiftModifier) && keys.testFlag(Qt::ControlModifier));
            })
            .CheckedIf([index](View&) { return PaletteSet().IsPaletteVisible(index); });
    }
    commands.Add<View>({"view.palettes-show-all", "Show &All", QString(kPalettesMenu) + ":2"}).Run([](View&) {
        PaletteSet().ClearRecycleTarget();
        PaletteSet().ShowAll(true);
    });
    commands.Add<View>({"view.palettes-hide-all", "&Hide All", QString(kPalettesMenu) + ":2"}).Run([](View&) {
        PaletteSet().ClearRecycleTarget();
        PaletteSet().ShowAll(false);
    });
    commands.Add<View>({"view.palettes-reset", "&Reset", QString(kPalettesMenu) + ":2"}).Run([&workspace](View&) {
        ResetPalettes(workspace.Window());
    });
}

void ConnectPalettes(CWorkspace& workspace)
{
    CPaletteSet& set = PaletteSet();
    CCommandTable& commands = workspace.Commands();
    const auto sink = [&commands](int command) {
        const QString id = command == kNudgeCommand ? QString("edit.mode-nudge") : ToolCommandId(command);
        // As a posted message: the button finishes its own click first.
        QTimer::singleShot(0, &commands, [&commands, id] {
            if (commands.Contains(id))
                commands.Execute(id);
        });
    };
    set.BuildPalettes(workspace.Window(), sink);
    QObject::connect(&workspace.Window(), &QObject::destroyed, [] { PaletteSet().ForgetPalettes(); });
    QObject::connect(&commands, &CCommandTable::Updated, &workspace, [&commands] {
        const auto state = [&commands](int command) -> std::pair<bool, bool> {
            const QString id = command == kNudgeCommand ? QString("edit.mode-nudge") : ToolCommandId(command);
            if (!commands.Contains(id))
                return {false, false};
            const QAction* action = commands.GetAction(id);
            return {action->isEnabled(), action->isChecked()};
        };
        for (int index = 0; index < kPaletteCount; ++index)
            if (CPaletteBar* palette = PaletteSet().GetPalette(index))
                palette->UpdateCommandUI(state);
    });
    // Documents may close after the workspace has gone, and tell the palette set so.
    set.SetChangeListener([guard = QPointer<CWorkspace>(&workspace)] {
        if (!guard)
            return;
        if (auto* view = dynamic_cast<View*>(guard->GetActiveView()))
            view->ShowToolCursor();
        guard->Commands().ScheduleUpdate();
    });
    QObject::connect(&workspace, &CWorkspace::ActiveViewChanged, &workspace, [](CView* view) {
        auto* scoreView = dynamic_cast<View*>(view);
        CPaletteSet& palette = PaletteSet();
        palette.SetActiveView(scoreView ? &scoreView->GetDocument().GetModel().GetPaletteState() : nullptr);
        if (!scoreView)
            return;
        // The rehearsal-mark tools show letters or numbers as the score writes them.
        const auto marks = scoreView->GetDocument().GetProperties().Get(setting::kRehearsalMarks);
        palette.SetRehearsalLetters(marks == setting::RehearsalMarks::Letters);
        palette.UpdateRehearsalBitmaps();
        palette.RefreshToolCursor(false, false, false);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &workspace, [] {
        PaletteSet().ArrangePalettes(true);
        PaletteSet().SerializePositions(true);
    });
}

} // namespace

QString ToolCommandId(int command)
{
    return QString("tool.%1").arg(command);
}

void AddPaletteFeature(CWorkspace& workspace)
{
    CCommandTable& commands = workspace.Commands();
    AddToolCommands(commands);
    AddModeCommands(commands);
    AddPaletteMenu(commands, workspace);
    ConnectPalettes(workspace);
}

} // namespace notavio
