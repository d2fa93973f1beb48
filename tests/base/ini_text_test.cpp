/*
 * Checks the INI helpers over text held in memory. IniValue looks up one key in a whole text, and
 * IniInteger and IniBool convert a value. IniText keeps every line of the text so that Set and
 * Remove change only the lines they touch, and Value, Text and Lines read the result back.
 * KeyValue reads plain key=value lines that have no section. Most tests are tables of rows, and
 * the row's input is printed when it fails.
 */
#include "base/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vornel::base;

namespace {

// An empty optional stands for "no such key". It is not the same as an empty string, which the
// "A=" row expects for a key that is present with no value.
const std::optional<std::string> kNone;

} // namespace

// What the private-profile calls give for one key, over the shapes hand-edited and Windows-made
// files take.
TEST(IniText, ValueFollowsPrivateProfileRules) {
    // Each row holds the text, the section and key asked for, and the expected result. In the last
    // row the match for "Options" is "[options]", because names ignore case. That section's key
    // and value are both trimmed, which gives "koi8-r". The later "[Options]" is ignored, because
    // only the first matching section counts.
    const struct {
        const char* text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"[Main]\r\nSkin=a.vnsk\r\n", "Main", "Skin", "a.vnsk"},
        {"[main]\nSKIN = a b \n", "MAIN", "skin", "a b"},        // names without case, values trimmed
        {"[Main]\r\nSkin=a\r\nSkin=b\r\n", "Main", "Skin", "a"}, // the first key counts
        {"[Main]\nA=1\n[Main]\nB=2\n", "Main", "B", kNone},      // only the first section counts
        {"[Main]\nA=1\n[Other]\n[Main]\nA=2\n", "Main", "A", "1"},
        {"A=1\n[Main]\nB=2\n", "Main", "A", kNone},          // keys before any section
        {"[Main]\n;A=1\n#A=2\n=3\nA\n", "Main", "A", kNone}, // comments, no name, no "="
        {"[Main]\nA=\n", "Main", "A", ""},                   // present but empty
        {"[Main]\nA=x=y\n", "Main", "A", "x=y"},
        {"[ Main ] ; note\r\nA=1", "Main", "A", "1"}, // no final line end
        {"[Main\nA=1\n", "Main", "A", kNone},         // a broken header is no section
        {"[Eq_Pos]\r\n10=3\r\n1=5\r\n", "eq_pos", "1", "5"},
        {"", "Main", "A", kNone},
        {"[Main]\r\nLegacyCodePage=wrong\r\n[options]\r\n legacycodepage = koi8-r \r\n"
         "[Options]\r\nLegacyCodePage=later\r\n",
         "Options", "LegacyCodePage", "koi8-r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniValue(c.text, c.section, c.key), c.value) << c.text;
}

// IniInteger accepts an optional sign, surrounding spaces and hex after 0x or 0X. It refuses
// trailing text, decimals, doubled signs, a bare "0x" and anything outside int. So "2147483648"
// fails, while "-2147483648" is the smallest int. That value is written as -2147483647 - 1 because
// the literal 2147483648 does not fit an int. "0x80000000" is refused as well.
TEST(IniText, IntegersAndBooleans) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"12", 12},         {" -3 ", -3},
                 {"+5", 5},          {"0x10", 16},
                 {"-0X1f", -31},     {"0", 0},
                 {"", {}},           {"yes", {}},
                 {"12abc", {}},      {"1.5", {}},
                 {"--1", {}},        {"0x", {}},
                 {"2147483648", {}}, {"-2147483648", -2147483647 - 1},
                 {"0x80000000", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(IniInteger(c.text), c.value) << c.text;
    // IniBool follows IniInteger: any nonzero number is true, so "-3" gives true, zero gives
    // false, and a word gives no value.
    EXPECT_EQ(IniBool("-3"), true);
    EXPECT_EQ(IniBool("0"), false);
    EXPECT_EQ(IniBool("true"), std::nullopt);
}

