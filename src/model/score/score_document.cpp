#include "model/score/score_document.h"

#include "base/files.h"
#include "model/midi/midi.h"
#include "model/midi/score_sync.h"
#include "model/operations/undo_transaction.h"
#include "model/score/auto_save.h"
#include "model/score/enf_file.h"
#include "model/score/enf_read_stream.h"
#include "model/score/score.h"

#include <utility>

namespace notavio {

CScoreDocument::CScoreDocument()
    : m_score(std::make_unique<CScore>(this)),
      m_midi(std::make_unique<CMidi>(this)),
      m_midiFollower(std::make_unique<CMidiScoreFollower>(*m_midi)),
      m_transaction(std::make_unique<CUndoTransaction>(*m_score, &m_history))
{
    m_follower = m_midiFollower.get();
    m_history.SetStepListener([this] { OnHistoryStep(); });
    m_properties.AddObserver(*this);
}

CScoreDocument::~CScoreDocument()
{
    m_midi->ReleasePlaybackState();
    m_properties.RemoveObserver(*this);
}

bool CScoreDocument::HasOwnScore() const
{
    return m_score->GetPartCount() > 0;
}

void CScoreDocument::SetScore(std::unique_ptr<CScore> score)
{
    const std::unique_ptr<CScore> oldScore = std::exchange(m_score, std::move(score));
    m_transaction->SetScore(*m_score);
    m_history.RemoveAll();

    m_score->UpdateStale();
    m_score->Reformat();
    m_score->GetChanges().TakeSound();
    m_score->GetChanges().TakeLooks();
    m_score->FreeRemovedObjects();
    if (m_follower)
        m_follower->OnScoreReplaced(*m_score);
    UpdateAllViews(CScoreReplacedHint());
}

bool CScoreDocument::Undo()
{
    return TakeStep(&CUndoManager::Undo);
}

bool CScoreDocument::Redo()
{
    return TakeStep(&CUndoManager::Redo);
}

bool CScoreDocument::TakeStep(bool (CUndoManager::*step)())
{
    if (m_transaction->GetDepth() > 0)
        return false;
    const bool done = (m_history.*step)();
    FlushChanges();
    return done;
}

void CScoreDocument::OnHistoryStep()
{
    m_modified = true;
    m_score->UpdateStale();
    if (m_autoSave)
        m_autoSave->OnEdit();
}

void CScoreDocument::FlushChanges()
{
    m_score->UpdateStale();
    const TSoundChanges sound = m_score->GetChanges().TakeSound();
    if (m_follower && !sound.IsEmpty())
        m_follower->OnSoundChanged(sound);

    CScoreChangedHint hint;
    hint.looks = m_score->GetChanges().TakeLooks();
    if (!hint.looks.IsEmpty()) {
        m_score->Reformat();
        UpdateAllViews(hint);
    }
    if (m_transaction->GetDepth() == 0)
        m_score->FreeRemovedObjects();
}

void CScoreDocument::AddObserver(IDocumentObserver& observer)
{
    m_observers.push_back(&observer);
}

void CScoreDocument::RemoveObserver(IDocumentObserver& observer)
{
    std::erase(m_observers, &observer);
}

void CScoreDocument::UpdateAllViews(const CHint& hint, const IDocumentObserver* sender)
{
    // An observer may close itself or another one in answer to the hint.
    for (IDocumentObserver* observer : std::vector(m_observers)) {
        if (observer != sender && std::ranges::count(m_observers, observer) > 0)
            observer->OnUpdate(hint);
    }
}

void CScoreDocument::SetFollower(IScoreFollower* follower)
{
    m_follower = follower;
}

// Any property may show in the notation or be heard in it.
void CScoreDocument::OnPropertyChanged(int id)
{
    m_modified = true;
    if (id == setting::kStartingNumber.id)
        m_score->UpdateAllMeasures();
    else
        m_score->SoundChanged();
}

CStatus CScoreDocument::LoadENF(const std::filesystem::path& path, IProgress* progress)
{
    CENFReadStream stream(path);
    if (CStatus opened = stream.LoadFile(); !opened)
        return opened;
    const CStatus status = ReadENF(*this, stream, progress);
    if (!status)
        return status.Error().cancelled ? status.Error() : ReadError(path, status.Error().message);
    m_modified = false;
    return {};
}

CStatus CScoreDocument::SaveENF(const std::filesystem::path& path)
{
    if (CStatus written = WriteFileSafely(path, WriteENF(*this)); !written)
        return written;
    m_modified = false;
    if (m_autoSave)
        m_autoSave->Discard();
    return {};
}

CAutoSave& CScoreDocument::EnableAutoSave()
{
    if (!m_autoSave)
        m_autoSave = std::make_unique<CAutoSave>(*this);
    return *m_autoSave;
}

} // namespace notavio
