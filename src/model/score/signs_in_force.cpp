// The containers hold clefs, signatures and barlines by their base classes; here they hand them out as what they are.

#include "model/score/measure.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

namespace {

bool OpensWith(const CStaff& staff, ClefKind kind)
{
    const CMeasure* first = staff.GetMeasure(0);
    const auto* clef = static_cast<const CClefChunk*>(first ? first->FindChunk(tag::kClef) : nullptr);
    return clef && clef->GetKind() == kind;
}

} // namespace

CClefChunk* CMeasure::FindStartClef() const
{
    return static_cast<CClefChunk*>(FindLastUpTo(tag::kClef, 0));
}

CClefChunk* CMeasure::GetStartClef() const
{
    return GetClefAt(0);
}

CClefChunk* CMeasure::GetEndClef() const
{
    return static_cast<CClefChunk*>(m_inForce.endClef);
}

CClefChunk* CMeasure::GetClefAt(int x) const
{
    CMeasureChunk* own = FindLastUpTo(tag::kClef, x);
    return static_cast<CClefChunk*>(own ? own : m_inForce.clefBefore);
}

CKeySignatureChunk* CMeasure::GetKeySignature() const
{
    return static_cast<CKeySignatureChunk*>(m_inForce.key);
}

CKeySignatureChunk* CMeasure::GetOwnKeySignature() const
{
    return static_cast<CKeySignatureChunk*>(m_ownKey.get());
}

CTimeSignatureChunk* CMeasure::GetTimeSignature() const
{
    return m_system ? m_system->GetTimeSignature() : nullptr;
}

CDynaSymbolChunk* CMeasure::GetStartDynamics() const
{
    return static_cast<CDynaSymbolChunk*>(m_inForce.dynamicsBefore);
}

CDynaSymbolChunk* CMeasure::GetEndDynamics() const
{
    return static_cast<CDynaSymbolChunk*>(m_inForce.endDynamics);
}

CDynaSymbolChunk* CMeasure::GetDynamicsAt(int x) const
{
    CMeasureChunk* own = FindLastUpTo(tag::kDynamics, x);
    return static_cast<CDynaSymbolChunk*>(own ? own : m_inForce.dynamicsBefore);
}

bool CStaff::HasTablatureClef() const
{
    return OpensWith(*this, ClefKind::Tablature);
}

bool CStaff::HasPercussionClef() const
{
    return OpensWith(*this, ClefKind::Percussion);
}

CBarlineChunk* CSystem::GetStartBarline() const
{
    return static_cast<CBarlineChunk*>(m_startBarline);
}

CBarlineChunk* CSystem::GetEndBarline() const
{
    return static_cast<CBarlineChunk*>(m_endBarline);
}

CTimeSignatureChunk* CSystem::GetTimeSignature() const
{
    return static_cast<CTimeSignatureChunk*>(m_timeInForce);
}

CTimeSignatureChunk* CSystem::GetOwnTimeSignature() const
{
    return static_cast<CTimeSignatureChunk*>(m_ownTime.get());
}

int CSystem::GetLength() const
{
    return m_timeInForce ? GetTimeSignature()->GetMeasureLength() : kWholeTicks;
}

CBarlineChunk* CSystemManager::FindBarlineById(ObjectId id) const
{
    return static_cast<CBarlineChunk*>(FindOwn(id, tag::kBarline));
}

} // namespace notavio
