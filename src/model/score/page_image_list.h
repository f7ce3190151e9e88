// The scanned pages that a part was recognised from: slot i names the file and page behind page i of the part, or is
// empty. A file is opened only when something is asked about it, and a page decoded only when it is to be shown.

#pragma once

#include "base/geometry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;
class CImage;
class IPageFile;

struct CPageImage {
    std::filesystem::path fileName; // Empty for an empty slot.
    int pageNumber = 0;             // From 0.
    double rotation = 0; // The degrees by which it was turned clockwise to be recognised, and is turned to be shown.

    // What stands on the page when the image cannot be had.
    std::string GetNotFoundText() const;

    bool operator==(const CPageImage&) const = default;
};

struct TPageBitmap {
    static constexpr int kLowestTrustedResolution = 200;

    std::shared_ptr<const CImage> image;
    int horizontalDpi = 0;
    int verticalDpi = 0;

    // Both in page units. A scan is shown at its true size, unless it is so coarse that its resolution is in doubt:
    // then it is fitted to the page.
    TSize GetSizeOnPage(TSize page) const;
};

class CPageImageList {
public:
    CPageImageList();
    ~CPageImageList();

    int GetCount() const { return static_cast<int>(m_slots.size()); }
    bool HasImages() const;
    // Null for an empty slot and outside the list.
    const CPageImage* GetImageInfo(int slot) const;
    // A file that is not where its name says is looked for in the folder. An empty name empties the slot.
    void SetImage(int slot, const std::filesystem::path& fileName, int pageNumber,
                  const std::filesystem::path& folder = {});
    void SetRotation(int slot, double degrees);
    // Appends the slots of the other list, and empties it.
    void TakeFrom(CPageImageList& other);
    void Clear();

    // Of the slot's file; none when it cannot be read.
    std::optional<int> GetPageCount(int slot) const;
    // Whether the slot's page is there, and whether those of all slots in use are.
    bool IsAvailable(int slot) const;
    bool IsValid() const;
    // In black and white. The last few pages asked for are kept.
    std::optional<TPageBitmap> GetBitmap(int slot) const;

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

private:
    struct TDecodedPage {
        CPageImage source;
        std::optional<TPageBitmap> bitmap;
    };

    IPageFile* OpenFile(const std::filesystem::path& fileName) const;
    std::optional<TPageBitmap> Decode(const CPageImage& source) const;

    std::vector<CPageImage> m_slots;
    mutable std::map<std::filesystem::path, std::optional<int>> m_pageCounts;
    mutable std::filesystem::path m_openFileName;
    mutable std::unique_ptr<IPageFile> m_openFile;
    mutable std::vector<TDecodedPage> m_decoded; // The most recent last.
};

} // namespace notavio
