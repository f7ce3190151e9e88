// Recognising the probe's page files, and showing what the stages found on them.

#pragma once

#include "probe.h"
#include "recognition/run/recog_session.h"

namespace notavio {

class CScoreDocument;

// Fails when no page at all was recognised.
CResult<TRecogResult> RecognizeInputs(const TProbeRequest& request);

CStatus OpenPages(CScoreDocument& document, const TProbeRequest& request);

} // namespace notavio
