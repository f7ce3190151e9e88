// The measures of a part whose performance is out of date.

#pragma once

#include <vector>

namespace notavio {

class CMidiMeasure;

class CMidiSyncQueue {
public:
    bool IsEmpty() const { return m_queued.empty(); }
    void Add(CMidiMeasure& measure);
    void Remove(CMidiMeasure& measure);
    void Clear();

    // Resets the queued measures, from the first bar to the last and within a bar from the bottom track up to the
    // conductor. With `perform` their styles and note groups are then applied, and the measures that those groups
    // span are taken along.
    void Flush(bool perform);

private:
    void AddDependents(bool askGroups);
    template <class Function>
    void ForEachOfFirst(std::size_t count, Function function);

    std::vector<CMidiMeasure*> m_queued; // Null where a measure has gone.
    bool m_flushing = false;
};

} // namespace notavio
