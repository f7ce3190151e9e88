// The thresholds that the finders of arcs, wedges and brackets share, in the units of the staff in work: head widths
// (H), beam thicknesses (Bt) and line spacings (S).
#pragma once

namespace notavio::arc_threshold {

// A column of a stroke through its seed row that is taller than this many Bt is thick.
constexpr double kThickColumn = 0.8;
// A seed or an apex with more than this share of thick columns is part of a beam or a head.
constexpr double kThickShare = 0.4;
// An arc's ends lie at least this many Bt away from its apex row; anything flatter is a line.
constexpr double kLeastBend = 0.6;
// Line spacings kept clear of a staff's outer lines.
constexpr double kStaffMargin = 0.1;
// An arc wider than this many H and no taller than kFlatHeight Bt is a line.
constexpr int kWidestFlatShape = 10;
constexpr double kFlatHeight = 1.2;
// H by which the end of one piece of an arc may miss the start of the next.
constexpr double kPieceReach = 1.5;

} // namespace notavio::arc_threshold
