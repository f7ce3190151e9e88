#pragma once

// What the symbols of a paste buffer need to copy themselves into a score: the user's choices, and a record of which
// new object stands for which buffered one, so that links between copies can be made.

#include "model/score/score_object.h"

#include <map>
#include <unordered_map>

namespace notavio {

struct TPasteOptions {
    bool before = true;  // New bars go before the clicked barline.
    bool insert = false; // Inserts new bars rather than laying the content onto existing ones.
    bool showHidden = false;
    bool atBarline = false;
    bool wholeContent = false;
    bool barLayout = false;
    bool replace = false;
    std::map<int, int> styleMap;  // From the buffer's text styles to the target's.
    std::vector<int> templateMap; // From the buffer's instrument templates to the target's.

    // Whether clefs, signatures and layout come along.
    bool CopiesBarAttributes() const { return wholeContent || (insert && atBarline); }
};

class CPasteAssociationsMap {
public:
    void Clear();
    // The first object given for an id stays.
    void Add(ObjectId sourceId, CScoreObject& copy);
    void Forget(ObjectId sourceId) { m_copies.erase(sourceId); }
    CScoreObject* Find(ObjectId sourceId) const;

    // The measure from whose start the pasted x of a source measure's symbols is counted.
    CMeasure* FindMeasure(ObjectId sourceId) const;

private:
    std::unordered_map<ObjectId, CScoreObject*> m_copies;
};

struct TPasteContext {
    CUndoTransaction& transaction;
    CPasteAssociationsMap& associations;
    const TPasteOptions* options = nullptr; // Without options everything is copied.

    bool CopiesBarAttributes() const { return !options || options->CopiesBarAttributes(); }
};

struct TMeasurePlace {
    CMeasure* measure = nullptr;
    int x = 0;
};

// Where an x lands that is counted from the start of a measure and may lie outside it. Past the end of the staff
// there is no measure.
TMeasurePlace FindPastePlace(CMeasure& origin, int x);

// A copy of an object and its children with new ids and every stored property, not yet in any score. Its links lead
// to the copies made so far and are null where there is none. The copies are entered in the associations, so the
// result has to be inserted, or the associations no longer used.
std::unique_ptr<CScoreObject> CloneObject(const CScoreObject& source, const TPasteContext& context);

template <class T>
std::unique_ptr<T> Clone(const T& source, const TPasteContext& context)
{
    return Downcast<T>(CloneObject(source, context));
}

} // namespace notavio
