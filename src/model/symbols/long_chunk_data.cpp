#include "model/symbols/long_chunk_data.h"

#include "model/operations/chunk_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/score.h"
#include "model/score/staff.h"

#include <unordered_map>
#include <utility>

namespace notavio {

namespace {

// Where the copies of the markers go; empty when one of them has no place.
std::vector<TMeasurePlace> FindMarkerPlaces(const std::vector<CLongChunkEnd*>& markers, const TPasteContext& context,
                                            int xOffset)
{
    std::vector<TMeasurePlace> places;
    for (const CLongChunkEnd* marker : markers) {
        CMeasure* measure = context.associations.FindMeasure(marker->GetMeasure()->GetId());
        if (!measure)
            return {};
        places.push_back(FindPastePlace(*measure, marker->GetPosition() + xOffset));
        if (places.back().measure)
            continue;
        // A spanner that runs past the end of the staff ends there.
        if (places.size() == 1)
            return {};
        places.back() = {measure->GetStaff()->GetMeasures().back().get(), kMeasureSpan};
    }
    return places;
}

} // namespace

CStaff* CLongChunkData::GetStaff() const
{
    return static_cast<CStaff*>(GetOwner());
}

CLongChunkEnd* CLongChunkData::InsertMarker(CUndoTransaction& transaction, CMeasure& measure,
                                            std::unique_ptr<CLongChunkEnd> marker)
{
    marker->m_data = this;
    return transaction.Insert<COpLongChunkEndCreate>(measure, std::move(marker));
}

void CLongChunkData::CreateMarkers(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                   CMeasure& endMeasure, int endX)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const auto insert = [&](SpannerRole role, CMeasure& measure, int x) {
        auto marker = std::make_unique<CLongChunkEnd>(transaction.NewObjectId(), SpannerTag(GetTag(), role));
        marker->SetPosition(x);
        InsertMarker(transaction, measure, std::move(marker));
    };
    insert(SpannerRole::Start, startMeasure, startX);
    insert(SpannerRole::End, endMeasure, endX);
}

std::vector<CLongChunkEnd*> CLongChunkData::GetMarkers() const
{
    std::vector<CLongChunkEnd*> markers = {m_startMarker, m_endMarker};
    std::erase(markers, nullptr);
    return markers;
}

void CLongChunkData::AttachMarker(CLongChunkEnd& marker)
{
    CLongChunkEnd*& slot = HasRole(marker.GetTag(), SpannerRole::Start) ? m_startMarker : m_endMarker;
    if (!slot)
        slot = &marker;
    marker.m_data = slot == &marker ? this : nullptr;
}

void CLongChunkData::DetachMarker(CLongChunkEnd& marker)
{
    for (CLongChunkEnd** slot : {&m_startMarker, &m_endMarker}) {
        if (*slot == &marker)
            *slot = nullptr;
    }
}

void CLongChunkData::OnMarkerMoved(CUndoTransaction&) {}

void CLongChunkData::MoveToMarkerStaff(CUndoTransaction& transaction)
{
    const CMeasure* first = GetFirstMeasure();
    const CMeasure* last = GetLastMeasure();
    if (!first || !last)
        return;
    if (first->GetStaff() == last->GetStaff())
        transaction.Do<COpLongChunkChangeStaff>(*this, *first->GetStaff());
    else
        Delete(transaction);
}

bool CLongChunkData::AddMember(CScoreObject&)
{
    return false;
}

bool CLongChunkData::RemoveMember(CScoreObject&)
{
    return false;
}

bool CLongChunkData::Associate(CUndoTransaction& transaction, CScoreObject& member)
{
    return transaction.Do<COpLongChunkAssociate>(*this, member);
}

bool CLongChunkData::Deassociate(CUndoTransaction& transaction, CScoreObject& member)
{
    return transaction.Do<COpLongChunkDeassociate>(*this, member);
}

void CLongChunkData::HighlightMembers(bool) {}

CMeasure* CLongChunkData::GetFirstMeasure() const
{
    return m_startMarker ? m_startMarker->GetMeasure() : nullptr;
}

CMeasure* CLongChunkData::GetLastMeasure() const
{
    return m_endMarker ? m_endMarker->GetMeasure() : nullptr;
}

