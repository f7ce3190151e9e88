#include "recognition/locator/loc_exc.h"

namespace notavio {

CLocExc_BadNum::CLocExc_BadNum(const char* name, int number)
    : CLocExc(name + ("(" + std::to_string(number) + ")")), m_number(number)
{
}

CLocExc_BadRect::CLocExc_BadRect(const TRect& empty)
    : CLocExc("CLocExc_BadRect(" + std::to_string(empty.left) + "," + std::to_string(empty.top) + "," +
              std::to_string(empty.right) + "," + std::to_string(empty.bottom) + ")"),
      rect(empty)
{
}

} // namespace notavio
