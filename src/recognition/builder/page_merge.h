// Puts the scores of recognised pages together.
#pragma once

#include "base/settings/setting_choices.h"

namespace notavio {

class CScore;

// Moves the page's part behind the score's last part, or makes it a part of its own. Its objects get new ids from the
// score in the order in which they were made, so the outcome does not depend on which worker made them, or when.
void AppendRecognizedPage(CScore& score, CScore& page, bool startsPart, setting::PartLinking linking);

} // namespace notavio
