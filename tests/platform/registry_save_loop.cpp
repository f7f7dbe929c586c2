// Helper of the kill test: saves a big store to the path given as argument, over and over,
// until it is killed. Prints "ready" once the store is built and "saved" once the first save has
// ended (only then: a line per save would fill the pipe and stall it).
#include "bigstore.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: registry_save_loop PATH\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bw::platform::RegistryStore store = bw::test::makeBigStore(3000);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (bool first = true;; first = false) {
        QString error;
        if (!store.save(path, &error)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
        if (first) {
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
}
