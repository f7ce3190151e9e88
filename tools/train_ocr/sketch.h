// Shapes put together in pixel coordinates, then printed and scanned with some random wear.
#pragma once

#include "images/image.h"
#include "tools/train_ocr/fonts.h"
#include "tools/train_ocr/random.h"

namespace notavio {

struct TPrint {
    CImage image;
    TPoint origin; // where the sketch's (0, 0) came to lie
    double skew = 0;
    TPointF phase;

    // Where a point of the sketch came to lie.
    TPointF ToImage(TPointF point) const;

    // The part that shows a rectangle of the sketch.
    CImage Crop(const TRectF& box) const;
};

class CSketch {
public:
    void Add(TOutline outline, TPointF at = {});
    void AddPolygon(std::vector<TPointF> corners);
    void AddRect(const TRectF& rect);
    // A straight stroke whose thickness is measured vertically, like a beam's.
    void AddStroke(TPointF from, TPointF to, double thickness);
    // A slur, thickest in the middle, where it has risen by so much.
    void AddArc(TPointF from, TPointF to, double rise, double thickness);
    void Add(const CSketch& other, TPointF at);

    // About the origin; a positive slant leans to the right.
    void Distort(double widening, double slant);

    // With slight skew, blur, speckle and a shifted threshold.
    TPrint Print(CRandom& random, double maxSkew = kMaxSkew) const;

    static constexpr double kMaxSkew = 0.025; // radians

private:
    std::vector<TOutline> m_shapes;
};

} // namespace notavio
