#include "model/score/enf_file.h"
#include "model/score/paste_context.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "tests/model/score/every_symbol.h"
#include "tests/model/symbols/plain_spanner.h"

#include <gtest/gtest.h>

#include <random>

namespace notavio {
namespace {

bool DeleteAny(CUndoTransaction& transaction, CScoreObject& object)
{
    if (auto* symbol = dynamic_cast<CChunk*>(&object))
        return symbol->Delete(transaction);
    if (auto* spanner = dynamic_cast<CLongChunkData*>(&object))
        return spanner->Delete(transaction);
    if (auto* bar = dynamic_cast<CSystem*>(&object))
        return bar->Delete(transaction);
    if (auto* staff = dynamic_cast<CStaff*>(&object))
        return staff->Delete(transaction);
    auto* part = dynamic_cast<CPart*>(&object);
    return part && part->GetScore()->DeletePart(transaction, *part);
}

TEST(WholeScore, DeletingAnythingIsUndoneWithoutLoss)
{
    CEverySymbolScore test;
    const TBytes before = test.Saved();
    const std::size_t count = test.All<CScoreObject>().size();
    for (std::size_t index = 0; index < count; ++index) {
        CScoreObject& object = *test.All<CScoreObject>().at(index);
        const KindTag kind = object.GetTag();
        SCOPED_TRACE(TagText(kind) + " " + std::to_string(index));
        if (!DeleteAny(test.GetTransaction(), object)) {
            EXPECT_TRUE(kind == tag::kScore || kind == tag::kMeasure || kind == tag::kBarline);
            continue;
        }
        test.FlushChanges();
        const TBytes after = test.Saved();
        ASSERT_TRUE(after != before);
        ASSERT_TRUE(CTestScore().Open(after));

        ASSERT_TRUE(test.Undo());
        ASSERT_TRUE(SameScore(test.Saved(), before));
        ASSERT_TRUE(test.Redo());
        ASSERT_TRUE(SameScore(test.Saved(), after));
        ASSERT_TRUE(test.Undo());
        ASSERT_EQ(test.All<CScoreObject>().size(), count);
    }
}

class CRandomEditor {
public:
    CRandomEditor(CTestScore& test, unsigned seed) : m_test(test), m_transaction(test.GetTransaction()), m_random(seed)
    {
    }

    void Edit()
    {
        const CUndoGroup group(m_transaction, "Random edit");
        switch (Below(10)) {
        case 0: return EditGrid();
        case 1: return AddSign();
        case 2: return EditSymbol();
        case 3: return With<CScoreObject>([this](CScoreObject& object) { DeleteUnlessPart(object); });
        case 4:
        case 5: return AddNote();
        case 6: return EditSpanner();
        case 7: return PasteMeasure();
        default: return EditNote();
        }
    }

private:
    int Below(int limit) { return static_cast<int>(m_random() % static_cast<unsigned>(limit)); }

    template <class T, class Action>
    void With(Action action)
    {
        const std::vector<T*> all = m_test.All<T>();
        if (!all.empty())
            action(*all[m_random() % all.size()]);
    }

    void DeleteUnlessPart(CScoreObject& object)
    {
        if (object.GetTag() != tag::kPart)
            DeleteAny(m_transaction, object);
        for (CPart* part : m_test.All<CPart>())
            part->GetSystemManager().DropEmptyContent(m_transaction);
    }

    void EditGrid()
    {
        With<CMeasure>([this](CMeasure& measure) {
            CSystem& bar = *measure.GetSystem();
            CSystemManager& grid = *bar.GetSystemManager();
            CPasteAssociationsMap associations;
            switch (Below(8)) {
            case 0: grid.InsertSystem(m_transaction, bar.GetIndex(), KeptBarline::End); break;
            case 1: grid.InsertSystem(m_transaction, bar.GetIndex() + 1); break;
            case 2: grid.InsertStaff(m_transaction, Below(3), OssiaKind::None, measure.GetStaff()); break;
            case 3: bar.GetEndBarline()->RemoveByJoiningBars(m_transaction); break;
            case 4: bar.ChangeWidth(m_transaction, 3000 + Below(20000)); break;
            case 5: bar.Clear(m_transaction); break;
            case 6:
                if (CMeasure* next = measure.GetNext())
                    measure.PasteTo(*next, {m_transaction, associations}, Below(2) * 3000);
                break;
            default:
                if (CMeasure* above = measure.GetAbove())
                    grid.SwapMeasures(m_transaction, measure, *above);
            }
        });
    }

    void AddSign()
    {
        With<CMeasure>([this](CMeasure& measure) {
            const int x = Below(kMeasureSpan);
            switch (Below(5)) {
            case 0: CClefChunk::Create(m_transaction, measure, x, static_cast<ClefKind>(1 + Below(9))); break;
            case 1: CKeySignatureChunk::Create(m_transaction, measure, TKeySignature::FromFifths(Below(15) - 7)); break;
            case 2: CTimeSignatureChunk::Create(m_transaction, *measure.GetSystem(), {1 + Below(7), 8}); break;
            case 3: CDynaSymbolChunk::Create(m_transaction, measure, DynamicsKind::FF, x); break;
            default: CPlainSpanner::Create(m_transaction, measure, x, *measure.GetStaff()->GetMeasures().back(), x + 9);
            }
        });
    }

    void EditSymbol()
    {
        With<CMeasureChunk>([this](CMeasureChunk& symbol) {
            if (!symbol.IsStored() || Below(3) == 0)
                symbol.Hide(m_transaction, !symbol.IsHidden());
            else if (!symbol.IsLongChunkEnd())
                MoveAsDragged(symbol, Below(kMeasureSpan));
        });
    }

