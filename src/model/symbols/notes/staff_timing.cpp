#include "model/symbols/notes/staff_timing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace notavio {

namespace {

constexpr double kBarWidth = 32768;
constexpr double kEpsilon = 0.01;
constexpr double kNotEntered = -1;

// Columns of different staves nearer than this are taken to be printed above one another.
constexpr int kAlignmentTolerance = 1100;
constexpr size_t kReadingsKept = 12;

// What speaks against a reading of a staff. One well aligned column of a staff that adds up outweighs a gap, but an
// overlap needs the bar's length on its side as well: written values are trusted more than positions.
constexpr double kLateEntryCost = 0.4;
constexpr double kGapCost = 0.8;
constexpr double kSilenceCost = 0.9;
constexpr double kOffBeatCost = 0.8;
constexpr double kOverlapCost = 2.5;
constexpr double kSqueezeCost = 2;       // Times the share of its length that a symbol loses.
constexpr double kSameSqueezeCost = 0.1; // A missed beam or tuplet is one mistake, however many notes it has.
constexpr double kPastBarlineCost = 2;
constexpr double kVoiceExchangeCost = 1.5;
constexpr double kStemDirectionCost = 0.9;
constexpr double kOverrunCost = 2.5;
constexpr double kShortBarCost = 0.7;
constexpr double kCertainGuideCost = 3.2;
constexpr double kLikelyGuideCost = 2.3;
constexpr double kGuideOrderCost = 1.5;
constexpr double kPositionCost = 0.3;

bool Same(double a, double b)
{
    return std::abs(a - b) < kEpsilon;
}

bool Before(double a, double b)
{
    return a < b - kEpsilon;
}

// A column of another staff whose onset is settled.
struct TGuide {
    int x = 0;
    double onset = 0;
    double weight = 0;
};

// What the other staves say about one column.
struct TGuidance {
    std::optional<TGuide> aligned;
    double after = -1;
    double before = HUGE_VAL;
    bool isGuided = false;
    bool barIsKnown = false; // Another staff fills it exactly.
};

using TPins = std::vector<std::optional<double>>;

bool PinsAscend(const TPins& pins)
{
    double last = -1;
    for (size_t i = 0; i < pins.size(); ++i) {
        if (!pins[i])
            continue;
        if (!Before(last, *pins[i]) || (i > 0 && Same(*pins[i], 0)))
            return false;
        last = *pins[i];
    }
    return true;
}

// A voice that fills the bar exactly leaves no doubt about the columns it has symbols in.
TPins PinCompleteVoices(const TTimedStaff& staff, double barLength)
{
    TPins pins(staff.columns.size());
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        TPins tried = pins;
        double time = 0;
        bool agrees = true;
        for (size_t i = 0; i < tried.size(); ++i) {
            const double length = staff.columns[i].voices[voice].length;
            if (length <= 0)
                continue;
            agrees = agrees && (!tried[i] || Same(*tried[i], time));
            tried[i] = time;
            time += length;
        }
        if (agrees && Same(time, barLength) && PinsAscend(tried))
            pins = std::move(tried);
    }
    return pins;
}

TGuidance GuidanceFor(std::span<const TTimedColumn> columns, size_t index, std::span<const TGuide> guides)
{
    const int x = columns[index].x;
    const auto belongsToNeighbour = [&](const TGuide& guide) {
        const int distance = std::abs(guide.x - x);
        return (index > 0 && std::abs(guide.x - columns[index - 1].x) < distance) ||
               (index + 1 < columns.size() && std::abs(guide.x - columns[index + 1].x) < distance);
    };

    TGuidance guidance;
    for (const TGuide& guide : guides) {
        guidance.isGuided = true;
        guidance.barIsKnown = guidance.barIsKnown || guide.weight == kCertainGuideCost;
        const int distance = std::abs(guide.x - x);
        if (distance > kAlignmentTolerance) {
            if (guide.x < x)
                guidance.after = std::max(guidance.after, guide.onset);
            else
                guidance.before = std::min(guidance.before, guide.onset);
        } else if (!belongsToNeighbour(guide) && (!guidance.aligned || distance < std::abs(guidance.aligned->x - x)))
            guidance.aligned = guide;
    }
    return guidance;
}

