#include "editing/transposition.h"

#include "model/libraries/guch_library.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tie_chunk.h"

#include <algorithm>
#include <map>

namespace notavio {
namespace {

constexpr int kFractionMask = kFinePerStep - 1;

int KeyOf(const CMeasure& measure)
{
    const CKeySignatureChunk* key = measure.GetKeySignature();
    return key ? key->GetFifths() : 0;
}

ClefKind ClefOf(const CMeasure& measure)
{
    const CClefChunk* clef = measure.GetStartClef();
    return clef ? clef->GetKind() : ClefKind::Treble;
}

bool IsPitched(ClefKind clef)
{
    return CClefChunk::IsPitched(clef);
}

} // namespace

std::vector<std::vector<CMeasure*>> SplitIntoStaffRuns(const std::vector<CMeasure*>& measures)
{
    std::map<std::pair<const CStaff*, int>, CMeasure*> ordered;
    for (CMeasure* measure : measures)
        ordered[{measure->GetStaff(), measure->GetBarIndex()}] = measure;
    std::vector<std::vector<CMeasure*>> runs;
    for (const auto& [place, measure] : ordered) {
        const bool continues = !runs.empty() && runs.back().back()->GetStaff() == place.first &&
                               runs.back().back()->GetBarIndex() + 1 == place.second;
        if (!continues)
            runs.emplace_back();
        runs.back().push_back(measure);
    }
    return runs;
}

CTransposition::CTransposition(const TTransposeRequest& request, const CGuchLibrary* library, TChordChooser chooser)
    : m_request(request), m_library(library), m_chooser(std::move(chooser))
{
    m_source.type = m_target.type = request.type;
}

bool CTransposition::Run(CUndoTransaction& transaction, const std::vector<CMeasure*>& measures)
{
    const std::vector<std::vector<CMeasure*>> runs = SplitIntoStaffRuns(measures);
    for (const std::vector<CMeasure*>& run : runs)
        for (CMeasure* measure : run)
            TransposeMeasure(transaction, *measure);
    if (m_request.type == TransposeType::Key)
        RewriteKeys(transaction, runs);
    else if (m_request.type == TransposeType::Clef)
        RewriteClefs(transaction, runs);
    DeleteBrokenTies(transaction);
    m_failed = m_failed || m_target.failed;
    return !m_failed;
}

void CTransposition::StartMeasure(const CMeasure& measure)
{
    const int key = KeyOf(measure);
    const bool changesKey = m_request.type == TransposeType::Key;
    const int amount = m_request.type == TransposeType::Clef ? m_request.octaves
                       : changesKey                          ? m_request.keyShift
                                                             : m_request.halfSteps;
    m_source.clef = ClefOf(measure);
    m_target.clef = m_request.type == TransposeType::Clef ? m_request.newClef : m_source.clef;
    m_pitched = IsPitched(m_source.clef);
    m_source.oldKey = m_target.oldKey = key;
    m_source.newKey = m_target.newKey = changesKey ? key + amount : key;
    m_target.key = NormalizeKey(key + (m_request.type == TransposeType::HalfSteps ? 0 : amount));
    SetSourceClef(m_source.clef);
    m_source.FillAlterations(m_source.oldKey);
    m_target.FillAlterations(m_target.newKey);
}

void CTransposition::SetSourceClef(ClefKind clef)
{
    m_source.clef = clef;
    if (m_request.type != TransposeType::Clef)
        m_target.clef = clef;
    m_pitched = IsPitched(clef);
    const int amount = m_request.type == TransposeType::Clef  ? m_request.octaves
                       : m_request.type == TransposeType::Key ? m_request.keyShift
                                                              : m_request.halfSteps;
    const TransposeDirection direction =
        m_request.type == TransposeType::Clef ? TransposeDirection::Stay : m_request.direction;
    m_target.ComputeInterval(m_source, direction, amount);
}

void CTransposition::TransposeMeasure(CUndoTransaction& transaction, CMeasure& measure)
{
    StartMeasure(measure);
    m_usedVoices = measure.CountUsedVoices();
    for (CMeasureChunk* chunk : measure.ListChunks())
        TransposeChunk(transaction, *chunk);
}

void CTransposition::TransposeChunk(CUndoTransaction& transaction, CMeasureChunk& chunk)
{
    if (auto* clef = dynamic_cast<CClefChunk*>(&chunk)) {
        SetSourceClef(clef->GetKind());
        return;
    }
    if (!m_pitched)
        return;
    if (auto* marker = dynamic_cast<CLongChunkEnd*>(&chunk)) {
        auto* slur = dynamic_cast<CSlurChunkData*>(marker->GetData());
        if (!slur || (!marker->IsStartMarker() && !marker->IsEndMarker()))
            return;
        const SpannerEnd end = marker->IsStartMarker() ? SpannerEnd::Start : SpannerEnd::End;
        if (const std::optional<int> y = MapFine(slur->GetEndY(end)))
            slur->SetEndY(transaction, end, *y);
    } else if (auto* chord = dynamic_cast<CGuitarChordChunk*>(&chunk)) {
        if (m_request.transposeChordSymbols && m_request.type != TransposeType::Clef)
            TransposeChordName(transaction, *chord);
        if (const std::optional<int> y = MapFine(chord->GetY()))
            chord->ChangePitch(transaction, *y);
    } else if (auto* event = dynamic_cast<CVerticalEventChunk*>(&chunk)) {
        TransposeEvent(transaction, *event);
    }
}

void CTransposition::TransposeEvent(CUndoTransaction& transaction, CVerticalEventChunk& event)
{
    for (CDurationChunk* member : event.GetMembers()) {
        if (m_request.voice >= 0 && member->GetVoice() != m_request.voice)
            continue;
        if (auto* rest = dynamic_cast<CRestChunk*>(member)) {
            if (m_request.moveRests) {
                if (const std::optional<int> position = MapPosition(rest->GetBasePitch()))
                    rest->ChangeBasePitch(transaction, PositionOfStep(StepOf(*position)));
            }
            continue;
        }
        auto* stem = dynamic_cast<CStemChunk*>(member);
        if (!stem)
            continue;
        std::vector<CNoteChunk*> notes;
        for (const auto& note : stem->GetHeads())
            notes.push_back(note.get());
        for (CNoteChunk* note : notes) {
            for (const NoteLink link : {NoteLink::TieOut, NoteLink::TieIn})
                if (const CLongChunkData* tie = note->GetLinkedObject(link))
                    m_ties.insert(tie->GetId());
            const int position = note->GetPitch();
            const TAccidental accidental = note->GetAccidental();
            TMappedPitch mapped;
            if (!m_target.MapPitch(StepOf(position), accidental.GetCode(), m_source, m_request.strategy, mapped))
                continue;
            const int newPosition = PositionOfStep(mapped.step, StaffOf(position));
            note->SetPitch(transaction, newPosition, true);
            const bool parentheses = accidental.inParentheses && mapped.accidental != Accidental::None;
            note->ChangeAccidental(transaction, {mapped.accidental, parentheses});
            const bool below = LineOf(newPosition) <= kMiddleLine;
            std::set<const CLongChunkData*> chain;
            for (auto* tie = dynamic_cast<CTieChunkData*>(note->GetLinkedObject(NoteLink::TieOut));
                 tie && chain.insert(tie).second;) {
                tie->ChangeProperty(transaction, CNoteChunk::kTieBelowProperty, below);
                const CNoteChunk* next = tie->GetSecondNote();
                tie = next ? dynamic_cast<CTieChunkData*>(next->GetLinkedObject(NoteLink::TieOut)) : nullptr;
            }
        }
        if (m_request.adjustStems && m_usedVoices == 1 && !notes.empty()) {
            const int middle = (LineOf(stem->GetHighestPosition()) + LineOf(stem->GetLowestPosition())) / 2;
            const int height = stem->GetStoredStemHeight();
            const bool shouldPointDown = middle > kMiddleLine;
            if ((shouldPointDown && height > 0) || (!shouldPointDown && height < 0))
                stem->ChangeStemHeight(transaction, -height);
        }
    }
}

void CTransposition::TransposeChordName(CUndoTransaction& transaction, CGuitarChordChunk& chord)
{
    const bool useFlats = m_target.key < 0;
    TGuitarChord changed = chord.GetChord();
    CGuitarChordDef& definition = changed.definition;
    const auto shift = [&](const TChordNote& note) {
        return note.IsSet() ? TChordNote::FromPitchClass(note.GetPitchClass() + m_target.semitones, useFlats) : note;
    };
    if (!definition.root.IsSet())
        return;
    definition.root = shift(definition.root);
    definition.bass = shift(definition.bass);
    if (changed == chord.GetChord())
        return;
    chord.ChangeChord(transaction, changed);
    if (!m_library || chord.MatchLibraryChord(transaction, *m_library) || !m_chooser)
        return;
    if (const std::optional<CGuitarChordDef> chosen = m_chooser(chord.GetDefinition())) {
        TGuitarChord picked = chord.GetChord();
        picked.definition = *chosen;
        chord.ChangeChord(transaction, picked);
    }
}

std::optional<int> CTransposition::MapPosition(int position)
{
    int step = 0;
    if (!m_target.MapPosition(StepOf(position), m_source, step))
        return {};
    return PositionOfStep(step, StaffOf(position));
}

std::optional<int> CTransposition::MapFine(int fine)
{
    const int position = FromFine(fine);
    const std::optional<int> moved = MapPosition(position);
    if (!moved)
        return {};
    return ToFine(*moved) + (fine & kFractionMask);
}

void CTransposition::RewriteKeys(CUndoTransaction& transaction, const std::vector<std::vector<CMeasure*>>& runs)
{
    const int shift = m_request.keyShift;
    for (const std::vector<CMeasure*>& run : runs) {
        if (!IsPitched(ClefOf(*run.front())))
            continue;
        CMeasure* after = run.back()->GetNext();
        const bool restore = after && !after->GetOwnKeySignature();
        const int keyAfter = after ? KeyOf(*after) : 0;
        // From the end, so that each signature is read before anything before it changes.
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            CMeasure& measure = **it;
            const CKeySignatureChunk* own = measure.GetOwnKeySignature();
            if (!own && &measure != run.front())
                continue;
            const int fifths = WrapKey(KeyOf(measure) + shift);
            TKeySignature key = TKeySignature::FromFifths(fifths, own ? own->ShowsChangeAtLineEnd() : true);
            CKeySignatureChunk::Create(transaction, measure, key);
        }
        if (restore)
            CKeySignatureChunk::Create(transaction, *after, TKeySignature::FromFifths(keyAfter));
    }
}

