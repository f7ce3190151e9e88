// The makers of clefs, signatures, marks, texts and what belongs to barlines and whole bars.
#include "recognition/builder/score_builder.h"

#include "model/drawing/text_styles.h"
#include "model/libraries/guch_library.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/text_chunk.h"
#include "model/symbols/time_signature_chunk.h"
#include "ocr/words/word_dictionary.h"
#include "recognition/builder/lyric_correction.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr int kPageUnitsPerPoint = kPageUnitsPerInch / 72;

} // namespace

CClefChunk* CScoreBuilder::MakeClef(int staff, const TRect& rect, ClefKind kind, bool isChange)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    // An ossia may begin anywhere in its bar.
    if (isChange || (place.measure->IsOnOssiaStaff() && place.position > kMeasureSpan / 2))
        return CClefChunk::Create(*m_transaction, *place.measure, place.position, kind);
    ReserveForSigns(staff, *place.measure->GetSystem(), rect.right);
    return CClefChunk::Create(*m_transaction, *place.measure, 0, kind);
}

CKeySignatureChunk* CScoreBuilder::MakeKeySignature(int staff, const TRect& rect, bool flats, int count)
{
    const TMeasurePlace place = FindMeasure(staff, rect.Center().x);
    if (!place)
        return nullptr;
    ReserveForSigns(staff, *place.measure->GetSystem(), rect.right);
    count = std::clamp(count, 0, TKeySignature::kMaxCount);
    return CKeySignatureChunk::Create(*m_transaction, *place.measure,
                                      TKeySignature::FromFifths(flats ? -count : count, false));
}

CTimeSignatureChunk* CScoreBuilder::MakeTimeSignature(int staff, const TRect& rect, int numerator, int denominator)
{
    const TMeasurePlace place = FindMeasure(staff, rect.right);
    if (!place)
        return nullptr;
    CSystem& bar = *place.measure->GetSystem();
    const TRect& line = GetPageSystem(staff).box;
    const bool isLateInLine = place.offset > bar.GetWidth() / 2 && rect.right - line.left > line.Width() / 2;
    const bool announcesNextLine = isLateInLine || rect.right + GetLineSpacing(staff) > line.right;
    if (announcesNextLine)
        return nullptr;

    ReserveForSigns(staff, bar, rect.right);
    const TTimeSignature time = numerator == 0 ? TTimeSignature{denominator, TTimeSignature::kAsSymbol}
                                               : TTimeSignature{numerator, denominator};
    return CTimeSignatureChunk::Create(*m_transaction, bar, time);
}

CDynaSymbolChunk* CScoreBuilder::MakeDynamic(int staff, const TRect& rect, DynamicsKind kind)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    CDynaSymbolChunk* mark = CDynaSymbolChunk::Create(*m_transaction, *place.measure, kind, place.position);
    mark->SetY(ToStaffPos(staff, rect.Center()));
    return mark;
}

CPedalChunk* CScoreBuilder::MakePedal(int staff, const TRect& rect, PedalKind kind)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    CPedalChunk* mark = CPedalChunk::Create(*m_transaction, *place.measure, kind, place.position);
    mark->SetY(ToStaffPos(staff, rect.Center()));
    return mark;
}

CTempoSymbolChunk* CScoreBuilder::MakeTempoSymbol(int staff, const TRect& rect, TempoWord word)
{
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place)
        return nullptr;
    CTempoSymbolChunk* mark = CTempoSymbolChunk::Create(*m_transaction, *place.measure, word, place.position);
    mark->SetY(ToStaffPos(staff, {rect.left, rect.bottom}));
    return mark;
}

