#include "model/layout/justification.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

TEST(Justification, SharesTheLineByNoteArea)
{
    struct TCase {
        const char* what;
        std::vector<TBarDemand> bars;
        TJustifyOptions options;
        std::vector<int> widths;
    };
    const TCase cases[] = {
        {"repeated signs come on top", {{200, 0, 100}, {400}}, {1000}, {400, 600}},
        {"own signs do not stretch", {{300, 100, 100}, {400}}, {1000}, {400, 600}},
        {"widths that fill the line are kept", {{500, 0, 100}, {500}}, {1000}, {500, 500}},
        {"unless the signs would not fit", {{100, 0, 100}, {900}}, {1000}, {190, 810}},
        {"scanned widths hold their signs", {{400, 0, 100}, {400}}, {1000, true}, {500, 500}},
        {"rounding loses nothing", {{7}, {7}, {7}}, {1000}, {333, 334, 333}},
        {"a huge bar shrinks", {{0x19999999, 0, 100}}, {1000}, {1000}},
        {"a short last line stays short", {{200, 0, 100}}, {1000, false, true}, {300}},
        {"a fuller one does not", {{450, 0, 100}}, {1000, false, true}, {1000}},
    };
    for (const TCase& each : cases)
        EXPECT_EQ(JustifyBars(each.bars, each.options), each.widths) << each.what;
}

} // namespace
} // namespace notavio
