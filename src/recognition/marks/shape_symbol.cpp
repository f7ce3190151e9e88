#include "recognition/marks/shape_symbol.h"

#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "recognition/builder/score_builder.h"
#include "recognition/page/staff_lines.h"

#include <cmath>

namespace notavio {
namespace {

// The insert-tool ids that name the marks.
enum MarkCode {
    kMarkNone = 0,
    kMarkPPP = 16508,
    kMarkPP = 16509,
    kMarkP = 16510,
    kMarkMP = 16511,
    kMarkMF = 16512,
    kMarkF = 16513,
    kMarkFF = 16514,
    kMarkFFF = 16515,
    kMarkSF = 16516,
    kMarkSFZ = 16517,
    kMarkPedalDown = 16532,
    kMarkPedalUp = 16533,
    kMarkPPPP = 16554,
    kMarkFFFF = 16555,
    kMarkFP = 16558,
};

DynamicsKind KindOfMark(int code)
{
    struct TRow {
        int code;
        DynamicsKind kind;
    };
    static constexpr TRow kKinds[] = {
        {kMarkPPP, DynamicsKind::PPP}, {kMarkPP, DynamicsKind::PP},     {kMarkP, DynamicsKind::P},
        {kMarkMP, DynamicsKind::MP},   {kMarkMF, DynamicsKind::MF},     {kMarkF, DynamicsKind::F},
        {kMarkFF, DynamicsKind::FF},   {kMarkFFF, DynamicsKind::FFF},   {kMarkSF, DynamicsKind::SF},
        {kMarkSFZ, DynamicsKind::SFZ}, {kMarkPPPP, DynamicsKind::PPPP}, {kMarkFFFF, DynamicsKind::FFFF},
        {kMarkFP, DynamicsKind::FP},
    };
    for (const TRow& row : kKinds) {
        if (row.code == code)
            return row.kind;
    }
    return DynamicsKind::P;
}

} // namespace

int TShapeContext::TopLine(int staffIndex, int column) const
{
    return staves[staffIndex].GetLinesAt(column).Top();
}

int TShapeContext::BottomLine(int staffIndex, int column) const
{
    return staves[staffIndex].GetLinesAt(column).Bottom();
}

int CSymbol::MatchShape(const TRect&, const TShapeContext&) const
{
    return -1;
}

void CSymbol::ApplyAll(CScoreBuilder&) {}

bool CSymbol::ContainsBox(const TRect& box, int staff) const
{
    return FindIf([&](const TLocMgrData& item) {
               return item.staff == staff && item.rect.left <= box.left && item.rect.top <= box.top &&
                      item.rect.right >= box.right && item.rect.bottom >= box.bottom;
           }) != nullptr;
}

int CSymbol::FindMeetingItem(TRect& box) const
{
    for (int index = 0; index < GetCount(); ++index) {
        if (RectsMeet(m_items[index].rect, box)) {
            box = m_items[index].rect;
            return index;
        }
    }
    return -1;
}

double CSymbol::Distance(const TShapeFeatures& features) const
{
    double nearest = INFINITY;
    for (const TReferenceFeatures& reference : m_references) {
        double sum = 0;
        for (size_t k = 0; k < reference.size(); ++k) {
            const double difference = features.moments[k] - reference[k];
            sum += difference * difference;
        }
        nearest = std::min(nearest, std::sqrt(sum));
    }
    return nearest;
}

int CSymbol::DistanceScore(const TShapeFeatures& features) const
{
    const double distance = Distance(features);
    return distance <= m_limit ? static_cast<int>(distance) : -1;
}

void CDynamicSymbol::ApplyAll(CScoreBuilder& builder)
{
    Sort();
    for (const TLocMgrData& item : m_items)
        builder.MakeDynamic(item.staff, item.rect, KindOfMark(MarkCode()));
}

void CPedalSymbol::ApplyAll(CScoreBuilder& builder)
{
    Sort();
    for (const TLocMgrData& item : m_items)
        builder.MakePedal(item.staff, item.rect, MarkCode() == kMarkPedalDown ? PedalKind::Press : PedalKind::Release);
}

// The reference features were measured on engraved marks; a mark of several shapes has one vector for each.
CDynamicPPPP::CDynamicPPPP() : CDynamicSymbol(kMarkNone, {}, kDefaultLimit) {}
CDynamicPPP::CDynamicPPP() : CDynamicSymbol(kMarkNone, {}, kDefaultLimit) {}
CDynamicPP::CDynamicPP() : CDynamicSymbol(kMarkPP, {{290, 163, 21, 8, 0, 1}}, 60) {}
CDynamicP::CDynamicP() : CDynamicSymbol(kMarkP, {{265, 136, 66, 21, 0, 7}}, 60) {}
CDynamicMP::CDynamicMP() : CDynamicSymbol(kMarkMP, {{287, 178, 59, 12, 0, 1}}, 50) {}
CDynamicFP::CDynamicFP() : CDynamicSymbol(kMarkFP, {{257, 85, 64, 27, 1, 7}}, 55) {}
CDynamicMF::CDynamicMF() : CDynamicSymbol(kMarkMF, {{253, 137, 88, 28, 1, 6}}, 62) {}
CDynamicF::CDynamicF() : CDynamicSymbol(kMarkF, {{297, 259, 23, 24, 0, 12}}, 50) {}
CDynamicFF::CDynamicFF() : CDynamicSymbol(kMarkFF, {{265, 156, 11, 12, 0, 4}, {250, 164, 11, 10, 0, 0}}, 25) {}
CDynamicFFF::CDynamicFFF() : CDynamicSymbol(kMarkNone, {}, kDefaultLimit) {}
CDynamicFFFF::CDynamicFFFF() : CDynamicSymbol(kMarkNone, {}, kDefaultLimit) {}
CDynamicSF::CDynamicSF() : CDynamicSymbol(kMarkSF, {{262, 170, 59, 17, 0, 6}}, 60) {}
CDynamicSFZ::CDynamicSFZ() : CDynamicSymbol(kMarkSFZ, {{285, 158, 34, 11, 0, 2}}, 20) {}
CPedalPed::CPedalPed() : CPedalSymbol(kMarkPedalDown, {{278, 167, 25, 13, 0, 5}}, 45) {}
CPedalStar::CPedalStar() : CPedalSymbol(kMarkPedalUp, {{227, 8, 5, 2, 0, 0}}, 35) {}

// Marks without a check of their own are never recognised as such.
int CDynamicPPPP::MatchShape(const TRect&, const TShapeContext&) const
{
    return -1;
}
int CDynamicPPP::MatchShape(const TRect&, const TShapeContext&) const
{
    return -1;
}
int CDynamicFFF::MatchShape(const TRect&, const TShapeContext&) const
{
    return -1;
}
int CDynamicFFFF::MatchShape(const TRect&, const TShapeContext&) const
{
    return -1;
}

bool TMarkCandidates::HitsAny(const TRect& rect) const
{
    for (const CSymbol* candidate : All()) {
        if (candidate->HasMeetingItem(rect))
            return true;
    }
    return false;
}

void TMarkCandidates::RemoveAll()
{
    for (CSymbol* candidate : All())
        candidate->RemoveAll();
}

} // namespace notavio
