#include "model/symbols/guitar_chord_chunk.h"

#include "base/bytes.h"
#include "base/settings/settings.h"
#include "model/drawing/guitar_chord_drawer.h"
#include "model/drawing/score_draw_context.h"
#include "model/libraries/guch_library.h"
#include "model/operations/mark_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/symbols/symbol_helpers.h"

namespace notavio {
namespace {

constexpr int kFirstVersionWithDisplay = 515;

CGuitarChordChunkDrawer MakeDrawer(const CGuitarChordChunk& chord)
{
    const IPropertiesOwner& properties = chord.GetDocumentProperties();
    // The names of all chords share a size, which goes by the document's appearance, not by the chord's own.
    TFont font = CGuitarChordChunkDrawer::MakeChordNameFont(
        properties.Get(setting::kChordFontFace), properties.Get(setting::kChordFontBold),
        properties.Get(setting::kChordFontItalic), properties.Get(setting::kChordFontSize),
        static_cast<int>(properties.Get(setting::kChordAppearance)));
    return {chord.GetDefinition(), chord.FormatName(), std::move(font), properties.Get(setting::kChordColor)};
}

} // namespace

CGuitarChordChunk::CGuitarChordChunk(ObjectId id, TGuitarChord chord)
    : CMeasureSimplePosChunk(id, tag::kGuitarChord, kAboveStaffY), m_chord(std::move(chord))
{
}

CGuitarChordChunk* CGuitarChordChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x,
                                             TGuitarChord chord)
{
    return InsertNewSymbol<CGuitarChordChunk>(transaction, measure, x, std::move(chord));
}

void CGuitarChordChunk::ChangeChord(CUndoTransaction& transaction, const TGuitarChord& chord)
{
    transaction.Do<COpGuitarChordChunkChange>(*this, chord);
}

std::string CGuitarChordChunk::FormatName() const
{
    return m_chord.definition.FormatName(GetDocumentProperties().Get(setting::kLongTonalityNames));
}

setting::ChordAppearance CGuitarChordChunk::GetAppearance() const
{
    if (m_chord.display == ChordDisplay::AsDocument)
        return GetDocumentProperties().Get(setting::kChordAppearance);
    return static_cast<setting::ChordAppearance>(static_cast<int>(m_chord.display) - 1);
}

bool CGuitarChordChunk::NameFromLibrary(const CGuchLibrary& library, bool preferSharps, bool preferFlats)
{
    LooksChanged();
    return library.NameFingering(m_chord.definition, preferSharps, preferFlats);
}

bool CGuitarChordChunk::MatchLibraryChord(CUndoTransaction& transaction, const CGuchLibrary& library)
{
    TGuitarChord chord = m_chord;
    const bool found = library.GetChord(library.FindLabel(chord.definition), chord.definition) >= 0;
    if (!found)
        chord.definition.ResetFingering();
    ChangeChord(transaction, chord);
    return found;
}

bool CGuitarChordChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* /*item*/)
{
    return DeleteSymbol(transaction, *this, "Delete guitar chord");
}

void CGuitarChordChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const double unit =
        CGuitarChordChunkDrawer::kPageUnitsPerUnit * GetDocumentProperties().Get(setting::kGuitarChordScale) / 100;
    const TRectF bounds = MakeDrawer(*this).GetBounds(static_cast<int>(GetAppearance()));
    const int x = at.x + GetDisplayX();
    const auto toX = [&](double offset) { return x + static_cast<int>(offset * unit); };
    const auto toY = [&](double depth) {
        return GetY() - Scale(static_cast<int>(depth * unit), 2 * kFinePerStep, at.lineSpacing);
    };
    pool.Add(*this, toX(bounds.left), toY(bounds.top), toX(bounds.right), toY(bounds.bottom), x);
}

void CGuitarChordChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool /*all*/) const
{
    context.DrawGuitarChord(item.value, GetY(), GetDocumentProperties().Get(setting::kGuitarChordScale),
                            MakeDrawer(*this), flags, static_cast<int>(GetAppearance()));
}

bool CGuitarChordChunk::MatchesFilter(const CGraphicItem& /*item*/, const TEditFilter& filter) const
{
    const bool isOwnTool = filter.UsesTool(Tool::GuitarChord);
    return filter.forced || filter.Deletes(isOwnTool) || filter.IsIn(EditMode::Select, EditMode::Properties) ||
           (filter.IsIn(EditMode::Insert) && isOwnTool) || filter.TogglesVisibility();
}

void CGuitarChordChunk::Read(CENFReadStream& stream)
{
    CMeasureSimplePosChunk::Read(stream);
    CGuitarChordDef& definition = m_chord.definition;
    const TBytes head = stream.ReadBytes(CGuitarChordDef::kHeadSize);
    CByteReader headReader(head, ByteOrder::BigEndian);
    definition.ReadHead(headReader);
    for (int i = 0; i < definition.stringCount; ++i)
        definition.strings[i] = TChordString::FromWord(static_cast<std::uint16_t>(stream.ReadU16()));
    if (stream.GetVersion() >= kFirstVersionWithDisplay)
        m_chord.display = stream.ReadEnum(1, ChordDisplay::AsDocument, ChordDisplay::NameOnly, "chord appearance");
    SetHidden(!stream.AtEnd() && stream.ReadBool());
}

void CGuitarChordChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureSimplePosChunk::WriteBody(stream);
    const CGuitarChordDef& definition = m_chord.definition;
    for (const std::uint8_t byte : definition.PackHead())
        stream.WriteU8(byte);
    // The head has four bits for the number of strings.
    for (int i = 0; i < definition.stringCount % CGuitarChordDef::kMaxStrings; ++i)
        stream.WriteU16(definition.strings[i].ToWord());
    stream.WriteEnum(m_chord.display, 1);
    stream.WriteBool(IsHidden());
}

} // namespace notavio