bool CLongChunkData::HasBothEnds() const
{
    const CMeasure* first = GetFirstMeasure();
    const CMeasure* last = GetLastMeasure();
    return first && last && first->GetBarIndex() <= last->GetBarIndex();
}

std::vector<CMeasure*> CLongChunkData::GetSpannedMeasures() const
{
    std::vector<CMeasure*> measures;
    if (const CMeasure* last = GetLastMeasure()) {
        for (CMeasure* next = GetFirstMeasure(); next && next->GetBarIndex() <= last->GetBarIndex();
             next = next->GetNext())
            measures.push_back(next);
    }
    return measures;
}

void CLongChunkData::Rebuild()
{
    PlacePieces(GetSpannedMeasures());
    CollectMembers();
    LayoutPieces();
}

void CLongChunkData::PlacePieces(const std::vector<CMeasure*>& measures)
{
    if (!GetScore() || std::ranges::equal(m_pieces, measures, {}, &CLongChunk::GetMeasure))
        return;

    std::unordered_map<const CMeasure*, CLongChunk*> spare;
    for (CLongChunk* piece : std::exchange(m_pieces, {}))
        spare[piece->GetMeasure()] = piece;
    for (CMeasure* measure : measures) {
        if (const auto kept = spare.extract(measure))
            m_pieces.push_back(kept.mapped());
        else
            m_pieces.push_back(static_cast<CLongChunk*>(measure->AddChild(CreatePiece(GetScore()->NewObjectId()))));
    }
    for (const auto& entry : spare)
        entry.second->GetOwner()->RemoveChild(*entry.second);
    LooksChanged();
}

void CLongChunkData::LayoutPieces()
{
    std::vector<TPieceExtent> extents;
    int length = 0;
    for (const CLongChunk* piece : m_pieces) {
        TPieceExtent& extent = extents.emplace_back();
        extent.startX = piece == m_pieces.front() ? GetStartX() : 0;
        extent.endX = piece == m_pieces.back() ? GetEndX() : piece->GetMeasure()->GetDisplayWidth();
        extent.lengthBefore = length;
        length += extent.endX - extent.startX;
    }
    for (std::size_t i = 0; i < extents.size(); ++i) {
        TPieceExtent& extent = extents[i];
        extent.lengthAfter = length - extent.lengthBefore - (extent.endX - extent.startX);
        m_pieces[i]->SetExtent(extent);
    }
}

int CLongChunkData::GetStartX() const
{
    return m_startMarker ? m_startMarker->GetDisplayX() : 0;
}

int CLongChunkData::GetEndX() const
{
    return m_endMarker ? m_endMarker->GetDisplayX() : 0;
}

CLongChunk* CLongChunkData::GetFirstPiece() const
{
    return m_pieces.empty() ? nullptr : m_pieces.front();
}

CLongChunk* CLongChunkData::GetLastPiece() const
{
    return m_pieces.empty() ? nullptr : m_pieces.back();
}

int CLongChunkData::GetStartExtension(int) const
{
    return 0;
}

int CLongChunkData::GetEndExtension(int) const
{
    return 0;
}

void CLongChunkData::Hide(CUndoTransaction& transaction, bool hidden)
{
    const CUndoGroup group(transaction, "Change chunk visibility");
    transaction.Do<COpHideLongChunk>(*this, hidden);
}

void CLongChunkData::SetPlacement(int) {}

void CLongChunkData::ChangeBasePitch(CUndoTransaction& transaction, int placement)
{
    transaction.Do<COpLongChunkBasePitchEx>(*this, placement);
}

void CLongChunkData::SetVoice(int) {}

bool CLongChunkData::ChangeVoice(CUndoTransaction& transaction, int voice)
{
    return transaction.Do<COpLongChunkVoice>(*this, voice);
}

void CLongChunkData::SetPrimaryValue(int) {}

bool CLongChunkData::ChangePrimaryValue(CUndoTransaction& transaction, int value)
{
    return ChangeProperty(transaction, kPrimaryProperty, value);
}

int CLongChunkData::GetNumericProperty(int which) const
{
    return which == kPrimaryProperty ? GetPrimaryValue() : 0;
}

void CLongChunkData::SetNumericProperty(int which, int value)
{
    if (which == kPrimaryProperty)
        SetPrimaryValue(value);
}

bool CLongChunkData::ChangeProperty(CUndoTransaction& transaction, int which, int value)
{
    return transaction.Do<COpLongChunkProperty>(*this, which, value);
}

