// Recognition from the window: File > Recognize, and page files opened, dropped or named on the command line. Each
// run gathers its pages in the recognition dialog and ends in a new, unsaved score shown beside its scans.

#pragma once

#include "ui/framework/file_types.h"

namespace notavio {

class CRecogList;
class CWorkspace;

void AddRecognitionFeature(CWorkspace& workspace);

// Asks for the pages, with those of the given file already in the list, and recognises them. Cancelled when the user
// closes the dialog or stops the run.
TDocumentResult ChooseAndRecognizePages(const std::filesystem::path& firstFile = {});

// Recognises the pages with the options of the recognition dialog, one worker for each processor, behind a progress
// dialog with a bar for each worker.
TDocumentResult RecognizeDocumentPages(const CRecogList& pages);

} // namespace notavio
