// Pastes the bars of one part into another, as new bars or onto those that are there.

#include "model/operations/container_operations.h"
#include "model/operations/sign_operations.h"
#include "model/score/paste_context.h"

#include <optional>

namespace notavio {
namespace {

// What is in force where a bar begins, and has to stay so when other bars are put in front of it.
class CSignsInForce {
public:
    explicit CSignsInForce(CSystem& bar) : m_bar(bar)
    {
        if (const CTimeSignatureChunk* time = bar.GetTimeSignature())
            m_time = time->GetValue();
        for (CMeasure* measure : bar.GetMeasures()) {
            const CKeySignatureChunk* key = measure->GetKeySignature();
            m_staves.push_back({measure, GetClefKind(*measure), key ? key->GetFifths() : 0});
        }
    }

    void Restore(CUndoTransaction& transaction) const
    {
        const CTimeSignatureChunk* time = m_bar.GetTimeSignature();
        if (m_time && (!time || time->GetValue().numerator != m_time->numerator ||
                       time->GetValue().denominator != m_time->denominator))
            CTimeSignatureChunk::Create(transaction, m_bar, *m_time);
        for (const TStaffSigns& signs : m_staves) {
            const CKeySignatureChunk* key = signs.measure->GetKeySignature();
            if ((key ? key->GetFifths() : 0) != signs.fifths)
                CKeySignatureChunk::Create(transaction, *signs.measure, TKeySignature::FromFifths(signs.fifths));
            if (GetClefKind(*signs.measure) != signs.clef)
                CClefChunk::Create(transaction, *signs.measure, 0, signs.clef)->Hide(transaction, true);
        }
    }

private:
    struct TStaffSigns {
        CMeasure* measure;
        ClefKind clef;
        int fifths;
    };

    static ClefKind GetClefKind(const CMeasure& measure)
    {
        return measure.GetStartClef() ? measure.GetStartClef()->GetKind() : ClefKind::Treble;
    }

    CSystem& m_bar;
    std::optional<TTimeSignature> m_time;
    std::vector<TStaffSigns> m_staves;
};

class CGridPaste {
public:
    CGridPaste(const CSystemManager& source, CSystemManager& target, const TPasteContext& context)
        : m_source(source),
          m_target(target),
          m_context(context),
          m_transaction(context.transaction),
          m_targetStaves(source.GetStaffCount())
    {
        if (context.options)
            m_options = *context.options;
        else
            m_options.wholeContent = true;
    }

    void Run(int firstBar)
    {
        std::optional<CSignsInForce> following;
        if (CSystem* bar = m_options.insert ? m_target.GetSystem(firstBar) : nullptr)
            following.emplace(*bar);

        for (const auto& bar : m_source.GetSystems())
            PasteBar(*bar, firstBar + bar->GetIndex());
        if (m_options.insert)
            DropRepeatedClefs(*m_target.GetSystem(firstBar));
        if (following)
            following->Restore(m_transaction);
        PasteSpanners();
    }

private:
    void PasteBar(const CSystem& source, int index)
    {
        const bool isNew = m_options.insert || index >= m_target.GetSystemCount();
        const KeptBarline kept = m_options.before || !m_options.insert ? KeptBarline::End : KeptBarline::Start;
        CSystem& target = isNew ? *m_target.InsertSystem(m_transaction, index, kept) : *m_target.GetSystem(index);
        if (isNew)
            target.ChangeWidth(m_transaction, source.GetWidth());

        for (const CMeasure* measure : source.GetMeasures())
            PasteMeasure(*measure, target);
        if (m_context.CopiesBarAttributes()) {
            PasteTimeSignature(source, target);
            PasteLayout(source, target);
        }
        if (!m_options.wholeContent) {
            const CBarlineChunk& barline = m_options.before ? *source.GetStartBarline() : *source.GetEndBarline();
            // An ordinary barline in the copy does not wipe out a repeat sign that is there.
            if (!barline.IsPlain())
                barline.CopyAttributesTo(m_options.before ? *target.GetStartBarline() : *target.GetEndBarline(),
                                         m_transaction);
        }
        m_transaction.Do<COpSystemSetMultiRest>(target, source.GetMultiRestCount());
    }

    void PasteMeasure(const CMeasure& source, const CSystem& targetBar)
    {
        if (!source.IsVisible() && !m_options.showHidden && !m_options.wholeContent)
            return;
        const CStaff* staff = GetTargetStaff(*source.GetStaff());
        if (!staff)
            return;
        CMeasure& target = *staff->GetMeasure(targetBar.GetIndex());
        // The clef stays unless the copy brings its own.
        if (m_options.replace)
            target.DeleteRange(m_transaction, 0, kMeasureSpan, !m_context.CopiesBarAttributes());
        source.PasteTo(target, m_context, 0);
    }

