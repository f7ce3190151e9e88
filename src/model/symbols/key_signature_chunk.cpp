#include "model/symbols/key_signature_chunk.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/sign_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

// F, C, G, D, A, E, B. Flats come in the opposite order.
constexpr std::array<int, TKeySignature::kMaxCount> kLettersOfSharps = {3, 0, 4, 1, 5, 2, 6};

struct TKeySteps {
    CKeySignatureChunk::TPositions sharps;
    CKeySignatureChunk::TPositions flats;
};

TKeySteps GetKeySteps(ClefKind clef)
{
    switch (clef) {
    case ClefKind::Treble:
    case ClefKind::TrebleOctaveUp:
    case ClefKind::TrebleOctaveDown: return {{8, 5, 9, 6, 3, 7, 4}, {4, 7, 3, 6, 2, 5, 1}};
    case ClefKind::Bass:
    case ClefKind::BassOctaveUp:
    case ClefKind::BassOctaveDown: return {{6, 3, 7, 4, 1, 5, 2}, {2, 5, 1, 4, 0, 3, -1}};
    case ClefKind::MezzoSoprano: return {{5, 2, 6, 3, 7, 4, 8}, {8, 4, 7, 3, 6, 2, 5}};
    case ClefKind::Alto: return {{7, 4, 8, 5, 9, 6, 3}, {3, 6, 2, 5, 1, 4, 0}};
    case ClefKind::Tenor: return {{2, 6, 3, 7, 4, 8, 5}, {5, 8, 4, 7, 3, 6, 2}};
    default: return {};
    }
}

// The accidentals of a key from the given one on, on the row that is being drawn.
std::vector<int> GetDrawnPositions(ClefKind clef, const TKeySignature& key, int first)
{
    const auto positions = CKeySignatureChunk::GetAccidentalPositions(clef, key.GetFifths() < 0);
    std::vector<int> drawn;
    for (int i = first; i < key.count; ++i)
        drawn.push_back(OnStaff(positions[i]));
    return drawn;
}

} // namespace

TKeySignature TKeySignature::FromFifths(int fifths, bool showChangeAtLineEnd)
{
    return {std::abs(std::clamp(fifths, -kMaxCount, kMaxCount)), fifths < 0 ? Accidental::Flat : Accidental::Sharp,
            showChangeAtLineEnd};
}

int TKeySignature::GetAlteration(int letter) const
{
    const int rankAsSharp = static_cast<int>(std::ranges::find(kLettersOfSharps, letter) - kLettersOfSharps.begin());
    if (sign == Accidental::Sharp)
        return rankAsSharp < count ? 1 : 0;
    return rankAsSharp < kMaxCount && rankAsSharp >= kMaxCount - count ? -1 : 0;
}

CKeySignatureChunk::CKeySignatureChunk(ObjectId id, const TKeySignature& key) : CChunk(id, tag::kKeySignature)
{
    SetKey(key);
}

CKeySignatureChunk* CKeySignatureChunk::Create(CUndoTransaction& transaction, CMeasure& measure,
                                               const TKeySignature& key)
{
    if (CKeySignatureChunk* own = measure.GetOwnKeySignature()) {
        own->ChangeKey(transaction, key);
        return own;
    }
    return transaction.Insert<COpKeySignatureIns>(measure,
                                                  std::make_unique<CKeySignatureChunk>(transaction.NewObjectId(), key));
}

void CKeySignatureChunk::SetKey(const TKeySignature& key)
{
    m_key = key;
    m_key.count = std::clamp(key.count, 0, TKeySignature::kMaxCount);
    if (key.sign != Accidental::Sharp && key.sign != Accidental::Flat)
        m_key.sign = m_key.count == 0 ? Accidental::None : Accidental::Flat;
}

void CKeySignatureChunk::ChangeKey(CUndoTransaction& transaction, const TKeySignature& key)
{
    transaction.Do<COpKeySignatureChg>(*this, key);
}