CGuitarChordChunk* CScoreBuilder::MakeGuitarChord(int staff, const TRect& rect, const CGuitarChordDef& chord,
                                                  bool lookUp, ChordDisplay display)
{
    const TMeasurePlace place = FindMeasure(staff, rect.Center().x);
    if (!place)
        return nullptr;
    CGuitarChordChunk* symbol =
        CGuitarChordChunk::Create(*m_transaction, *place.measure, place.position, {chord, display});
    symbol->SetY(ToStaffPos(staff, {rect.Center().x, rect.bottom}));

    if (!m_chordLibrary) {
        m_chordLibrary = std::make_unique<CGuchLibrary>();
        m_chordLibrary->LoadDefault();
    }
    // A name that the library does not know keeps its own spelling: it has no fingering to be named after.
    if (lookUp && !symbol->MatchLibraryChord(*m_transaction, *m_chordLibrary))
        return symbol;
    const CKeySignatureChunk* key = place.measure->GetKeySignature();
    const int fifths = key ? key->GetFifths() : 0;
    symbol->NameFromLibrary(*m_chordLibrary, fifths > 0, fifths < 0);
    return symbol;
}

CTextChunk* CScoreBuilder::MakeText(int staff, const TRect& rect, std::string text, int height, bool italic)
{
    std::ranges::replace(text, '%', 'b');
    if (const CWordDictionary* dictionary = FindDictionary(m_page.options.dictionary))
        dictionary->CorrectText(text);
    CleanRecognizedText(text, true);
    const TMeasurePlace place = FindMeasure(staff, rect.left);
    if (!place || CStyledText(text).IsBlank())
        return nullptr;

    const int points = ToPageUnits(height) / kPageUnitsPerPoint;
    CETextStyleMgr& styles = m_score.EditTextStyles();
    int style = styles.FindRecognitionStyle(points, italic);
    if (style < 0)
        style = styles.AddRecognitionStyle(points, italic);
    // A title or a staff's name may begin left of the notes.
    CTextChunk* chunk = CTextChunk::Create(*m_transaction, *place.measure, place.measure->XToPosition(place.offset),
                                           CStyledText(text, style));
    chunk->SetY(ToStaffPos(staff, rect.TopLeft()));
    return chunk;
}

CJumpChunk* CScoreBuilder::MakeJump(int staff, const TRect& rect, JumpKind kind)
{
    CBarlineChunk* barline = FindNearestBarline(staff, rect.Center().x);
    if (!barline || barline->HasJumpOfKind(kind) ||
        (kind == JumpKind::Coda && barline->HasJumpOfKind(JumpKind::ToCoda)))
        return nullptr;
    // The coda sign next to the words "To Coda" is part of them.
    if (CJumpChunk* sign = kind == JumpKind::ToCoda ? barline->FindJumpOfKind(JumpKind::Coda) : nullptr)
        sign->Delete(*m_transaction);
    return CJumpChunk::Create(*m_transaction, *barline, kind);
}

void CScoreBuilder::MakeEnding(int staff, const TRect& rect, bool hasStart, bool hasEnd, int endings)
{
    const std::uint32_t mask = static_cast<std::uint32_t>(endings) & CBarlineChunk::kUnreadEndings;
    if (CBarlineChunk* start = hasStart ? FindNearestBarline(staff, rect.left) : nullptr)
        start->SetEndingMask(mask != 0 ? mask : CBarlineChunk::kUnreadEndings);
    if (CBarlineChunk* end = hasEnd ? FindNearestBarline(staff, rect.right) : nullptr)
        end->SetEndsEnding(true);
}

void CScoreBuilder::SetMultiRest(int staff, const TRect& rect, int count)
{
    if (const TMeasurePlace place = FindMeasure(staff, rect.Center().x))
        place.measure->GetSystem()->SetMultiRestCount(count);
}

void CScoreBuilder::MakeMeasureRepeat(int staff, const TRect& rect, bool onlyIfEmpty)
{
    const TMeasurePlace place = FindMeasure(staff, rect.Center().x);
    if (place && (!onlyIfEmpty || place.measure->IsEmpty()))
        place.measure->MakeRepeatLast(*m_transaction, true);
}

} // namespace notavio
