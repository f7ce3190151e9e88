#include "recognition/notes/head_shapes.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"

namespace notavio {

namespace {

constexpr int kValleyReach = 3;

// A column profile read from the stem outwards.
struct TFromStem {
    const TProfile& profile;
    bool isLeft = false;

    int operator[](int distance) const { return profile[isLeft ? profile.Size() - 1 - distance : distance]; }
    int Size() const { return profile.Size(); }
};

bool IsValley(const TFromStem& ink, int distance)
{
    int balance = 0;
    for (int offset = -kValleyReach; offset <= kValleyReach; ++offset)
        balance += (ink[distance] < ink[distance + offset]) - (ink[distance] > ink[distance + offset]);
    return balance > kValleyReach;
}

int EstimateBlackWidth(const TFromStem& ink, int usualWidth, int height)
{
    const int threshold = std::min(ink.profile.mean, (height + 1) / 2 + 1);
    int distance = (height + 2) / 4;
    while (distance < ink.Size() && ink[distance] >= threshold)
        ++distance;

    // The head touches something else.
    if (distance + 1 >= 4 * usualWidth / 3) {
        for (int at = 3 * usualWidth / 4; at < std::min(5 * usualWidth / 4, ink.Size() - kValleyReach - 1); ++at) {
            if (IsValley(ink, at))
                return at + 1;
        }
    }
    return distance + 1;
}

// The ink of a hollow head falls twice: into the hole, and behind the far side.
int EstimateHollowWidth(const TFromStem& ink, int usualWidth)
{
    const int threshold = ink.profile.mean - 1;
    std::optional<int> firstDrop;
    int width = ink.Size() - 1;
    for (int distance = 1; distance < ink.Size(); ++distance) {
        if (ink[distance] >= threshold || ink[distance - 1] < threshold)
            continue;
        if (!firstDrop) {
            firstDrop = distance;
        } else if (distance >= (3 * usualWidth + 3) / 5) {
            width = distance;
            break;
        }
    }
    if (firstDrop && std::abs(*firstDrop - usualWidth) - 1 <= std::abs(width - usualWidth))
        width = *firstDrop;

    if (width >= (3 * usualWidth - 1) / 2) {
        for (int distance = (3 * usualWidth + 2) / 4; distance + 1 < ink.Size(); ++distance) {
            if (ink[distance + 1] > ink[distance])
                return distance;
        }
    }
    return width;
}

TProfile SmoothedColumns(const TNoteCandidate& candidate, const TStaveParams& params)
{
    TRect window = candidate.rect;
    const int extra = 3 * window.Width() / 4;
    (candidate.isLeft ? window.left : window.right) += candidate.isLeft ? -extra : extra;
    TProfile columns = params.Runs().ColumnProjection(window);
    for (int i = 1; i < columns.Size(); ++i)
        columns.counts[i] = (columns.counts[i] + columns.counts[i - 1]) / 2;
    return columns;
}

} // namespace

std::optional<TLocNote> VerifyHead(const TNoteCandidate& candidate, const TStaveParams& params)
{
    const TRect& rect = candidate.rect;
    const TProfile columns = SmoothedColumns(candidate, params);
    const TFromStem ink{columns, candidate.isLeft};
    const auto isValid = [&](int width) { return width > rect.Width() / 2 && width <= (3 * rect.Width() - 1) / 2 + 1; };
    const int hollowWidth = EstimateHollowWidth(ink, params.hollowWidth.mean);
    int blackWidth = EstimateBlackWidth(ink, params.blackWidth.mean, rect.Height());
    if (!isValid(blackWidth))
        blackWidth = hollowWidth;

    TLocNote note;
    note.position = candidate.position;
    note.isLeft = candidate.isLeft;
    const auto passes = [&](HeadKind kind, int width) {
        if (!isValid(width))
            return false;
        note.kind = kind;
        note.head = candidate.isLeft ? TRect{rect.right - width, rect.top, rect.right, rect.bottom}
                                     : TRect{rect.left, rect.top, rect.left + width, rect.bottom};
        const auto score = (note.IsBlack() ? CheckBlackHead : CheckHollowHead)(note, columns, params);
        note.score = score.value_or(0);
        return score.has_value();
    };
    if (passes(HeadKind::Hollow, hollowWidth) || passes(HeadKind::Black, blackWidth))
        return note;
    if (hollowWidth - blackWidth > rect.Height() / 6 && passes(HeadKind::Hollow, blackWidth))
        return note;
    return std::nullopt;
}

} // namespace notavio
