// What several kinds of spanners share on top of CLongChunkData: a height, the chords between two markers, or a pair
// of notes or chords as the two ends. Heights are in fine units.
#pragma once

#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/duration_chunk.h"

#include <array>

namespace notavio {

enum class SpannerEnd { Start, End };

// What a gradual change of loudness or tempo starts from and arrives at.
struct TBeginEnd {
    int begin = 0;
    int end = 0;

    bool operator==(const TBeginEnd&) const = default;
};

// A level line or wedge at a height of its own. It reaches over the head of the note at which it ends.
class CPlacedChunkData : public CLongChunkData {
public:
    static constexpr int kAboveStaff = FineOfStep(16);

    CPlacedChunkData(ObjectId id, KindTag kind, int placement) : CLongChunkData(id, kind), m_placement(placement) {}

    bool HasPlacement() const final { return true; }
    int GetPlacement() const final { return m_placement; }
    void SetPlacement(int placement) final;
    int GetEndExtension(int lineSpacing) const override { return HeadWidth(lineSpacing); }

private:
    int m_placement;
};

// A spanner whose members are the chords from its start marker to its end marker, in one voice or in all. They are
// collected when it is created and at the end of every edit; whoever needs them sooner calls CollectMembers.
template <class Base>
class CRangeSpanner : public Base {
public:
    using Base::Base;

    // By time, then by voice.
    const std::vector<CDurationChunk*>& GetMembers() const { return m_members; }
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    CDurationChunk* GetFirstMember() const final { return m_members.empty() ? nullptr : m_members.front(); }
    CDurationChunk* GetLastMember() const final { return m_members.empty() ? nullptr : m_members.back(); }
    bool IsFirstMember(const CDurationChunk& member) const { return GetFirstMember() == &member; }
    bool IsLastMember(const CDurationChunk& member) const { return GetLastMember() == &member; }
    bool StartsAt(const CVerticalEventChunk& event) const;
    bool EndsAt(const CVerticalEventChunk& event) const;
    // The number of vertical events that have a member.
    int CountEvents() const;

    int GetVoice() const final { return m_voice; }
    void SetVoice(int voice) final { m_voice = voice >= 0 && voice < kVoiceCount ? voice : kNoVoice; }
    void CollectMembers() final;
    bool RemoveMember(CScoreObject& member) final;
    void HighlightMembers(bool highlight) final;

protected:
    virtual bool Covers(const CDurationChunk& chunk) const { return chunk.GetTag() == tag::kStem; }
    void ReadVoice(CENFReadStream& stream);
    void Unlink() override;

private:
    void ReleaseMembers();

    std::vector<CDurationChunk*> m_members;
    int m_voice = kNoVoice;
};

// A spanner without markers that joins two notes or two chords. Associate gives it the first and then the second.
template <class Member, class Base>
class CPairSpanner : public Base {
public:
    using Base::Base;

    Member* GetEnd(SpannerEnd end) const { return m_ends[static_cast<std::size_t>(end)]; }
    CScoreObject* GetFirstMember() const final;
    CScoreObject* GetLastMember() const final;
    bool AddMember(CScoreObject& member) final;
    bool RemoveMember(CScoreObject& member) final;

    CMeasure* GetFirstMeasure() const final;
    CMeasure* GetLastMeasure() const final;
    // False too when the ends have changed places.
    bool HasBothEnds() const final;
    int GetVoice() const final;
    // With either of its ends, or by itself.
    bool IsHidden() const final;
    bool IsMarked() const final;
    bool UpdateMark() final { return IsMarked(); }
    CLongChunkData* CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const final;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) final;

protected:
    // Whether the note or chord can be that end of a spanner of this kind, and is not yet that of another.
    virtual bool IsFree(const Member& member, SpannerEnd end) const = 0;
    // Makes the note or chord point back here, or no longer.
    virtual void SetBackLink(Member& member, SpannerEnd end, bool linked) = 0;
    // For a spanner that is about to be inserted.
    void PresetEnd(SpannerEnd end, Member* member) { m_ends[static_cast<std::size_t>(end)] = member; }

    int GetStartX() const final;
    int GetEndX() const final;
    void Link() final;
    void Unlink() final;

private:
    std::array<Member*, 2> m_ends{};
    ObjectId m_formerSecondId = kNoId; // So that it comes back as the second even while there is no first.
};

} // namespace notavio