void CTransposition::RewriteClefs(CUndoTransaction& transaction, const std::vector<std::vector<CMeasure*>>& runs)
{
    const ClefKind clef = m_request.newClef;
    for (const std::vector<CMeasure*>& run : runs) {
        if (!IsPitched(ClefOf(*run.front())))
            continue;
        CMeasure* after = run.back()->GetNext();
        const bool restore = after && !after->FindStartClef();
        const ClefKind clefAfter = after ? ClefOf(*after) : ClefKind::Treble;
        for (CMeasure* measure : run)
            for (CClefChunk* own : measure->ListChunks<CClefChunk>(tag::kClef))
                if (own->GetKind() != clef)
                    own->ChangeKind(transaction, clef);
        if (!run.front()->FindStartClef() && ClefOf(*run.front()) != clef)
            CClefChunk::Create(transaction, *run.front(), 0, clef);
        if (restore && clefAfter != clef)
            CClefChunk::Create(transaction, *after, 0, clefAfter);
    }
}

void CTransposition::DeleteBrokenTies(CUndoTransaction& transaction)
{
    CScore& score = transaction.GetScore();
    for (const ObjectId id : m_ties) {
        auto* tie = score.Find<CTieChunkData>(id);
        if (!tie)
            continue;
        const CNoteChunk* first = tie->GetFirstNote();
        const CNoteChunk* second = tie->GetSecondNote();
        if (first && second && first->GetPitch() == second->GetPitch())
            continue;
        const CUndoGroup group(transaction, "Delete tie");
        tie->Delete(transaction);
    }
}

} // namespace notavio
