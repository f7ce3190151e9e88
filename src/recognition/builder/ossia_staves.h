// Finds ossias: the small staves above a few bars that offer another way to play them.
#pragma once

namespace notavio {

struct TPageState;

// Puts each in front of its staff in the page's staves and systems. The barlines must be known, and no symbol located.
void RecognizeOssias(TPageState& page);

} // namespace notavio
