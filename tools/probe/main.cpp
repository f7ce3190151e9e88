#include "probe.h"

#include "base/text.h"
#include "platform/canvas/qt_fonts.h"
#include "platform/pdf_pages.h"

#include <QGuiApplication>

#include <cstdio>
#include <span>

namespace notavio {

namespace {

constexpr const char* kUsage = "usage: notavio-probe [--workers N] [--any-line-count] [--findings DIR [--stages A,B]] "
                               "INPUT... -o OUTPUT [-o OUTPUT ...]";

CResult<TProbeRequest> ParseArguments(std::span<char*> arguments)
{
    TProbeRequest request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "-o" && hasValue)
            request.outputs.emplace_back(arguments[++i]);
        else if (argument == "--workers" && hasValue && ParseInt(arguments[i + 1]) > 0)
            request.workers = *ParseInt(arguments[++i]);
        else if (argument == "--any-line-count")
            request.anyLineCount = true;
        else if (argument == "--findings" && hasValue)
            request.findingsFolder = arguments[++i];
        else if (argument == "--stages" && hasValue)
            for (const std::string_view stage : Split(arguments[++i], ','))
                request.stages.emplace_back(stage);
        else if (argument.starts_with('-'))
            return TError{kUsage};
        else
            request.inputs.emplace_back(argument);
    }
    if (request.inputs.empty() || (request.outputs.empty() && request.findingsFolder.empty()))
        return TError{kUsage};
    return request;
}

} // namespace

void CProbePrompts::ShowMessage(Severity, const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool CProbePrompts::Ask(const TQuestion& question)
{
    ShowMessage(Severity::Warning, question.text);
    return true;
}

} // namespace notavio

int main(int argc, char** argv)
{
    using namespace notavio;

    const CResult<TProbeRequest> request = ParseArguments(std::span(argv, argc).subspan(1));

    // Fonts and PDF need an application object, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Its complaints about the desktop, such as a missing runtime folder, are of no concern here.
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QGuiApplication application(argc, argv);
    EnablePdfPages();
    EnableTextMetrics();

    const CStatus status = request ? RunProbe(*request) : request.Error();
    if (!status)
        std::fprintf(stderr, "%s\n", status.Error().message.c_str());
    return status ? 0 : 1;
}
