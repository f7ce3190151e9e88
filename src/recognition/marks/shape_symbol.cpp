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

// Marks of one letter repeated differ from each other in little but their width.
constexpr int kRepeatedLetterLimit = 30;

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

// The reference features of each mark: the first vectors were measured on engraved marks of an older face, the others
// come from tools/mark_vectors, on LilyPond's face and on the face that the program prints with.
CDynamicPPPP::CDynamicPPPP()
    : CDynamicSymbol(kMarkPPPP, {{321, 285, 7, 1, 0, 0}, {300, 260, 3, 1, 0, 0}}, kRepeatedLetterLimit)
{
}
CDynamicPPP::CDynamicPPP()
    : CDynamicSymbol(kMarkPPP, {{283, 212, 7, 3, 0, 0}, {292, 227, 8, 2, 0, 0}}, kRepeatedLetterLimit)
{
}
CDynamicPP::CDynamicPP()
    : CDynamicSymbol(kMarkPP, {{290, 163, 21, 8, 0, 1}, {271, 149, 22, 7, 0, 0}, {280, 167, 20, 7, 0, 1}}, 60)
{
}
CDynamicP::CDynamicP()
    : CDynamicSymbol(kMarkP, {{265, 136, 66, 21, 0, 7}, {267, 127, 70, 25, 1, 8}, {270, 145, 69, 24, 0, 8}}, 60)
{
}
CDynamicMP::CDynamicMP()
    : CDynamicSymbol(kMarkMP, {{287, 178, 59, 12, 0, 1}, {276, 181, 41, 8, 0, 1}, {275, 176, 45, 12, 0, 3}}, 50)
{
}
CDynamicFP::CDynamicFP()
    : CDynamicSymbol(kMarkFP, {{257, 85, 64, 27, 1, 7}, {237, 71, 59, 18, 0, 4}, {245, 74, 59, 19, 0, 4}}, 55)
{
}
CDynamicMF::CDynamicMF()
    : CDynamicSymbol(kMarkMF, {{253, 137, 88, 28, 1, 6}, {232, 116, 78, 19, 0, 1}, {231, 120, 76, 20, 0, 0}}, 62)
{
}
CDynamicF::CDynamicF()
    : CDynamicSymbol(kMarkF, {{297, 259, 23, 24, 0, 12}, {280, 246, 25, 21, 0, 10}, {281, 248, 27, 22, 0, 11}}, 50)
{
}
CDynamicFF::CDynamicFF()
    : CDynamicSymbol(
          kMarkFF,
          {{265, 156, 11, 12, 0, 4}, {250, 164, 11, 10, 0, 0}, {255, 141, 13, 10, 0, 3}, {274, 136, 11, 9, 0, 2}}, 25)
{
}
CDynamicFFF::CDynamicFFF()
    : CDynamicSymbol(kMarkFFF, {{249, 124, 7, 6, 0, 0}, {280, 170, 5, 4, 0, 0}}, kRepeatedLetterLimit)
{
}
CDynamicFFFF::CDynamicFFFF()
    : CDynamicSymbol(kMarkFFFF, {{255, 153, 4, 3, 0, 0}, {287, 211, 2, 2, 0, 0}}, kRepeatedLetterLimit)
{
}
CDynamicSF::CDynamicSF()
    : CDynamicSymbol(kMarkSF, {{262, 170, 59, 17, 0, 6}, {253, 163, 58, 16, 0, 6}, {250, 157, 63, 22, 0, 8}}, 60)
{
}
// sfz has no letter test of its own; vectors of other faces let it take big sf marks.
CDynamicSFZ::CDynamicSFZ() : CDynamicSymbol(kMarkSFZ, {{285, 158, 34, 11, 0, 2}}, 20) {}
CPedalPed::CPedalPed()
    : CPedalSymbol(kMarkPedalDown, {{278, 167, 25, 13, 0, 5}, {285, 165, 18, 3, 0, 0}, {270, 154, 17, 2, 0, 0}}, 45)
{
}
CPedalStar::CPedalStar()
    : CPedalSymbol(kMarkPedalUp, {{227, 8, 5, 2, 0, 0}, {247, 1, 1, 0, 0, 0}, {242, 2, 0, 0, 0, 0}}, 35)
{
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