// One way of reading the columns so far.
struct TReading {
    std::array<double, kVoiceCount> ends{kNotEntered, kNotEntered, kNotEntered, kNotEntered};
    std::array<int, kVoiceCount> directions{};
    std::vector<double> onsets;
    double cost = 0;
    double squeeze = 1; // The share of its length that the column before the last one was given.
    double end = 0;
    bool hasOverlap = false;
    bool hasSilence = false;

    double LastOnset() const { return onsets.empty() ? -1 : onsets.back(); }
};

// Goes through the columns of one staff, keeping the few cheapest readings.
class CStaffReader {
public:
    CStaffReader(const TTimedStaff& staff, const TPins& pins, std::span<const TGuide> guides, double barLength)
        : m_columns(staff.columns), m_pins(pins), m_barLength(barLength)
    {
        for (size_t index = 0; index < m_columns.size(); ++index)
            m_guidance.push_back(m_pins[index] ? TGuidance{} : GuidanceFor(m_columns, index, guides));
    }

    TReading Read() const
    {
        std::vector<TReading> readings(1);
        for (size_t index = 0; index < m_columns.size(); ++index) {
            const TGuidance& guidance = m_guidance[index];
            std::vector<TReading> longer;
            for (const TReading& reading : readings)
                for (double onset : CandidateOnsets(reading, index, guidance))
                    longer.push_back(Extend(reading, index, onset, guidance));
            readings = KeepCheapest(std::move(longer));
        }
        for (TReading& reading : readings)
            Finish(reading);
        return *std::ranges::min_element(readings, {}, &TReading::cost);
    }

private:
    void Finish(TReading& reading) const
    {
        if (reading.hasOverlap &&
            Same(reading.LastOnset() + reading.squeeze * (reading.end - reading.LastOnset()), m_barLength))
            reading.end = m_barLength;
        if (!Same(reading.end, m_barLength))
            reading.cost += reading.end > m_barLength ? kOverrunCost : kShortBarCost;
    }

    double NextPin(size_t index) const
    {
        for (size_t i = index + 1; i < m_pins.size(); ++i)
            if (m_pins[i])
                return *m_pins[i];
        return HUGE_VAL;
    }

    std::vector<double> CandidateOnsets(const TReading& reading, size_t index, const TGuidance& guidance) const
    {
        if (m_pins[index])
            return {*m_pins[index]};

        const double earliest = reading.LastOnset();
        const double latest = NextPin(index);
        std::vector<double> onsets;
        const auto offer = [&](double onset) {
            if (onset > -kEpsilon && Before(earliest, onset) && Before(onset, latest) &&
                std::ranges::none_of(onsets, [&](double known) { return Same(known, onset); }))
                onsets.push_back(onset);
        };

        offer(0);
        for (double end : reading.ends)
            offer(end);
        if (guidance.aligned)
            offer(guidance.aligned->onset);
        for (int voice = 0; voice < kVoiceCount && index > 0; ++voice)
            if (m_columns[index].voices[voice].length > 0 && !Before(earliest, reading.ends[voice]))
                OfferEntries(reading, index, voice, offer);
        if (index > 0 && guidance.isGuided && !guidance.aligned)
            OfferFits(earliest, index, offer);
        if (onsets.empty())
            onsets.push_back(std::isfinite(latest) ? (std::max(earliest, 0.0) + latest) / 2 : earliest + 1);
        return onsets;
    }

    // A voice that enters while others are held is timed backwards from the moments at which it could join them.
    template <class TOffer>
    void OfferEntries(const TReading& reading, size_t index, int voice, const TOffer& offer) const
    {
        double run = 0;
        for (size_t i = index; i < m_columns.size() && m_columns[i].voices[voice].length > 0 && !m_pins[i]; ++i) {
            run += m_columns[i].voices[voice].length;
            const bool runEnds = i + 1 == m_columns.size() || m_columns[i + 1].voices[voice].length <= 0;
            if (runEnds)
                offer(m_barLength - run);
            if (runEnds || SharesColumn(i + 1, voice))
                for (double end : reading.ends)
                    offer(end - run);
        }
    }

