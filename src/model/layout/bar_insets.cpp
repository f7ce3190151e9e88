#include "model/layout/bar_insets.h"

#include "base/settings/settings.h"
#include "model/score/measure.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {
namespace {

// In tenths of a staff space.
constexpr int kBeforeLineClef = 8;
constexpr int kLineClefOverlap = 3; // A clef's width includes more air than a key signature wants after it.
constexpr int kBeforeSigns = 6;
constexpr int kBetweenSigns = 3;
constexpr int kRepeatSign = 15;
constexpr int kFinalBarline = 9;
constexpr int kDoubleBarline = 5;

bool TakesRoom(const CChunk* sign)
{
    return sign && !sign->IsHidden();
}

bool ShowsKeys(const CClefChunk* clef)
{
    return !clef || CClefChunk::IsPitched(clef->GetKind());
}

bool IsSameTime(const CTimeSignatureChunk& first, const CTimeSignatureChunk& second)
{
    return first.GetValue().numerator == second.GetValue().numerator &&
           first.GetValue().denominator == second.GetValue().denominator;
}

struct TSignWidths {
    int lineSpacing = 0;
    int clef = 0;
    int key = 0;
    int courtesyKey = 0;

    int Tenths(int count) const { return lineSpacing * count / 10; }
};

TSignWidths MeasureSigns(std::span<CMeasure* const> measures, bool atLineStart, bool atLineEnd)
{
    TSignWidths widest;
    for (const CMeasure* measure : measures) {
        const int spacing = measure->GetLineDistance();
        widest.lineSpacing = std::max(widest.lineSpacing, spacing);
        if (TakesRoom(FindLeadingClef(*measure, atLineStart)))
            widest.clef = std::max(widest.clef, CClefChunk::GetClefWidth(spacing, !atLineStart));
        if (const CKeySignatureChunk* key = FindLeadingKey(*measure, atLineStart); TakesRoom(key))
            widest.key = std::max(widest.key, key->GetWidth(spacing, !atLineStart));
        if (const CKeySignatureChunk* key = atLineEnd ? FindCourtesyKey(*measure) : nullptr; TakesRoom(key))
            widest.courtesyKey = std::max(widest.courtesyKey, key->GetWidth(spacing, true));
    }
    return widest;
}

void PlaceLeadingSigns(TBarInsets& insets, const CSystem& bar, const TSignWidths& widths)
{
    const CBarlineChunk& barline = *bar.GetStartBarline();
    const bool opensRepeat = IsLeftRepeat(barline.GetType());
    const CTimeSignatureChunk* time = bar.GetOwnTimeSignature();
    const int timeWidth = TakesRoom(time) ? time->GetWidth(widths.lineSpacing) : 0;

    int x = opensRepeat && !insets.atLineStart ? widths.Tenths(kRepeatSign) : 0;
    if (widths.clef + widths.key + timeWidth > 0)
        x += widths.Tenths(insets.atLineStart ? kBeforeLineClef : kBeforeSigns);
    insets.clefX = x;
    if (widths.clef > 0)
        x += widths.clef + widths.Tenths(insets.atLineStart ? -kLineClefOverlap : kBetweenSigns);
    insets.keyX = x;
    x += widths.key;
    insets.timeX = x;
    if (timeWidth > 0)
        x += timeWidth + widths.Tenths(kBetweenSigns);
    if (opensRepeat && insets.atLineStart) {
        insets.repeatX = x + widths.Tenths(kBeforeSigns);
        x = insets.repeatX + widths.Tenths(kRepeatSign);
    }
    insets.start = x;
}

int GetRoomBefore(BarlineType type, bool atLineEnd)
{
    if (IsRightRepeat(type))
        return kRepeatSign + (atLineEnd ? 2 : 0);
    if (type == BarlineType::Ending || (atLineEnd && type == BarlineType::LeftRepeatAfterEnding))
        return kFinalBarline;
    return type == BarlineType::Single ? 0 : kDoubleBarline;
}

void PlaceTrailingSigns(TBarInsets& insets, const CSystem& bar, const TSignWidths& widths)
{
    int x = 0;
    if (const CTimeSignatureChunk* time = insets.atLineEnd ? FindCourtesyTime(bar) : nullptr; TakesRoom(time))
        x += time->GetWidth(widths.lineSpacing) + widths.Tenths(kBetweenSigns);
    insets.courtesyTimeX = x;
    x += widths.courtesyKey;
    insets.courtesyKeyX = x;
    if (x > 0)
        x += widths.Tenths(kBeforeSigns);
    insets.barlineX = x;
    insets.end = x + widths.Tenths(GetRoomBefore(bar.GetEndBarline()->GetType(), insets.atLineEnd));
}

} // namespace

CClefChunk* FindLeadingClef(const CMeasure& measure, bool atLineStart)
{
    CClefChunk* own = measure.FindStartClef();
    if (own || !atLineStart)
        return own;
    const bool repeated = measure.GetDocumentProperties().Get(setting::kShowClefs) == setting::ShowClefs::AllSystems;
    return repeated ? measure.GetStartClef() : nullptr;
}

CKeySignatureChunk* FindLeadingKey(const CMeasure& measure, bool atLineStart)
{
    CKeySignatureChunk* key = atLineStart ? measure.GetKeySignature() : measure.GetOwnKeySignature();
    if (!key || !ShowsKeys(measure.GetStartClef()) || (atLineStart && key->GetCount() == 0))
        return nullptr;
    return key;
}

CKeySignatureChunk* FindCourtesyKey(const CMeasure& measure)
{
    const CMeasure* next = measure.GetNext();
    CKeySignatureChunk* key = next ? next->GetOwnKeySignature() : nullptr;
    if (!key || !key->ShowsChangeAtLineEnd() || !ShowsKeys(measure.GetEndClef()))
        return nullptr;
    const CKeySignatureChunk* current = measure.GetKeySignature();
    return key->GetFifths() != (current ? current->GetFifths() : 0) ? key : nullptr;
}

CTimeSignatureChunk* FindCourtesyTime(const CSystem& bar)
{
    const CSystem* next = bar.GetNext();
    CTimeSignatureChunk* time = next ? next->GetOwnTimeSignature() : nullptr;
    if (!time || !time->ShowsChangeAtLineEnd())
        return nullptr;
    return bar.GetTimeSignature() && IsSameTime(*bar.GetTimeSignature(), *time) ? nullptr : time;
}

TBarInsets MeasureBarInsets(const CSystem& bar, std::span<CMeasure* const> measures, bool atLineStart, bool atLineEnd)
{
    TBarInsets insets{atLineStart, atLineEnd};
    const TSignWidths widths = MeasureSigns(measures, atLineStart, atLineEnd);
    PlaceLeadingSigns(insets, bar, widths);
    PlaceTrailingSigns(insets, bar, widths);
    return insets;
}

int GetOwnSignsWidth(const CSystem& bar)
{
    std::vector<CMeasure*> measures = bar.GetMeasures();
    std::erase_if(measures, [](const CMeasure* measure) { return !measure->IsVisible(); });
    const TBarInsets insets = MeasureBarInsets(bar, measures, bar.IsFirst(), false);
    return insets.start + insets.end;
}

} // namespace notavio
