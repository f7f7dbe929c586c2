#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

int main(int argc, char** argv) {
    // Tests draw offscreen and play into null outputs unless a caller chose otherwise on purpose.
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", "offscreen"},
                                      {"BRINDLEWAVES_AUDIO", "null"},
                                      {"BRINDLEWAVES_VIDEO", "null"}}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    }
    // Qt wants a private runtime folder; the tests' own come from ScopedXdgHome.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
