#include "recognition/run/page_recognizer.h"

#include "images/gear.h"
#include "model/score/score.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/builder/ossia_staves.h"
#include "recognition/builder/score_builder.h"
#include "recognition/page/page_state.h"
#include "recognition/run/symbol_passes.h"
#include "recognition/staves/find_staves.h"

#include <cmath>
#include <numbers>

namespace notavio {

CPageRecognizer::CPageRecognizer(const CRecogItem& item, CGear& holder, const TRecogOptions& options,
                                 IProgress& progress)
    : m_holder(holder),
      m_options(options),
      m_progress(progress),
      m_result{.item = item, .resolution = holder.GetResolution().Mean()}
{
}

CPageRecognizer::~CPageRecognizer() = default;

CResult<TRecognizedPage> CPageRecognizer::RecognizePage()
{
    if (std::max(m_holder.GetImage().Width(), m_holder.GetImage().Height()) > CRunLengthImage::kMaxSide)
        return TError{"The page is too large."};

    const bool hasStaves = FindStavesOnStraightPage();
    if (m_progress.IsCancelled())
        return TError::Cancelled();
    if (!hasStaves)
        return TError{"No staves were found."};
    FindBarlines(*m_page);
    RecognizeOssias(*m_page);
    if (!LocateSymbols(*m_page, m_progress))
        return TError::Cancelled();
    BuildScore();

    for (const TRecogSystem& system : m_page->systems.systems)
        m_result.systemSizes.push_back(
            static_cast<int>(std::ranges::count(system.staves, false, &TRecogStaff::isOssia)));
    return std::move(m_result);
}

void CPageRecognizer::BuildScore()
{
    m_result.score = std::make_shared<CScore>();
    CScoreBuilder builder(*m_result.score, *m_page);
    MakeSymbols(*m_page, builder);
    builder.EndPage(std::filesystem::absolute(m_result.item.path), m_result.item.pageNumber, m_result.rotation);
}

bool CPageRecognizer::FindStavesOnPageAsItLies()
{
    m_page = std::make_unique<TPageState>(m_holder.GetImage(), m_result.resolution, m_options);
    if (m_recordFindings)
        m_page->findings.Enable();
    return !m_progress.IsCancelled() && FindStaves(*m_page);
}

// A page is turned once; what skew remains after that is followed by the staves' samples.
bool CPageRecognizer::FindStavesOnStraightPage()
{
    const bool hasStaves = FindStavesOnPageAsItLies();
    if (m_page->skew == 0 || m_progress.IsCancelled())
        return hasStaves;
    m_result.rotation = -std::atan(1.0 / m_page->skew) * 180 / std::numbers::pi;
    m_holder.Rotate(m_result.rotation);
    return FindStavesOnPageAsItLies();
}

} // namespace notavio
