#pragma once

// A document's undo history: the groups of operations that have been done, and those that have been undone since.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace notavio {

class CMultiOperation;

class CUndoManager {
public:
    static constexpr int kMaxListedTitles = 1000;

    CUndoManager();
    ~CUndoManager();

    // Called after every step that is recorded, undone or redone.
    void SetStepListener(std::function<void()> listener) { m_onStep = std::move(listener); }

    // Takes a group that has been applied, and drops whatever could be redone.
    void Push(std::unique_ptr<CMultiOperation> group);
    // False when there is no such step or it cannot be applied; the score and the history then stay as they were.
    bool Undo();
    bool Redo();
    void RemoveAll();

    bool CanUndo() const { return GetUndoCount() > 0; }
    bool CanRedo() const { return GetRedoCount() > 0; }
    int GetUndoCount() const { return m_doneCount; }
    int GetRedoCount() const { return static_cast<int>(m_groups.size()) - m_doneCount; }
    // The nearest step comes first.
    std::vector<std::string> GetUndoTitles() const;
    std::vector<std::string> GetRedoTitles() const;

private:
    void AnnounceStep();

    std::vector<std::unique_ptr<CMultiOperation>> m_groups;
    int m_doneCount = 0;
    std::function<void()> m_onStep;
};

} // namespace notavio
