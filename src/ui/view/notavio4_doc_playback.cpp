#include "ui/view/notavio4_doc.h"

#include "model/midi/midi.h"
#include "model/midi/midi_hints.h"
#include "model/score/score_document.h"
#include "playback/midi_playback.h"
#include "playback/midi_player.h"
#include "ui/framework/messages.h"

namespace notavio {

void CNotavio4Doc::PlayPause()
{
    CMidi& midi = m_model->GetMidi();
    if (midi.IsPlaying()) {
        midi.Pause();
        return;
    }
    CommitEdits();
    ReportFailure(CMidiPlayer::Of(midi).Play(*GetMidiPlayback()));
}

void CNotavio4Doc::StopPlayback()
{
    m_model->GetMidi().Stop();
}

void CNotavio4Doc::RewindPlayback()
{
    StopPlayback();
    m_model->GetMidi().SetCursorTime(CMidi::kNoCursor);
    m_model->GetMidi().SendHint(CMidiHint(MidiHintKind::CursorMoved));
}

} // namespace notavio
