#pragma once

// One bar of a part, across all its staves. It shares its barlines with its neighbours and owns the time signature
// that starts there. Widths and layout values are in page units.

#include "model/score/score_object.h"

#include <array>

namespace notavio {

class CBarBoundary;
class CBarlineChunk;
class CChunk;
class CPart;
class CSystemManager;
class CTimeSignatureChunk;

// The layout values count when the bar is the first of a printed line.
enum class BarParam {
    SystemGap,
    LeftIndent,
    RightIndent,
    PartNameIndent,
    TopOffset,
    Playback, // 1: the bar lasts as its time signature says; 0: as long as what is written in it.
};

// Which of its two barlines outlives a bar that is deleted, or stays on that side of a bar that is inserted.
enum class KeptBarline { Start, End };

class CSystem final : public CScoreObject {
public:
    static constexpr int kDefaultWidth = 10668;
    static constexpr int kMaxMultiRestCount = 9999;

    explicit CSystem(ObjectId id);
    ~CSystem() override;

    CPart* GetPart() const;
    CSystemManager* GetSystemManager() const;
    int GetIndex() const { return m_index; }
    // The number shown at the start barline.
    int GetNumber() const;
    bool IsFirst() const { return m_index == 0; }
    CSystem* GetPrev() const;
    CSystem* GetNext() const;
    CBarlineChunk* GetStartBarline() const;
    CBarlineChunk* GetEndBarline() const;

    using CScoreObject::GetMeasure;
    CMeasure* GetMeasure(int staffIndex) const;
    // Counts only the staves that are not ossia staves.
    CMeasure* GetMainMeasure(int mainStaffIndex) const;
    // From the top staff down.
    std::vector<CMeasure*> GetMeasures() const;
    CMeasure* FindMeasureById(ObjectId id) const;
    // Every measure is empty and no time signature starts here.
    bool IsEmpty() const;

    CTimeSignatureChunk* GetTimeSignature() const;    // In force; null before the first one.
    CTimeSignatureChunk* GetOwnTimeSignature() const; // The one that starts here.
    // In ticks, as the time signature asks; a whole note without one.
    int GetLength() const;
    // As long as its longest measure is written, measure rests aside; without notes, as the time signature asks.
    int GetWrittenLength() const;
    // In quarter notes per minute.
    int GetStartTempo() const { return m_startTempo; }
    void SetStartTempo(int tempo) { m_startTempo = tempo; }

    // Runs the passes over the notes of every measure.
    void UpdateMeasures();
    // Spaces the notes of every staff by their lengths and the room their symbols need, and sets the width to fit.
    void RebuildLayout(CUndoTransaction& transaction);
    // Any change of sound in the bar clears this.
    bool IsTimingCurrent() const { return m_timingCurrent; }
    void SetTimingCurrent(bool current) const { m_timingCurrent = current; }

    int GetWidth() const { return m_width; }
    // At least 1. Also sets the display width.
    void SetWidth(int width);
    void ChangeWidth(CUndoTransaction& transaction, int width);
    // What the layout makes of the width, and the room it keeps for signs before and after the notes.
    int GetDisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    int GetStartInset() const { return m_startInset; }
    int GetEndInset() const { return m_endInset; }
    void SetInsets(int start, int end);

    int GetParam(BarParam which) const { return m_params[static_cast<std::size_t>(which)]; }
    void SetParam(BarParam which, int value);
    void ChangeParam(CUndoTransaction& transaction, BarParam which, int value);
    // The Playback parameter, overruled by "Play as written".
    bool GetPlaybackFlag() const;
    void CopyLayoutTo(CUndoTransaction& transaction, CSystem& target, bool withTopOffset) const;

    // Two or more make the bar a rest of that many bars.
    int GetMultiRestCount() const { return m_multiRestCount; }
    void SetMultiRestCount(int count);
    void InsertMultiRest(CUndoTransaction& transaction, int count);

    // Deletes the bar with its content; clefs and signatures that start here go on to the next bar. Unless told, it
    // keeps the barline that means more. The only bar of a part is refused.
    bool Delete(CUndoTransaction& transaction);
    bool Delete(CUndoTransaction& transaction, KeptBarline kept);
    // Empties the bar instead.
    void Clear(CUndoTransaction& transaction);
    // Moves the content of the next bar behind this one's. Each keeps the share of the note area that its width has.
    void JoinWith(CUndoTransaction& transaction, CSystem& next);
    // The time signature, key signatures and opening clefs go to the other bar, where it has none of its own.
    void MoveStartAttributesTo(CUndoTransaction& transaction, CSystem& target);

    bool IsAlwaysCopied() const override { return true; }
    void ListChildren(ObjectList& children) const override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    friend class CMeasure;
    friend class CSystemManager;

    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;
    void OnChildrenChanged(CScoreObject& child) override;
    void HandOverSigns(CUndoTransaction& transaction, CSystem& next);

    int m_index = 0;
    CBarBoundary* m_startBarline = nullptr;
    CBarBoundary* m_endBarline = nullptr;
    std::unique_ptr<CChunk> m_ownTime;
    CChunk* m_timeInForce = nullptr;
    int m_width = kDefaultWidth;
    int m_displayWidth = kDefaultWidth;
    int m_startInset = 0;
    int m_endInset = 0;
    std::array<int, 6> m_params{0, 0, 0, 0, 0, 1};
    int m_multiRestCount = 0;
    int m_startTempo = 0;
    mutable bool m_timingCurrent = false;
};

} // namespace notavio
