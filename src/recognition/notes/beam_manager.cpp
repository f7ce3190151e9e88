#include "recognition/notes/beam_manager.h"

#include <algorithm>

namespace notavio {

void CLocMgrBeam::CountMinorityBeams()
{
    for (const CLocBeamPage& beam : m_beams) {
        for (const TStemRef& ref : beam.stems) {
            if (ref.end != beam.GetMajorityEnd())
                GetStem(ref).CountExtraBeams(ref.end, m_tables[ref.staff].params);
        }
    }
}

void CLocMgrBeam::DropLoneBeams()
{
    for (CLocBeamPage& beam : m_beams) {
        std::erase_if(beam.stems, [&](const TStemRef& ref) { return !GetStem(ref).HasBeam(); });
        if (beam.StemCount() == 1)
            GetStem(beam.stems.front()).End(beam.stems.front().end).ClearBeam();
    }
    std::erase_if(m_beams, [](const CLocBeamPage& beam) { return beam.StemCount() < 2; });
}

void CLocMgrBeam::RemoveStem(int staff, int stem)
{
    for (CLocBeamPage& beam : m_beams) {
        std::erase_if(beam.stems, [&](const TStemRef& ref) { return ref.staff == staff && ref.stem == stem; });
        for (TStemRef& ref : beam.stems)
            ref.stem -= ref.staff == staff && ref.stem > stem;
    }
    std::erase_if(m_beams, [](const CLocBeamPage& beam) { return beam.stems.empty(); });
}

void CLocMgrBeam::InsertStem(int staff, int stem, bool isSplit)
{
    for (CLocBeamPage& beam : m_beams) {
        for (TStemRef& ref : beam.stems) {
            const bool staysAtIndex = isSplit && ref.end == StemEnd::Top;
            ref.stem += ref.staff == staff && (ref.stem > stem || (ref.stem == stem && !staysAtIndex));
        }
    }
}

std::vector<TBeamBand> CLocMgrBeam::EraseBands() const
{
    std::vector<TBeamBand> bands;
    for (const CLocBeamPage& beam : m_beams) {
        std::vector<TStemRef> refs = beam.stems;
        std::ranges::stable_sort(refs, {}, [&](const TStemRef& ref) { return GetStem(ref).rect.left; });
        for (size_t i = 1; i < refs.size(); ++i) {
            const CLocStem& leftStem = GetStem(refs[i - 1]);
            const CLocStem& rightStem = GetStem(refs[i]);
            const TStemEnd& from = leftStem.End(refs[i - 1].end);
            const TStemEnd& to = rightStem.End(refs[i].end);
            if (from.right.count < 1 || to.left.count < 1)
                continue;
            const int margin = m_tables[refs[i].staff].params.beamThickness.mean / 3;
            const auto [leftTop, leftBottom] = std::minmax(from.tipEdge, from.right.innerEdge);
            const auto [rightTop, rightBottom] = std::minmax(to.tipEdge, to.left.innerEdge);
            bands.push_back({leftStem.rect.right, leftTop - margin, leftBottom + margin, rightStem.rect.left,
                             rightTop - margin, rightBottom + margin});
        }
    }
    return bands;
}

} // namespace notavio
