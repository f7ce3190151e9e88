#include "model/score/kind_tags.h"

namespace notavio {

std::string TagText(KindTag kind)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>(kind >> shift & 0xFF);
    return text;
}

} // namespace notavio
