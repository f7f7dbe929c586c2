#include "skin/skinfonts.h"

#include "skin/painting.h"

namespace bw::skin {

void installFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)installed;
}

namespace {
QFont designFont(const QString& family, double nominalPoints, int twipsPerPixel) {
    installFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(scaledFontPoints(nominalPoints, twipsPerPixel));
    // Full hinting would narrow "m" to 5 pixels; the default keeps the metrics the layout has.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // No hinting: the auto-hinter would first study a set of sample CJK outlines of the large
    // font file, about 3.5 MB of its pages kept in memory, for no visible gain at these sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
} // namespace

QFont normalFont(int twipsPerPixel) {
    return designFont(QStringLiteral("宋体"), 9, twipsPerPixel);
}

QFont smallFont(int twipsPerPixel) {
    return designFont(QStringLiteral("Arial"), 7, twipsPerPixel);
}

QFont chosenFont(const QString& family, double nominalPoints, bool bold, bool italic,
                 int twipsPerPixel) {
    QFont font = designFont(family, nominalPoints, twipsPerPixel);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace bw::skin