const CKeySignatureChunk* CKeySignatureChunk::GetPrevious() const
{
    const CMeasure* before = GetMeasure() ? GetMeasure()->GetPrev() : nullptr;
    return before ? before->GetKeySignature() : nullptr;
}

CKeySignatureChunk::TPositions CKeySignatureChunk::GetAccidentalPositions(ClefKind clef, bool flats)
{
    TPositions positions = flats ? GetKeySteps(clef).flats : GetKeySteps(clef).sharps;
    for (int& position : positions)
        position += kBottomLine;
    return positions;
}

int CKeySignatureChunk::GetCancelCount() const
{
    const CKeySignatureChunk* previous = GetPrevious();
    if (!previous)
        return 0;
    return previous->GetSign() != GetSign() ? previous->GetCount() : std::max(0, previous->GetCount() - GetCount());
}

int CKeySignatureChunk::GetWidth(int lineSpacing, bool withCancellation) const
{
    if (withCancellation && GetPrevious() && GetPrevious()->GetFifths() == GetFifths())
        return 0;
    return lineSpacing / 2 + (GetCount() + (withCancellation ? GetCancelCount() : 0)) * lineSpacing;
}

bool CKeySignatureChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Change key signature");
}

// Besides the measures that it governs: the one before, which may announce it, and the one after, which cancels it.
void CKeySignatureChunk::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    CMeasure* measure = GetMeasure();
    if (!measure)
        return;
    if (CMeasure* before = measure->GetPrev())
        measures.push_back(before);
    do {
        measures.push_back(measure);
        measure = measure->GetNext();
    } while (measure && !measure->GetOwnKeySignature());
    if (measure)
        measures.push_back(measure);
}

CKeySignatureChunk* CKeySignatureChunk::PasteTo(CMeasure& target, const TPasteContext& context) const
{
    CKeySignatureChunk* copy = Create(context.transaction, target, m_key);
    if (copy) {
        copy->Hide(context.transaction, IsHidden());
        context.associations.Add(GetId(), *copy);
    }
    return copy;
}

void CKeySignatureChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at, ClefKind clef)
{
    const int width = GetWidth(at.lineSpacing, !(at.flags & item_flag::kLineStartSign));
    if (width > 0)
        AddStaffHighItem(pool, *this, at.x, width, at.flags).extra = static_cast<int>(clef);
}

void CKeySignatureChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    const auto clef = static_cast<ClefKind>(item.extra);
    if (!CClefChunk::IsPitched(clef))
        return;
    std::vector<int> naturals;
    if (const CKeySignatureChunk* previous = GetPrevious(); previous && !(item.flags & item_flag::kLineStartSign))
        naturals = GetDrawnPositions(clef, previous->m_key, previous->GetCount() - GetCancelCount());

    const CSymbolStyle style(context, flags);
    context.DrawKeySignature(item.left, static_cast<int>(GetSign()), naturals, GetDrawnPositions(clef, m_key, 0));
}

bool CKeySignatureChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesToolIn(Tool::KeyC, Tool::KeyCFlat);
    return filter.forced || (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.Deletes(isOwnTool) ||
           filter.IsIn(EditMode::Select, EditMode::Properties) || filter.TogglesVisibility();
}

Tool CKeySignatureChunk::GetToolId() const
{
    return GetFifths() < 0 ? ToolAfter(Tool::KeyF, GetCount() - 1) : ToolAfter(Tool::KeyC, GetCount());
}

void CKeySignatureChunk::Read(CENFReadStream& stream)
{
    const auto sign = static_cast<Accidental>(stream.ReadU8());
    const int count = stream.InRange(stream.ReadU8(), 0, TKeySignature::kMaxCount, "number of accidentals in a key");
    SetKey({count, sign, stream.ReadBool()});
    SetHidden(stream.ReadBool());
}

void CKeySignatureChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteEnum(m_key.sign, 1);
    stream.WriteU8(m_key.count);
    stream.WriteBool(m_key.showChangeAtLineEnd);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
