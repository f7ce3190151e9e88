// File > Print and File > Print to PDF for a score.

#pragma once

namespace notavio {

class CNotavio4Doc;

void PrintWithDialog(CNotavio4Doc& document);
void PrintToPdf(CNotavio4Doc& document);

} // namespace notavio
