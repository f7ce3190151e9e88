#pragma once

// One staff of a part, through the whole piece. It owns a measure for every bar, and the spanners that run along it.

#include "model/libraries/drum_staff_map.h"
#include "model/score/durations.h"
#include "model/score/score_object.h"

#include <array>
#include <string>

namespace notavio {

class CInstrumentTemplates;
class CLongChunkData;
class CMeasureChunk;
class CPart;
class CSystemManager;

enum class OssiaKind { None, Above, Below };

// A staff's bracketing value has three bits for each kind of group: member, first and last.
namespace bracketing {
constexpr int kMember = 1;
constexpr int kFirst = 2;
constexpr int kLast = 4;
constexpr int kBarlineShift = 0;
constexpr int kBracketShift = 4;
constexpr int kBraceShift = 8;
constexpr int kDefault = kMember | kFirst | kLast; // Barlines of its own, and no bracket or brace.
} // namespace bracketing

// An empty text stands for that of the instrument template.
struct TStaffNames {
    std::string name;
    std::string abbreviation;

    bool operator==(const TStaffNames&) const = default;
};

class CStaff final : public CScoreObject {
public:
    static constexpr int kTemplateProgram = 255;          // A voice plays the program of the instrument template.
    static constexpr int kVersionWithStaffDrumMaps = 576; // Older files have one map for all staves.

    explicit CStaff(ObjectId id, OssiaKind ossia = OssiaKind::None);
    ~CStaff() override;

    CPart* GetPart() const;
    CSystemManager* GetSystemManager() const;
    int GetIndex() const { return m_index; }
    // Among the staves that are not ossia staves; -1 for an ossia staff.
    int GetMainStaffIndex() const;
    CStaff* GetAbove() const;
    CStaff* GetBelow() const;

    OssiaKind GetOssiaKind() const { return m_ossia; }
    bool IsOssia() const { return m_ossia != OssiaKind::None; }
    // The ossia staves that belong to this one, nearest first.
    std::vector<CStaff*> GetOssiaStaves(OssiaKind side) const;

    using CScoreObject::GetMeasure;
    CMeasure* GetMeasure(int barIndex) const;
    const std::vector<std::unique_ptr<CMeasure>>& GetMeasures() const { return m_measures; }
    CMeasure* FindMeasureById(ObjectId id) const;
    bool HasVisibleMeasure() const;
    // These go on through the following or earlier measures.
    CMeasureChunk* FindNextChunk(const CMeasureChunk& from, KindTag kind = tag::kAny) const;
    CMeasureChunk* FindPrevChunk(const CMeasureChunk& from, KindTag kind = tag::kAny) const;

    // Whether the first clef of the first measure is such a clef.
    bool HasTablatureClef() const;
    bool HasPercussionClef() const;
    // Carries clefs, key signatures and dynamics forward from a bar until nothing changes any more. It runs by itself
    // whenever one of them comes, goes or moves.
    void CarrySignsForward(int firstBar);

    const std::vector<std::unique_ptr<CLongChunkData>>& GetSpanners() const { return m_spanners; }
    CLongChunkData* FindSpanner(ObjectId id) const;
    void RebuildSpanners();
    void LayoutSpanners();
    // With `keepHalfTies` a tie with one note stays, for a tie from line to line that is not joined yet.
    void RemoveIncompleteSpanners(CUndoTransaction& transaction, bool keepHalfTies = false);
    // Deletes the beams that have fewer than two stems.
    void DetachLoneBeamMembers(CUndoTransaction& transaction);

    // The names that are shown.
    std::string GetName() const;
    std::string GetAbbreviation() const;
    const TStaffNames& GetOwnNames() const { return m_names; }
    void SetOwnNames(const TStaffNames& names) { m_names = names; }
    void SetName(const std::string& name) { m_names.name = name; }
    void ChangeNameAndAbbreviation(CUndoTransaction& transaction, const std::string& name,
                                   const std::string& abbreviation);

    // An index into the score's instrument templates.
    int GetTemplate() const { return m_template; }
    void SetTemplate(int index);
    void ChangeTemplate(CUndoTransaction& transaction, int index);
    const CInstrumentTemplates* GetInstrumentTemplates() const;

    // The MIDI program that a voice plays, and the one it has of its own, which may be kTemplateProgram.
    int GetVoiceProgram(int voice) const;
    int GetOwnVoiceProgram(int voice) const;
    void SetVoiceProgram(int voice, int program);
    void ChangeVoiceProgram(CUndoTransaction& transaction, int voice, int program);

    int GetBracketing() const { return m_bracketing; }
    void SetBracketing(int value) { m_bracketing = value; }
    void ChangeBracketing(CUndoTransaction& transaction, int value);

    const CDrumStaffMap& GetDrumMap() const { return m_drumMap; }
    void SetDrumMap(const CDrumStaffMap& map) { m_drumMap = map; }
    void ChangeDrumMap(CUndoTransaction& transaction, const CDrumStaffMap& map);

    // Starts all four voices at that place between left (0) and right (127).
    void SetPan(CUndoTransaction& transaction, int pan);
    // Shows the measures of an ossia staff that an ossia covers, and empties and hides the rest. True if any shows.
    bool SyncOssiaMeasures(CUndoTransaction& transaction);

    // Deletes the staff with its content and its ossia staves. The only main staff of a part is refused.
    bool Delete(CUndoTransaction& transaction);

    bool IsAlwaysCopied() const override { return true; }
    void ListChildren(ObjectList& children) const override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    friend class CSystemManager;

    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;

    int m_index = 0;
    OssiaKind m_ossia;
    std::vector<std::unique_ptr<CMeasure>> m_measures;
    std::vector<std::unique_ptr<CLongChunkData>> m_spanners; // In the order of their ids.
    TStaffNames m_names;
    int m_template = 0;
    int m_bracketing = bracketing::kDefault;
    std::array<int, kVoiceCount> m_programs;
    CDrumStaffMap m_drumMap;
};

} // namespace notavio
