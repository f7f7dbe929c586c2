#pragma once

#include "common/programfakes.h"
#include "common/testsupport.h"
#include "shell/program.h"
#include "skin/loadedskin.h"
#include "windows/main/frmmain.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>

namespace bw::test {

// A skin whose every pixel tells where it came from: the slot in the high bits of blue, x and y
// in red and green (their ninth bits in blue). So any copy in the window can be traced back.
skin::LoadedSkin codedSkin(bool hasBalanceSheet = true);

struct Origin {
    int slot = -1, x = -1, y = -1;
    bool operator==(const Origin&) const = default;
};
Origin originOf(QRgb pixel);

// Every pixel of dst in the image came from src of the slot's sheet, unscaled. Reports the first
// mismatch.
::testing::AssertionResult copiedFrom(const QImage& image, const QRect& dst, skin::SkinSlot slot,
                                      QPoint src);

// A program on fake services whose main window paints the coded skin.
struct MainWindowFixture {
    ScopedXdgHome home;
    FakeServices fakes;
    std::unique_ptr<shell::Program> program;
    mainwindow::frmMain* main = nullptr;

    explicit MainWindowFixture(bool hasBalanceSheet = true);
    const QImage& image() const { return main->clientImage().image(); }
};

} // namespace bw::test
