#pragma once

#include <QString>

namespace bw::platform {

// The content of a fixed-width or line-ended text: surrounding spaces removed (tabs stay) and
// everything from the first NUL, line feed or carriage return on cut away.
QString cleanText(const QString& text);

} // namespace bw::platform
