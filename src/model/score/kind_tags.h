#pragma once

// Every score object has a four-character kind tag, which is also the tag of its ENF record, and an id that is unique
// in its document. The tags of a spanner share three letters, followed by '-' for its data, '[' and ']' for its
// markers and '~' for its drawn pieces.

#include <cstdint>
#include <string>

namespace notavio {

using KindTag = std::uint32_t;
using ObjectId = std::uint32_t;

constexpr ObjectId kNoId = 0;

constexpr KindTag MakeTag(const char (&text)[5])
{
    KindTag result = 0;
    for (int i = 0; i < 4; ++i)
        result = result << 8 | static_cast<unsigned char>(text[i]);
    return result;
}

enum class SpannerRole : char { Data = '-', Start = '[', End = ']', Piece = '~' };

// The tag of another member of the same spanner: SpannerTag(tag::kSlur, SpannerRole::Start) is "slu[".
constexpr KindTag SpannerTag(KindTag anyMember, SpannerRole role)
{
    return (anyMember & ~0xFFu) | static_cast<unsigned char>(role);
}

constexpr bool HasRole(KindTag kind, SpannerRole role)
{
    return SpannerTag(kind, role) == kind;
}

namespace tag {

constexpr KindTag kAny = 0; // In searches.

constexpr KindTag kScore = MakeTag("scor");
constexpr KindTag kPart = MakeTag("part");
constexpr KindTag kStaff = MakeTag("staf");
constexpr KindTag kSystem = MakeTag("syst");
constexpr KindTag kMeasure = MakeTag("meas");
constexpr KindTag kBarline = MakeTag("brln");

constexpr KindTag kVerticalEvent = MakeTag("vert");
constexpr KindTag kStem = MakeTag("stem");
constexpr KindTag kRest = MakeTag("rest");
constexpr KindTag kNote = MakeTag("note");
constexpr KindTag kTablatureStem = MakeTag("tstm");
constexpr KindTag kTablatureNote = MakeTag("tnot");
constexpr KindTag kArpeggio = MakeTag("arpg");

constexpr KindTag kClef = MakeTag("clef");
constexpr KindTag kKeySignature = MakeTag("kysg");
constexpr KindTag kTimeSignature = MakeTag("tmsg");
constexpr KindTag kJump = MakeTag("repe");
constexpr KindTag kTempoMark = MakeTag("temk");
constexpr KindTag kTempoSymbol = MakeTag("temp");
constexpr KindTag kDynamics = MakeTag("dyns");
constexpr KindTag kBreath = MakeTag("brth");
constexpr KindTag kRehearsal = MakeTag("fing");
constexpr KindTag kPedal = MakeTag("pedl");
constexpr KindTag kExpression = MakeTag("expr");
constexpr KindTag kText = MakeTag("text");
constexpr KindTag kGuitarChord = MakeTag("guch");

constexpr KindTag kControlChange = MakeTag("ctrl");
constexpr KindTag kProgramChange = MakeTag("pchg");
constexpr KindTag kPitchBend = MakeTag("bend");
constexpr KindTag kChannelPressure = MakeTag("chpr");
constexpr KindTag kKeyPressure = MakeTag("kepr");
constexpr KindTag kMetaEvent = MakeTag("meta");
constexpr KindTag kSysEx = MakeTag("sysx");

constexpr KindTag kAccelerando = MakeTag("acc-");
constexpr KindTag kOctaveLine = MakeTag("al8-");
constexpr KindTag kBeam = MakeTag("bea-");
constexpr KindTag kCrescendo = MakeTag("cre-");
constexpr KindTag kHairpin = MakeTag("dyn-");
constexpr KindTag kGlissando = MakeTag("gli-");
constexpr KindTag kOssia = MakeTag("oss-");
constexpr KindTag kPedalLine = MakeTag("ped-");
constexpr KindTag kPedalStep = MakeTag("ped^");
constexpr KindTag kSlur = MakeTag("slu-");
constexpr KindTag kTie = MakeTag("tie-");
constexpr KindTag kTremolo = MakeTag("tre-");
constexpr KindTag kTrill = MakeTag("tri-");
constexpr KindTag kTuplet = MakeTag("tup-");

} // namespace tag

std::string TagText(KindTag kind);

} // namespace notavio
