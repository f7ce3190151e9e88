#pragma once

// Recovery copies. An open document writes one into a private folder every few edits and deletes it when it is saved
// or closed, so a copy that no running program holds is the trace of an abnormal end.

#include "base/result.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace notavio {

class CScoreDocument;
class IPrompts;

class CAutoSave {
public:
    explicit CAutoSave(const CScoreDocument& document);
    CAutoSave(const CAutoSave&) = delete;
    CAutoSave& operator=(const CAutoSave&) = delete;
    ~CAutoSave();

    static std::filesystem::path GetFolder();
    const std::filesystem::path& GetFilePath() const { return m_path; }

    void OnEdit();
    bool Save();
    // The user has saved, so the copy is no longer needed.
    void Discard();
    // Takes over a copy that was left behind. It stays until the user saves or closes the document.
    void AdoptFile(const std::filesystem::path& path);

    // Asks once whether to retrieve the copies that were left behind, and deletes them if not. Otherwise it hands each
    // to "open", which is to pass it to RecoverDocument; a copy that is not taken over stays for the next start.
    static void RecoverAutoSavedFiles(IPrompts& prompts, const std::function<void(const std::filesystem::path&)>& open);

private:
    class CLock;

    bool ClaimPath();

    const CScoreDocument& m_document;
    int m_editCount = 0;
    std::filesystem::path m_path;
    std::unique_ptr<CLock> m_lock;
};

// Loads a recovery copy as unsaved work.
CStatus RecoverDocument(CScoreDocument& document, const std::filesystem::path& path);

} // namespace notavio
