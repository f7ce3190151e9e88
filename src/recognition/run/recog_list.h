// The pages of one recognition run in order, grouped into score parts. No page is decoded before a worker takes it.
#pragma once

#include "base/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace notavio {

struct CRecogItem {
    std::filesystem::path path;
    int pageNumber = 1; // In the file, from 1.
    int part = 0;       // The score part that the page belongs to.

    // How the page is named to the user.
    std::string Title() const;
};

class CRecogList {
public:
    // The pages added from now on form a new score part. Without this, the first page opens one named after its file.
    void BeginPart(std::string name) { m_partNames.push_back(std::move(name)); }
    void AddPage(const std::filesystem::path& path, int pageNumber);
    // All pages of the file.
    CStatus AddFile(const std::filesystem::path& path);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const CRecogItem& GetItem(int index) const { return m_items.at(index); }
    const std::string& GetPartName(int part) const { return m_partNames.at(part); }

private:
    std::vector<CRecogItem> m_items;
    std::vector<std::string> m_partNames;
};

} // namespace notavio
