#include "recognition/page/shape_moments.h"

#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {
namespace {

double Power(double value, int exponent)
{
    double result = 1;
    for (int k = 0; k < std::abs(exponent); ++k)
        result *= value;
    return exponent < 0 ? 1 / result : result;
}

bool IsMeasurable(const TRect& box, int ink)
{
    return ink > 0 && box.Width() > 1 && box.Height() > 1;
}

} // namespace

// All moments are summed in one walk over the column runs of the box.
CShapeMoments::TSums CShapeMoments::SumMoments() const
{
    TSums sums;
    const int w = m_box.Width();
    const int h = m_box.Height();
    const double r = std::sqrt(double(h) * h + double(w) * w) / 2;
    for (int i = 0; i < w; ++i) {
        const double x = (i - w / 2) / r;
        for (const TInkRun& run : m_image.GetColumnRecord(m_box.left + i)) {
            const int from = std::max<int>(run.start, m_box.top);
            const int to = std::min<int>(run.end, m_box.bottom);
            for (int row = from; row < to; ++row) {
                const double y = (row - m_box.top - h / 2) / r;
                sums.m10 += x;
                sums.m01 += y;
                sums.m11 += x * y;
                sums.m20 += x * x;
                sums.m02 += y * y;
                sums.m30 += x * x * x;
                sums.m03 += y * y * y;
                sums.m21 += x * x * y;
                sums.m12 += x * y * y;
            }
        }
    }
    return sums;
}

double CShapeMoments::GetRawMoment(int p, int q) const
{
    if (!IsMeasurable(m_box, m_inkCount))
        return 0;
    const int w = m_box.Width();
    const int h = m_box.Height();
    const double r = std::sqrt(double(h) * h + double(w) * w) / 2;
    double sum = 0;
    for (int i = 0; i < w; ++i) {
        const double xp = Power((i - w / 2) / r, p);
        for (const TInkRun& run : m_image.GetColumnRecord(m_box.left + i)) {
            for (int row = std::max<int>(run.start, m_box.top); row < std::min<int>(run.end, m_box.bottom); ++row)
                sum += xp * Power((row - m_box.top - h / 2) / r, q);
        }
    }
    return sum / m_inkCount;
}

void CShapeMoments::Compute(const TRect& box)
{
    m_box = box;
    m_inkCount = box.IsEmpty() ? 0 : m_image.CountInk(box);
    m_centroidX = m_centroidY = 0;
    m_c11 = m_c20 = m_c02 = m_c12 = m_c21 = m_c30 = m_c03 = 0;
    if (!IsMeasurable(box, m_inkCount))
        return;

    TSums s = SumMoments();
    for (double* sum : {&s.m10, &s.m01, &s.m11, &s.m20, &s.m02, &s.m30, &s.m03, &s.m21, &s.m12})
        *sum /= m_inkCount;
    const double x = s.m10;
    const double y = s.m01;
    m_centroidX = x;
    m_centroidY = y;
    m_c20 = s.m20 - x * x;
    m_c02 = s.m02 - y * y;
    m_c11 = s.m11 - y * x;
    m_c30 = s.m30 - 3 * s.m20 * x + 2 * x * x * x;
    m_c03 = s.m03 - 3 * s.m02 * y + 2 * y * y * y;
    m_c21 = s.m21 - y * s.m20 - 2 * s.m11 * x + 2 * y * x * x;
    m_c12 = s.m12 - x * s.m02 - 2 * s.m11 * y + 2 * y * y * x;
}

double CShapeMoments::GetInvariant1() const
{
    return m_c20 + m_c02;
}

double CShapeMoments::GetInvariant2() const
{
    return std::sqrt((m_c20 - m_c02) * (m_c20 - m_c02) + 4 * m_c11 * m_c11);
}

double CShapeMoments::GetInvariant3() const
{
    const double a = m_c30 - 3 * m_c12;
    const double b = 3 * m_c21 - m_c03;
    return std::sqrt(a * a + b * b);
}

double CShapeMoments::GetInvariant4() const
{
    const double a = m_c30 + m_c12;
    const double b = m_c21 + m_c03;
    return std::sqrt(a * a + b * b);
}

double CShapeMoments::GetInvariant5() const
{
    const double a = m_c30 + m_c12;
    const double b = m_c21 + m_c03;
    const double phi5 = (m_c30 - 3 * m_c12) * a * (a * a - 3 * b * b) + (3 * m_c21 - m_c03) * b * (3 * a * a - b * b);
    return std::sqrt(std::abs(phi5));
}

double CShapeMoments::GetInvariant6() const
{
    const double a = m_c30 + m_c12;
    const double b = m_c21 + m_c03;
    const double phi6 = (m_c20 - m_c02) * (a * a - b * b) + 4 * m_c11 * a * b;
    return std::sqrt(std::abs(phi6));
}

} // namespace notavio
