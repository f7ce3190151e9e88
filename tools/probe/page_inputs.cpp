#include "page_inputs.h"

#include "base/files.h"
#include "base/text.h"
#include "images/image.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "recognition/page/findings.h"
#include "recognition/run/recog_score.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace notavio {
namespace {

TRecogOptions OptionsOf(const TProbeRequest& request)
{
    return {.anyLineCount = request.anyLineCount};
}

// The ink is pale, so that findings on top of it stand out.
QImage MakeBackground(const CImage& page)
{
    QImage image(page.Width(), page.Height(), QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(165, 165, 165)});
    for (int y = 0; y < page.Height(); ++y)
        std::memcpy(image.scanLine(y), page.Row(y).data(), (page.Width() + 7) / 8);
    return image.convertToFormat(QImage::Format_RGB32);
}

void DrawFinding(QPainter& painter, const TFinding& finding)
{
    const QPoint from(finding.from.x, finding.from.y);
    const QPoint to(finding.to.x, finding.to.y);
    painter.setPen(QPen(QColor(static_cast<QRgb>(finding.color)), 2));
    if (finding.isLine)
        painter.drawLine(from, to);
    else
        painter.drawRect(from.x(), from.y(), to.x() - from.x(), to.y() - from.y());
    painter.drawText(from - QPoint(0, 4), QString::fromStdString(finding.label));
}

CStatus WriteFindings(const TProbeRequest& request, const CRecogItem& item, const CImage& page,
                      const CFindings& findings)
{
    QImage image = MakeBackground(page);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);

    std::string listing;
    for (const TFinding& finding : findings.Items()) {
        if (!request.stages.empty() && std::ranges::count(request.stages, finding.stage) == 0)
            continue;
        DrawFinding(painter, finding);
        listing += Format("%s %d %d %d %d %s\n", finding.stage.c_str(), finding.from.x, finding.from.y, finding.to.x,
                          finding.to.y, finding.label.c_str());
    }
    painter.end();

    constexpr int kLightCompression = 80;
    const std::string name = request.findingsFolder / Format("%s-p%d", item.path.stem().c_str(), item.pageNumber);
    if (!image.save(QString::fromStdString(name + ".png"), "PNG", kLightCompression))
        return WriteError(name + ".png", "The picture could not be saved.");
    return WriteFileSafely(name + ".txt", TBytes(listing.begin(), listing.end()));
}

} // namespace

CResult<TRecogResult> RecognizeInputs(const TProbeRequest& request)
{
    CRecogList list;
    for (const std::filesystem::path& input : request.inputs) {
        if (const CStatus added = list.AddFile(input); !added)
            return added.Error();
    }

    CProbePrompts prompts;
    CWorkerProgress progress(request.workers > 0 ? request.workers : DefaultWorkerCount());
    CRecogSession session(list, OptionsOf(request), prompts, progress);
    std::atomic<bool> findingsFailed = false;
    if (!request.findingsFolder.empty()) {
        std::error_code ignored; // Writing the first picture reports it.
        std::filesystem::create_directories(request.findingsFolder, ignored);
        session.SetPageObserver([&](const CRecogItem& item, const CImage& page, const CFindings& findings) {
            if (const CStatus written = WriteFindings(request, item, page, findings); !written) {
                prompts.ShowMessage(Severity::Error, written.Error().message);
                findingsFailed = true;
            }
        });
    }

    TRecogResult result = session.Run();
    if (findingsFailed)
        return TError{"The findings could not be written."};
    if (result.pages.empty())
        return TError{"No page was recognised."};
    return result;
}

CStatus OpenPages(CScoreDocument& document, const TProbeRequest& request)
{
    CResult<TRecogResult> result = RecognizeInputs(request);
    if (!result)
        return result.Error();
    CProgress progress;
    document.SetScore(MergeIntoScore(*result, document, OptionsOf(request), progress));
    return {};
}

} // namespace notavio
