/*
 * Checks cList, the playlist model, only through its public calls. It covers where the current
 * index lands after inserts, removals, moves and clears, and how selection is counted and changed.
 * It also checks how many StatusChange and rowsChanged signals each edit emits, and what row text
 * the display rule leaves. Each case builds a fresh list, so one case's edits never reach the
 * next.
 */
#include "common/printers.h"
#include "playlist/clist.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using bw::playlist::cList;

namespace {
// Rows show their path in upper case, so tests need no files.
cList::DisplayTextRule upper() {
    return [](const QString& p) { return p.toUpper(); };
}

// Adds paths r0 to r(rows-1) and only then sets the current index, so the appends cannot shift it;
// listOf(5, 2) gives r0..r4 with r2 current.
std::unique_ptr<cList> listOf(int rows, int current) {
    auto list = std::make_unique<cList>(upper());
    for (int i = 0; i < rows; ++i)
        list->AddItem(QStringLiteral("r%1").arg(i));
    list->setCurrentIndex(current);
    return list;
}
} // namespace

TEST(cList, CurrentIndexFollowsInsertionsAndRemovals) {
    const struct {
        const char* what;
        std::function<void(cList&)> act;
        int current;
    } cases[] = {
        {"insert at current", [](cList& l) { l.InsertItem(QStringLiteral("x"), 2, true); }, 3},
        {"insert after current", [](cList& l) { l.InsertItem(QStringLiteral("x"), 3, true); }, 2},
        {"insert without update", [](cList& l) { l.InsertItem(QStringLiteral("x"), 0, false); }, 2},
        {"remove current", [](cList& l) { l.RemoveItem(2, true); }, 0},
        {"remove before current", [](cList& l) { l.RemoveItem(1, true); }, 1},
        {"remove after current", [](cList& l) { l.RemoveItem(4, true); }, 2},
        {"remove missing row", [](cList& l) { EXPECT_FALSE(l.RemoveItem(9, true)); }, 2},
        {"insert out of range",
         [](cList& l) { EXPECT_FALSE(l.InsertItem(QStringLiteral("x"), 6, true)); }, 2},
    };
    // With five rows and r2 current, an insert at index 2 with updating asked for pushes the
    // current index to 3. An insert without updating leaves it alone. Removing a row before it
    // pulls it down by one, and removing the current row sends it to 0.
    for (const auto& c : cases) {
        auto listPtr = listOf(5, 2);
        cList& list = *listPtr;
        c.act(list);
        EXPECT_EQ(list.CurrentIndex(), c.current) << c.what;
    }
}

TEST(cList, ClearThenAppendAndStatusChanges) {
    cList list(upper());
    // A new list has no current entry (-1), yet Clear leaves index 0 even with no rows.
    EXPECT_EQ(list.CurrentIndex(), -1);
    QSignalSpy status(&list, &cList::StatusChange);
    list.Clear();
    EXPECT_EQ(list.CurrentIndex(), 0);
    for (const char* p : {"a", "b", "c"})
        list.AddItem(QString::fromLatin1(p));
    EXPECT_EQ(list.CurrentIndex(), 3); // appending at the current index moves it on
    // One StatusChange from Clear and one for each of the three adds.
    EXPECT_EQ(status.count(), 4);
    EXPECT_EQ(list.DisplayText(1), QStringLiteral("B"));
    EXPECT_EQ(list.List(7), QString());
    list.AddItem(QStringLiteral("  padded  "));
    // Added paths are trimmed of surrounding spaces.
    EXPECT_EQ(list.List(3), QStringLiteral("padded"));
}

TEST(cList, RemoveSelectedKeepsTheCurrentEntry) {
    auto listPtr = listOf(5, 4);
    cList& list = *listPtr;
    list.setSelected(1, true);
    list.setSelected(3, true);
    QSignalSpy status(&list, &cList::StatusChange);
    // Rows 1 and 3 go in one call that emits a single StatusChange; r4, the current entry, keeps
    // being current at its new index 2.
    list.RemoveSelectItem();
    EXPECT_EQ(list.paths(),
              (QStringList{QStringLiteral("r0"), QStringLiteral("r2"), QStringLiteral("r4")}));
    EXPECT_EQ(list.CurrentIndex(), 2);
    EXPECT_EQ(status.count(), 1);

    auto currentPtr = listOf(5, 1);
    cList& current = *currentPtr;
    current.setSelected(1, true);
    // When the current row itself is removed, the current index falls back to 0.
    current.RemoveSelectItem();
    EXPECT_EQ(current.CurrentIndex(), 0);

    auto allPtr = listOf(3, 1);
    cList& all = *allPtr;
    all.SelAll();
    all.RemoveSelectItem();
    EXPECT_EQ(all.ListCount(), 0);
    EXPECT_EQ(all.CurrentIndex(), 0);
}

TEST(cList, SelectionRules) {
    auto listPtr = listOf(5, 0);
    cList& list = *listPtr;
    EXPECT_EQ(list.SelectIndex(), -1);
    EXPECT_EQ(list.SelectItem(), QString());
    list.setSelected(3, true);
    list.setSelected(1, true);
    // SelectIndex is the lowest selected row, not the last one selected, and -1 when none is.
    EXPECT_EQ(list.SelectIndex(), 1);
    EXPECT_EQ(list.SelectItem(), QStringLiteral("r1"));
    EXPECT_EQ(list.SelectCount(), 2);
    // SelReverse flips every row: of five rows with two selected, the other three end selected.
    list.SelReverse();
    EXPECT_EQ(list.SelectCount(), 3);
    EXPECT_FALSE(list.IsSelected(1));
    EXPECT_TRUE(list.IsSelected(0));
    list.setSelectIndex(4);
    EXPECT_EQ(list.SelectCount(), 1);
    EXPECT_EQ(list.SelectIndex(), 4);
    list.SelAll();
    EXPECT_EQ(list.SelectCount(), 5);
    list.SelNone();
    EXPECT_EQ(list.SelectCount(), 0);
}

