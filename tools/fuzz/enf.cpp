// Opens the input as a score file, the way File > Open does.

#include "input_file.h"
#include "model/score/score_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace notavio;
    CScoreDocument document;
    if (document.LoadENF(WriteFuzzInput(data, size, ".enf")))
        document.FlushChanges();
    return 0;
}
