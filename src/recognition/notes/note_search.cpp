#include "recognition/locator/loc_exc.h"
#include "recognition/notes/flags.h"
#include "recognition/notes/head_shapes.h"
#include "recognition/notes/line_rows.h"
#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/page_state.h"

#include <cmath>
#include <utility>

namespace notavio {

namespace {

constexpr int kMaxLineRows = 32;
constexpr double kEqualScores = 0.001;

TRect BeamRows(const CLocStem& stem)
{
    TRect rows;
    for (const TStemEnd* end : {&stem.top, &stem.bottom}) {
        for (const TBeamSide& side : {end->left, end->right}) {
            if (side.count > 0)
                rows = rows.United(TRect{stem.rect.left, end->tipEdge, stem.rect.right, side.innerEdge}.Normalized());
        }
    }
    return rows;
}

// The lines along the stem, taken from the side on which more ledger lines are printed.
TLineRows FindLinesAlong(const CLocStem& stem, const TRect& reach, int width, const TStaffSample& lines,
                         const TStaveParams& params)
{
    const int center = stem.rect.Center().x;
    const int far = (5 * width + 2) / 4;
    const int near = (width + 2) / 4;
    const auto search = [&](int left, int right) {
        return FindLineRows({left, reach.top, right, reach.bottom}, lines, kMaxLineRows, BeamRows(stem), params);
    };
    TLineRows left = search(center - far + 1, center + near - 2);
    TLineRows right = search(center - near, center + far);
    const bool leftWins = left.ledgerCount != right.ledgerCount ? left.ledgerCount > right.ledgerCount
                                                                : left.rows.size() <= right.rows.size();
    return std::move(leftWins ? left : right);
}

TRect WithoutBeams(TRect reach, const CLocStem& stem)
{
    for (const TBeamSide& side : {stem.top.left, stem.top.right}) {
        if (side.count > 0)
            reach.top = std::max(reach.top, side.innerEdge + stem.top.thickness / 2);
    }
    for (const TBeamSide& side : {stem.bottom.left, stem.bottom.right}) {
        if (side.count > 0)
            reach.bottom = std::min(reach.bottom, side.innerEdge + stem.bottom.thickness / 2);
    }
    return reach;
}

// One candidate on every line and in every space within the rows of `reach`, over its columns.
void AddCandidates(std::vector<TNoteCandidate>& candidates, const TLineRows& lines, const TRect& reach, bool isLeft,
                   int spacing)
{
    int height = spacing - 2;
    const auto add = [&](int row, int position) {
        if (row < reach.bottom - height / 4)
            candidates.push_back(
                {{reach.left, row - height / 2, reach.right, row - height / 2 + height}, isLeft, position});
    };
    bool isFirst = true;
    for (int i = 0; i < std::ssize(lines.rows); ++i) {
        const int row = lines.rows[i];
        const int position = lines.topPosition - 2 * i;
        if (row < reach.top)
            continue;
        if (std::exchange(isFirst, false) && row - spacing / 2 > reach.top + height / 4)
            add(row - spacing / 2, position + 1);
        add(row, position);
        if (i + 1 < std::ssize(lines.rows)) {
            spacing = lines.rows[i + 1] - row;
            height = (7 * spacing + 4) / 8;
        }
        add(row + (spacing + 1) / 2, position - 1);
    }
}

std::vector<TNoteCandidate> CollectCandidates(CLocStem& stem, const TStaveParams& params)
{
    const TStaffSample sample = params.staff->GetLinesAt((stem.rect.left + stem.rect.right + 1) / 2);
    const int spacing = LineDistance(sample);
    const int width = 9 * params.blackWidth.mean / 8;
    if (width <= 2 || spacing <= 4)
        return {};
    const TRect reach = params.Runs().ClampRect(stem.rect.Inflated(0, (params.height + 4) / 8));
    const TLineRows lines = FindLinesAlong(stem, reach, width, sample, params);
    stem.ledgerCount = lines.ledgerCount;
    stem.ledgerRect = lines.ledgerRect;

    const TRect rows = WithoutBeams(reach, stem);
    std::vector<TNoteCandidate> candidates;
    AddCandidates(candidates, lines, {stem.rect.left - width, rows.top, stem.rect.left, rows.bottom}, true, spacing);
    AddCandidates(candidates, lines, {stem.rect.right, rows.top, stem.rect.right + width, rows.bottom}, false, spacing);
    return candidates;
}

// At the top of a stem a head stands on its right, and at the bottom on its left.
void DropDoubledEndHeads(CLocStem& stem)
{
    const std::vector<TLocNote> found = stem.notes;
    std::erase_if(stem.notes, [&](const TLocNote& note) {
        const bool isAtTop = note.CenterRow() < stem.rect.top + note.head.Height();
        const bool isAtBottom = !isAtTop && note.CenterRow() > stem.rect.bottom - note.head.Height();
        return (note.isLeft ? isAtTop : isAtBottom) && std::ranges::any_of(found, [&](const TLocNote& other) {
                   return other.position == note.position && other.isLeft != note.isLeft &&
                          (other.kind != note.kind || found.size() == 2);
               });
    });
}

// Where two hollow heads touch, their outlines can pass for a black one.
void DropBlackBetweenHollow(CLocStem& stem)
{
    const auto hasHollowAt = [&](const TLocNote& beside, int step) {
        return std::ranges::any_of(stem.notes, [&](const TLocNote& note) {
            return !note.IsBlack() && note.isLeft == beside.isLeft && note.position == beside.position + step;
        });
    };
    const auto isSandwiched = [&](const TLocNote& note) {
        return note.IsBlack() && hasHollowAt(note, 1) && hasHollowAt(note, -1);
    };
    if (2 * stem.CountBlackHeads() <= stem.NoteCount() && std::ranges::any_of(stem.notes, isSandwiched))
        std::erase_if(stem.notes, [](const TLocNote& note) { return note.IsBlack(); });
}

void KeepBestHeads(CLocStem& stem, const TStaveParams& params)
{
    const bool prefersBlack = 2 * stem.CountBlackHeads() >= stem.NoteCount();
    const auto isBetter = [&](const TLocNote& a, const TLocNote& b) {
        if (std::abs(a.score - b.score) > kEqualScores)
            return a.score > b.score;
        if (a.kind != b.kind)
            return a.IsBlack() == prefersBlack;
        return a.IsBlack() && (stem.isUp ? a.position > b.position : a.position < b.position);
    };
    const bool canCarryTwoVoices = stem.Length() >= (7 * params.height + 2) / 4;
    std::vector<TLocNote> waiting = std::exchange(stem.notes, {});
    while (!waiting.empty()) {
        const auto best = std::min_element(waiting.begin(), waiting.end(), isBetter);
        const auto collides = [&](const TLocNote& kept) {
            const int distance = std::abs(kept.position - best->position);
            return kept.isLeft == best->isLeft ? distance < 2 : distance == 0 && !canCarryTwoVoices;
        };
        if (std::ranges::none_of(stem.notes, collides))
            stem.notes.push_back(*best);
        waiting.erase(best);
    }
    stem.OrderNotes();
}

// The loop of a flag at the foot of a stem can pass for a hollow head.
void DropFlagLoop(CLocStem& stem)
{
    const TLocNote& highest = stem.notes.front();
    const TLocNote& lowest = stem.notes.back();
    if (highest.IsBlack() && !lowest.IsBlack() && !highest.isLeft && !lowest.isLeft &&
        stem.rect.bottom - lowest.head.bottom < std::min(2 * lowest.head.Height(), stem.Length() / 2))
        stem.notes.pop_back();
}

void GroupNotes(CLocStem& stem, const TStaveParams& params)
{
    stem.UpdateNoteRects();
    stem.SetDirection();
    DropDoubledEndHeads(stem);
    DropBlackBetweenHollow(stem);
    KeepBestHeads(stem, params);
    stem.hasBlackHeads = stem.CountBlackHeads() > 0;
    DropFlagLoop(stem);
    stem.UpdateBounds();
}

void VerifyCandidates(CLocStem& stem, TStaveParams& params)
{
    stem.notes.clear();
    for (const TNoteCandidate& candidate : CollectCandidates(stem, params)) {
        if (const auto note = VerifyHead(candidate, params))
            stem.notes.push_back(*note);
    }
    if (stem.notes.empty())
        return;
    GroupNotes(stem, params);
    if (stem.Length() >= (3 * params.height + 2) / 4) {
        for (const TLocNote& note : stem.notes)
            (note.IsBlack() ? params.blackWidth : params.hollowWidth).Add(note.head.Width());
    }
}

bool HasHeadsOnlyAtTip(const CLocStem& stem)
{
    const bool reachesTop = stem.group.top <= stem.rect.top;
    const bool reachesBottom = stem.group.bottom >= stem.rect.bottom;
    return reachesTop != reachesBottom && reachesTop == stem.isUp;
}

} // namespace

bool CLocStem::FindNoteHeads(TStaveParams& params)
{
    if (rect.IsEmpty())
        throw CLocExc_BadRect(rect);
    CountBeamLines(StemEnd::Top, params);
    CountBeamLines(StemEnd::Bottom, params);
    VerifyCandidates(*this, params);
    if (notes.empty())
        return false;
    SetDirection();
    if (HasHeadsOnlyAtTip(*this)) {
        notes.clear();
        return false;
    }
    FindAccidentals(params, false);
    FindDots(params);
    FindFlags(params);
    UpdateBounds();
    return true;
}

void CLocStem::FindFlags(const TStaveParams& params)
{
    flagCount = 0;
    flagRect = {};
    if (CountBlackHeads() == 0 || HasBeam())
        return;
    const TFlags flags = (params.page->options.hymnalFonts ? CountFlagsByRows : CountFlags)(rect, isUp, params);
    if (flags.count == 0)
        return;
    flagCount = flags.count;
    flagRect = flags.rect;
    (isUp ? flagRect.top : flagRect.bottom) = isUp ? rect.top : rect.bottom;
}

} // namespace notavio