    // As a drag does: no further than the symbol may go.
    void MoveAsDragged(CMeasureChunk& symbol, int x)
    {
        int allowed = symbol.GetPosition();
        symbol.SetPositionUndoable(m_transaction, symbol.CanMoveTo(x, &allowed) ? x : allowed);
    }

    void EditSpanner()
    {
        With<CLongChunkData>([this](CLongChunkData& spanner) {
            switch (Below(6)) {
            case 0: spanner.Hide(m_transaction, !spanner.IsHidden()); break;
            case 1: spanner.ChangeVoice(m_transaction, Below(5) - 1); break;
            case 2: spanner.ChangePrimaryValue(m_transaction, Below(64)); break;
            case 3: spanner.ChangeUncommonName(m_transaction, Below(2) ? "" : "poco a poco"); break;
            case 4:
                if (spanner.HasPlacement())
                    spanner.ChangeBasePitch(m_transaction, FineOfStep(Below(24) - 8));
                break;
            default:
                if (CLongChunkEnd* marker = Below(2) ? spanner.GetStartMarker() : spanner.GetEndMarker())
                    MoveAsDragged(*marker, Below(kMeasureSpan));
            }
        });
    }

    // Copies one measure with what begins in it, as the clipboard does, and pastes it over or between other bars.
    void PasteMeasure()
    {
        With<CMeasure>([this](CMeasure& measure) {
            CPart& part = *measure.GetStaff()->GetPart();
            measure.Select();
            part.UpdateMark();
            CTestScore buffer;
            buffer.SetScore(std::make_unique<CScore>(&buffer));
            CPart* copy = CopyPart(part, buffer.GetScore(), true);
            measure.Deselect();
            part.UpdateMark();
            ASSERT_NE(copy, nullptr);
            CUndoTransaction unrecorded(buffer.GetScore());
            CSystemManager& copied = copy->GetSystemManager();
            for (int bar = copied.GetSystemCount() - 1; bar >= 0; --bar) {
                if (bar != measure.GetBarIndex())
                    copied.GetSystem(bar)->Delete(unrecorded);
            }

            CSystemManager& grid = part.GetSystemManager();
            CPasteAssociationsMap associations;
            const TPasteOptions options{
                .insert = Below(2) == 0, .wholeContent = Below(2) == 0, .styleMap = {}, .templateMap = {}};
            copy->GetSystemManager().PasteInto(grid, Below(grid.GetSystemCount() + 1),
                                               {m_transaction, associations, &options});
        });
    }

    void AddNote()
    {
        With<CMeasure>([this](CMeasure& measure) {
            if (measure.IsTablature())
                return;
            CVerticalEventChunk& event = *CVerticalEventChunk::Create(m_transaction, measure, Below(kMeasureSpan));
            CStemChunk& stem = *CStemChunk::Create(m_transaction, event, Below(4), NoteValueOfCode(3 + Below(4)));
            CNoteChunk::Create(m_transaction, stem, PositionOfStep(Below(12) - 2));
        });
    }

    void EditNote()
    {
        With<CNoteChunk>([this](CNoteChunk& note) {
            auto& stem = static_cast<CStemChunk&>(*note.GetOwner());
            switch (Below(9)) {
            case 0: note.SetPitch(m_transaction, PositionOfStep(Below(12) - 2)); break;
            case 1: note.ChangeAccidental(m_transaction, {AccidentalFor(Below(5) - 2)}); break;
            case 2: note.TieToNextAuto(m_transaction); break;
            case 3: stem.ChangeDurationCode(m_transaction, NoteValueOfCode(2 + Below(6))); break;
            case 4: stem.ChangeDots(m_transaction, Below(3)); break;
            case 5: stem.SetVoice(m_transaction, Below(4)); break;
            case 6: stem.FlipStem(m_transaction); break;
            case 7: stem.JoinBothBeams(m_transaction); break;
            default: stem.GetMeasure()->MatchVoices(m_transaction);
            }
        });
    }

    CTestScore& m_test;
    CUndoTransaction& m_transaction;
    std::mt19937 m_random;
};

class RandomEdits : public testing::TestWithParam<unsigned> {};

TEST_P(RandomEdits, UndoToTheStartAndRedoToTheEnd)
{
    CEverySymbolScore test;
    CRandomEditor editor(test, GetParam());
    std::vector<TBytes> states = {test.Saved()};
    while (states.size() <= 200) {
        editor.Edit();
        test.FlushChanges();
        if (test.GetUndoManager().GetUndoCount() == std::ssize(states))
            states.push_back(test.Saved());
        ASSERT_TRUE(SameScore(test.Saved(), states.back())) << "unrecorded change after step " << states.size();
    }

    for (std::size_t step = states.size() - 1; step > 0; --step) {
        ASSERT_TRUE(test.Undo()) << step;
        ASSERT_TRUE(SameScore(test.Saved(), states[step - 1])) << "undoing step " << step;
    }
    for (std::size_t step = 1; step < states.size(); ++step) {
        ASSERT_TRUE(test.Redo()) << step;
        ASSERT_TRUE(SameScore(test.Saved(), states[step])) << "redoing step " << step;
    }

    CTestScore reopened;
    const CStatus status = reopened.Open(states.back());
    ASSERT_TRUE(status) << status.Error().message;
    EXPECT_TRUE(SameScore(reopened.Saved(), states.back()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Range(1u, 4u));

} // namespace
} // namespace notavio
