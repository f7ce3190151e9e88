#include "ocr/ocr_item.h"

#include "base/text.h"

#include <algorithm>

namespace notavio {

bool COcrItem::IsReadable() const
{
    return HasAnyOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&%\xE4\xC4\xFC\xDC\xF6\xD6\xDF");
}

std::string COcrItem::GetText() const
{
    return Windows1252ToUtf8(text);
}

bool TOcrWordLine::IsItalic() const
{
    return 2 * std::ranges::count_if(words, &COcrItem::IsMostlyItalic) > std::ssize(words);
}

std::string TOcrWordLine::GetText() const
{
    std::string text;
    for (const COcrItem& word : words)
        text += word.GetText() + ' ';
    return text;
}

} // namespace notavio
