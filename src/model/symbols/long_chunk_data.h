#pragma once

// Spanners: slurs, ties, beams, hairpins and whatever else runs from one place on a staff to another.
//
// A spanner is a CLongChunkData, which its staff owns and which holds all its values. It is anchored either by two
// markers (CLongChunkEnd) that stand in measures, or by its members (notes or stems). It is drawn through one piece
// (CLongChunk) per measure. Pieces are never stored: they are rebuilt at the end of every edit that touches them.

#include "model/score/durations.h"
#include "model/score/score_object.h"

#include <span>
#include <string>

namespace notavio {

class CLongChunk;
class CLongChunkEnd;
class CStaff;
struct TPasteContext;

// So many notes are played in the time of so many ordinary ones: 3 and 2 for a triplet.
struct TTupletRatio {
    int actual = 1;
    int normal = 1;

    bool operator==(const TTupletRatio&) const = default;
};

class CLongChunkData : public CScoreObject {
public:
    // The property that GetPrimaryValue stands for.
    static constexpr int kPrimaryProperty = 0;

    using CScoreObject::CScoreObject;

    CStaff* GetStaff() const;
    virtual int GetKind() const { return 0; }

    // Inserts a marker or pedal step, with the x already set, into a measure.
    CLongChunkEnd* InsertMarker(CUndoTransaction& transaction, CMeasure& measure,
                                std::unique_ptr<CLongChunkEnd> marker);
    void CreateMarkers(CUndoTransaction& transaction, CMeasure& startMeasure, int startX, CMeasure& endMeasure,
                       int endX);
    CLongChunkEnd* GetStartMarker() const { return m_startMarker; }
    CLongChunkEnd* GetEndMarker() const { return m_endMarker; }
    // These three are for the markers and for kinds with more than two of them.
    virtual std::vector<CLongChunkEnd*> GetMarkers() const;
    virtual void AttachMarker(CLongChunkEnd& marker);
    virtual void DetachMarker(CLongChunkEnd& marker);
    virtual void OnMarkerMoved(CUndoTransaction& transaction);
    // Follows its markers to another staff, or deletes itself when they lie on different ones.
    void MoveToMarkerStaff(CUndoTransaction& transaction);

    // Kinds with members implement these two, with the links in both directions. Adding a member that was removed
    // has to put it back where it was.
    virtual bool AddMember(CScoreObject& member);
    virtual bool RemoveMember(CScoreObject& member);
    bool Associate(CUndoTransaction& transaction, CScoreObject& member);
    bool Deassociate(CUndoTransaction& transaction, CScoreObject& member);
    // For kinds whose members are whatever lies between the markers; runs on every rebuild.
    virtual void CollectMembers() {}
    virtual void HighlightMembers(bool highlight);
    // The note, stem, rest or vertical event at either end; null while that end is missing.
    virtual CScoreObject* GetFirstMember() const { return nullptr; }
    virtual CScoreObject* GetLastMember() const { return nullptr; }
    // How a tuplet scales the lengths of its members.
    virtual TTupletRatio GetTupletRatio() const { return {}; }

    // The measures of the markers, unless overridden; null while that end is missing.
    virtual CMeasure* GetFirstMeasure() const;
    virtual CMeasure* GetLastMeasure() const;
    virtual bool HasBothEnds() const;

    // Gives every measure from the first to the last a piece, collects the members and lays out the pieces.
    virtual void Rebuild();
    // Stretches the pieces from GetStartX in the first measure to GetEndX in the last.
    virtual void LayoutPieces();
    const std::vector<CLongChunk*>& GetPieces() const { return m_pieces; }
    CLongChunk* GetFirstPiece() const;
    CLongChunk* GetLastPiece() const;
    // How far the drawing reaches before the start and beyond the end, in page units.
    virtual int GetStartExtension(int lineSpacing) const;
    virtual int GetEndExtension(int lineSpacing) const;

    virtual bool IsHidden() const { return m_hidden; }
    // Whatever hides it besides, as its stems hide a beam.
    bool IsItselfHidden() const { return m_hidden; }
    virtual void SetHidden(bool hidden) { m_hidden = hidden; }
    void Hide(CUndoTransaction& transaction, bool hidden);

    // The height of the spanner, in fine units.
    virtual bool HasPlacement() const { return false; }
    virtual int GetPlacement() const { return 0; }
    virtual void SetPlacement(int placement);
    virtual void ChangeBasePitch(CUndoTransaction& transaction, int placement);

    virtual int GetVoice() const { return kNoVoice; }
    virtual void SetVoice(int voice);
    virtual bool ChangeVoice(CUndoTransaction& transaction, int voice);

    virtual int GetPrimaryValue() const { return 0; }
    virtual void SetPrimaryValue(int value);
    bool ChangePrimaryValue(CUndoTransaction& transaction, int value);
    virtual int GetNumericProperty(int which) const;
    virtual void SetNumericProperty(int which, int value);
    bool ChangeProperty(CUndoTransaction& transaction, int which, int value);

    // A text that the user has put in place of the kind's usual word.
    virtual std::string GetCustomText() const { return {}; }
    virtual void SetCustomText(const std::string& text);
    bool HasCustomText() const { return !GetCustomText().empty(); }
    bool ChangeUncommonName(CUndoTransaction& transaction, const std::string& text);

    // Deletes the markers and pieces too.
    virtual bool Delete(CUndoTransaction& transaction);
    // Pastes a copy with every stored property, linked to the copies of its members and with markers of its own.
    // Null when an end was not pasted.
    virtual CLongChunkData* CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const;

    void SetMarked(bool marked) override;
    bool UpdateMark() override;
    void MarkIfVoice(std::span<const int> voices);

    void DissolveLinks(CUndoTransaction& transaction) override;
    bool RemoveIfEmpty() override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

protected:
    virtual std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) = 0;
    // In page units from the left edge of the first and the last measure; those of the markers unless overridden.
    virtual int GetStartX() const;
    virtual int GetEndX() const;
    // Keeps the pieces that stand in these measures, makes the missing ones and removes the rest.
    void PlacePieces(const std::vector<CMeasure*>& measures);
    // From the first measure to the last, on the staff of the first.
    std::vector<CMeasure*> GetSpannedMeasures() const;

    void Unlink() override;

private:
    friend class CLongChunk;

    CLongChunkEnd* m_startMarker = nullptr;
    CLongChunkEnd* m_endMarker = nullptr;
    std::vector<CLongChunk*> m_pieces;
    bool m_hidden = false;
};

} // namespace notavio
