// JNI hands strings over as modified UTF-8: UTF-16 code units written one by
// one, so a supplementary character arrives as two 3-byte surrogate sequences
// and U+0000 as the two bytes C0 80. A file system wants something else, and
// an existence test that looked up the raw bytes would miss the very file that
// Java opens under the same name.
#pragma once

#include <string>
#include <string_view>

namespace xel {

/// True when every byte is below 0x80: such bytes mean the same in modified
/// UTF-8, standard UTF-8 and ASCII, and need no decoding.
bool isAscii(std::string_view bytes);

/// Decodes modified UTF-8 into the UTF-16 code units of the Java string.
/// Returns false for bytes that the JVM could not have produced.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string& units);

/// Encodes UTF-16 code units as Java's java.io file APIs do on a UTF-8
/// system: a surrogate pair becomes one 4-byte sequence, and a surrogate
/// without its partner becomes '?'.
std::string encodeUtf8AsJavaIoDoes(std::u16string_view units);

}  // namespace xel
