// SPDX-License-Identifier: Apache-2.0
// What the JNI harness needs from the platform: loading a library as a JVM
// does, and making and listing the files of a case.
#pragma once

#include <set>
#include <string>

namespace harness {

/// "linux" or "windows": the word the case table's where column uses.
const char* platformWord();

/// The case table's names are relative to the case's folder, and so are
/// POSIX names that look like Windows paths. On Windows a drive prefix
/// ("X:\" or "X:/") is absolute, so it is mapped to the folder "X" of the
/// case's own folder: C:\data\a.prt is tested as C\data\a.prt. The rules see
/// no drive letter at work, so their results map the same way.
std::string mapDrive(const std::string& name);

/// Loads the library by its full path, as System.load does; a relative path
/// is taken from the harness program's own folder. Null, with the reason in
/// `error`, when the library or one it needs cannot be loaded.
void* loadLibrary(const std::string& path, std::string& error);

/// The address of the export that a JVM binds to a native method of this
/// many reference arguments (JNIEnv*, jclass and the strings): on 32-bit
/// Windows the stdcall-decorated name it looks up first, elsewhere the
/// plain JNI name. Null when there is no such export.
void* findNativeMethod(void* library, const std::string& jniName, int referenceArguments);

/// Absolute form of a name relative to the current folder.
std::string absolute(const std::string& name);

// Names below are what JNI hands the library: the modified UTF-8 of a Java
// string (or, where no JVM could send them, other bytes, which POSIX takes
// as they are). Each is made under the name a Java program would give it:
// on POSIX as java.io spells the string, on Windows as its UTF-16 units.
// Every folder above a name is made first.

/// A file holding `content`.
void makeFile(const std::string& name, const std::string& content = "");

void makeFolder(const std::string& name);

/// A symbolic link holding `target` as given; where links cannot be made,
/// std::runtime_error.
void makeLink(const std::string& name, const std::string& target);

/// Every file, link and empty folder under `folder`, relative to it, so that
/// the search's "creates nothing" can be shown.
std::set<std::string> listTree(const std::string& folder);

/// The name as listTree lists it once made.
std::string listedName(const std::string& name);

/// Removes everything under `folder`, keeping the folder.
void clearTree(const std::string& folder);

/// Makes the folder if needed and makes it the current one.
void enterFolder(const std::string& folder);

}  // namespace harness