void CLongChunkData::SetCustomText(const std::string&) {}

bool CLongChunkData::ChangeUncommonName(CUndoTransaction& transaction, const std::string& text)
{
    return transaction.Do<COpLongChunkUncommonName>(*this, text);
}

bool CLongChunkData::Delete(CUndoTransaction& transaction)
{
    return transaction.Remove<COpLongChunkDel>(*this);
}

void CLongChunkData::DissolveLinks(CUndoTransaction& transaction)
{
    for (CLongChunkEnd* marker : GetMarkers())
        transaction.Do<COpLongChunkEndDel>(*marker);
}

CLongChunkData* CLongChunkData::CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const
{
    const std::vector<CLongChunkEnd*> markers = GetMarkers();
    const std::vector<TMeasurePlace> places = FindMarkerPlaces(markers, context, xOffset);
    if (places.size() != markers.size())
        return nullptr;
    std::unique_ptr<CLongChunkData> clone = Clone(*this, context);
    if (markers.empty() && !clone->HasBothEnds()) {
        context.associations.Forget(GetId());
        return nullptr;
    }

    const CUndoGroup group(context.transaction, "Paste");
    CLongChunkData* copy = context.transaction.Insert<COpLongChunkCreate>(target, std::move(clone));
    for (std::size_t i = 0; copy && i < markers.size(); ++i) {
        std::unique_ptr<CLongChunkEnd> marker = Clone(*markers[i], context);
        marker->SetPosition(places[i].x);
        copy->InsertMarker(context.transaction, *places[i].measure, std::move(marker));
    }
    return copy;
}

void CLongChunkData::SetMarked(bool marked)
{
    SetOwnMark(marked);
    for (CLongChunkEnd* marker : GetMarkers())
        marker->SetOwnMark(marked);
}

bool CLongChunkData::UpdateMark()
{
    const auto isChosen = [](const CLongChunkEnd* marker) {
        return marker->IsSelected() || marker->GetMeasure()->IsWholeSelected();
    };
    const auto isWhole = [](const CMeasure* measure) { return measure && measure->IsWholeSelected(); };
    const bool marked = IsSelected() || std::ranges::any_of(GetMarkers(), isChosen) ||
                        (isWhole(GetFirstMeasure()) && isWhole(GetLastMeasure()));
    SetMarked(marked);
    return marked;
}

void CLongChunkData::MarkIfVoice(std::span<const int> voices)
{
    if (!voices.empty() && (GetVoice() == kNoVoice || std::ranges::count(voices, GetVoice()) > 0))
        SetMarked(true);
}

bool CLongChunkData::RemoveIfEmpty()
{
    if (HasBothEnds() || !GetOwner())
        return false;
    for (CLongChunkEnd* marker : GetMarkers())
        COpLongChunkEndDel::ApplyDirect(*marker);
    return COpLongChunkDel::ApplyDirect(*this);
}

void CLongChunkData::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    std::ranges::copy(GetSpannedMeasures(), std::back_inserter(measures));
    for (const CLongChunk* piece : m_pieces)
        measures.push_back(piece->GetMeasure());
    if (CMeasure* last = GetLastMeasure())
        measures.push_back(last);
}

void CLongChunkData::Unlink()
{
    for (CLongChunk* piece : std::exchange(m_pieces, {}))
        piece->GetOwner()->RemoveChild(*piece);
    for (CLongChunkEnd* marker : GetMarkers()) {
        DetachMarker(*marker);
        marker->m_data = nullptr;
    }
}

void CLongChunkData::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    stream.ReadLink(m_startMarker);
    stream.ReadLink(m_endMarker);
    m_hidden = stream.ReadBool();
}

void CLongChunkData::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteLink(m_startMarker);
    stream.WriteLink(m_endMarker);
    stream.WriteBool(m_hidden);
}

void CLongChunkData::AfterLoad(CENFReadStream& stream)
{
    const auto fits = [this](const CLongChunkEnd* marker, SpannerRole role) {
        return !marker || (marker->GetTag() == SpannerTag(GetTag(), role) && marker->m_data == this);
    };
    stream.Require(fits(m_startMarker, SpannerRole::Start) && fits(m_endMarker, SpannerRole::End),
                   "markers of a spanner");
}

} // namespace notavio
