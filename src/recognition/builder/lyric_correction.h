// Corrects recognised lyrics once all pages are together, since a word may run on over a line or a page.
#pragma once

#include "base/settings/setting_choices.h"

namespace notavio {

class CStaff;
class CWordDictionary;
class IProgress;

// Null where the user wants none.
const CWordDictionary* FindDictionary(setting::Dictionary choice);

// Without a dictionary it only removes the marks of unread letters.
void CorrectLyrics(CStaff& staff, setting::Dictionary choice, IProgress& progress);

} // namespace notavio