TEST(cList, MovingTheSelectedRowSwapsItAndKeepsTheCurrentEntry) {
    auto listPtr = listOf(5, 3);
    cList& list = *listPtr;
    list.setSelectIndex(3);
    // Moving r3 down swaps it with r4, and the current index follows r3 from 3 to 4.
    list.MoveSelected(true);
    EXPECT_EQ(list.List(3), QStringLiteral("r4"));
    EXPECT_EQ(list.List(4), QStringLiteral("r3"));
    EXPECT_EQ(list.CurrentIndex(), 4);
    EXPECT_EQ(list.SelectIndex(), 4); // the moved row stays selected, so it can move again
    list.MoveSelected(true);          // already last: nothing
    EXPECT_EQ(list.List(4), QStringLiteral("r3"));

    list.setSelectIndex(0);
    list.MoveSelected(false); // already first: nothing
    EXPECT_EQ(list.List(0), QStringLiteral("r0"));
    list.setSelectIndex(2);
    list.setCurrentIndex(1);
    list.MoveSelected(false); // the current row is the destination: it goes where s was
    EXPECT_EQ(list.List(1), QStringLiteral("r2"));
    // r1, which was current, went down to row 2, and the index went with it.
    EXPECT_EQ(list.CurrentIndex(), 2);
}

TEST(cList, UpdateItemKeepsRowsWhoseNewTextIsEmpty) {
    QString shown = QStringLiteral("first");
    cList list([&shown](const QString&) { return shown; });
    list.AddItem(QStringLiteral("a"));
    shown = QString();
    // The rule now returns an empty string, and the row keeps its earlier text rather than going
    // blank.
    list.UpdateItem(0);
    EXPECT_EQ(list.DisplayText(0), QStringLiteral("first"));
    shown = QStringLiteral("second");
    list.UpdateItem(0);
    EXPECT_EQ(list.DisplayText(0), QStringLiteral("second"));
}

TEST(cList, AddItemsEndsAsAddItemDoesWithOneChange) {
    const QStringList texts{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Starting current indexes include -1 and 5, outside the two rows. From each, the list must
    // end the same whether the three paths go in one by one or in one batch.
    for (const int current : {-1, 0, 1, 2, 5}) {
        auto oneByOnePtr = listOf(2, current);
        auto batchPtr = listOf(2, current);
        for (const QString& t : texts)
            oneByOnePtr->AddItem(t);
        QSignalSpy status(batchPtr.get(), &cList::StatusChange);
        QSignalSpy rows(batchPtr.get(), &cList::rowsChanged);
        // The batch must emit one StatusChange and one rowsChanged, whose arguments are the first
        // and last new rows, 2 and 4.
        batchPtr->AddItems(texts);
        EXPECT_EQ(batchPtr->paths(), oneByOnePtr->paths()) << current;
        EXPECT_EQ(batchPtr->DisplayText(4), QStringLiteral("C")) << current;
        EXPECT_EQ(batchPtr->CurrentIndex(), oneByOnePtr->CurrentIndex()) << current;
        EXPECT_EQ(status.count(), 1) << current;
        ASSERT_EQ(rows.count(), 1) << current;
        EXPECT_EQ(rows.first().at(0).toInt(), 2);
        EXPECT_EQ(rows.first().at(1).toInt(), 4);
    }
    cList empty(upper());
    QSignalSpy status(&empty, &cList::StatusChange);
    empty.AddItems({});
    EXPECT_EQ(status.count(), 0) << "nothing added, nothing changed";
}

TEST(cList, DisplayTextThatIsTheFileNameComesBackWhole) {
    QString shown;
    cList list([&shown](const QString&) { return shown; });
    const struct {
        const char* path;
        const char* display;
    } cases[] = {
        {"/m/a b.mp3", "a b.mp3"}, {"/m/a b.mp3", "Artist - Title"}, {"/m/x.mp3", "m/x.mp3"},
        {"C:\\m\\y.mp3", "y.mp3"}, {"plain.mp3", "plain.mp3"},       {"/m/", "m"},
    };
    // Each display text must come back exactly as the rule gave it, whether or not it matches the
    // file name in the path; for "/m/" the rule's "m" is kept too.
    for (const auto& c : cases) {
        shown = QString::fromUtf8(c.display);
        list.AddItem(QString::fromUtf8(c.path));
        EXPECT_EQ(list.DisplayText(list.ListCount() - 1), shown) << c.path;
    }
    // A new text replaces one read from the path, and the other way round.
    shown = QStringLiteral("Other");
    list.UpdateItem(0);
    EXPECT_EQ(list.DisplayText(0), QStringLiteral("Other"));
    shown = QStringLiteral("a b.mp3");
    list.UpdateItem(0);
    EXPECT_EQ(list.DisplayText(0), QStringLiteral("a b.mp3"));
    list.setSelectIndex(0);
    // Moving row 0 down carries its text with it to row 1.
    list.MoveSelected(true);
    EXPECT_EQ(list.DisplayText(1), QStringLiteral("a b.mp3"));
}
