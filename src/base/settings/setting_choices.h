// The values of the settings that offer a choice. The numbers are stored, in the user's settings or in score files.

#pragma once

namespace notavio::setting {

enum class DisplayUnits { Inches, Centimetres };
enum class Paper { Letter, A4, Legal };
enum class Orientation { Portrait, Landscape };
enum class AutoSave { Never, AfterEdits };
enum class VoiceColors { Black, ByVoice, ByPart };
enum class TimeDisplay { BarBeatTick, Ticks };

// What to do with unapplied changes when a page-layout dialog moves on to another line.
enum class PendingChanges { Ask, Apply, Discard };

enum class PartLinking { AddToTop, AddToBottom };

// How far apart two recognised voices may stand and still sound together, in widths of a note head.
enum class JoinOffsetVoices { Never, EighthOfHead, QuarterOfHead, HalfOfHead, ThreeQuartersOfHead };

// The value 2 is the separator line of the dialog's list and means no dictionary too.
enum class Dictionary { English, German, Separator, None };

enum class ChordAppearance { NameAndFretboard, FretboardOnly, NameOnly };
enum class TupletStyle { Flat, Beamed, Round, None };
enum class RehearsalMarks { Numbers, Letters };
enum class MeasureNumbers { None, EveryStaff, EveryMeasure };
enum class ShowClefs { AllSystems, FirstSystemOnly };
enum class Lyrics { Shown, Hidden };
enum class LineStyle { Solid, Dashed, Dotted, None };

enum class PartNames {
    FullOnAllSystems,
    FullOnFirstSystem,
    FullThenAbbreviated,
    AbbreviatedOnFirstSystem,
    AbbreviatedOnAllSystems,
    Hidden
};

} // namespace notavio::setting
