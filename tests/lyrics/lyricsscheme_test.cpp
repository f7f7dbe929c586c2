/*
 * Checks how parseLyricsScheme reads a comma-separated scheme (font name, size, bold word, italic
 * word, alignment and three colours), and that formatLyricsScheme writes a scheme back in the same
 * form.
 */
#include "common/printers.h"
#include "lyrics/lyricsscheme.h"

#include <gtest/gtest.h>

using namespace bw::lyrics;

TEST(LyricsScheme, ReadingRules) {
    const LyricsScheme def = parseLyricsScheme(DefaultSchemeText);
    EXPECT_EQ(def.FontName, QStringLiteral("宋体"));
    EXPECT_EQ(def.FontSize, 12);
    EXPECT_FALSE(def.FontBold);
    EXPECT_EQ(def.CurrentColor, 32896);
    EXPECT_EQ(def.NormalColor, 12640511);
    EXPECT_EQ(def.BackColor, 9216);

    // An empty string, or one without a comma, gives the whole default scheme.
    EXPECT_EQ(parseLyricsScheme(QString()), def);
    EXPECT_EQ(parseLyricsScheme(QStringLiteral("NoComma")), def);

    const LyricsScheme partial = parseLyricsScheme(QStringLiteral("Arial,abc,bold,Normal"));
    EXPECT_EQ(partial.FontName, QStringLiteral("Arial"));
    // Once there is a comma, a size that does not parse becomes 9, and missing alignment and
    // colours become 0.
    EXPECT_EQ(partial.FontSize, 9);
    EXPECT_TRUE(partial.FontBold);
    EXPECT_FALSE(partial.FontItalic);
    EXPECT_EQ(partial.Align, 0);
    EXPECT_EQ(partial.CurrentColor, 0);
    EXPECT_EQ(partial.BackColor, 0);

    const LyricsScheme odd = parseLyricsScheme(QStringLiteral("F,10.5,normal,Italic,x,y,z,w"));
    EXPECT_EQ(odd.FontSize, 10); // half to even
    EXPECT_TRUE(odd.FontBold);   // only the exact word "Normal" means not bold
    EXPECT_TRUE(odd.FontItalic);
    EXPECT_EQ(odd.Align, 0);
    EXPECT_EQ(odd.CurrentColor, 65280);
    EXPECT_EQ(odd.NormalColor, 32768);
    EXPECT_EQ(odd.BackColor, 0);
}

TEST(LyricsScheme, StoredFormRoundTrips) {
    const LyricsScheme s{QStringLiteral("Liberation Sans"), 14, true, true, 2, 255, 65535, 1};
    EXPECT_EQ(formatLyricsScheme(s),
              QStringLiteral("Liberation Sans,14,Bold,Italic,2,255,65535,1"));
    EXPECT_EQ(parseLyricsScheme(formatLyricsScheme(s)), s);
    // The default text survives parsing and formatting unchanged.
    EXPECT_EQ(formatLyricsScheme(parseLyricsScheme(DefaultSchemeText)), DefaultSchemeText);
}
