/*
 * Reads whole files into memory under a byte limit, and checks a path before something is written
 * to it. Read opens first and then judges the open descriptor, so its checks and its bytes concern
 * the same file even if the path is replaced meanwhile. Failures come back as a Failure naming the
 * path, and only a path that does not exist sets the missing flag.
 */
#include "engine/core/OutsideFile.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

Result<std::string> OutsideFile::Read(const std::string& path, size_t maxBytes, bool allowEmpty) {
    // Opened without waiting, then checked on what was opened: a FIFO would hold the reader
    // until a writer came, and a device need not end.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Failure{path + ": no such file", true};
        if (errno == EISDIR) return Failure{path + ": is a directory, not a file"};
        return Failure{path + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    // From here the FILE owns the descriptor, so the returns below close it. When fdopen fails
    // nothing owns it, and it is closed by hand.
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        ::close(fd);
        return Failure{path + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Failure{path + ": cannot be read (" + std::strerror(errno) + ")"};
    if (S_ISDIR(st.st_mode)) return Failure{path + ": is a directory, not a file"};
    if (!S_ISREG(st.st_mode)) return Failure{path + ": is not a regular file"};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        // Tested before appending, so text never grows past maxBytes; a file of exactly maxBytes
        // still passes.
        if (text.size() + n > maxBytes)
            return Failure{path + ": larger than the limit of " + std::to_string(maxBytes) + " bytes"};
        text.append(buffer, n);
    }
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) return Failure{path + ": cannot be read (" + std::strerror(errno) + ")"};
    if (text.empty() && !allowEmpty) return Failure{path + ": is empty"};
    return text;
}

Result<void> OutsideFile::CheckWritable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Failure{path + ": is a directory, not a file"};
    auto slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/", and "data/a.txt" gives "data".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Failure{path + ": its folder " + folder + " does not exist"};
    return {};
}

}  // namespace engine
