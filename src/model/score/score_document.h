#pragma once

// A score with everything that belongs to it while it is open: the undo history, the id counter, the document's
// properties and those who watch it. It knows no windows.
//
// Whoever edits does so through GetTransaction() and calls FlushChanges() when the command is over.

#include "base/result.h"
#include "base/settings/properties.h"
#include "model/operations/undo_manager.h"
#include "model/score/hint.h"
#include "model/score/palette_state.h"

#include <atomic>
#include <filesystem>

namespace notavio {

class CAutoSave;
class CMidi;
class CMidiScoreFollower;
class CUndoTransaction;
class IProgress;

// A second model of the same music, such as the MIDI model, that has to keep in step with the score.
class IScoreFollower {
public:
    virtual ~IScoreFollower() = default;
    virtual void OnScoreReplaced(CScore& score) = 0;
    virtual void OnSoundChanged(const TSoundChanges& changes) = 0;
};

class CScoreDocument : private IPropertiesObserver {
public:
    // With a score that has no parts yet.
    CScoreDocument();
    ~CScoreDocument() override;

    CScore& GetScore() const { return *m_score; }
    bool HasOwnScore() const;
    // Takes a score that was made for this document, and forgets the history.
    void SetScore(std::unique_ptr<CScore> score);

    // The performance of the score, or all there is to a document that was opened from a MIDI file.
    CMidi& GetMidi() const { return *m_midi; }

    // Safe from any thread.
    ObjectId NewObjectId() { return ++m_idCounter; }
    CProperties& GetProperties() { return m_properties; }
    const CProperties& GetProperties() const { return m_properties; }
    CPaletteState& GetPaletteState() { return m_paletteState; }
    const CPaletteState& GetPaletteState() const { return m_paletteState; }

    CUndoTransaction& GetTransaction() { return *m_transaction; }
    CUndoManager& GetUndoManager() { return m_history; }
    // These flush the changes. They refuse while a group is open.
    bool Undo();
    bool Redo();
    // Brings the score, its follower and the observers up to date with the edits made since the last time.
    void FlushChanges();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    void AddObserver(IDocumentObserver& observer);
    void RemoveObserver(IDocumentObserver& observer);
    void UpdateAllViews(const CHint& hint, const IDocumentObserver* sender = nullptr);
    // The follower hears of a change before the observers do. Null for none.
    void SetFollower(IScoreFollower* follower);

    // A file that is refused leaves the document as it was.
    CStatus LoadENF(const std::filesystem::path& path, IProgress* progress = nullptr);
    CStatus SaveENF(const std::filesystem::path& path);

    // From now on a recovery copy is written every few edits.
    CAutoSave& EnableAutoSave();

private:
    void OnPropertyChanged(int id) override;
    void OnHistoryStep();
    bool TakeStep(bool (CUndoManager::*step)());

    std::atomic<ObjectId> m_idCounter{kNoId};
    CProperties m_properties;
    CPaletteState m_paletteState;
    std::unique_ptr<CScore> m_score;
    std::unique_ptr<CMidi> m_midi;
    std::unique_ptr<CMidiScoreFollower> m_midiFollower; // Keeps the MIDI model in step with the score.
    CUndoManager m_history;
    std::unique_ptr<CUndoTransaction> m_transaction;
    std::unique_ptr<CAutoSave> m_autoSave;
    IScoreFollower* m_follower = nullptr;
    std::vector<IDocumentObserver*> m_observers;
    bool m_modified = false;
};

} // namespace notavio
