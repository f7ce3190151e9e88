#include "model/score/page_image_list.h"

#include "base/files.h"
#include "base/text.h"
#include "images/conversion.h"
#include "images/page_file.h"
#include "images/rotation.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff_position.h"

#include <cmath>

namespace notavio {
namespace {

constexpr std::size_t kKeptPages = 12;
constexpr int kMinStoredSlotSize = 4;
constexpr double kStoredUnitsPerDegree = 1e7;
constexpr double kLargestRotation = 45;

bool IsFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

} // namespace

std::string CPageImage::GetNotFoundText() const
{
    return Format("\n Image not found.\n\n File: %s\n page: %i", fileName.c_str(), pageNumber + 1);
}

TSize TPageBitmap::GetSizeOnPage(TSize page) const
{
    const double width = static_cast<double>(image->Width()) * kPageUnitsPerInch / horizontalDpi;
    const double height = static_cast<double>(image->Height()) * kPageUnitsPerInch / verticalDpi;
    const double fit =
        horizontalDpi < kLowestTrustedResolution ? std::min(page.width / width, page.height / height) : 1;
    return {static_cast<int>(std::lround(width * fit)), static_cast<int>(std::lround(height * fit))};
}

CPageImageList::CPageImageList() = default;

CPageImageList::~CPageImageList() = default;

bool CPageImageList::HasImages() const
{
    return std::ranges::any_of(m_slots, [](const CPageImage& slot) { return !slot.fileName.empty(); });
}

const CPageImage* CPageImageList::GetImageInfo(int slot) const
{
    return slot >= 0 && slot < GetCount() && !m_slots[slot].fileName.empty() ? &m_slots[slot] : nullptr;
}

void CPageImageList::SetImage(int slot, const std::filesystem::path& fileName, int pageNumber,
                              const std::filesystem::path& folder)
{
    if (slot < 0)
        return;
    m_slots.resize(std::max(GetCount(), slot + 1));
    const std::filesystem::path moved = folder / fileName.filename();
    const bool hasMoved = !folder.empty() && !IsFile(fileName) && IsFile(moved);
    m_slots[slot] = fileName.empty() ? CPageImage{} : CPageImage{hasMoved ? moved : fileName, std::max(0, pageNumber)};

    // The user may have put a missing file back, or scanned it anew.
    const std::filesystem::path& named = m_slots[slot].fileName;
    m_pageCounts.erase(named);
    std::erase_if(m_decoded, [&](const TDecodedPage& page) { return page.source.fileName == named; });
    m_openFile.reset();
}

void CPageImageList::SetRotation(int slot, double degrees)
{
    if (GetImageInfo(slot))
        m_slots[slot].rotation = std::clamp(degrees, -kLargestRotation, kLargestRotation);
}

void CPageImageList::TakeFrom(CPageImageList& other)
{
    m_slots.insert(m_slots.end(), other.m_slots.begin(), other.m_slots.end());
    other.Clear();
}

void CPageImageList::Clear()
{
    m_slots.clear();
    m_pageCounts.clear();
    m_decoded.clear();
    m_openFile.reset();
}

// Pages are mostly asked for in order, so one open file at a time is enough.
IPageFile* CPageImageList::OpenFile(const std::filesystem::path& fileName) const
{
    if (!m_openFile || m_openFileName != fileName) {
        TOpenedPageFile opened = IsFile(fileName) ? OpenPageFile(fileName) : TOpenedPageFile(TError{});
        m_openFile = opened ? std::move(*opened) : nullptr;
        m_openFileName = fileName;
    }
    return m_openFile.get();
}

std::optional<int> CPageImageList::GetPageCount(int slot) const
{
    const CPageImage* source = GetImageInfo(slot);
    if (!source)
        return std::nullopt;
    const auto [known, isNew] = m_pageCounts.try_emplace(source->fileName);
    if (const IPageFile* file = isNew ? OpenFile(source->fileName) : nullptr)
        known->second = file->GetPageCount();
    return known->second;
}

bool CPageImageList::IsAvailable(int slot) const
{
    const CPageImage* source = GetImageInfo(slot);
    return source && source->pageNumber < GetPageCount(slot).value_or(0);
}

bool CPageImageList::IsValid() const
{
    for (int slot = 0; slot < GetCount(); ++slot) {
        if (GetImageInfo(slot) && !IsAvailable(slot))
            return false;
    }
    return true;
}

std::optional<TPageBitmap> CPageImageList::Decode(const CPageImage& source) const
{
    IPageFile* file = OpenFile(source.fileName);
    if (!file || source.pageNumber >= file->GetPageCount())
        return std::nullopt;
    CResult<DibImage> page = file->ReadPage(source.pageNumber + 1);
    if (!page)
        return std::nullopt;
    ToBilevelInPlace(*page);
    CImage image = std::get<CImage>(std::move(page->pixels));
    if (source.rotation != 0)
        image = ThreeShearRotate(image, source.rotation);
    return TPageBitmap{std::make_shared<const CImage>(std::move(image)), page->resolution.x, page->resolution.y};
}

std::optional<TPageBitmap> CPageImageList::GetBitmap(int slot) const
{
    if (!IsAvailable(slot))
        return std::nullopt;
    const auto kept = std::ranges::find(m_decoded, m_slots[slot], &TDecodedPage::source);
    if (kept != m_decoded.end()) {
        std::rotate(kept, kept + 1, m_decoded.end());
    } else {
        if (m_decoded.size() == kKeptPages)
            m_decoded.erase(m_decoded.begin());
        m_decoded.push_back({m_slots[slot], Decode(m_slots[slot])});
    }
    return m_decoded.back().bitmap;
}

void CPageImageList::Read(CENFReadStream& stream)
{
    Clear();
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::absolute(stream.GetPath(), ignored).parent_path();
    const int count = stream.ReadCount(kMinStoredSlotSize);
    for (int slot = 0; slot < count; ++slot) {
        const std::filesystem::path fileName = PathFromStored(stream.ReadString());
        SetImage(slot, fileName, stream.ReadU16(), folder);
    }
    for (int slot = 0; slot < count && !stream.AtEnd(); ++slot)
        SetRotation(slot, stream.ReadI32() / kStoredUnitsPerDegree);
}

void CPageImageList::Write(CENFWriteStream& stream) const
{
    stream.WriteCount(m_slots.size());
    for (const CPageImage& slot : m_slots) {
        stream.WriteString(slot.fileName.string());
        stream.WriteU16(slot.pageNumber);
    }
    // The list ends its part's record, so these can be left out when no page was turned.
    if (std::ranges::all_of(m_slots, [](const CPageImage& slot) { return slot.rotation == 0; }))
        return;
    for (const CPageImage& slot : m_slots)
        stream.WriteI32(static_cast<int>(std::lround(slot.rotation * kStoredUnitsPerDegree)));
}

} // namespace notavio
