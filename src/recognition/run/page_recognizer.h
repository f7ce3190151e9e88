// Recognises one page. RecognizePage is the list of the stages, each of which lives in a folder of its own.
#pragma once

#include "base/progress.h"
#include "base/result.h"
#include "recognition/page/recog_options.h"
#include "recognition/run/recog_list.h"

#include <memory>
#include <vector>

namespace notavio {

class CGear;
class CScore;
struct TPageState;

// What outlasts the analysis of a page.
struct TRecognizedPage {
    CRecogItem item;
    bool startsPart = false; // It is the first recognised page of its score part.
    int resolution = 0;      // Dots per inch.
    double rotation = 0; // The degrees by which the page was turned clockwise; all positions are on the turned page.
    std::vector<int> systemSizes;
    std::shared_ptr<CScore> score; // The page's own, with one part. Not shared, but the class need not be known here.
};

class CPageRecognizer {
public:
    // The holder's page is turned if it is skewed.
    CPageRecognizer(const CRecogItem& item, CGear& holder, const TRecogOptions& options, IProgress& progress);
    ~CPageRecognizer();

    void RecordFindings() { m_recordFindings = true; }

    CResult<TRecognizedPage> RecognizePage();

    // The page as far as the analysis came, also after a failure. Null when it never began.
    const TPageState* GetPage() const { return m_page.get(); }

private:
    void BuildScore();
    bool FindStavesOnPageAsItLies();
    bool FindStavesOnStraightPage();

    CGear& m_holder;
    const TRecogOptions& m_options;
    IProgress& m_progress;
    bool m_recordFindings = false;
    std::unique_ptr<TPageState> m_page;
    TRecognizedPage m_result;
};

} // namespace notavio
