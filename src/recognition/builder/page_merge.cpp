#include "recognition/builder/page_merge.h"

#include "model/drawing/text_styles.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/text_chunk.h"

namespace notavio {
namespace {

void TakeTextStyles(CScore& score, CScore& page)
{
    ObjectList objects;
    page.CollectObjects(objects);
    for (CScoreObject* object : objects) {
        auto* chunk = dynamic_cast<CTextChunk*>(object);
        if (!chunk)
            continue;
        CStyledText text = chunk->GetStyledText();
        text.SetStyle(score.EditTextStyles().FindOrAddStyle(page.GetTextStyles(), text.GetStyle()));
        chunk->SetStyledText(text);
    }
}

void AppendRecognizedPart(CPart& part, CPart& next, setting::PartLinking linking)
{
    next.GetSystemManager().ShiftImagePages(part.GetPageImages().GetCount());
    part.GetPageImages().TakeFrom(next.GetPageImages());
    CPartPageTemplates formats = part.GetPageTemplates();
    for (const CPageTemplate& format : next.GetPageTemplates().GetRecognizedPages())
        formats.AddRecognizedPage(format);
    part.SetPageTemplates(formats);
    part.GetSystemManager().AppendPart(next.GetSystemManager(), linking == setting::PartLinking::AddToTop);
}

} // namespace

void AppendRecognizedPage(CScore& score, CScore& page, bool startsPart, setting::PartLinking linking)
{
    TakeTextStyles(score, page);
    CPart* last = score.GetPart(score.GetPartCount() - 1);
    CPart& added = *score.AdoptForeignPart(page.TakePart(*page.GetPart(0)));
    if (last && !startsPart) {
        AppendRecognizedPart(*last, added, linking);
        score.TakePart(added);
    }
}

} // namespace notavio
