#include "model/operations/note_operations.h"

namespace notavio {

COpDurationChunkChangeVe::COpDurationChunkChangeVe(CDurationChunk& chunk, CVerticalEventChunk& event, int voice)
    : CScoreAtomOperation(chunk), m_from{chunk.GetOwner()->GetId(), chunk.GetVoice()}, m_to{event.GetId(), voice}
{
}

bool COpDurationChunkChangeVe::Apply()
{
    auto* chunk = ResolveTarget<CDurationChunk>();
    auto* event = Resolve<CVerticalEventChunk>(m_to.eventId);
    if (!chunk || !event || chunk->GetOwner() == event || !event->IsVoiceFree(m_to.voice))
        return false;
    chunk->SetVoiceRaw(m_to.voice);
    return chunk->MoveTo(*event);
}

std::unique_ptr<COperation> COpDurationChunkChangeVe::CreateInverse() const
{
    auto inverse = std::make_unique<COpDurationChunkChangeVe>(*this);
    std::swap(inverse->m_from, inverse->m_to);
    return inverse;
}

COpVeReorderVoices::COpVeReorderVoices(CVerticalEventChunk& event, const TVoiceOrder& order)
    : CScoreAtomOperation(event), m_order(order)
{
}

bool COpVeReorderVoices::Apply()
{
    auto* event = ResolveTarget<CVerticalEventChunk>();
    if (!event || !std::ranges::is_permutation(m_order, kUnchangedVoiceOrder))
        return false;
    event->ReorderVoices(m_order);
    event->SoundChanged();
    return true;
}

std::unique_ptr<COperation> COpVeReorderVoices::CreateInverse() const
{
    auto inverse = std::make_unique<COpVeReorderVoices>(*this);
    for (int voice = 0; voice < kVoiceCount; ++voice)
        inverse->m_order[m_order[voice]] = voice;
    return inverse;
}

COpArpeggioConnect::COpArpeggioConnect(CArpeggioChunk& upper, CArpeggioChunk& lower, bool connects)
    : CScoreAtomOperation(upper), m_lowerId(lower.GetId()), m_connects(connects)
{
}

bool COpArpeggioConnect::Apply()
{
    auto* upper = ResolveTarget<CArpeggioChunk>();
    auto* lower = Resolve<CArpeggioChunk>(m_lowerId);
    if (!upper || !lower || !upper->SetPartner(m_connects ? lower : nullptr))
        return false;
    upper->SoundChanged();
    lower->SoundChanged();
    return true;
}

std::unique_ptr<COperation> COpArpeggioConnect::CreateInverse() const
{
    auto inverse = std::make_unique<COpArpeggioConnect>(*this);
    inverse->m_connects = !m_connects;
    return inverse;
}

} // namespace notavio
