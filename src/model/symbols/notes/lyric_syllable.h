// One syllable of one verse of the words under a staff, and how it is joined to the next one.
#pragma once

#include <string>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;
class CETextStyleMgr;

class CLyricSyllable {
public:
    static constexpr char kSpace = ' ';
    static constexpr char kHyphen = '-';
    static constexpr char kExtender = '_';
    static constexpr int kMaxVerses = 255;
    static constexpr int kTextStyle = 1; // Among the score's text styles.

    CLyricSyllable() = default;
    // Any other separator than the three above counts as a space.
    CLyricSyllable(std::string text, char separator, int verse);

    const std::string& GetText() const { return m_text; }
    char GetSeparator() const { return m_separator; }
    int GetVerse() const { return m_verse; }
    bool IsEmpty() const { return m_text.empty(); }
    // A lone "_" or "-" only carries an extender or a row of hyphens on; it is not drawn and has no width.
    bool IsPlaceholder() const { return m_text == "_" || m_text == "-"; }

    // In page units.
    int MeasureWidth(const CETextStyleMgr& styles) const;
    // Joins the other's text on and takes its separator. False when both are empty.
    bool Append(const CLyricSyllable& other);

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CLyricSyllable&) const = default;

private:
    std::string m_text;
    char m_separator = kSpace;
    int m_verse = 0;
};

} // namespace notavio
