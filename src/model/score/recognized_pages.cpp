// Each page is recognised into a score of its own, so that several can be worked on at once. Here they become one.

#include "model/drawing/text_styles.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/text_chunk.h"

namespace notavio {

namespace {

void TakeOverTextStyles(CPart& part, const CETextStyleMgr& pageStyles, CETextStyleMgr& styles)
{
    ObjectList objects;
    part.CollectObjects(objects);
    for (CScoreObject* object : objects) {
        auto* text = dynamic_cast<CTextChunk*>(object);
        if (!text || text->GetStyledText().GetStyle() < kStandardTextStyleCount)
            continue;
        CStyledText content = text->GetStyledText();
        const tagETextStyle& style = pageStyles.GetStyle(content.GetStyle());
        const int known = styles.FindRecognitionStyle(-style.height, style.italic);
        content.SetStyle(known >= 0 ? known : styles.AddRecognitionStyle(-style.height, style.italic));
        text->SetStyledText(content);
    }
}

} // namespace

void CScore::AppendRecognizedPage(CScore& page, bool asNewPart, bool addOnTop)
{
    CPart* pagePart = page.GetPart(0);
    if (!pagePart)
        return;
    TakeOverTextStyles(*pagePart, page.GetTextStyles(), *m_textStyles);
    std::unique_ptr<CPart> taken = page.TakePart(*pagePart);

    // In the order of the old ids, by which children are kept.
    ObjectList objects;
    taken->CollectObjects(objects);
    std::ranges::sort(objects, {}, &CScoreObject::GetId);
    for (CScoreObject* object : objects)
        object->m_id = NewObjectId();

    CPart* last = GetPart(GetPartCount() - 1);
    CPart& added = *InsertPart(GetPartCount(), std::move(taken));
    if (last && !asNewPart) {
        last->AppendRecognizedPart(added, addOnTop);
        TakePart(added);
    }
}

void CPart::AppendRecognizedPart(CPart& other, bool addOnTop)
{
    other.m_grid.ShiftImagePages(m_pageImages.GetCount());
    m_pageImages.TakeFrom(other.m_pageImages);
    for (const CPageTemplate& format : other.m_pageTemplates.GetRecognizedPages())
        m_pageTemplates.AddRecognizedPage(format);
    m_grid.AppendPart(other.m_grid, addOnTop);
}

} // namespace notavio
