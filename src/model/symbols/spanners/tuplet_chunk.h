// A tuplet: the chords and rests between its markers are played faster or slower by its ratio. It shows a number, and
// a bracket in the style that the document asks for. The heights of the bracket's ends are fine positions.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

struct TTupletLabel {
    TTupletRatio ratio{3, 2};
    std::string text = "3";

    bool operator==(const TTupletLabel&) const = default;
};

class CTupletChunkData final : public CRangeSpanner<CLongChunkData> {
public:
    explicit CTupletChunkData(ObjectId id) : CRangeSpanner(id, tag::kTuplet) {}
    static CTupletChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                    CMeasure& endMeasure, int endX, const TTupletLabel& label = {},
                                    int voice = kNoVoice);

    // The bare number for the usual ratios, otherwise "7:2" and the like.
    static TTupletLabel MakeLabel(TTupletRatio ratio);
    // What a printed number from 2 to 10 stands for.
    static std::optional<TTupletLabel> LabelOfNumber(int number);
    // Nothing for the custom tuplet, whose ratio the user is asked for.
    static std::optional<TTupletLabel> LabelOfTool(Tool tool);
    Tool GetToolId() const;

    const TTupletLabel& GetLabel() const { return m_label; }
    TTupletRatio GetTupletRatio() const override { return m_label.ratio; }
    void SetLabel(const TTupletLabel& label);
    void SetNumber(int number);
    void ChangeData(CUndoTransaction& transaction, const TTupletLabel& label);

    int GetHeight(SpannerEnd end) const { return m_heights[static_cast<std::size_t>(end)]; }
    void SetHeight(SpannerEnd end, int y);
    void SetHeightUndoable(CUndoTransaction& transaction, SpannerEnd end, int y);
    // Level and clear of the members, on the side of the middle line where it is.
    void AutoPlaceHeights(CUndoTransaction& transaction);
    // For a tuplet that was read from a scan: takes the voice of the nearest member and moves its ends to those of the
    // beams that it was meant for.
    void AdoptVoiceAndFit(CUndoTransaction& transaction);
    // Takes the side of the staff that most of its chords' stems point to, and fits itself there.
    void PlaceOnStemSide(CUndoTransaction& transaction);

    // The beam that runs exactly from its first member to its last, if there is one.
    CBeamChunkData* GetWholeBeam() const;
    bool IsWholeBeam() const { return GetWholeBeam() != nullptr; }
    // Equal for groups with the same sequence of chords, rests and values.
    std::string GetRhythmKey() const;
    static std::string GetRhythmKey(std::span<CDurationChunk* const> group);

    int GetEndExtension(int lineSpacing) const override;
    bool Delete(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    bool Covers(const CDurationChunk&) const override { return true; }

    bool IsAboveStaffMiddle() const;
    void FitToBeams(CUndoTransaction& transaction);
    // Puts a marker just before (-1) or just after (1) that chord or rest.
    void MoveEnd(CUndoTransaction& transaction, SpannerEnd end, const CDurationChunk* beside, int side);

    TTupletLabel m_label;
    std::array<int, 2> m_heights{CPlacedChunkData::kAboveStaff, CPlacedChunkData::kAboveStaff};
};

} // namespace notavio