    int MapTemplate(const CStaff& source) const
    {
        const int index = source.GetTemplate();
        const std::vector<int>& map = m_options.templateMap;
        return index >= 0 && index < std::ssize(map) ? std::max(0, map[index]) : index;
    }

    // The nth staff of an instrument goes to the nth staff of that instrument, which is added when it is missing.
    CStaff* GetTargetStaff(const CStaff& source)
    {
        CStaff*& staff = m_targetStaves[source.GetIndex()];
        if (staff)
            return staff;
        const int instrument = MapTemplate(source);
        auto rank = std::count_if(
            m_source.GetStaves().begin(), m_source.GetStaves().begin() + source.GetIndex(), [&](const auto& earlier) {
                return earlier->GetOssiaKind() == source.GetOssiaKind() && MapTemplate(*earlier) == instrument;
            });
        for (const auto& candidate : m_target.GetStaves()) {
            const bool fits =
                candidate->GetOssiaKind() == source.GetOssiaKind() && candidate->GetTemplate() == instrument;
            if (fits && rank-- <= 0 && std::ranges::count(m_targetStaves, candidate.get()) == 0)
                return staff = candidate.get();
        }
        return staff = AppendStaffLike(source, instrument);
    }

    CStaff* AppendStaffLike(const CStaff& source, int instrument)
    {
        CStaff* staff = m_target.InsertStaff(m_transaction, m_target.GetStaffCount(), source.GetOssiaKind());
        if (!staff)
            return nullptr;
        staff->ChangeTemplate(m_transaction, instrument);
        staff->ChangeNameAndAbbreviation(m_transaction, source.GetOwnNames().name, source.GetOwnNames().abbreviation);
        staff->ChangeBracketing(m_transaction, source.GetBracketing());
        staff->ChangeDrumMap(m_transaction, source.GetDrumMap());

        // Without its lines and its clef the notes on the new staff would mean something else.
        const CMeasure& model = *source.GetMeasure(0);
        for (const auto& measure : staff->GetMeasures())
            measure->ChangeLineCount(m_transaction, model.GetVisibleLineCount());
        if (const CClefChunk* clef = model.GetStartClef())
            CClefChunk::Create(m_transaction, *staff->GetMeasure(0), 0, clef->GetKind());
        if (const CKeySignatureChunk* key = model.GetKeySignature())
            CKeySignatureChunk::Create(m_transaction, *staff->GetMeasure(0), key->GetKey());
        return staff;
    }

    // A bar that comes before the part's first time signature draws that one forward.
    void PasteTimeSignature(const CSystem& source, CSystem& target)
    {
        if (const CTimeSignatureChunk* time = source.GetOwnTimeSignature())
            time->PasteTo(target, m_context);
        for (const CSystem* bar = &target; bar && !target.GetTimeSignature(); bar = bar->GetNext()) {
            if (CTimeSignatureChunk* first = bar->GetOwnTimeSignature())
                m_transaction.Do<COpChangeOwner>(*first, target);
        }
    }

    void PasteLayout(const CSystem& source, CSystem& target)
    {
        const CSystem* neighbour = target.GetNext() ? target.GetNext() : target.GetPrev();
        const CSystem& indentModel = m_options.wholeContent || !neighbour ? source : *neighbour;
        for (const BarParam param : {BarParam::SystemGap, BarParam::PartNameIndent, BarParam::Playback})
            target.ChangeParam(m_transaction, param, source.GetParam(param));
        for (const BarParam param : {BarParam::LeftIndent, BarParam::RightIndent})
            target.ChangeParam(m_transaction, param, indentModel.GetParam(param));
    }

    void DropRepeatedClefs(const CSystem& firstPasted)
    {
        for (const CMeasure* measure : firstPasted.GetMeasures()) {
            CClefChunk* clef = measure->FindStartClef();
            const CClefChunk* before = measure->GetPrev() ? measure->GetPrev()->GetEndClef() : nullptr;
            if (clef && before && clef->GetKind() == before->GetKind())
                clef->Delete(m_transaction);
        }
    }

    void PasteSpanners()
    {
        for (const auto& staff : m_source.GetStaves()) {
            CStaff* target = m_targetStaves[staff->GetIndex()];
            if (!target)
                continue;
            for (const auto& spanner : staff->GetSpanners())
                spanner->CopyTo(*target, m_context, 0);
        }
    }

    const CSystemManager& m_source;
    CSystemManager& m_target;
    const TPasteContext& m_context;
    CUndoTransaction& m_transaction;
    TPasteOptions m_options;
    std::vector<CStaff*> m_targetStaves; // By the index of the source staff.
};

} // namespace

void CSystemManager::PasteInto(CSystemManager& target, int firstBar, const TPasteContext& context) const
{
    const CUndoGroup group(context.transaction, "Paste");
    CGridPaste(*this, target, context).Run(std::clamp(firstBar, 0, target.GetSystemCount()));
}

} // namespace notavio
