#include "model/score/new_score.h"

#include "model/operations/score_operations.h"
#include "model/score/score_document.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

namespace {

void SetUpStaff(CUndoTransaction& transaction, CStaff& staff, const TNewStaff& wanted, const TNewPart& settings)
{
    staff.ChangeTemplate(transaction, wanted.instrumentTemplate);
    staff.ChangeBracketing(transaction, wanted.bracketing);
    CMeasure& measure = *staff.GetMeasure(0);
    measure.ChangeParams(transaction, settings.staffGap / 2, settings.staffGap / 2, settings.lineDistance);
    measure.ChangeLineCount(transaction, wanted.lineCount);

    // These two clefs are what makes a staff a drum staff or a tablature.
    const bool isPitched = wanted.clef != ClefKind::Percussion && wanted.clef != ClefKind::Tablature;
    if (settings.insertClefs || !isPitched)
        CClefChunk::Create(transaction, measure, 0, wanted.clef);
    if (isPitched)
        CKeySignatureChunk::Create(transaction, measure, TKeySignature::FromFifths(0));
}

// The first bar of a line also holds the clef and the signatures, so it gets some extra width.
void FillLines(CUndoTransaction& transaction, CSystemManager& grid, const TNewPart& settings)
{
    constexpr int kHeaderWidthInSpaces = 6;
    const int barsPerSystem = std::max(settings.barsPerSystem, 1);
    const int lineWidth = settings.pageTemplates.GetPageTemplate(0).GetPrintableWidth();
    const int headerWidth = std::min(kHeaderWidthInSpaces * settings.lineDistance, lineWidth / 4);
    const int barWidth = (lineWidth - headerWidth) / barsPerSystem;

    for (int index = 0; index < std::max(settings.systemCount, 1) * barsPerSystem; ++index) {
        CSystem* bar = index == 0 ? grid.GetFirstSystem() : grid.InsertSystem(transaction, index);
        const bool startsLine = index % barsPerSystem == 0;
        bar->ChangeWidth(transaction, startsLine ? lineWidth - barWidth * (barsPerSystem - 1) : barWidth);
    }
    grid.GetLastSystem()->GetEndBarline()->ChangeType(transaction, BarlineType::Ending);
}

} // namespace

TNewPart TNewPart::Piano()
{
    using namespace bracketing;
    const auto joined = [](int place) { return (kMember | place) << kBarlineShift | (kMember | place) << kBraceShift; };
    TNewPart piano;
    piano.staves = {{.clef = ClefKind::Treble, .bracketing = joined(kFirst)},
                    {.clef = ClefKind::Bass, .bracketing = joined(kLast)}};
    return piano;
}

CPart* InsertNewPart(CUndoTransaction& transaction, int index, const TNewPart& settings)
{
    const CUndoGroup group(transaction, "Insert part");
    CPart* part = transaction.GetScore().InsertPart(transaction, index);
    if (!part)
        return nullptr;
    part->ChangeName(transaction, settings.name);
    part->ChangeParam(transaction, PartParam::ShowTitle, settings.showTitle);
    part->ChangeParam(transaction, PartParam::ShowComposer, settings.showComposer);
    transaction.Do<COpPartPageTemplates>(*part, settings.pageTemplates);

    CSystemManager& grid = part->GetSystemManager();
    for (int number = 0; number < std::ssize(settings.staves); ++number) {
        if (CStaff* staff = number == 0 ? grid.GetStaff(0) : grid.InsertStaff(transaction, number))
            SetUpStaff(transaction, *staff, settings.staves[number], settings);
    }
    CSystem& firstBar = *grid.GetFirstSystem();
    firstBar.ChangeParam(transaction, BarParam::SystemGap, std::max(settings.systemGap - settings.staffGap, 0));
    CTimeSignatureChunk::Create(transaction, firstBar, {.numerator = 4, .denominator = 4});
    FillLines(transaction, grid, settings);
    return part;
}

std::unique_ptr<CScore> CreatePianoScore(CScoreDocument& document)
{
    auto score = std::make_unique<CScore>(&document);
    score->SetTitleAndComposer({"Untitled", ""});
    CUndoTransaction transaction(*score);
    TNewPart piano = TNewPart::Piano();
    piano.pageTemplates.UseStandardLayouts(static_cast<PaperKind>(AppSettings().Get(setting::kDefaultPaper)),
                                           static_cast<Orientation>(AppSettings().Get(setting::kDefaultOrientation)));
    InsertNewPart(transaction, 0, piano);
    return score;
}

} // namespace notavio