// A change touches its own line; everything else, comments and other programs' keys included,
// is written back as it was.
TEST(IniText, SetAndRemoveKeepEveryOtherLine) {
    // The text mixes CRLF line ends, a hand comment, a blank line and a lowercase section name.
    // The expected output shows four things. The header keeps its own spelling "[main]". The
    // replaced key takes the spelling passed to Set ("skin"). A new key goes after the last key of
    // its section ("3=7" after "2=-3"). A new section is appended after a blank line.
    IniText text("; made by hand\r\n[main]\r\nSKIN=a.vnsk\r\n\r\n[Eq_Pos]\r\n1=5\r\n# note\r\n2=-3\r\n");
    ASSERT_TRUE(text.Set("MAIN", "skin", "b.vnsk"));
    ASSERT_TRUE(text.Set("Eq_Pos", "3", "7"));
    ASSERT_TRUE(text.Set("PlayList", "Width", "300"));
    EXPECT_EQ(text.Text("\r\n"), "; made by hand\r\n[main]\r\nskin=b.vnsk\r\n\r\n[Eq_Pos]\r\n1=5\r\n"
                                 "# note\r\n2=-3\r\n3=7\r\n\r\n[PlayList]\r\nWidth=300\r\n");
    // The section name ignores case here too. Removing the same key a second time, or removing
    // from a missing section, returns false.
    EXPECT_TRUE(text.Remove("eq_pos", "1"));
    EXPECT_FALSE(text.Remove("Eq_Pos", "1"));
    EXPECT_FALSE(text.Remove("Nowhere", "1"));
    EXPECT_EQ(text.Value("Eq_Pos", "2"), "-3");
    EXPECT_EQ(text.Value("Eq_Pos", "1"), kNone);
    // An empty IniText gives an empty string, with no line end added.
    EXPECT_EQ(IniText().Text("\n"), "");
}

// Each CR and LF in a value becomes a space, so "\r\n" becomes two spaces and the embedded
// "[Main]" never turns into a header. A name is refused if it contains "=", "]" or a line break,
// if it is empty or blank, or if it starts with "[", ";" or "#".
TEST(IniText, NamesAndValuesCannotChangeTheStructure) {
    IniText text;
    ASSERT_TRUE(text.Set("Options", "DlPath", "/tmp/x\r\n[Main]\r\nSkin=/evil"));
    EXPECT_EQ(text.Value("Main", "Skin"), kNone);
    EXPECT_EQ(text.Value("Options", "DlPath"), "/tmp/x  [Main]  Skin=/evil");
    for (const auto& [section, key] : {std::pair{"Main", "a=b"},
                                       {"Ma]in", "a"},
                                       {"Main", "a\nb"},
                                       {"Main", ""},
                                       {" ", "a"},
                                       {"Main", "[x"},
                                       {"Main", ";x"},
                                       {"Main", "#x"},
                                       {"M\rain", "a"}})
        EXPECT_FALSE(text.Set(section, key, "1")) << section << "/" << key;
    // Only the one accepted Set added lines: the "[Options]" header and the DlPath line.
    EXPECT_EQ(text.Lines().size(), 2u);
}

// KeyValue returns the value as written, spaces included. The key must match whole, so "Cd" does
// not match "CdDevice=". For a text that starts with a section header, the key below the header is
// expected to give no value.
TEST(IniText, KeyValueReadsModuleOptionLines) {
    const char* options = "SoundFont=/usr/share/sounds/sf2/a b.sf2\nCdDevice=\n";
    EXPECT_EQ(KeyValue(options, "SoundFont"), "/usr/share/sounds/sf2/a b.sf2");
    EXPECT_EQ(KeyValue(options, "CdDevice"), "");
    EXPECT_EQ(KeyValue(options, "Cd"), kNone);
    EXPECT_EQ(KeyValue("[Options]\nCdDevice=x\n", "CdDevice"), kNone);
    EXPECT_EQ(KeyValue("", "CdDevice"), kNone);
}
