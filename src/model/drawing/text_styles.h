// A score's table of text styles, which texts refer to by index, and the user's library of styles.
// Styles are never renumbered within a score.
#pragma once

#include "base/canvas.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace notavio {

class CByteReader;
class CByteWriter;

// The standard styles, with which every table begins.
constexpr int kDefaultTextStyle = 0;
constexpr int kLyricTextStyle = 1;
constexpr int kTitleTextStyle = 2;
constexpr int kComposerTextStyle = 3;
constexpr int kPartNameTextStyle = 4;
constexpr int kStandardTextStyleCount = 5;

struct tagETextStyle {
    static constexpr int kBoldWeight = 700;
    static constexpr std::size_t kMaxNameLength = 63; // in bytes
    static constexpr std::size_t kMaxFaceLength = 31;

    std::string name;
    std::string face;
    int height = 0; // minus the size of the em in 1/96 inch
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Colour colour = kBlack;

    // Files keep these; drawing does not use them.
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    std::uint8_t charSet = 1;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint32_t reserved = 0;

    // Its size is in page units.
    TFont GetFont() const;

    bool operator==(const tagETextStyle&) const = default;
};

class CETextStyleMgr {
public:
    CETextStyleMgr() { SetDefaultStyles(); }

    int GetCount() const { return static_cast<int>(m_styles.size()); }
    // An index outside the table gives the default style.
    const tagETextStyle& GetStyle(int index) const;

    void SetDefaultStyles();
    // Grows the table when it is too short.
    void SetStyle(int index, const tagETextStyle& style);
    int AppendStyle(const tagETextStyle& style);
    void ReplaceStyle(int index, const tagETextStyle& style);

    // Searches give the first match or -1. FindStyle takes a bold and a regular style for the same.
    int FindStyle(const tagETextStyle& style) const;
    int FindStyleByName(std::string_view name) const;
    int FindOrAddStyle(const CETextStyleMgr& other, int index);
    // Notes under each of the other table's indexes where that style now stands in this one.
    void MergeStyles(const CETextStyleMgr& other, std::map<int, int>& remap);

    // Recognition adds one style for each size, in 1/96 inch, and slant that it finds.
    int FindRecognitionStyle(int size, bool italic) const;
    int AddRecognitionStyle(int size, bool italic);

    // The table in a score file. Damaged data fails the reader and leaves the table as it was.
    void ReadStyles(CByteReader& reader);
    void WriteStyles(CByteWriter& writer) const;

    bool operator==(const CETextStyleMgr&) const = default;

protected:
    std::vector<tagETextStyle> m_styles;
};

// Lives for one action of a dialog: it loads its file at the start and saves what has changed at the end.
// Call Save earlier to learn whether that works.
class CETextStyleLib : public CETextStyleMgr {
public:
    explicit CETextStyleLib(std::filesystem::path path = GetFilePath());
    ~CETextStyleLib();
    CETextStyleLib(const CETextStyleLib&) = delete;
    CETextStyleLib& operator=(const CETextStyleLib&) = delete;

    static std::filesystem::path GetFilePath();

    void RemoveStyle(int index);
    // False for a missing, foreign or cut-off file; the whole records before a cut are kept.
    bool Load();
    CStatus Save();

private:
    std::filesystem::path m_path;
    std::vector<tagETextStyle> m_saved;
};

} // namespace notavio
