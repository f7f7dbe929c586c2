#pragma once

// Reading a media file without ever blocking the decoder thread. No Qt here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace bw::engine {

// Where the bytes come from; read and seek in the manner of read(2) and lseek(2).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual long read(void* buffer, std::size_t bytes) = 0;
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

// A regular file, opened for reading.
class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd) : m_fd(fd) {}
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    long read(void* buffer, std::size_t bytes) override;
    std::int64_t seek(std::int64_t offset, int whence) override;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

struct OpenedFile {
    std::unique_ptr<FileSource> source; // null on failure
    std::int64_t size = 0;
    int error = 0; // a negative error code (errors.h) when there is no source
};

// Opens a non-empty regular file. Never waits in open(): a named pipe called "x.flac" would block
// until a writer came, and the engine's thread with it.
OpenedFile openRegularFile(const std::string& path);

} // namespace bw::engine
