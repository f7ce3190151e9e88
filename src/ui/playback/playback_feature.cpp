#include "ui/playback/playback_feature.h"

#include "exchange/midi/midi_file_writer.h"
#include "model/midi/midi.h"
#include "model/score/score_document.h"
#include "platform/sound/system_ports.h"
#include "playback/midi_playback.h"
#include "playback/midi_player.h"
#include "ui/framework/workspace.h"
#include "ui/playback/midi_device_dialog.h"
#include "ui/playback/tempo_slider.h"
#include "ui/view/notavio4_doc.h"

#include <QMainWindow>
#include <QTimer>

namespace notavio {
namespace {

constexpr const char* kSoundSystemName = "sound-system";

// The ports, the playback and its thread, in the order in which they have to be made.
class CSoundSystem : public QObject {
public:
    CSoundSystem(CWorkspace& workspace, std::unique_ptr<IMidiPorts> ports)
        : QObject(&workspace), m_ports(std::move(ports))
    {
        setObjectName(kSoundSystemName);
    }

private:
    // Timers can only be started on the thread that they belong to.
    void CallLater(std::chrono::milliseconds delay, const std::function<void()>& function)
    {
        const std::function<void()> startTimer = [this, delay, function] { QTimer::singleShot(delay, this, function); };
        QMetaObject::invokeMethod(this, delay.count() > 0 ? startTimer : function, Qt::QueuedConnection);
    }

    const std::unique_ptr<IMidiPorts> m_ports;
    const CSteadyClock m_clock;
    CMidiPlayback m_playback{*m_ports, m_clock, std::bind_front(&CSoundSystem::CallLater, this)};
    CEngineThread m_thread{m_playback.GetEngine()};
};

CMidi& MidiOf(CNotavio4Doc& document)
{
    return document.GetModel().GetMidi();
}

void AddTransportCommands(CCommandTable& commands)
{
    commands
        .Add<CNotavio4Doc>({.id = "playback.rewind",
                            .text = "&Rewind",
                            .menu = "Playback:0",
                            .icon = "rewind",
                            .toolBar = "Mini Console:0",
                            .tip = "Jump to the beginning"})
        .Run(&CNotavio4Doc::RewindPlayback);
    commands
        .Add<CNotavio4Doc>({.id = "playback.stop",
                            .text = "&Stop",
                            .menu = "Playback:0",
                            .icon = "stop",
                            .toolBar = "Mini Console:0",
                            .tip = "Stop playing"})
        .Run(&CNotavio4Doc::StopPlayback);
    commands
        .Add<CNotavio4Doc>({.id = "playback.play-pause",
                            .text = "&Play-Pause",
                            .menu = "Playback:0",
                            .keys = "Space",
                            .icon = "play-pause",
                            .toolBar = "Mini Console:0",
                            .tip = "Play/Pause playing"})
        .Run(&CNotavio4Doc::PlayPause)
        .CheckedIf(&CNotavio4Doc::IsPlaying);
    commands.Add<CNotavio4Doc>(
        {.id = "playback.tempo", .text = "Tempo", .toolBar = "Mini Console:10", .widget = new CQxTempoToolBoxSlider});
}

// While nothing plays, these keys are the score view's.
void AddBarSteps(CCommandTable& commands)
{
    const auto add = [&](const TCommandInfo& info, int count) {
        commands.Add<CNotavio4Doc>(info)
            .Run([count](CNotavio4Doc& document) { CMidiPlayer::Of(MidiOf(document)).MoveByMeasures(count); })
            .EnabledIf(&CNotavio4Doc::IsPlaying);
    };
    add({.id = "playback.previous-bar", .text = "Previous Bar", .keys = "Left"}, -1);
    add({.id = "playback.next-bar", .text = "Next Bar", .keys = "Right"}, 1);
}

void AddDeviceCommands(CCommandTable& commands)
{
    commands.Add<CWorkspace>({.id = "playback.devices", .text = "Midi &Devices...", .menu = "Playback:80"})
        .Run([](CWorkspace& workspace) { ShowMidiDeviceDialog(workspace); });
    commands.Add<CWorkspace>({.id = "playback.panic", .text = "MIDI Pa&nic", .menu = "Playback:80"})
        .Run([](CWorkspace&) { GetMidiPlayback()->Panic(); });
}

void StopWhenNeededElsewhere(CDocument* document)
{
    if (auto* score = dynamic_cast<CNotavio4Doc*>(document))
        for (const auto signal : {&CDocument::AboutToBeBusy, &CDocument::Closing})
            QObject::connect(score, signal, score, &CNotavio4Doc::StopPlayback);
}

// A score's performance, written for other programs. Of the formats with one extension the first is offered.
void AddMidiFileTypes(CFileTypes& types)
{
    const auto isScore = [](const CDocument& document) { return dynamic_cast<const CNotavio4Doc*>(&document); };
    for (const TMidiFileFormat& format : {kMidiFormat1, kRiffMidiFormat1}) {
        const auto write = [format](CDocument& document, const std::filesystem::path& path) {
            return SaveMidiFile(path, static_cast<CNotavio4Doc&>(document).GetModel().GetMidi(), format);
        };
        types.AddWriter({QString(format.title).section(" (", 0, 0), {format.extension}, isScore, write, true});
    }
}

} // namespace

void AddPlaybackFeature(CWorkspace& workspace)
{
    AddMidiFileTypes(workspace.FileTypes());
    ReplaceMidiPorts(workspace, CreateSystemPorts());
    AddTransportCommands(workspace.Commands());
    AddBarSteps(workspace.Commands());
    AddDeviceCommands(workspace.Commands());
    QObject::connect(&workspace, &CWorkspace::DocumentAdded, &workspace, StopWhenNeededElsewhere);
}

void ReplaceMidiPorts(CWorkspace& workspace, std::unique_ptr<IMidiPorts> ports)
{
    delete workspace.findChild<QObject*>(kSoundSystemName);
    new CSoundSystem(workspace, std::move(ports));
}

} // namespace notavio
