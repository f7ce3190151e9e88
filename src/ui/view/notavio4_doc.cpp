#include "ui/view/notavio4_doc.h"

#include "base/progress.h"
#include "base/settings/setting_table.h"
#include "exchange/musicxml/musicxml_export.h"
#include "exchange/musicxml/musicxml_import.h"
#include "model/midi/midi.h"
#include "model/operations/undo_transaction.h"
#include "model/score/auto_save.h"
#include "model/score/new_score.h"
#include "model/score/page_image_list.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "ui/dialogs/preferences_dlg.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/view/emf_frame.h"
#include "ui/view/palettes/palette_set.h"

namespace notavio {
namespace {

// Shows each change of a document's properties as soon as it is made.
class CPropertyWatcher : private IPropertiesObserver {
public:
    explicit CPropertyWatcher(CNotavio4Doc& document) : m_document(document)
    {
        document.GetProperties().AddObserver(*this);
    }
    ~CPropertyWatcher() override { m_document.GetProperties().RemoveObserver(*this); }

private:
    void OnPropertyChanged(int) override { m_document.FinishEdit(); }

    CNotavio4Doc& m_document;
};

} // namespace

CNotavio4Doc::CNotavio4Doc() : m_model(std::make_unique<CScoreDocument>())
{
    m_model->AddObserver(*this);
    m_model->EnableAutoSave();
}

CNotavio4Doc::~CNotavio4Doc()
{
    PaletteSet().OnStateClosing(&m_model->GetPaletteState());
    m_model->RemoveObserver(*this);
}

std::shared_ptr<CNotavio4Doc> CNotavio4Doc::CreateNew()
{
    auto document = std::make_shared<CNotavio4Doc>();
    document->GetModel().SetScore(CreatePianoScore(document->GetModel()));
    // A new score spaces and beams what is entered.
    document->GetModel().GetPaletteState().modes |=
        static_cast<std::uint32_t>(EditMode::AutoSpacing) | static_cast<std::uint32_t>(EditMode::AutoBeaming);
    document->SetModified(false);
    return document;
}

TDocumentResult CNotavio4Doc::Build(const QString& text, const Builder& builder)
{
    auto document = std::make_shared<CNotavio4Doc>();
    const CStatus status = document->RunJob(text, [&](IProgress& progress) -> CStatus {
        const CStatus built = builder(document->GetModel(), progress);
        if (!built)
            return built;
        document->GetModel().FlushChanges();
        // Nobody has the document yet, so a cancel that came while its last steps were uncounted still holds.
        return progress.IsCancelled() ? TError::Cancelled() : built;
    });
    if (!status)
        return status.Error();
    document->SetModified(true);
    return {document};
}

TDocumentResult CNotavio4Doc::Load(const std::filesystem::path& path, const Builder& builder)
{
    TDocumentResult document = Build("Loading file\n" + PathToQString(path) + "\nplease wait...", builder);
    const auto hasItsImages = [](const auto& part) { return part->GetPageImages().IsValid(); };
    if (document && !std::ranges::all_of(static_cast<CNotavio4Doc&>(**document).GetScore().GetParts(), hasItsImages)) {
        ShowMessageBox("Some of the page images that this score was recognized from cannot be found.\n"
                       "Please associate the image files again.",
                       QMessageBox::Warning);
    }
    return document;
}

TDocumentResult CNotavio4Doc::Open(const std::filesystem::path& path)
{
    TDocumentResult document =
        Load(path, [&](CScoreDocument& model, IProgress& progress) { return model.LoadENF(path, &progress); });
    if (document) {
        (*document)->SetPath(path);
        (*document)->SetModified(false);
    }
    return document;
}

TDocumentResult CNotavio4Doc::OpenMusicXml(const std::filesystem::path& path)
{
    return Load(path,
                [&](CScoreDocument& model, IProgress& progress) { return ImportMusicXml(model, path, progress); });
}

CStatus CNotavio4Doc::ExportMusicXml(const std::filesystem::path& path)
{
    CommitEdits();
    if (!ConfirmMusicXmlFiles(GetScore(), path, WindowPrompts()))
        return TError::Cancelled();
    return RunJob("Exporting MusicXML\n" + PathToQString(path) + "\nplease wait...",
                  [&](IProgress& progress) { return notavio::ExportMusicXml(GetScore(), path, progress); });
}

TDocumentResult CNotavio4Doc::Recover(const std::filesystem::path& path)
{
    return Load(path, [&](CScoreDocument& model, IProgress&) { return RecoverDocument(model, path); });
}

CScore& CNotavio4Doc::GetScore() const
{
    return m_model->GetScore();
}

CProperties& CNotavio4Doc::GetProperties() const
{
    return m_model->GetProperties();
}

CUndoTransaction& CNotavio4Doc::GetTransaction() const
{
    return m_model->GetTransaction();
}

bool CNotavio4Doc::HasPageImages() const
{
    return std::ranges::any_of(GetScore().GetParts(),
                               [](const auto& part) { return part->GetPageImages().HasImages(); });
}

void CNotavio4Doc::SetPlaying(bool playing)
{
    if (playing != std::exchange(m_playing, playing))
        UpdateAllViews();
}

CChildFrame* CNotavio4Doc::CreateFrame()
{
    GetScore().Reformat();
    return new CEMFFrame(*this);
}

bool CNotavio4Doc::IsModified() const
{
    return m_model->IsModified();
}

void CNotavio4Doc::SetModified(bool modified)
{
    m_model->SetModified(modified);
    emit StateChanged();
}

// Called on the worker thread during a job, and then the views hear nothing.
void CNotavio4Doc::OnUpdate(const CHint& hint)
{
    const bool replaced = dynamic_cast<const CScoreReplacedHint*>(&hint) != nullptr;
    if (replaced)
        ++m_scoreGeneration;
    if (replaced || dynamic_cast<const CScoreChangedHint*>(&hint)) {
        GetScore().Reformat();
        UpdateAllViews();
    } else {
        SetPlaying(m_model->GetMidi().IsPlaying());
        UpdateAllViews(nullptr, &hint);
    }
}

void CNotavio4Doc::FinishEdit()
{
    const unsigned layoutBefore = GetScore().GetLayoutCounter();
    m_model->FlushChanges();
    if (GetScore().GetLayoutCounter() == layoutBefore)
        UpdateAllViews();
}

bool CNotavio4Doc::RunEditJob(std::string_view undoTitle, const std::function<CStatus(IProgress&)>& job)
{
    const auto edit = [&](IProgress& progress) {
        const CUndoGroup group(GetTransaction(), undoTitle);
        CStatus status = job(progress);
        if (status && progress.IsCancelled())
            status = TError::Cancelled();
        if (!status)
            GetTransaction().AbortGroup();
        return status;
    };

    // Even after an exception the views must not meet the layout that the job left.
    CStatus status = TError::Cancelled();
    {
        const CBusyScope busy(*this);
        ShowFailureOf([&] { status = RunJob("Please Wait...", edit); });
        m_model->FlushChanges();
    }
    return ReportFailure(status);
}

void CNotavio4Doc::EditPreferences()
{
    const CPropertyWatcher watcher(*this);
    CPreferencesDlg(GetProperties(), SettingOwner::Document, GetDialogParent()).exec();
}

void CNotavio4Doc::Undo(int stepCount)
{
    TakeSteps(&CScoreDocument::Undo, stepCount);
}

void CNotavio4Doc::Redo(int stepCount)
{
    TakeSteps(&CScoreDocument::Redo, stepCount);
}

void CNotavio4Doc::TakeSteps(bool (CScoreDocument::*step)(), int count)
{
    CommitEdits();
    while (count > 0 && (m_model.get()->*step)())
        --count;
    emit StateChanged();
}

} // namespace notavio
