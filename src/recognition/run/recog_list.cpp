#include "recognition/run/recog_list.h"

#include "base/text.h"
#include "images/page_file.h"

namespace notavio {

std::string CRecogItem::Title() const
{
    return Format("%s, p. %i", path.filename().string().c_str(), pageNumber);
}

void CRecogList::AddPage(const std::filesystem::path& path, int pageNumber)
{
    if (m_partNames.empty())
        BeginPart(path.stem().string());
    m_items.push_back({path, pageNumber, static_cast<int>(m_partNames.size()) - 1});
}

CStatus CRecogList::AddFile(const std::filesystem::path& path)
{
    const CResult<int> pageCount = GetImageFilePageCount(path);
    if (!pageCount)
        return pageCount.Error();
    for (int number = 1; number <= *pageCount; ++number)
        AddPage(path, number);
    return {};
}

} // namespace notavio
