#include "ocr/text_recognizer.h"

#include "base/progress.h"
#include "ocr/glyphs/glyph_segmenter.h"
#include "ocr/reading/glyph_reader.h"

namespace notavio {

namespace {

TGlyphComponent CutOut(const CImage& page, const TRect& box)
{
    TGlyphComponent glyph;
    glyph.box = box.Intersected(page.Bounds());
    glyph.image = page.Crop(glyph.box);
    glyph.pixelCount = page.CountInk(glyph.box);
    return glyph;
}

} // namespace

void CTextRecognizer::RecognizeRegion(const CImage& page, const TRect& region)
{
    m_engine = {};
    const TRect clipped = region.Intersected(page.Bounds());
    const CImage source = page.Crop(clipped);
    CGlyphReader reader(source, clipped.TopLeft());
    for (TGlyphLine& line : CGlyphSegmenter().Segment(source)) {
        for (TGlyphComponent& glyph : line) {
            glyph.dotsOffset = kNoDots;
            m_engine.AddCharacters(reader.ReadBox(glyph, true));
        }
    }
    m_engine.PostProcess(reader);
}

void CTextRecognizer::RecognizeBands(const CImage& page, const std::vector<TRect>& bands, IProgress& progress)
{
    m_engine = {};
    CGlyphSegmenter segmenter;
    segmenter.SetRegions(bands);
    const std::vector<TGlyphLine> lines = segmenter.Segment(page);

    CGlyphReader reader(page, {0, 0});
    CProgressRange range(progress, static_cast<int>(lines.size()));
    for (const TGlyphLine& line : lines) {
        for (const TGlyphComponent& glyph : line) {
            if (glyph.box.Width() < page.Width() / 2)
                m_engine.AddCharacters(reader.ReadBox(glyph, true));
        }
        if (!range.Step())
            break;
    }
    m_engine.PostProcess(reader);
}

void CTextRecognizer::ReadBox(const CImage& page, const TRect& box)
{
    m_engine = {};
    m_engine.AddCharacters(CGlyphReader(page, {0, 0}).ReadBox(CutOut(page, box), false));
}

int CTextRecognizer::ReadNumber(const CImage& page, const TRect& box)
{
    const char character = CGlyphReader(page, {0, 0}).ReadDigitBox(CutOut(page, box)).text.front();
    return character >= '0' && character <= '9' ? character - '0' : -1;
}

std::vector<COcrItem> CTextRecognizer::SplitAtHyphens(const COcrItem& word) const
{
    std::vector<COcrItem> parts;
    COcrItem rest = word;
    for (const COcrItem& hyphen : GetCharacters()) {
        const std::size_t at = rest.text.find('-');
        if (at == std::string::npos)
            break;
        if (hyphen.text != "-" || hyphen.lineId != word.lineId || !rest.rect.Contains(hyphen.rect))
            continue;
        if (at > 0) {
            COcrItem& syllable = parts.emplace_back(rest);
            syllable.text.resize(at);
            syllable.rect.right = hyphen.rect.left;
        }
        parts.push_back(hyphen);
        rest.text.erase(0, at + 1);
        rest.rect.left = hyphen.rect.right;
    }
    if (!rest.text.empty())
        parts.push_back(std::move(rest));
    return parts;
}

int CTextRecognizer::GetLineCapHeight(int lineId) const
{
    const TOcrLine* line = m_engine.FindLine(lineId);
    return line ? line->EstimateCapHeight() : 0;
}

int CTextRecognizer::GetLineTop(int lineId) const
{
    const TOcrLine* line = m_engine.FindLine(lineId);
    return line ? line->GetFirstLetterPos().y : -1;
}

} // namespace notavio
