#include "exchange/musicxml/xml_writer.h"

#include <gmock/gmock.h>

#include <clocale>

namespace notavio {
namespace {

using testing::HasSubstr;

TEST(XmlWriter, EscapesTextAndDropsWhatXmlCannotHold)
{
    CXmlWriter xml;
    xml.WriteTextElement("words", "a<b & \"c\"\nd\x01\x1F");
    EXPECT_THAT(xml.GetText(), HasSubstr("<words>a&lt;b &amp; &quot;c&quot;&#xa;d</words>"));
}

TEST(XmlWriter, WritesDecimalsWithAPointInAnyLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = before ? before : "C";
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        CXmlWriter xml;
        xml.WriteDoubleElement("tenths", 7.5);
        EXPECT_THAT(xml.GetText(), HasSubstr("<tenths>7.50</tenths>")) << locale;
    }
    std::setlocale(LC_NUMERIC, kept.c_str());
}

} // namespace
} // namespace notavio