    // A column between two aligned ones may be timed backwards from the later, as after a missed dot or rest, or the
    // whole stretch may be squeezed to fit, as after a missed beam or tuplet.
    template <class TOffer>
    void OfferFits(double previousOnset, size_t index, const TOffer& offer) const
    {
        double remaining = 0;
        size_t next = index;
        for (; next < m_columns.size() && !m_pins[next] && !m_guidance[next].aligned; ++next)
            remaining += ShortestLength(next);
        const double target = next == m_columns.size() ? m_barLength
                              : m_pins[next]           ? *m_pins[next]
                                                       : m_guidance[next].aligned->onset;
        offer(target - remaining);
        const double step = ShortestLength(index - 1);
        if (Before(target, previousOnset + step + remaining))
            offer(previousOnset + (target - previousOnset) * step / (step + remaining));
    }

    double ShortestLength(size_t index) const
    {
        double shortest = HUGE_VAL;
        for (const TTimedSymbol& symbol : m_columns[index].voices)
            if (symbol.length > 0)
                shortest = std::min(shortest, symbol.length);
        return shortest;
    }

    bool SharesColumn(size_t index, int voice) const
    {
        for (int other = 0; other < kVoiceCount; ++other)
            if (other != voice && m_columns[index].voices[other].length > 0)
                return true;
        return false;
    }

    TReading Extend(TReading reading, size_t index, double onset, const TGuidance& guidance) const
    {
        const TTimedColumn& column = m_columns[index];
        const auto endsNow = [&](double end) { return Same(end, onset); };
        const double squeeze = index > 0 ? (onset - reading.LastOnset()) / ShortestLength(index - 1) : 1;
        const bool squeezedAsBefore = squeeze < 1 - kEpsilon && Same(squeeze, reading.squeeze);
        const double overlapCost =
            squeezedAsBefore ? kSameSqueezeCost : kOverlapCost + kSqueezeCost * (1 - std::min(squeeze, 1.0));
        reading.squeeze = squeeze;
        if (onset > kEpsilon && !squeezedAsBefore && std::ranges::none_of(reading.ends, endsNow))
            reading.cost += kOffBeatCost;
        if (Before(reading.end, onset)) {
            reading.cost += kSilenceCost;
            reading.hasSilence = true;
        }
        for (int voice = 0; voice < kVoiceCount; ++voice)
            if (column.voices[voice].length > 0)
                EnterSymbol(reading, column, voice, onset, overlapCost);

        if (guidance.barIsKnown && !Before(onset, m_barLength))
            reading.cost += kPastBarlineCost;
        reading.cost += GuidanceCost(column.x, onset, guidance);
        reading.cost += kPositionCost * std::abs(onset / m_barLength - column.x / kBarWidth) / double(m_columns.size());
        reading.end = std::ranges::max(reading.ends);
        reading.onsets.push_back(onset);
        return reading;
    }

    static void EnterSymbol(TReading& reading, const TTimedColumn& column, int voice, double onset, double overlapCost)
    {
        const TTimedSymbol& symbol = column.voices[voice];
        double& end = reading.ends[voice];
        if (Before(onset, end) && !ExchangeVoice(reading, column, voice, onset)) {
            reading.cost += overlapCost;
            reading.hasOverlap = true;
        } else if (onset > kEpsilon && Before(end, onset))
            reading.cost += end == kNotEntered ? kLateEntryCost : kGapCost;

        end = onset + symbol.length;
        if (symbol.stemDirection != 0)
            reading.directions[voice] = symbol.stemDirection;
    }

    // Symbols that were just entered or recognised sit in any free slot, so one whose own slot is still sounding
    // may really go on from another voice that ends here.
    static bool ExchangeVoice(TReading& reading, const TTimedColumn& column, int voice, double onset)
    {
        const int direction = column.voices[voice].stemDirection;
        for (int other = 0; other < kVoiceCount; ++other) {
            if (column.voices[other].length > 0 || !Same(reading.ends[other], onset))
                continue;
            const bool stemAgrees =
                direction != 0 && direction == reading.directions[other] && direction != reading.directions[voice];
            reading.cost += kVoiceExchangeCost - (stemAgrees ? kStemDirectionCost : 0);
            std::swap(reading.ends[voice], reading.ends[other]);
            std::swap(reading.directions[voice], reading.directions[other]);
            return true;
        }
        return false;
    }

