// Draws a guitar chord's fret diagram and name, for the score and for the chord library.
// Sizes are in diagram units: strings lie 18 of them apart and frets 20.
#pragma once

#include "base/canvas.h"
#include "model/drawing/draw_flags.h"

#include <string>
#include <vector>

namespace notavio {

class CGuitarChordDef;

struct TChordDrawOptions {
    double unit = 1; // device units to a diagram unit
    Colour gridColour = kBlack;
    Colour dotColour = kBlack;
    // On the active staff the name has its own colour, elsewhere that of the grid.
    unsigned flags = kDrawActiveStaff;
    // 0 diagram and name, 1 diagram only, 2 name only.
    int appearance = 0;
};

// Where the strings and the fret lines lie, for hit tests; the nut is the first fret line.
struct TChordGrid {
    std::vector<double> stringXs;
    std::vector<double> fretYs;
};

class CGuitarChordChunkDrawer {
public:
    // In a score, at a chord scale of 100 percent.
    static constexpr double kPageUnitsPerUnit = 28.346456692913385;

    // The chord must outlive the drawer.
    CGuitarChordChunkDrawer(const CGuitarChordDef& chord, std::string name, TFont nameFont, Colour nameColour);

    // Its size is in diagram units.
    static TFont MakeChordNameFont(std::string face, bool bold, bool italic, int sizePercent, int appearance);

    // The point is the middle of the bottom fret line, of the grid, or of the grid's first string.
    TChordGrid Draw(ICanvas& canvas, TPointF bottomMiddle, const TChordDrawOptions& options) const;
    TChordGrid DrawCentred(ICanvas& canvas, TPointF middle, const TChordDrawOptions& options) const;
    TChordGrid DrawLeftAligned(ICanvas& canvas, TPointF leftMiddle, const TChordDrawOptions& options) const;
    // What Draw covers with that appearance, in diagram units from the middle of the bottom fret line.
    TRectF GetBounds(int appearance) const;

private:
    int GetStringCount() const;
    int GetRowCount() const;
    void DrawMarks(ICanvas& canvas, const TChordGrid& grid, const TChordDrawOptions& options) const;

    const CGuitarChordDef& m_chord;
    std::string m_name;
    TFont m_nameFont;
    Colour m_nameColour;
};

} // namespace notavio
