// Decides whether a black or a hollow note head stands at a given place beside a stem, and how wide it is. Page pixels.
#pragma once

#include "recognition/notes/loc_note.h"

#include <optional>

namespace notavio {

struct TProfile;
struct TStaveParams;

// A place where a head may stand. The rectangle touches the stem and is a little wider than a head.
struct TNoteCandidate {
    TRect rect;
    bool isLeft = false;
    int position = 0;
};

std::optional<TLocNote> VerifyHead(const TNoteCandidate& candidate, const TStaveParams& params);

// The score of a head that passes. `columns` is the smoothed ink of the page columns within the head's rows.
std::optional<double> CheckBlackHead(const TLocNote& note, const TProfile& columns, const TStaveParams& params);
std::optional<double> CheckHollowHead(const TLocNote& note, const TProfile& columns, const TStaveParams& params);

} // namespace notavio
