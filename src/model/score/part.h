#pragma once

// One part of a score: a run of pages of its own, such as a movement or a player's extract, with its grid of bars and
// staves, its name and its page formats.

#include "model/score/page_image_list.h"
#include "model/score/page_template.h"
#include "model/score/system_manager.h"

namespace notavio {

class CPartLayout;

class CPlayOrder;

enum class PartParam {
    ShowTitle,
    ShowComposer,
    TitleGap, // The distances below the title and the composer on the first page, in page units.
    ComposerGap,
};

class CPart final : public CScoreObject {
public:
    // Blank, for reading a record.
    explicit CPart(ObjectId id);
    // With one staff and one bar, whose ids come from the score; not yet in that score.
    explicit CPart(CScore& score);
    ~CPart() override;

    int GetIndex() const;
    CSystemManager& GetSystemManager() { return m_grid; }
    const CSystemManager& GetSystemManager() const { return m_grid; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    void ChangeName(CUndoTransaction& transaction, const std::string& name);

    int GetParam(PartParam which) const { return m_params[static_cast<std::size_t>(which)]; }
    void SetParam(PartParam which, int value);
    void ChangeParam(CUndoTransaction& transaction, PartParam which, int value);

    const CPartPageTemplates& GetPageTemplates() const { return m_pageTemplates; }
    void SetPageTemplates(const CPartPageTemplates& templates) { m_pageTemplates = templates; }

    // The pages and lines, as of the last Reformat.
    CPartLayout& GetLayout();
    void Reformat();

    CPageImageList& GetPageImages() { return m_pageImages; }
    const CPageImageList& GetPageImages() const { return m_pageImages; }
    void BuildPlayOrder(CPlayOrder& order) const;

    // A main staff, laid out like its neighbour.
    CStaff* CreateStaff(CUndoTransaction& transaction, int index, int instrumentTemplate = 0);
    // Takes over the bars, page images and page formats of a part of the same document.
    void AppendRecognizedPart(CPart& other, bool addOnTop);
    // Rebuilds every spanner.
    void UpdateSpanners();

    bool IsAlwaysCopied() const override { return true; }
    void ListChildren(ObjectList& children) const override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    void Link() override;
    void Unlink() override;

    CSystemManager m_grid;
    std::string m_name;
    std::array<int, 4> m_params{};
    CPartPageTemplates m_pageTemplates;
    CPageImageList m_pageImages;
    std::shared_ptr<CPartLayout> m_layout; // Not shared, but this way the class need not be known here.
    bool m_wasDrumPart = false;            // As read, until the part enters a score.
};

} // namespace notavio
