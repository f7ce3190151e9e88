#pragma once

// The operations on the score's own values and on its parts.

#include "model/drawing/text_styles.h"
#include "model/operations/container_operations.h"
#include "model/score/score.h"

namespace notavio {

using COpScoreDefaultTempo = COpSetValue<&CScore::GetDefaultTempo, &CScore::SetDefaultTempo>;
using COpScoreDrumTrack = COpSetValue<&CScore::GetDrumTrack, &CScore::SetDrumTrack>;
using COpScoreParam = COpSetKeyedValue<&CScore::GetParam, &CScore::SetParam, Affects::Looks>;
using COpScoreTextStylesChange = COpSetValue<&CScore::GetTextStyles, &CScore::SetTextStyles, Affects::Looks>;
using COpScoreTitleComposer = COpSetValue<&CScore::GetTitleAndComposer, &CScore::SetTitleAndComposer, Affects::Looks>;
using COpScoreVoicesChange = COpSetValue<&CScore::GetInstrumentTemplates, &CScore::SetInstrumentTemplates>;

using COpPartName = COpSetValue<&CPart::GetName, &CPart::SetName, Affects::Looks>;
using COpPartPageTemplates = COpSetValue<&CPart::GetPageTemplates, &CPart::SetPageTemplates, Affects::Looks>;
using COpPartParam = COpSetKeyedValue<&CPart::GetParam, &CPart::SetParam, Affects::Looks>;

class COpPartPresence : public COpIndexedPresence {
public:
    std::unique_ptr<COperation> CreateInverse() const override { return Invert(*this); }

protected:
    using COpIndexedPresence::COpIndexedPresence;

private:
    bool Create() override;
    bool Restore(std::vector<std::unique_ptr<CScoreObject>> objects) override;
    bool Remove(CSnapshot& snapshot) override;
};

class COpPartIns final : public COpPartPresence {
public:
    COpPartIns(CScore& score, int index);
};

class COpPartDel final : public COpPartPresence {
public:
    explicit COpPartDel(CPart& part);
};

} // namespace notavio
