// Opens the input as a file of page images, TIFF or BMP by its content, and decodes every page.

#include "images/page_file.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace notavio;
    const TOpenedPageFile opened = OpenPageFile(WriteFuzzInput(data, size, ".tif"));
    if (!opened)
        return 0;
    IPageFile& file = **opened;
    for (int number = 1; number <= file.GetPageCount(); ++number)
        (void)file.ReadPage(number);
    return 0;
}