    double GuidanceCost(int x, double onset, const TGuidance& guidance) const
    {
        if (!guidance.aligned)
            return Before(guidance.after, onset) && Before(onset, guidance.before) ? 0 : kGuideOrderCost;

        const TGuide& guide = *guidance.aligned;
        const double offset = x - guide.x;
        const double offsetByTime = (onset - guide.onset) / m_barLength * kBarWidth;
        // Two against three stand close together without being meant to coincide.
        const bool offsetIsMeant = offset * offsetByTime > 0 && std::abs(offsetByTime) <= 2 * std::abs(offset);
        if (Same(onset, guide.onset) || offsetIsMeant)
            return 0;
        const double looseness = offset / kAlignmentTolerance;
        return guide.weight * (1 - looseness * looseness / 2);
    }

    static std::vector<TReading> KeepCheapest(std::vector<TReading> readings)
    {
        std::ranges::stable_sort(readings, {}, &TReading::cost);
        std::vector<TReading> kept;
        for (TReading& reading : readings) {
            const auto sameState = [&](const TReading& other) {
                return Same(other.LastOnset(), reading.LastOnset()) &&
                       std::ranges::equal(other.ends, reading.ends, Same);
            };
            if (kept.size() < kReadingsKept && std::ranges::none_of(kept, sameState))
                kept.push_back(std::move(reading));
        }
        return kept;
    }

    std::span<const TTimedColumn> m_columns;
    const TPins& m_pins;
    std::vector<TGuidance> m_guidance;
    double m_barLength;
};

void ReadStaff(TTimedStaff& staff, const TPins& pins, std::span<const TGuide> guides, double barLength)
{
    const TReading reading = CStaffReader(staff, pins, guides, barLength).Read();
    for (size_t i = 0; i < staff.columns.size(); ++i)
        staff.columns[i].onset = reading.onsets[i];
    staff.end = reading.end;
    staff.hasOverlap = reading.hasOverlap;
    staff.hasSilence = reading.hasSilence;
}

double LongestVoice(const TTimedStaff& staff)
{
    std::array<double, kVoiceCount> sums{};
    for (const TTimedColumn& column : staff.columns)
        for (int voice = 0; voice < kVoiceCount; ++voice)
            sums[voice] += column.voices[voice].length;
    return std::ranges::max(sums);
}

// Where several staves agree on a length, they are believed rather than the time signature.
double LengthToFill(const std::vector<TTimedStaff>& staves, int barLength, bool lastsAsWritten)
{
    std::vector<double> lengths;
    for (const TTimedStaff& staff : staves)
        if (!staff.columns.empty())
            lengths.push_back(LongestVoice(staff));
    if (lengths.empty())
        return barLength;
    const auto [shortest, longest] = std::ranges::minmax(lengths);
    return lastsAsWritten || (lengths.size() > 1 && Same(shortest, longest)) ? longest : barLength;
}

} // namespace

void TimeStaves(std::vector<TTimedStaff>& staves, int nominalLength, bool lastsAsWritten)
{
    const double barLength = std::max(LengthToFill(staves, nominalLength, lastsAsWritten), 1.0);

    struct TDoubtfulStaff {
        TTimedStaff* staff;
        TPins pins;
    };
    std::vector<TDoubtfulStaff> doubtful;
    std::vector<TGuide> guides;
    for (TTimedStaff& staff : staves) {
        TPins pins = PinCompleteVoices(staff, barLength);
        ReadStaff(staff, pins, {}, barLength);
        for (size_t i = 0; i < pins.size(); ++i)
            if (pins[i])
                guides.push_back({staff.columns[i].x, *pins[i], kCertainGuideCost});
        if (std::ranges::find(pins, std::optional<double>{}) != pins.end())
            doubtful.push_back({&staff, std::move(pins)});
    }
    if (staves.size() < 2)
        return;

    // The staff that comes nearest to filling the bar is read first and guides the rest.
    std::ranges::stable_sort(doubtful, {},
                             [&](const TDoubtfulStaff& entry) { return std::abs(entry.staff->end - barLength); });
    for (const TDoubtfulStaff& entry : doubtful) {
        if (!guides.empty())
            ReadStaff(*entry.staff, entry.pins, guides, barLength);
        for (size_t i = 0; i < entry.pins.size(); ++i)
            if (!entry.pins[i])
                guides.push_back({entry.staff->columns[i].x, entry.staff->columns[i].onset, kLikelyGuideCost});
    }
}

} // namespace notavio
