#pragma once

// A score: its parts and what they share. It is the root of the tree of score objects, finds any of them by id, and
// collects what has changed.

#include "model/libraries/drum_pattern_plan.h"
#include "model/libraries/instrument_templates.h"
#include "model/score/durations.h"
#include "model/score/score_changes.h"
#include "model/score/score_object.h"

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>

namespace notavio {

class CETextStyleMgr;
class CPart;
class CScoreDocument;
class CScoreDrawContext;
class CScorePage;
struct TPageDrawOptions;

enum class ScoreParam { RecognizedLayout }; // Set while the lines and pages are still those of the scan.
enum class ViewMode { Horizontal, Vertical, Facing, Long };

struct TTitleAndComposer {
    std::string title;
    std::string composer;

    bool operator==(const TTitleAndComposer&) const = default;
};

struct TDrumTrack {
    CDrumPatternPlan plan;
    ObjectId partId = kNoId;

    bool operator==(const TDrumTrack&) const = default;
};

// What the playback console keeps with the score.
struct TMixerSettings {
    static constexpr int kDeviceCount = 32;
    static constexpr int kFullVolume = 65535;

    struct TDeviceVolume {
        int left = kFullVolume;
        int right = kFullVolume;
    };

    std::array<TDeviceVolume, kDeviceCount> devices{};
    int percussionPan = 64; // As MIDI controller values.
    int percussionVolume = 100;
};

class CScore final : public CScoreObject {
public:
    // The scores of one document, such as those of pages being recognised on several threads, share its id counter.
    explicit CScore(CScoreDocument* document = nullptr);
    ~CScore() override;

    CScoreDocument* GetDocument() const { return m_document; }
    ObjectId NewObjectId();
    CScoreObject* FindObject(ObjectId id) const;
    template <class T>
    T* Find(ObjectId id) const
    {
        return dynamic_cast<T*>(FindObject(id));
    }

    const std::vector<std::unique_ptr<CPart>>& GetParts() const { return m_parts; }
    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    CPart* GetPart(int index) const;
    CPart* FindPartById(ObjectId id) const;
    int FindPartIndex(const CPart* part) const; // -1 when it is not here.
    // The first part unless another has been chosen.
    CPart* GetCurrentPart() const;
    void SetCurrentPart(const CPart* part);

    // A new part with one staff and one bar.
    CPart* InsertPart(CUndoTransaction& transaction, int index);
    CPart* AppendPart(CUndoTransaction& transaction) { return InsertPart(transaction, GetPartCount()); }
    bool DeletePart(CUndoTransaction& transaction, CPart& part);
    // These three record nothing.
    CPart* AddPart();
    CPart* InsertPart(int index, std::unique_ptr<CPart> part);
    // Hands a part over whole, for another score of the same document.
    std::unique_ptr<CPart> TakePart(CPart& part);
    // Moves the music of a page that was recognised into a score of its own behind the last part, or into a new one.
    // It gets new ids here, so the page's score needs no document and the ids do not depend on who made it when.
    // Where the numbers of staves differ, they are paired from the top or, to add the extra ones on top, the bottom.
    void AppendRecognizedPage(CScore& page, bool asNewPart, bool addOnTop);

    const std::string& GetTitle() const { return m_heading.title; }
    const std::string& GetComposer() const { return m_heading.composer; }
    const TTitleAndComposer& GetTitleAndComposer() const { return m_heading; }
    void SetTitleAndComposer(const TTitleAndComposer& heading) { m_heading = heading; }

    const TTempo& GetDefaultTempo() const { return m_defaultTempo; }
    int GetDefaultQuarterTempo() const { return m_defaultTempo.GetQuartersPerMinute(); }
    void SetDefaultTempo(const TTempo& tempo);
    void ChangeDefaultTempo(CUndoTransaction& transaction, const TTempo& tempo);

    int GetParam(ScoreParam which) const;
    void SetParam(ScoreParam which, int value);
    void ChangeParam(CUndoTransaction& transaction, ScoreParam which, int value);

    const CInstrumentTemplates& GetInstrumentTemplates() const { return m_instruments; }
    void SetInstrumentTemplates(const CInstrumentTemplates& templates) { m_instruments = templates; }
    const CETextStyleMgr& GetTextStyles() const { return *m_textStyles; }
    CETextStyleMgr& EditTextStyles() { return *m_textStyles; }
    void SetTextStyles(const CETextStyleMgr& styles);

    const TDrumTrack& GetDrumTrack() const { return m_drumTrack; }
    void SetDrumTrack(const TDrumTrack& track) { m_drumTrack = track; }
    CPart* GetDrumPart() const { return FindPartById(m_drumTrack.partId); }

    TMixerSettings& GetMixer() { return m_mixer; }
    const TMixerSettings& GetMixer() const { return m_mixer; }

    ViewMode GetViewMode() const { return m_viewMode; }
    void SetViewMode(ViewMode mode) { m_viewMode = mode; }
    // Changes whenever lines and pages have been laid out anew; never 0.
    unsigned GetLayoutCounter() const { return m_layoutCounter; }
    void TouchLayout();
    // Breaks one part or all into lines and pages again, redoing only what has changed.
    void Reformat(CPart* only = nullptr);
    // The pages of all parts, as of the last Reformat.
    int GetPageCount() const;
    CScorePage* GetPage(int index) const;
    // Arranges the pages on the context's desk as the view mode says; needed after each Reformat or change of zoom.
    void LayoutPages(CScoreDrawContext& context) const;
    void DrawPages(CScoreDrawContext& context, const TPageDrawOptions& options) const;

    CScoreChanges& GetChanges() { return m_changes; }
    // Brings timing, accidentals and spanners up to date. Every edit ends with this; call it sooner when needed.
    void UpdateStale() { m_changes.UpdateStale(); }
    // Numbers all bars and updates all measures, as after a change of the document's properties.
    void UpdateAllMeasures();
    // Frees the objects that edits have removed. Nothing may point at them any more, so no edit may be under way.
    void FreeRemovedObjects();

    void ListChildren(ObjectList& children) const override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;

private:
    friend class CScoreObject;
    friend class CSystemManager;

    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;

    // The two halves of entering and of leaving the score, each for an object and everything below it.
    void Register(const ObjectList& objects);
    static void LinkAll(const ObjectList& objects);
    static void UnlinkAll(const ObjectList& objects);
    void Unregister(const ObjectList& objects);
    void Discard(std::unique_ptr<CScoreObject> object);

    CScoreDocument* m_document;
    std::atomic<ObjectId> m_ownIdCounter{kNoId}; // Without a document.
    std::unordered_map<ObjectId, CScoreObject*> m_objects;
    std::vector<std::unique_ptr<CScoreObject>> m_removedObjects;
    CScoreChanges m_changes{*this};

    std::vector<std::unique_ptr<CPart>> m_parts;
    ObjectId m_currentPartId = kNoId;
    TTitleAndComposer m_heading;
    TTempo m_defaultTempo;
    bool m_hasRecognizedLayout = false;
    CInstrumentTemplates m_instruments;
    std::unique_ptr<CETextStyleMgr> m_textStyles;
    TDrumTrack m_drumTrack;
    TMixerSettings m_mixer;
    ViewMode m_viewMode = ViewMode::Horizontal;
    unsigned m_layoutCounter = 1;
};

} // namespace notavio
