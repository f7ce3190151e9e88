#include "model/symbols/graphic_item.h"

#include "model/drawing/draw_flags.h"
#include "model/symbols/chunk.h"

#include <tuple>

namespace notavio {

void CGraphicItem::SetRect(int x1, int y1, int x2, int y2)
{
    std::tie(left, right) = std::minmax({x1, x2});
    std::tie(bottom, top) = std::minmax({y1, y2});
}

bool CGraphicItem::HitTest(int x1, int y1, int x2, int y2) const
{
    return std::max(x1, x2) >= left && std::min(x1, x2) <= right && std::max(y1, y2) >= bottom &&
           std::min(y1, y2) <= top;
}

bool CGraphicItem::IsCenterAbove(int y) const
{
    return (std::int64_t{bottom} + top) / 2 > y;
}

bool CGraphicItem::MatchesFilter(const TEditFilter& filter) const
{
    return m_owner && m_owner->MatchesFilter(*this, filter);
}

void CGraphicItem::CreateHandles(CEditHandlePool& pool) const
{
    if (m_owner)
        m_owner->CreateHandles(pool, *this);
}

void CGraphicItem::Draw(CScoreDrawContext& context, unsigned drawFlags, bool all) const
{
    if (!m_owner)
        return;
    if (m_owner->IsSelected())
        drawFlags |= kDrawSelected;
    if (m_owner->IsHighlighted())
        drawFlags |= kDrawHighlighted;
    if (m_owner->IsHidden())
        drawFlags |= kDrawHidden;
    m_owner->Draw(context, *this, drawFlags, all);
}

CGraphicItemPool::~CGraphicItemPool()
{
    Reset(nullptr, 0);
}

void CGraphicItemPool::Reset(CLineStaff* row, int lineSpacing)
{
    for (CGraphicItem& item : m_items) {
        if (item.m_owner)
            std::erase(item.m_owner->m_items, &item);
    }
    m_items.clear();
    m_row = row;
    m_lineSpacing = lineSpacing;
}

CGraphicItem& CGraphicItemPool::Add(CChunk& owner, int x1, int y1, int x2, int y2, int value)
{
    CGraphicItem& item = m_items.emplace_back();
    item.SetRect(x1, y1, x2, y2);
    item.value = value;
    item.m_owner = &owner;
    item.m_row = m_row;
    item.m_lineSpacing = m_lineSpacing;
    owner.m_items.push_back(&item);
    return item;
}

void CEditHandle::Pair(CEditHandle& other)
{
    partner = &other;
    other.partner = this;
}

CEditHandlePool::~CEditHandlePool()
{
    Clear();
}

CEditHandle& CEditHandlePool::Add(const CGraphicItem& item, int x, int y, HandleKind kind, int role)
{
    CEditHandle& handle = m_handles.emplace_back();
    handle.x = x;
    handle.y = y;
    handle.kind = kind;
    handle.role = role;
    handle.m_owner = item.GetOwner();
    handle.m_row = item.GetRow();
    if (handle.m_owner)
        handle.m_owner->m_handles.push_back(&handle);
    return handle;
}

void CEditHandlePool::Clear()
{
    for (CEditHandle& handle : m_handles) {
        if (handle.m_owner)
            std::erase(handle.m_owner->m_handles, &handle);
    }
    m_handles.clear();
}

} // namespace notavio
