#include "model/score/auto_save.h"

#include "base/files.h"
#include "base/prompts.h"
#include "base/text.h"
#include "model/score/enf_file.h"
#include "model/score/score_document.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace notavio {

namespace fs = std::filesystem;

namespace {

constexpr int kFileNumberCount = 10000;

fs::path TakeNextPath()
{
    const int number = (AppSettings().Get(setting::kLastAutoSaveNumber) + 1) % kFileNumberCount;
    AppSettings().Set(setting::kLastAutoSaveNumber, number);
    return CAutoSave::GetFolder() / Format("recover%04d.enf", number);
}

bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

void RemoveQuietly(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

// Shows that a copy belongs to a running program. The system lets go of it when the program dies. It is a file of its
// own, since the copy is replaced by every save.
class CAutoSave::CLock {
public:
    // Null when another document holds the copy.
    static std::unique_ptr<CLock> Acquire(fs::path copy)
    {
        const fs::path path = copy.replace_extension(".lock");
        const int file = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (file < 0)
            return nullptr;
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            return std::make_unique<CLock>(path, file);
        close(file);
        return nullptr;
    }

    CLock(fs::path path, int file) : m_path(std::move(path)), m_file(file) {}
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;
    ~CLock()
    {
        RemoveQuietly(m_path);
        close(m_file);
    }

private:
    fs::path m_path;
    int m_file;
};

CAutoSave::CAutoSave(const CScoreDocument& document) : m_document(document), m_path(TakeNextPath()) {}

CAutoSave::~CAutoSave()
{
    Discard();
}

fs::path CAutoSave::GetFolder()
{
    return GetUserFilePath("Autosave");
}

void CAutoSave::OnEdit()
{
    m_editCount = (m_editCount + 1) % AppSettings().Get(setting::kAutoSaveEdits);
    if (m_editCount == 0 && AppSettings().Get(setting::kAutoSaveMode) != setting::AutoSave::Never)
        Save();
}

bool CAutoSave::Save()
{
    std::error_code error;
    fs::create_directories(GetFolder(), error);
    fs::permissions(GetFolder(), fs::perms::owner_all, error);
    return !error && ClaimPath() && WriteFileSafely(m_path, WriteENF(m_document));
}

// A copy that is already there is somebody's unsaved work.
bool CAutoSave::ClaimPath()
{
    for (int tries = 0; !m_lock && tries < kFileNumberCount; ++tries) {
        if (Exists(m_path))
            m_path = TakeNextPath();
        else if (!(m_lock = CLock::Acquire(m_path)))
            break;
    }
    return m_lock != nullptr;
}

void CAutoSave::Discard()
{
    if (m_lock)
        RemoveQuietly(m_path);
    m_lock.reset();
    m_editCount = 0;
}

void CAutoSave::AdoptFile(const fs::path& path)
{
    if (std::unique_ptr<CLock> lock = CLock::Acquire(path)) {
        Discard();
        m_path = path;
        m_lock = std::move(lock);
    }
}

void CAutoSave::RecoverAutoSavedFiles(IPrompts& prompts, const std::function<void(const fs::path&)>& open)
{
    std::vector<fs::path> copies;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(GetFolder(), error)) {
        if (entry.is_regular_file(error) && ExtensionOf(entry.path()) == ".enf" && CLock::Acquire(entry.path()))
            copies.push_back(entry.path());
    }
    if (copies.empty())
        return;
    std::ranges::sort(copies);

    const bool retrieve =
        prompts.Ask({"Notavio ended abnormally.\nWould you like to retrieve your latest job?", "Yes", "No"});
    for (const fs::path& copy : copies) {
        if (retrieve)
            open(copy);
        else
            RemoveQuietly(copy);
    }
}

CStatus RecoverDocument(CScoreDocument& document, const fs::path& path)
{
    if (CStatus loaded = document.LoadENF(path); !loaded)
        return loaded;
    document.SetModified(true);
    document.EnableAutoSave().AdoptFile(path);
    return {};
}

} // namespace notavio
