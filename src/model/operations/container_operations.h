#pragma once

// The operations on staves, bars and measures. A staff or bar comes and goes together with its measures.

#include "model/operations/undo_transaction.h"
#include "model/operations/value_operations.h"
#include "model/score/measure.h"
#include "model/score/part.h"

namespace notavio {

using COpStaffBracketing = COpSetValue<&CStaff::GetBracketing, &CStaff::SetBracketing, Affects::Looks>;
using COpStaffDrumSet = COpSetValue<&CStaff::GetDrumMap, &CStaff::SetDrumMap>;
using COpStaffNameAbbr = COpSetValue<&CStaff::GetOwnNames, &CStaff::SetOwnNames>;
using COpStaffTemplate = COpSetValue<&CStaff::GetTemplate, &CStaff::SetTemplate>;
using COpStaffVoiceInstr = COpSetKeyedValue<&CStaff::GetOwnVoiceProgram, &CStaff::SetVoiceProgram>;

// Takes whether the measure is visible.
using COpHideMeasure = COpSetValue<&CMeasure::IsVisible, &CMeasure::SetVisible>;
using COpMeasureMakeRepeatLast = COpSetValue<&CMeasure::RepeatsLast, &CMeasure::SetRepeatsLast>;
using COpMeasureParam = COpSetKeyedValue<&CMeasure::GetParam, &CMeasure::SetParam, Affects::Looks, Merging::Yes>;
using COpMeasureRecogRect = COpSetValue<&CMeasure::GetRecogRect, &CMeasure::SetRecogRect, Affects::Looks>;

using COpSystemFavSysParam = COpSetKeyedValue<&CSystem::GetParam, &CSystem::SetParam, Affects::Looks, Merging::Yes>;
using COpSystemResize = COpSetValue<&CSystem::GetWidth, &CSystem::SetWidth, Affects::Looks, Merging::Yes>;
using COpSystemSetMultiRest = COpSetValue<&CSystem::GetMultiRestCount, &CSystem::SetMultiRestCount>;

// Something that stands at an index of its owner, and is kept as a snapshot while it is away.
class COpIndexedPresence : public CScoreAtomOperation {
public:
    bool Apply() final;

protected:
    COpIndexedPresence(const CScoreObject& owner, int index, bool inserts);

    template <class Operation>
    static std::unique_ptr<COperation> Invert(const Operation& operation)
    {
        auto inverse = std::make_unique<Operation>(operation);
        inverse->m_inserts = !operation.m_inserts;
        return inverse;
    }
    int GetIndex() const { return m_index; }

private:
    virtual bool Create() = 0;
    virtual bool Restore(std::vector<std::unique_ptr<CScoreObject>> objects) = 0;
    // Takes the snapshot first.
    virtual bool Remove(CSnapshot& snapshot) = 0;

    int m_index;
    bool m_inserts;
    std::shared_ptr<CSnapshot> m_snapshot; // Shared with the inverse.
};

class COpStaffPresence : public COpIndexedPresence {
public:
    std::unique_ptr<COperation> CreateInverse() const override { return Invert(*this); }

protected:
    COpStaffPresence(const CScoreObject& part, int index, OssiaKind ossia, bool inserts);

private:
    bool Create() override;
    bool Restore(std::vector<std::unique_ptr<CScoreObject>> objects) override;
    bool Remove(CSnapshot& snapshot) override;

    OssiaKind m_ossia;
};

class COpStaffIns final : public COpStaffPresence {
public:
    COpStaffIns(CPart& part, int index, OssiaKind ossia);
};

class COpStaffDel final : public COpStaffPresence {
public:
    explicit COpStaffDel(CStaff& staff);
    static bool ApplyDirect(CStaff& staff);
};

class COpSystemPresence : public COpIndexedPresence {
public:
    std::unique_ptr<COperation> CreateInverse() const override { return Invert(*this); }

protected:
    COpSystemPresence(const CScoreObject& part, int index, KeptBarline kept, bool inserts);

private:
    bool Create() override;
    bool Restore(std::vector<std::unique_ptr<CScoreObject>> objects) override;
    bool Remove(CSnapshot& snapshot) override;

    KeptBarline m_kept;
};

class COpSystemIns final : public COpSystemPresence {
public:
    COpSystemIns(CPart& part, int index, KeptBarline kept);
};

// The links into the bar's measures have to be dissolved first; CSystem::Delete sees to that.
class COpSystemDel final : public COpSystemPresence {
public:
    COpSystemDel(CSystem& bar, KeptBarline kept);
    static bool ApplyDirect(CSystem& bar, KeptBarline kept);
};

class COpSwapMeasures final : public CScoreAtomOperation {
public:
    COpSwapMeasures(CMeasure& first, CMeasure& second);

    bool Apply() override;
    std::unique_ptr<COperation> CreateInverse() const override { return std::make_unique<COpSwapMeasures>(*this); }

private:
    ObjectId m_secondId;
};

} // namespace notavio
