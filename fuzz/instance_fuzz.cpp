// Fuzz target for the single-instance channel's messages: the input is what a peer sends over the
// socket. Besides not crashing or hanging, it checks what the wire form promises: whatever
// decodes is a list that encodes and decodes back to itself, and a command line made of the
// input's pieces survives the wire whole, while a cut or lengthened message is refused.

#include "platform/instancechannel.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using bw::platform::InstanceChannel;

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto decoded = InstanceChannel::decodeArguments(input)) {
        // Each argument takes at least its four-byte length on the wire.
        check(decoded->size() <= input.size() / 4, "more arguments than the message can hold");
        check(InstanceChannel::decodeArguments(InstanceChannel::encodeArguments(*decoded)) ==
                  decoded,
              "a received list does not survive the wire");
    }

    // The input as a command line: its pieces between NULs, as argv holds them.
    QStringList arguments;
    if (!input.isEmpty()) {
        for (const QByteArray& piece : input.split('\0'))
            arguments << QString::fromUtf8(piece);
    }
    const QByteArray wire = InstanceChannel::encodeArguments(arguments);
    check(InstanceChannel::decodeArguments(wire) == arguments,
          "a command line does not survive the wire");
    check(!InstanceChannel::decodeArguments(wire.left(qsizetype(size % std::size_t(wire.size())))),
          "a cut message was taken");
    check(!InstanceChannel::decodeArguments(wire + char(size)), "a lengthened message was taken");
    return 0;
}
