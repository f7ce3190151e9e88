#pragma once

// The coordinates of symbols.
//
// Upwards, a staff step is half a line space, counted from the bottom line of a five-line staff. A position word
// holds 32768 plus the step in its low 16 bits and, above them, the staff it refers to. Fine units are position
// words times 256, for whatever may lie between two steps.
//
// Across, page units are 1/9144 inch, and a symbol's x is a fraction of its measure's note area in units of 1/32768.

namespace notavio {

constexpr int kPageUnitsPerInch = 9144;
constexpr int kMeasureSpan = 32768; // The x of the end of the note area.

enum class StaffSelector { Own = 0x80000, Below = 0x10000, Above = 0x200000 };

constexpr int kStaffSelectorMask = 0x2F0000;
constexpr int kLineMask = 0xFFFF;
constexpr int kBottomLine = 0x8000;
constexpr int kMiddleLine = 0x8004;
constexpr int kTopLine = 0x8008;
constexpr int kFinePerStep = 256;
constexpr int kFineSelectorMask = kStaffSelectorMask * kFinePerStep;

// A position word without its staff: kBottomLine plus the step.
constexpr int LineOf(int position)
{
    return position & kLineMask;
}

constexpr int StepOf(int position)
{
    return LineOf(position) - kBottomLine;
}

constexpr StaffSelector StaffOf(int position)
{
    const auto selector = static_cast<StaffSelector>(position & kStaffSelectorMask);
    return selector == StaffSelector::Above || selector == StaffSelector::Below ? selector : StaffSelector::Own;
}

constexpr int OnStaff(int position, StaffSelector staff = StaffSelector::Own)
{
    return LineOf(position) | static_cast<int>(staff);
}

constexpr int PositionOfStep(int step, StaffSelector staff = StaffSelector::Own)
{
    return OnStaff(kBottomLine + step, staff);
}

constexpr int ToFine(int position)
{
    return position * kFinePerStep;
}

// The step at or below a fine position.
constexpr int FromFine(int fine)
{
    return fine >> 8;
}

constexpr int FineOfStep(int step, StaffSelector staff = StaffSelector::Own)
{
    return ToFine(PositionOfStep(step, staff));
}

constexpr int WithoutStaffFine(int fine)
{
    return fine & ~kFineSelectorMask;
}

// In the unit of the line spacing.
constexpr int HeadWidth(int lineSpacing, bool isGrace = false)
{
    return lineSpacing * 9 / (isGrace ? 16 : 8);
}

} // namespace notavio
