// Times transposing a long quartet as one edit, with its undo. Measure with an optimised build.
//
//     notavio-editing-benchmark [BARS]

#include "base/text.h"
#include "editing/transposition.h"
#include "model/score/score_document.h"
#include "tests/support/sample_quartet.h"

#include <chrono>
#include <cstdio>

namespace notavio {
namespace {

template <class Work>
void Report(const char* name, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%-34s %9.2f ms\n", name, elapsed.count());
}

int Run(int barCount)
{
    CScoreDocument document;
    CSampleQuartet(document.GetScore(), barCount);
    document.FlushChanges();
    std::vector<CMeasure*> measures;
    for (const auto& staff : document.GetScore().GetPart(0)->GetSystemManager().GetStaves())
        for (const auto& measure : staff->GetMeasures())
            measures.push_back(measure.get());

    bool done = false;
    Report(Format("transpose %d bars by key", barCount).c_str(), [&] {
        CTransposition transposition({.type = TransposeType::Key, .keyShift = 2});
        {
            const CUndoGroup group(document.GetTransaction(), "Transpose");
            done = transposition.Run(document.GetTransaction(), measures);
        }
        document.FlushChanges();
    });
    Report("undo it", [&] {
        document.Undo();
        document.FlushChanges();
    });
    Report(Format("transpose %d bars by half steps", barCount).c_str(), [&] {
        CTransposition transposition({.type = TransposeType::HalfSteps, .halfSteps = -3});
        {
            const CUndoGroup group(document.GetTransaction(), "Transpose");
            done = transposition.Run(document.GetTransaction(), measures) && done;
        }
        document.FlushChanges();
    });
    return done ? 0 : 1;
}

} // namespace
} // namespace notavio

int main(int argc, char** argv)
{
    const int barCount = argc > 1 ? notavio::ParseInt(argv[1]).value_or(1) : 1600;
    return notavio::Run(std::max(barCount, 1));
}
