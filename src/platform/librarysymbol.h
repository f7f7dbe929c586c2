#pragma once

#include <QLibrary>

namespace bw::platform {

// Points target at one entry point of a library opened at run time; false when it is missing.
template <typename Function>
bool resolveSymbol(QLibrary& library, const char* name, Function& target) {
    target = reinterpret_cast<Function>(library.resolve(name));
    return target != nullptr;
}

} // namespace bw::platform
