// How a long job says how far it has come, and learns that the user has cancelled it.
//
// Progress is counted in nested ranges: a range divides the next step of the range around it, so a function can
// count its own steps without knowing what share of the whole job it is.

#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace notavio {

class IProgress {
public:
    virtual ~IProgress() = default;

    virtual void BeginSubRange(int stepCount) = 0;
    // Returns to the outer range, whose owner then takes the step that was divided.
    virtual void EndSubRange() = 0;
    virtual void Step(int count = 1) = 0;
    virtual void SetPos(int step) = 0;
    virtual void SetText(std::string text) = 0;
    virtual bool IsCancelled() const = 0;
};

// A range that lasts as long as the scope.
class CProgressRange {
public:
    CProgressRange(IProgress& progress, int stepCount) : m_progress(progress) { progress.BeginSubRange(stepCount); }
    CProgressRange(const CProgressRange&) = delete;
    CProgressRange& operator=(const CProgressRange&) = delete;
    ~CProgressRange() { m_progress.EndSubRange(); }

    // Takes a step, and says whether the job may go on.
    bool Step(int count = 1)
    {
        m_progress.Step(count);
        return !m_progress.IsCancelled();
    }

private:
    IProgress& m_progress;
};

// Keeps the count, for a dialog to show or for nobody. Any thread may call any function.
class CProgress : public IProgress {
public:
    void BeginSubRange(int stepCount) override;
    void EndSubRange() override;
    void Step(int count = 1) override;
    void SetPos(int step) override;
    void SetText(std::string text) override;
    bool IsCancelled() const override { return m_cancelled; }

    void Cancel() { m_cancelled = true; }
    // Back to the start, for a worker's next page. A cancel stays in force.
    void Reset();

    double GetFraction() const; // from 0 to 1; it never runs backwards
    std::string GetText() const;

private:
    struct TRange {
        double start = 0;
        double stepSize = 1;
        int stepCount = 1;
        int step = 0;

        double Fraction() const { return start + step * stepSize; }
    };

    void MoveTo(int step);

    mutable std::mutex m_mutex;
    std::vector<TRange> m_ranges = std::vector<TRange>(1);
    double m_fraction = 0;
    std::string m_text;
    std::atomic<bool> m_cancelled = false;
};

} // namespace notavio
