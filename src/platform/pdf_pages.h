// PDF files as page images, rendered by Qt PDF.

#pragma once

namespace notavio {

// From this call on, OpenPageFile reads PDF files too. Call it at start-up, before any worker runs.
void EnablePdfPages();

} // namespace notavio
