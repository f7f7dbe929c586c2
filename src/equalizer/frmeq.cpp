/*
 * Creates the equalizer window as a frameless tool window with no parent.
 */
#include "equalizer/frmeq.h"

namespace bw::equalizer {

frmEQ::frmEQ() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmEQ"));
}

} // namespace bw::equalizer
