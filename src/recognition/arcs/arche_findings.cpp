// What the arc finder saw, for drawing over the page.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/page/page_state.h"

#include <string>

namespace notavio {
namespace {

const char* NameOf(ArcheKind kind)
{
    switch (kind) {
    case ArcheKind::Tie: return "tie";
    case ArcheKind::Slur: return "slur";
    case ArcheKind::Crescendo: return "cresc";
    case ArcheKind::Decrescendo: return "dim";
    }
    return "";
}

const char* NameOf(TupletKind kind)
{
    switch (kind) {
    case TupletKind::Round: return "round";
    case TupletKind::Square: return "bracket";
    case TupletKind::Beamed: return "beamed";
    case TupletKind::HalfOnly: return "half";
    }
    return "";
}

} // namespace

void CArcheRecognizer::AddFindings(CFindings& findings) const
{
    if (!findings.IsEnabled())
        return;
    for (const auto& arc : m_arcs) {
        const std::string label = std::string(NameOf(arc->kind)) + " " + std::to_string(arc->staff);
        if (arc->IsHairpin()) {
            findings.AddLine("arcs", arc->leg1.first, arc->leg1.second, FindingColor::Purple, label);
            findings.AddLine("arcs", arc->leg2.first, arc->leg2.second, FindingColor::Purple);
            continue;
        }
        const FindingColor color = arc->kind == ArcheKind::Tie ? FindingColor::Red : FindingColor::Blue;
        const TPoint apex{arc->apex.Center().x, arc->below ? arc->apex.bottom : arc->apex.top};
        findings.AddLine("arcs", arc->leftEnd, apex, color, label);
        findings.AddLine("arcs", apex, arc->rightEnd, color);
    }
    for (const auto& tuplet : m_tuplets) {
        findings.AddBox("tuplets", tuplet->bounds, FindingColor::Orange,
                        std::string(NameOf(tuplet->kind)) + " " + std::to_string(tuplet->number));
        if (!tuplet->numberRect.IsEmpty())
            findings.AddBox("tuplets", tuplet->numberRect, FindingColor::Brown);
    }
    for (const CEnding& ending : m_endings)
        findings.AddBox("endings", ending.rect, FindingColor::Green, "ending " + std::to_string(ending.numbers));
}

} // namespace notavio
