#include "probe.h"

#include "base/files.h"
#include "page_inputs.h"

namespace notavio {

CStatus RunProbe(const TProbeRequest& request)
{
    if (request.outputs.empty()) {
        const CResult<TRecogResult> result = RecognizeInputs(request);
        return result ? CStatus{} : result.Error();
    }
    return ReadError(request.inputs.front(), "The kind of file is not known.");
}

} // namespace notavio
