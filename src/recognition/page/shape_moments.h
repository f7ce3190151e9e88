// How the ink of a box is spread, as moments up to the third order and the rotation invariants built from them. The
// measures do not depend on the size of the box: positions are taken from its centre and divided by half its diagonal,
// and sums are divided by the amount of ink. Shape checks compare them with those of known signs.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;

class CShapeMoments {
public:
    explicit CShapeMoments(const CRunLengthImage& image) : m_image(image) {}

    // Measures the box; it must run before any other question.
    void Compute(const TRect& box);

    int InkCount() const { return m_inkCount; }
    double CentroidX() const { return m_centroidX; }
    double CentroidY() const { return m_centroidY; }

    // The mean of X^p Y^q over the ink, in the scaled coordinates; 0 for a box without ink or one pixel thin.
    double GetRawMoment(int p, int q) const;

    double GetInvariant1() const;
    double GetInvariant2() const; // The square root of the second invariant, and so on for the others.
    double GetInvariant2Sqrt() const { return GetInvariant2(); }
    double GetInvariant3() const;
    double GetInvariant4() const;
    double GetInvariant5() const; // The square root of the magnitude.
    double GetInvariant6() const;

private:
    struct TSums {
        double m10 = 0, m01 = 0, m11 = 0, m20 = 0, m02 = 0, m30 = 0, m03 = 0, m21 = 0, m12 = 0;
    };
    TSums SumMoments() const;

    const CRunLengthImage& m_image;
    TRect m_box;
    int m_inkCount = 0;
    double m_centroidX = 0;
    double m_centroidY = 0;
    double m_c11 = 0, m_c20 = 0, m_c02 = 0, m_c12 = 0, m_c21 = 0, m_c30 = 0, m_c03 = 0;
};

} // namespace notavio
