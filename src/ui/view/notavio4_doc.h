// An open score: the model's document with a file, views and commands around it.

#pragma once

#include "model/score/hint.h"
#include "ui/framework/document.h"
#include "ui/framework/file_types.h"

namespace notavio {

class CProperties;
class CScore;
class CScoreDocument;
class CUndoTransaction;

// The page images that belong to the score's pages have changed.
class CPageImagesChangedHint : public CHint {};

class CNotavio4Doc : public CDocument, private IDocumentObserver {
public:
    using Builder = std::function<CStatus(CScoreDocument& model, IProgress& progress)>;

    // With a score that has no parts. It is shown once it has been filled and handed to the workspace.
    CNotavio4Doc();
    ~CNotavio4Doc() override;

    // An empty piano score on the default paper.
    static std::shared_ptr<CNotavio4Doc> CreateNew();
    static TDocumentResult Open(const std::filesystem::path& path);
    // A MusicXML file, as a new score that is not bound to the file.
    static TDocumentResult OpenMusicXml(const std::filesystem::path& path);
    // A recovery copy, as unsaved work.
    static TDocumentResult Recover(const std::filesystem::path& path);
    // Fills a new document on a worker thread under a progress dialog, as importers do. It counts as unsaved.
    static TDocumentResult Build(const QString& text, const Builder& builder);

    CScoreDocument& GetModel() const { return *m_model; }
    CScore& GetScore() const;
    CProperties& GetProperties() const;
    CUndoTransaction& GetTransaction() const;
    // Counts up whenever the model has taken another score.
    int GetScoreGeneration() const { return m_scoreGeneration; }
    bool HasPageImages() const;

    // While the score sounds, all its staves are drawn alike.
    bool IsPlaying() const { return m_playing; }
    void PlayPause();
    void StopPlayback();
    void RewindPlayback();

    CChildFrame* CreateFrame() override;
    bool IsModified() const override;
    void SetModified(bool modified) override;

    // Ends every command that has changed the score or its properties: brings layout, sound and views up to date.
    void FinishEdit();

    // A long edit as one undo step, on a worker thread. When it fails or is cancelled it is taken back.
    bool RunEditJob(std::string_view undoTitle, const std::function<CStatus(IProgress&)>& job);

    // One file for each part of the score; the user is told of that, and asked before files are replaced.
    CStatus ExportMusicXml(const std::filesystem::path& path);

    void EditPreferences();
    void Undo(int stepCount = 1);
    void Redo(int stepCount = 1);

private:
    void OnUpdate(const CHint& hint) override;
    static TDocumentResult Load(const std::filesystem::path& path, const Builder& builder);
    void SetPlaying(bool playing);
    void TakeSteps(bool (CScoreDocument::*step)(), int count);

    std::unique_ptr<CScoreDocument> m_model;
    int m_scoreGeneration = 0;
    bool m_playing = false;
};

} // namespace notavio
