#include "model/symbols/notes/lyric_syllable.h"

#include "model/drawing/styled_text_painter.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {

namespace {

constexpr int kEmptyRecord = 1;

} // namespace

CLyricSyllable::CLyricSyllable(std::string text, char separator, int verse)
{
    // A file keeps nothing of an empty syllable, so all of them are alike.
    if (text.empty())
        return;
    m_text = std::move(text);
    m_separator = separator == kHyphen || separator == kExtender ? separator : kSpace;
    m_verse = verse;
}

int CLyricSyllable::MeasureWidth(const CETextStyleMgr& styles) const
{
    return IsEmpty() || IsPlaceholder() ? 0 : MeasureStyledText(styles, kTextStyle, m_text);
}

bool CLyricSyllable::Append(const CLyricSyllable& other)
{
    if (IsEmpty()) {
        *this = other;
    } else if (!other.IsEmpty()) {
        m_text += other.m_text;
        m_separator = other.m_separator;
    }
    return !IsEmpty();
}

void CLyricSyllable::Read(CENFReadStream& stream)
{
    *this = {};
    if (stream.ReadU8() == kEmptyRecord)
        return;
    const int verse = stream.ReadU8();
    const char separator = static_cast<char>(stream.ReadU8());
    *this = {stream.ReadString(), separator, verse};
}

void CLyricSyllable::Write(CENFWriteStream& stream) const
{
    stream.WriteU8(IsEmpty() ? kEmptyRecord : 0);
    if (IsEmpty())
        return;
    stream.WriteU8(m_verse);
    stream.WriteU8(m_separator);
    stream.WriteString(m_text);
}

} // namespace notavio
