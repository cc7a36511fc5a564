// SPDX-License-Identifier: Apache-2.0
// stat, lstat, fstat and fstatat (and their 64-bit names) for what zig 0.11
// builds for glibc 2.17, as glibc 2.17's libc_nonshared.a gives them: calls
// into the glibc the program runs on, through the __xstat64 family, which
// every x86-64 glibc from 2.4 on exports. zig's own copies make the system
// call themselves and set an errno of their own, which no caller reads: a
// failed stat reads as errno 0, so that std::filesystem takes a missing file
// for one whose kind it cannot tell. They also give every library a
// thread-local variable in static TLS, which a library loaded by dlopen must
// find room for. cmake/zig-linux-x86_64.cmake links these in ahead of zig's.
#define _LARGEFILE64_SOURCE 1
#include <sys/stat.h>

int __xstat64(int version, const char* path, struct stat64* buf);
int __lxstat64(int version, const char* path, struct stat64* buf);
int __fxstat64(int version, int fd, struct stat64* buf);
int __fxstatat64(int version, int dirfd, const char* path, struct stat64* buf, int flags);

// _STAT_VER_LINUX: the struct stat of x86-64, which is its struct stat64.
enum { kStatVersion = 1 };

int stat64(const char* path, struct stat64* buf) { return __xstat64(kStatVersion, path, buf); }
int lstat64(const char* path, struct stat64* buf) { return __lxstat64(kStatVersion, path, buf); }
int fstat64(int fd, struct stat64* buf) { return __fxstat64(kStatVersion, fd, buf); }
int fstatat64(int dirfd, const char* path, struct stat64* buf, int flags) {
    return __fxstatat64(kStatVersion, dirfd, path, buf, flags);
}

int stat(const char* path, struct stat* buf) { return stat64(path, (struct stat64*)buf); }
int lstat(const char* path, struct stat* buf) { return lstat64(path, (struct stat64*)buf); }
int fstat(int fd, struct stat* buf) { return fstat64(fd, (struct stat64*)buf); }
int fstatat(int dirfd, const char* path, struct stat* buf, int flags) {
    return fstatat64(dirfd, path, (struct stat64*)buf, flags);
}
