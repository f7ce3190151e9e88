#include "recognition/run/page_recognizer.h"

#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"
#include "recognition/text/page_text.h"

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

    RecognizePageText(*m_page, m_progress);

    for (int staff = 0; staff < m_page->StaffCount(); ++staff)
        LoadStaffStems(*m_page, staff);
    ShareCrossStaffStems(*m_page);
    FindBeams(*m_page);
    FindNotes(*m_page);
    CleanUpStems(*m_page);
    FindGraceNotes(*m_page);
    AddNoteFindings(*m_page);

    for (const TRecogSystem& system : m_page->systems.systems)
        m_result.systemSizes.push_back(system.StaffCount());
    return std::move(m_result);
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
