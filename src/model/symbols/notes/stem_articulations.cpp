#include "model/symbols/notes/stem_articulations.h"

#include "base/settings/settings.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {

namespace {

constexpr int kFirstVersionWithSuddenAccent = 513;
constexpr int kFirstVersionWithOrnamentAccidentals = 517;

using Marks = CStemArticulations;

struct TSidedMark {
    MarkSide Marks::*side;
    Articulation articulation;
    Tool tool;
    bool isOrnament;
};

// In the order in which they name the tool of a stack of marks.
constexpr TSidedMark kSidedMarks[] = {
    {&Marks::staccato, Articulation::Staccato, Tool::Staccato, false},
    {&Marks::tenuto, Articulation::Tenuto, Tool::Tenuto, false},
    {&Marks::accent, Articulation::Accent, Tool::Accent, false},
    {&Marks::softAccent, Articulation::SoftAccent, Tool::SoftAccent, false},
    {&Marks::mordent, Articulation::Mordent, Tool::Mordent, true},
    {&Marks::invertedMordent, Articulation::InvertedMordent, Tool::InvertedMordent, true},
    {&Marks::turn, Articulation::Turn, Tool::Turn, true},
};

constexpr MarkSide Marks::*kRecordOrder[] = {&Marks::staccato, &Marks::accent,  &Marks::softAccent,     &Marks::turn,
                                             &Marks::tenuto,   &Marks::mordent, &Marks::invertedMordent};

void ClearOrnaments(Marks& marks)
{
    for (const TSidedMark& mark : kSidedMarks)
        if (mark.isOrnament)
            marks.*mark.side = MarkSide::None;
    marks.upperAccidental = marks.lowerAccidental = Accidental::None;
}

} // namespace

CStemArticulations::CStemArticulations()
    : staccatoLength(TPlaybackAmount::FromCode(AppSettings().Get(setting::kStaccatoAmount))),
      tenutoExtraLength(TPlaybackAmount::FromCode(AppSettings().Get(setting::kTenutoAmount))),
      accentExtraVelocity(TPlaybackAmount::FromCode(AppSettings().Get(setting::kAccentAmount)))
{
}

void CStemArticulations::Set(Articulation which, bool above)
{
    for (const TSidedMark& mark : kSidedMarks) {
        if (mark.articulation != which)
            continue;
        if (mark.isOrnament)
            ClearOrnaments(*this);
        this->*mark.side = above ? MarkSide::Above : MarkSide::Below;
    }
    if (which >= Articulation::Tremolo1 && which <= Articulation::Tremolo4)
        tremoloStrokes = static_cast<int>(which) - static_cast<int>(Articulation::Tremolo1) + 1;
    else if (which == Articulation::DownBow || which == Articulation::UpBow)
        bowing = which == Articulation::DownBow ? Bowing::DownBowAbove : Bowing::UpBowAbove;
    else if (which == Articulation::Sforzando || which == Articulation::Sforzato)
        suddenAccent = which == Articulation::Sforzando ? SuddenAccent::Sforzando : SuddenAccent::Sforzato;
}

bool CStemArticulations::HasAbove() const
{
    return HasSidedMark(MarkSide::Above) || bowing < Bowing::None || suddenAccent != SuddenAccent::None;
}

bool CStemArticulations::HasBelow() const
{
    return HasSidedMark(MarkSide::Below);
}

void CStemArticulations::ClearAbove()
{
    ClearSidedMarks(MarkSide::Above);
    bowing = Bowing::None;
    suddenAccent = SuddenAccent::None;
}

void CStemArticulations::ClearBelow()
{
    ClearSidedMarks(MarkSide::Below);
}

Tool CStemArticulations::GetTool(MarkSide side) const
{
    for (const TSidedMark& mark : kSidedMarks)
        if (this->*mark.side == side)
            return mark.tool;
    return Tool::None;
}

bool CStemArticulations::HasMarkOf(Tool tool) const
{
    for (const TSidedMark& mark : kSidedMarks)
        if (mark.tool == tool)
            return this->*mark.side != MarkSide::None;
    if (IsToolIn(tool, Tool::Tremolo1, Tool::Tremolo4))
        return tremoloStrokes > 0;
    if (tool == Tool::Sforzato)
        return suddenAccent == SuddenAccent::Sforzato;
    if (tool == Tool::Sforzando)
        return suddenAccent == SuddenAccent::Sforzando;
    return IsToolIn(tool, Tool::DownBow, Tool::UpBow) && bowing != Bowing::None;
}

bool CStemArticulations::HasSidedMark(MarkSide side) const
{
    return GetTool(side) != Tool::None;
}

void CStemArticulations::ClearSidedMarks(MarkSide side)
{
    for (const TSidedMark& mark : kSidedMarks)
        if (this->*mark.side == side)
            this->*mark.side = MarkSide::None;
}

void CStemArticulations::Read(CENFReadStream& stream)
{
    for (const auto side : kRecordOrder)
        this->*side = MarkSideOf(stream.ReadI8());
    tremoloStrokes = stream.InRange(stream.ReadI8(), 0, kMaxTremoloStrokes, "number of tremolo strokes");
    bowing = static_cast<Bowing>(stream.InRange(stream.ReadI8(), -2, 2, "bowing"));
    if (stream.GetVersion() >= kFirstVersionWithSuddenAccent)
        suddenAccent = static_cast<SuddenAccent>(std::min(stream.ReadU8(), static_cast<int>(SuddenAccent::Sforzando)));
    accentExtraVelocity = TPlaybackAmount::FromCode(stream.ReadU8());
    staccatoLength = TPlaybackAmount::FromCode(stream.ReadU8());
    tenutoExtraLength = TPlaybackAmount::FromCode(stream.ReadU8());
    if (stream.GetVersion() >= kFirstVersionWithOrnamentAccidentals) {
        upperAccidental = TAccidental::FromCode(stream.ReadU8()).sign;
        lowerAccidental = TAccidental::FromCode(stream.ReadU8()).sign;
    }
}

void CStemArticulations::Write(CENFWriteStream& stream) const
{
    for (const auto side : kRecordOrder)
        stream.WriteEnum(this->*side, 1);
    stream.WriteU8(tremoloStrokes);
    stream.WriteEnum(bowing, 1);
    stream.WriteEnum(suddenAccent, 1);
    stream.WriteU8(accentExtraVelocity.GetCode());
    stream.WriteU8(staccatoLength.GetCode());
    stream.WriteU8(tenutoExtraLength.GetCode());
    stream.WriteEnum(upperAccidental, 1);
    stream.WriteEnum(lowerAccidental, 1);
}

} // namespace notavio
