// Asks the symbols of a measure for their display items on a printed line.

#include "model/layout/bar_insets.h"
#include "model/score/measure.h"
#include "model/score/system.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {
namespace {

ClefKind GetKind(const CClefChunk* clef)
{
    return clef ? clef->GetKind() : ClefKind::Treble;
}

} // namespace

void CMeasure::CreateLineItems(CGraphicItemPool& pool, int lineSpacing, const TBarInsets& insets)
{
    // Hidden symbols get items too, so that showing them needs no new layout.
    const auto at = [&](int x, unsigned flags = 0) { return TItemPlacement{m_originX + x, lineSpacing, flags, true}; };
    const unsigned repeated = insets.atLineStart ? item_flag::kLineStartSign : 0;

    CClefChunk* clef = FindLeadingClef(*this, insets.atLineStart);
    if (clef && insets.atLineStart)
        clef->CreateGraphicItems(pool,
                                 at(insets.clefX, repeated | (clef == FindStartClef() ? 0 : item_flag::kCarriedOver)));
    else if (clef)
        clef->CreateGraphicItems(pool, at(insets.clefX - clef->GetDisplayX()));
    if (CKeySignatureChunk* key = FindLeadingKey(*this, insets.atLineStart))
        key->CreateGraphicItems(pool, at(insets.keyX, repeated), GetKind(GetStartClef()));
    if (CTimeSignatureChunk* time = m_system->GetOwnTimeSignature())
        time->CreateGraphicItems(pool, at(insets.timeX));

    for (const auto& chunk : m_chunks) {
        if (chunk.get() != clef)
            chunk->CreateGraphicItems(pool, at(0, insets.atLineStart ? item_flag::kInFirstMeasure : 0));
    }

    if (!insets.atLineEnd)
        return;
    if (CKeySignatureChunk* key = FindCourtesyKey(*this))
        key->CreateGraphicItems(pool, at(GetDisplayWidth() - insets.courtesyKeyX), GetKind(GetEndClef()));
    if (CTimeSignatureChunk* time = FindCourtesyTime(*m_system))
        time->CreateGraphicItems(pool, at(GetDisplayWidth() - insets.courtesyTimeX));
}

} // namespace notavio
