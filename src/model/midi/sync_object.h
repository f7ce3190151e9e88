// The two-sided link between a score object and its twin in the MIDI model. Whichever side goes first leaves the
// other unlinked, and a copy starts without a twin.

#pragma once

namespace notavio {

class CMidiSyncObject;

class CScoreSyncObject {
public:
    CScoreSyncObject() = default;
    CScoreSyncObject(const CScoreSyncObject&) {}
    CScoreSyncObject& operator=(const CScoreSyncObject&) { return *this; }
    virtual ~CScoreSyncObject();

    CMidiSyncObject* GetMidiTwin() const { return m_midiTwin; }

private:
    friend class CMidiSyncObject;

    CMidiSyncObject* m_midiTwin = nullptr;
};

class CMidiSyncObject {
public:
    CMidiSyncObject() = default;
    CMidiSyncObject(const CMidiSyncObject&) {}
    CMidiSyncObject& operator=(const CMidiSyncObject&) = delete;
    virtual ~CMidiSyncObject();

    // Both sides leave their former twins.
    void Link(CScoreSyncObject* twin);
    void Unlink();
    bool IsLinked() const { return m_scoreTwin != nullptr; }
    CScoreSyncObject* GetScoreTwin() const { return m_scoreTwin; }

private:
    CScoreSyncObject* m_scoreTwin = nullptr;
};

} // namespace notavio
