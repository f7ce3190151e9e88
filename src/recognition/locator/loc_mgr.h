// A location manager collects the located signs of one kind on a page, until they are erased from the page image and
// made into score symbols. Every item names its page staff index and its rectangle in page pixels.
#pragma once

#include "base/geometry.h"
#include "recognition/locator/loc_exc.h"
#include "recognition/page/page_rects.h"

#include <algorithm>
#include <vector>

namespace notavio {

// TItem has the fields `staff` and `rect`.
template <class TItem>
class CLocMgrOf {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<TItem>& Items() const { return m_items; }
    std::vector<TItem>& Items() { return m_items; }

    // These throw CLocExc_BadNum for an index out of range.
    const TItem& GetItem(int index) const { return m_items[Checked(index)]; }
    TItem& GetItem(int index) { return m_items[Checked(index)]; }
    void RemoveAt(int index) { m_items.erase(m_items.begin() + Checked(index)); }

    void RemoveAll() { m_items.clear(); }

    // Into the order in which items are applied: staff by staff, and from right to left within a staff.
    void Sort()
    {
        std::stable_sort(m_items.begin(), m_items.end(), [](const TItem& a, const TItem& b) {
            return a.staff != b.staff ? a.staff < b.staff : a.rect.left > b.rect.left;
        });
    }

    // The first item whose rectangle overlaps or touches the given one, or null.
    const TItem* FindMeeting(const TRect& rect) const
    {
        return FindIf([&](const TItem& item) { return RectsMeet(item.rect, rect); });
    }

    // The first item whose rectangle shares a pixel with the given one, or null.
    const TItem* FindIntersecting(const TRect& rect) const
    {
        return FindIf([&](const TItem& item) { return item.rect.Intersects(rect); });
    }

    template <class TPredicate>
    const TItem* FindIf(TPredicate predicate) const
    {
        const auto found = std::find_if(m_items.begin(), m_items.end(), predicate);
        return found == m_items.end() ? nullptr : &*found;
    }

    // What the page eraser blanks for this manager. Managers that erase something else hide this function.
    std::vector<TRect> EraseAreas() const
    {
        std::vector<TRect> areas;
        for (const TItem& item : m_items)
            areas.push_back(item.rect);
        return areas;
    }

protected:
    std::vector<TItem> m_items;

private:
    int Checked(int index) const
    {
        if (index < 0 || index >= GetCount())
            throw CLocExc_BadNum(index);
        return index;
    }
};

struct TLocMgrData {
    int staff = 0;
    TRect rect;
    int value = 0; // Its meaning is the manager's.
};

class CLocMgr : public CLocMgrOf<TLocMgrData> {
public:
    void Add(int staff, const TRect& rect, int value = 0) { m_items.push_back({staff, rect, value}); }
};

} // namespace notavio
