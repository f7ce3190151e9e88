#include "probe.h"

#include "base/files.h"

namespace notavio {

CStatus RunProbe(const TProbeRequest& request)
{
    return ReadError(request.inputs.front(), "The kind of file is not known.");
}

} // namespace notavio
