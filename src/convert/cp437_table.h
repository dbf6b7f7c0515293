#ifndef YULE_CONVERT_CP437_TABLE_H_
#define YULE_CONVERT_CP437_TABLE_H_

namespace yule::convert {

// The character that code page 437 shows for a code: the pictures of the
// control codes (the smiling face at 1, the house at 127) included; 0 for
// codes that show nothing (0, the space, the no-break space at 255).
char32_t Cp437Glyph(unsigned code);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CP437_TABLE_H_
