#include "engine/core/OutsideFile.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> OutsideFile::Read(const std::string& path, size_t maxBytes, std::string& error,
                                             bool allowEmpty) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = path + ": " + (errno == ENOENT ? std::string("no such file") : std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + ": is a directory, not a file";
        return std::nullopt;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) break;
        if (text.size() + n > maxBytes) {
            error = path + ": larger than the limit of " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buffer, n);
    }
    if (std::ferror(file.get())) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    if (text.empty() && !allowEmpty) {
        error = path + ": is empty";
        return std::nullopt;
    }
    return text;
}

bool OutsideFile::CheckWritable(const std::string& path, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = path + ": is a directory, not a file";
        return false;
    }
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + ": its folder " + folder + " does not exist";
        return false;
    }
    return true;
}

} // namespace engine
