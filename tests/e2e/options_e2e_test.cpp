#include "common/testsupport.h"
#include "e2esupport.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace bw;

// F1 in the main window opens the options dialog on its about page; the arrow keys walk the
// selector column through the other five pages. Each page is kept as a screenshot for docs/.
TEST(OptionsE2E, F1OpensTheDialogAndTheArrowKeysWalkItsSixPages) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    session.keepTitleStill();
    auto player = session.start();
    const QString mainWindow = session.windowId(QStringLiteral("^Brindlewaves$"));
    ASSERT_FALSE(mainWindow.isEmpty()) << session.visibleWindowTitles().toStdString();
    ASSERT_TRUE(session.key(mainWindow, QStringLiteral("F1")));
    const QString dialog = session.windowId(QStringLiteral("^Brindlewaves 2\\.0\\.5$"));
    ASSERT_FALSE(dialog.isEmpty()) << session.visibleWindowTitles().toStdString();

    QList<QImage> pages;
    for (int page = 0; page < 6; ++page) {
        if (page > 0) {
            ASSERT_TRUE(session.key(dialog, QStringLiteral("Down")));
        }
        // The page is shown once the picture changes from the one before and holds still.
        QImage shot;
        EXPECT_TRUE(test::waitUntil(
            [&] {
                const QImage now = session.grab(dialog);
                const bool settled =
                    !now.isNull() && now == shot && (pages.isEmpty() || now != pages.back());
                shot = now;
                return settled;
            },
            5000))
            << "page " << page << " did not show";
        pages << shot;
        e2e::keepScreenshot(shot, qPrintable(QStringLiteral("options-page-%1.png").arg(page)));
    }
    EXPECT_EQ(pages.size(), 6);
    // Escape closes (hides) the dialog; the player goes on.
    ASSERT_TRUE(session.key(dialog, QStringLiteral("Escape")));
    EXPECT_TRUE(test::waitUntil(
        [&] { return session.windowId(QStringLiteral("^Brindlewaves 2\\.0\\.5$"), 100).isEmpty(); },
        5000));
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}
