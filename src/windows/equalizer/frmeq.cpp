#include "windows/equalizer/frmeq.h"

namespace bw::equalizer {

frmEQ::frmEQ(const windows::WindowContext& context, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(), QStringLiteral("frmEQ")) {}

} // namespace bw::equalizer
