// What every object of the MIDI model has: an id, by which undo finds it again, and the states that the views show.
// Cut, copy, paste and delete act on the marked objects; the views mark the selection before they ask for them.

#pragma once

#include "model/midi/midi_types.h"
#include "model/midi/sync_object.h"

#include <functional>
#include <vector>

namespace notavio {

class CMidiObject : public CMidiSyncObject {
public:
    explicit CMidiObject(int id) : m_id(id) {}
    // The copy has the same id and none of the states.
    CMidiObject(const CMidiObject& other) : CMidiSyncObject(other), m_id(other.m_id) {}

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

    virtual bool IsHighlighted() const { return m_highlighted; }
    void Highlight() { m_highlighted = true; }
    void Unhighlight() { m_highlighted = false; }

    virtual bool IsSelected() const { return m_selected; }
    void Select() { m_selected = true; }
    void Deselect() { m_selected = false; }

    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }
    bool MarkIfSelected() { return m_marked = IsSelected(); }

private:
    int m_id;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_marked = false;
};

// A negative end of the range is open. Both ends belong to the range.
struct TMidiTimeRange {
    int start = -1;
    int end = -1;

    bool operator==(const TMidiTimeRange&) const = default;
};

// A container (song, part, track or measure) with a selected stretch of time. The operations on all that lies below
// include the containers, this one among them, when `containersToo` is set, and otherwise reach only the events.
class CMidiRangeSelectionObject : public CMidiObject {
public:
    static constexpr unsigned kAllVoices = ~0u;

    using CMidiObject::CMidiObject;
    CMidiRangeSelectionObject(const CMidiRangeSelectionObject&) = delete;

    const TMidiTimeRange& GetSelectedRange() const { return m_range; }
    // Leaves out the channel events whose voice has no bit in the mask.
    void SelectRange(int start, int end, unsigned voiceMask = kAllVoices);

    void HighlightAll(bool containersToo);
    void UnhighlightAll(bool containersToo);
    void SelectAll(bool containersToo);
    void DeselectAll(bool containersToo);
    void SetMarkedAll(bool marked, bool containersToo);
    void MarkSelectedAll(bool containersToo);

protected:
    virtual std::vector<CMidiObject*> GetChildren() const = 0;
    virtual int GetSelectableLength() const = 0;
    virtual void SelectChildrenInRange(unsigned voiceMask);

private:
    void Visit(bool containersToo, const std::function<void(CMidiObject&)>& action, bool clearRanges = false);

    TMidiTimeRange m_range;
};

} // namespace notavio
