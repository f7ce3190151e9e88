#include "model/midi/sync_object.h"

namespace notavio {

CScoreSyncObject::~CScoreSyncObject()
{
    if (m_midiTwin)
        m_midiTwin->Unlink();
}

CMidiSyncObject::~CMidiSyncObject()
{
    Unlink();
}

void CMidiSyncObject::Link(CScoreSyncObject* twin)
{
    Unlink();
    if (!twin)
        return;
    if (twin->m_midiTwin)
        twin->m_midiTwin->Unlink();
    twin->m_midiTwin = this;
    m_scoreTwin = twin;
}

void CMidiSyncObject::Unlink()
{
    if (m_scoreTwin)
        m_scoreTwin->m_midiTwin = nullptr;
    m_scoreTwin = nullptr;
}

} // namespace notavio
