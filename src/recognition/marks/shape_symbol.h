// The dynamics marks and the piano pedal marks are recognised by comparing a box of ink with one candidate per mark.
// Each candidate is a location manager of its own: it keeps the marks that it accepted on the page, and at the end
// makes score symbols of them. A candidate measures the box by the rotation invariants of its ink and by tests of the
// letters it is made of. Lengths are page pixels; S is the line spacing of the staff the box is tested against.
#pragma once

#include "recognition/locator/loc_mgr.h"

#include <array>
#include <vector>

namespace notavio {

class CDynamicsMatcher;
class CRunLengthImage;
class CScoreBuilder;
struct TStaffLines;

// The six moment features of a box, each invariant times 1000, and its ink.
struct TShapeFeatures {
    std::array<int, 6> moments{};
    int ink = 0;
};

using TReferenceFeatures = std::array<int, 6>;

// What a shape check reads: the page's runs and the staff that the box is tested against.
struct TShapeContext {
    const CRunLengthImage& runs;
    const std::vector<TStaffLines>& staves;
    int staff;
    double s; // The line spacing.
    const TShapeFeatures& features;

    int TopLine(int staffIndex, int column) const;
    int BottomLine(int staffIndex, int column) const;
};

class CSymbol : public CLocMgr {
public:
    static constexpr int kDefaultLimit = 20;

    CSymbol() = default;
    CSymbol(int markCode, std::vector<TReferenceFeatures> references, int limit)
        : m_markCode(markCode), m_references(std::move(references)), m_limit(limit)
    {
    }
    virtual ~CSymbol() = default;

    int MarkCode() const { return m_markCode; }
    const std::vector<TReferenceFeatures>& References() const { return m_references; }

    // A score of 0 or more when the box holds this mark, smaller for a closer match; -1 when it does not.
    virtual int MatchShape(const TRect& box, const TShapeContext& context) const;
    virtual void ApplyAll(CScoreBuilder& builder);

    void AddBox(int staff, const TRect& box) { Add(staff, box, m_markCode); }
    // An item of the same staff holds the box.
    bool ContainsBox(const TRect& box, int staff) const;
    // The first item whose box meets this one, edges included; on a hit the box becomes the item's.
    int FindMeetingItem(TRect& box) const;
    bool HasMeetingItem(TRect box) const { return FindMeetingItem(box) >= 0; }

protected:
    // The distance to the nearest reference, or -1 when it is beyond the limit.
    int DistanceScore(const TShapeFeatures& features) const;
    double Distance(const TShapeFeatures& features) const;

    // Letter tests of the marks, on the page's runs.
    static bool IsLetterP(TRect& box, const TShapeContext& context);
    static bool IsLeftLetterP(const TRect& box, const TShapeContext& context);
    static bool IsRightLetterP(const TRect& box, const TShapeContext& context);
    static bool IsLeftLetterM(const TRect& box, const TShapeContext& context);
    static bool IsRightLetterF(const TRect& box, const TShapeContext& context);
    // The last of a number of p in a row.
    static bool EndsInLetterP(int letters, const TRect& box, const TShapeContext& context);

private:
    int m_markCode = 0;
    std::vector<TReferenceFeatures> m_references;
    int m_limit = kDefaultLimit;
};

class CDynamicSymbol : public CSymbol {
public:
    using CSymbol::CSymbol;
    void ApplyAll(CScoreBuilder& builder) override;
};

class CPedalSymbol : public CSymbol {
public:
    using CSymbol::CSymbol;
    void ApplyAll(CScoreBuilder& builder) override;
};

#define NOTAVIO_MARK_CANDIDATE(Name, Base)                                                                             \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        Name();                                                                                                        \
        int MatchShape(const TRect& box, const TShapeContext& context) const override;                                 \
    };

NOTAVIO_MARK_CANDIDATE(CDynamicPPPP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicPPP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicPP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicMP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicFP, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicMF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicFF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicFFF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicFFFF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicSF, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CDynamicSFZ, CDynamicSymbol)
NOTAVIO_MARK_CANDIDATE(CPedalPed, CPedalSymbol)
NOTAVIO_MARK_CANDIDATE(CPedalStar, CPedalSymbol)

#undef NOTAVIO_MARK_CANDIDATE

// The fifteen candidates of a page, in the order in which their lists are searched.
struct TMarkCandidates {
    CDynamicPPPP pppp;
    CDynamicPPP ppp;
    CDynamicPP pp;
    CDynamicP p;
    CDynamicMP mp;
    CDynamicFP fp;
    CDynamicMF mf;
    CDynamicF f;
    CDynamicFF ff;
    CDynamicFFF fff;
    CDynamicFFFF ffff;
    CDynamicSF sf;
    CDynamicSFZ sfz;
    CPedalPed ped;
    CPedalStar star;

    std::array<CSymbol*, 15> All()
    {
        return {&pppp, &ppp, &pp, &p, &mp, &fp, &mf, &f, &ff, &fff, &ffff, &sf, &sfz, &ped, &star};
    }
    std::array<const CSymbol*, 15> All() const
    {
        return {&pppp, &ppp, &pp, &p, &mp, &fp, &mf, &f, &ff, &fff, &ffff, &sf, &sfz, &ped, &star};
    }
    // True when a mark meets the rectangle, edges included.
    bool HitsAny(const TRect& rect) const;
    void RemoveAll();
};

} // namespace notavio
